#include "platform/win32/com/control_host.h"

#include <optional>

#include "platform/ole/font_object.h"
#include "platform/ole/picture.h"
#include "platform/win32/com/connection_points.h"
#include "platform/win32/com/property_stream.h"
#include "platform/win32/com/variant_bridge.h"
#include "platform/win32/com/wide_text.h"

namespace sf::win32 {

namespace {

// The value of a bag's entry as the platform's property bags take it:
// fonts as the system's own font objects, so that a bag that persists its
// values can save them; everything else as it converts.
HRESULT ToBagVariant(const Variant& value, VARIANT* out) {
  if (value.ValueType() == VarType::Object)
    if (const Ref<FontObject> font = RefCast<FontObject>(value.Deref().ToObject())) {
      ::VariantInit(out);
      out->vt = VT_DISPATCH;
      out->pdispVal = ToPlatformFont(*font);
      return S_OK;
    }
  return ToVariant(value, out);
}

// A value the platform's bag holds for name, or nothing.
std::optional<Variant> ReadBagValue(IPropertyBag* bag, IErrorLog* log, std::string_view name) {
  const std::wstring wide = Widened(name);
  VARIANT value;
  ::VariantInit(&value);
  if (FAILED(bag->Read(wide.c_str(), &value, log))) return std::nullopt;
  std::optional<Variant> result;
  try {
    result = FromVariant(value);
  } catch (const AutomationError&) {
    // A value of a type no property takes reads as missing: the
    // property keeps its default.
  }
  ::VariantClear(&value);
  return result;
}

}  // namespace

ControlHost::ControlHost(runtime::HostedControl& control, DispatchObject& object, const typelib::CoClassInfo& served)
    : control_(control.GetUserControl()),
      object_(object),
      served_(served),
      ambient_(MakeRef<runtime::AmbientProperties>()),
      propertyNotify_(std::make_unique<PropertyNotifyPoint>(*this)) {
  if (auto* raiser = dynamic_cast<ConnectionPointContainer*>(&object); raiser && served.defaultSource) {
    IID iid{};
    ParseGuid(served.defaultSource->iid, &iid);
    if (ConnectionPoint* point = raiser->FindConnectionPoint(served.defaultSource->iid))
      events_ = std::make_unique<EventPoint>(*this, *point, iid);
  }
  control_.SetSite(this);
  Deliver([](runtime::UserControlEvents& e) { e.Initialize(); });
}

ControlHost::~ControlHost() {
  LeaveContainer();
  Deliver([](runtime::UserControlEvents& e) { e.Terminate(); });
  control_.SetSite(nullptr);
}

HRESULT ControlHost::InitNew() {
  if (initialized_) return E_UNEXPECTED;
  initialized_ = true;
  const HRESULT hr = Deliver([](runtime::UserControlEvents& e) { e.InitProperties(); });
  dirty_ = false;
  return hr;
}

HRESULT ControlHost::ReadFrom(runtime::PropertyBag& bag) {
  if (initialized_) return E_UNEXPECTED;
  initialized_ = true;
  const HRESULT hr = Deliver([&](runtime::UserControlEvents& e) { e.ReadProperties(bag); });
  dirty_ = false;
  return hr;
}

HRESULT ControlHost::WriteTo(runtime::PropertyBag* bag) {
  return Deliver([&](runtime::UserControlEvents& e) { e.WriteProperties(*bag); });
}

HRESULT ControlHost::Load(IPropertyBag* bag, IErrorLog* log) {
  if (!bag) return E_POINTER;
  runtime::PropertyBag reader;
  reader.SetSource([&](std::string_view name) { return ReadBagValue(bag, log, name); });
  return ReadFrom(reader);
}

HRESULT ControlHost::Save(IPropertyBag* bag, bool clearDirty) {
  if (!bag) return E_POINTER;
  runtime::PropertyBag written;
  if (const HRESULT hr = WriteTo(&written); FAILED(hr)) return hr;
  for (const runtime::PropertyBag::Entry& entry : written.Entries()) {
    VARIANT value;
    HRESULT hr = E_OUTOFMEMORY;
    try {
      hr = ToBagVariant(entry.value, &value);
    } catch (...) {
      return E_OUTOFMEMORY;
    }
    if (FAILED(hr)) return hr;
    const std::wstring name = Widened(entry.name);
    hr = bag->Write(name.c_str(), &value);
    ::VariantClear(&value);
    if (FAILED(hr)) return hr;
  }
  if (clearDirty) dirty_ = false;
  return S_OK;
}

HRESULT ControlHost::Load(IStream* stream) {
  if (!stream) return E_POINTER;
  runtime::PropertyBag bag;
  if (const HRESULT hr = ReadPropertyStream(stream, &bag); FAILED(hr)) return hr;
  return ReadFrom(bag);
}

HRESULT ControlHost::Save(IStream* stream, bool clearDirty) {
  if (!stream) return E_POINTER;
  runtime::PropertyBag bag;
  if (HRESULT hr = WriteTo(&bag); FAILED(hr)) return hr;
  if (HRESULT hr = WritePropertyStream(bag, stream); FAILED(hr)) return hr;
  if (clearDirty) dirty_ = false;
  return S_OK;
}

HRESULT ControlHost::GetSizeMax(ULARGE_INTEGER* size) {
  if (!size) return E_POINTER;
  runtime::PropertyBag bag;
  if (HRESULT hr = WriteTo(&bag); FAILED(hr)) return hr;
  size->QuadPart = PropertyStreamSize(bag);
  return S_OK;
}

// The container hears of every change, by the property's id, so that it
// marks the control for saving and refreshes its property browser.
void ControlHost::OnPropertyChanged(std::string_view name) {
  dirty_ = true;
  sf::DISPID id = DISPID_UNKNOWN;
  if (object_.GetIDsOfNames(name, &id) == 0) propertyNotify_->Changed(id);
}

// The persistent image goes on screen when the system next paints, and
// the container's view of the control is out of date.
void ControlHost::OnRefresh() {
  ::InvalidateRect(SurfaceWindow(), nullptr, FALSE);
  if (viewSink_) viewSink_->OnViewChange(DVASPECT_CONTENT, -1);
}

// The platform's drag and drop does not reach the control yet: a drag ends
// as released over nothing.
void ControlHost::RunDrag(runtime::DragSession& /*session*/) {}

::HWND ControlHost::SurfaceWindow() const { return static_cast<::HWND>(Widen(control_.hWnd().value)); }

}  // namespace sf::win32
