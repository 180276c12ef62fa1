#include "platform/win32/com/control_host.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ole/font_object.h"
#include "platform/ole/picture.h"
#include "platform/runtime/back_style.h"
#include "platform/win32/com/connection_points.h"
#include "platform/win32/com/ole_drag_drop.h"
#include "platform/win32/com/property_stream.h"
#include "platform/win32/com/variant_bridge.h"
#include "platform/win32/com/wide_text.h"

namespace sf::win32 {

namespace {

// The runs of each row whose pixels differ from colour, as one region.
HRGN RegionOfPixelsOtherThan(const std::vector<DWORD>& pixels, int width, int height, DWORD colour) {
  std::vector<RECT> runs;
  for (int y = 0; y < height; ++y) {
    const DWORD* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int x = 0; x < width;) {
      if ((row[x] & 0x00FFFFFF) == colour) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width && (row[x] & 0x00FFFFFF) != colour) ++x;
      runs.push_back(RECT{start, y, x, y + 1});
    }
  }
  std::vector<BYTE> data(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
  auto* region = reinterpret_cast<RGNDATA*>(data.data());
  region->rdh.dwSize = sizeof(RGNDATAHEADER);
  region->rdh.iType = RDH_RECTANGLES;
  region->rdh.nCount = static_cast<DWORD>(runs.size());
  region->rdh.rcBound = RECT{0, 0, width, height};
  std::copy(runs.begin(), runs.end(), reinterpret_cast<RECT*>(region->Buffer));
  return ::ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), region);
}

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
  RevokeDropTarget();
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

// The persistent image goes on screen when the system next paints, through
// the window's region where the control is see-through, and the
// container's view of the control is out of date.
void ControlHost::OnRefresh() {
  UpdateSeeThrough();
  ::InvalidateRect(SurfaceWindow(), nullptr, FALSE);
  if (viewSink_) viewSink_->OnViewChange(DVASPECT_CONTENT, -1);
}

void ControlHost::UpdateSeeThrough() {
  HRGN shown = ShownRegion();
  // The window owns the region it is given; its last one goes with it.
  ::SetWindowRgn(SurfaceWindow(), shown, TRUE);
}

// Where the control shows: everywhere when it is opaque; where its mask is
// not the mask colour when it is see-through, and nowhere when it has no
// bitmap to mask with. Null stands for everywhere.
HRGN ControlHost::ShownRegion() const {
  if (control_.get_BackStyle() != runtime::vbTransparent) return nullptr;
  const Ref<Picture> mask = control_.get_MaskPicture();
  if (!mask || !mask->Bitmap()) return ::CreateRectRgn(0, 0, 0, 0);
  COLORREF see = 0;
  if (FAILED(::OleTranslateColor(control_.get_MaskColor().value, nullptr, &see))) return nullptr;
  const int width = mask->PixelWidth();
  const int height = mask->PixelHeight();
  BITMAPINFO info = TopDownDibInfo(width, height);
  std::vector<DWORD> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  ::HDC screen = ::GetDC(nullptr);
  const int rows = ::GetDIBits(screen, static_cast<::HBITMAP>(Widen(mask->Bitmap().value)), 0,
                               static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  if (rows != height) return nullptr;
  // A DIB's pixels are blue, green, red; the colour's are red, green, blue.
  const DWORD seeThrough = (GetRValue(see) << 16) | (GetGValue(see) << 8) | GetBValue(see);
  return RegionOfPixelsOtherThan(pixels, width, height, seeThrough);
}

// The platform carries the drag until it is dropped or cancelled; one that
// it cannot start ends as cancelled.
void ControlHost::RunDrag(runtime::DragSession& session) { RunPlatformDrag(session); }

void ControlHost::UpdateDropTarget() {
  const bool wanted = control_.get_OLEDropMode() == runtime::vbOLEDropManual;
  if (!wanted) {
    RevokeDropTarget();
    return;
  }
  if (dropTarget_) return;
  auto* target = new (std::nothrow) DropTarget(*this);
  if (!target) return;
  if (SUCCEEDED(::RegisterDragDrop(SurfaceWindow(), target))) {
    dropTarget_ = target;
    return;
  }
  target->Detach();
  target->Release();
}

void ControlHost::RevokeDropTarget() {
  if (!dropTarget_) return;
  ::RevokeDragDrop(SurfaceWindow());
  DropTarget* target = std::exchange(dropTarget_, nullptr);
  target->Detach();
  target->Release();
}

// The window the container placed the control in, else the one its client
// site names.
HWND ControlHost::ContainerWindow() {
  HWND window = nullptr;
  if (inPlaceSite_ && SUCCEEDED(inPlaceSite_->GetWindow(&window)) && window) return window;
  IOleWindow* siteWindow = nullptr;
  if (!site_ || FAILED(site_->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&siteWindow)))) return nullptr;
  if (FAILED(siteWindow->GetWindow(&window))) window = nullptr;
  siteWindow->Release();
  return window;
}

::HWND ControlHost::SurfaceWindow() const { return static_cast<::HWND>(Widen(control_.hWnd().value)); }

}  // namespace sf::win32
