#include "app/win32/host_form.h"

#include <algorithm>
#include <ostream>
#include <utility>

#include "app/forms/container_controls.h"
#include "app/forms/form_limits.h"
#include "app/forms/message_text.h"
#include "platform/base/automation_error.h"
#include "platform/gdi/gdi_owners.h"
#include "platform/runtime/composition.h"
#include "platform/runtime/resolve_color.h"
#include "platform/win32/com/variant_bridge.h"
#include "typelib/type_library.h"

namespace sf::app::native {

using win32::FromNative;
using win32::Native;

// A label or a box in its window.
struct HostForm::Graphic {
  runtime::ControlSite* site = nullptr;
  ::HWND window = nullptr;
  // A see-through label's drawing, shown through its window's region; an
  // opaque label and a box draw themselves.
  OwnedBitmap picture;
};

struct HostForm::Panel {
  IOleObject* object = nullptr;
  PanelSite* site = nullptr;
  NamedProperties* extended = nullptr;
};

namespace {

constexpr wchar_t kFormClass[] = L"SheenframeHostForm";
constexpr wchar_t kGraphicClass[] = L"SheenframeHostGraphic";

std::wstring Wide(std::string_view text) {
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

std::string Narrow(const wchar_t* text) {
  if (!text) return "";
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(std::max(n - 1, 0)), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), n, nullptr, nullptr);
  return utf8;
}

std::string Hex(HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
  return text;
}

std::string Describe(const std::string& path) { return "control '" + Printable(path) + "'"; }

// HiMetric at the platform's 96 pixels per inch.
LONG PixelsToHiMetric(LONG pixels) { return ::MulDiv(pixels, 2540, 96); }

const typelib::CoClassInfo* FindLibraryControl(std::string_view name) {
  for (const typelib::CoClassInfo& c : typelib::Library().classes)
    if (c.control && c.name == name) return &c;
  return nullptr;
}

RECT Intersection(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

void Pump() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

// ---------------------------------------------------------------------------
// The windows of the form and of its labels and boxes
// ---------------------------------------------------------------------------

LRESULT CALLBACK FormWindowProc(::HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return 1;  // WM_PAINT fills it all
  if (message != WM_PAINT) return ::DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  ::HDC dc = ::BeginPaint(window, &paint);
  const auto color = static_cast<COLORREF>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  ::HBRUSH brush = ::CreateSolidBrush(color);
  ::FillRect(dc, &paint.rcPaint, brush);
  ::DeleteObject(brush);
  ::EndPaint(window, &paint);
  return 0;
}

LRESULT CALLBACK GraphicWindowProc(::HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return 1;
  const auto* graphic = reinterpret_cast<const HostForm::Graphic*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message != WM_PAINT || !graphic) return ::DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  const sf::HDC dc = FromNative<sf::HDC>(::BeginPaint(window, &paint));
  if (graphic->picture) {
    const Rect bounds = graphic->site->Bounds();
    const MemoryCanvas drawing(graphic->picture.get());
    BitBlt(dc, 0, 0, static_cast<int>(bounds.Width()), static_cast<int>(bounds.Height()), drawing.dc(), 0, 0, SRCCOPY);
  } else {
    runtime::ComposeSite(dc, *graphic->site, 0, 0);
  }
  ::EndPaint(window, &paint);
  return 0;
}

void RegisterWindowClasses() {
  static const bool registered = [] {
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = &FormWindowProc;
    form.hInstance = ::GetModuleHandleW(nullptr);
    form.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    form.lpszClassName = kFormClass;
    WNDCLASSEXW graphic = form;
    graphic.lpfnWndProc = &GraphicWindowProc;
    graphic.lpszClassName = kGraphicClass;
    return ::RegisterClassExW(&form) != 0 && ::RegisterClassExW(&graphic) != 0;
  }();
  (void)registered;
}

// The runs of the picture's rows where alpha is not 0, within clip, as one
// region.
::HRGN ShapeOf(const runtime::AlphaPicture& drawing, const RECT& clip) {
  ::HRGN shape = ::CreateRectRgn(0, 0, 0, 0);
  for (LONG y = clip.top; y < clip.bottom; ++y) {
    const uint8_t* row = drawing.alpha.data() + static_cast<size_t>(y) * static_cast<size_t>(drawing.width);
    for (LONG x = clip.left; x < clip.right;) {
      if (!row[x]) {
        ++x;
        continue;
      }
      const LONG start = x;
      while (x < clip.right && row[x]) ++x;
      ::HRGN run = ::CreateRectRgn(start, y, x, y + 1);
      ::CombineRgn(shape, shape, run, RGN_OR);
      ::DeleteObject(run);
    }
  }
  return shape;
}

// A control's window on top of the windows placed before it.
void BringToTop(::HWND window) {
  ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The text of a failed Invoke: the control's run-time error by its number
// and description, or the platform's result.
std::string InvokeFailure(HRESULT hr, EXCEPINFO& error) {
  if (error.pfnDeferredFillIn) error.pfnDeferredFillIn(&error);
  std::string text;
  if (hr == DISP_E_EXCEPTION) {
    const HRESULT code = error.scode ? error.scode : static_cast<HRESULT>(error.wCode);
    const bool runTime = HRESULT_FACILITY(code) == FACILITY_CONTROL;
    text = runTime ? "error " + std::to_string(HRESULT_CODE(code)) : Hex(code);
    if (error.bstrDescription) text += ": " + Narrow(error.bstrDescription);
  } else {
    text = Hex(hr);
  }
  ::SysFreeString(error.bstrSource);
  ::SysFreeString(error.bstrDescription);
  ::SysFreeString(error.bstrHelpFile);
  return text;
}

// A property's value as a put takes it: fonts as the platform's own font
// objects (IFontDisp), pictures as the platform's pictures (IPictureDisp,
// which the host's pictures stand for), the rest as automation's values.
HRESULT ToPutValue(const Variant& value, VARIANT* out) {
  if (value.ValueType() == VarType::Object)
    if (const Ref<FontObject> font = RefCast<FontObject>(value.Deref().ToObject())) {
      ::VariantInit(out);
      out->vt = VT_DISPATCH;
      out->pdispVal = win32::ToPlatformFont(*font);
      return S_OK;
    }
  return win32::ToVariant(value, out);
}

}  // namespace

// ---------------------------------------------------------------------------
// The form
// ---------------------------------------------------------------------------

HostForm::HostForm(const FormFile& form, std::string_view sourceName, std::ostream& warnings)
    : source_(Printable(sourceName)), warnings_(warnings) {
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  if (form.width < 1 || form.height < 1)
    throw FormFileError(source_ + ": the form is " + std::to_string(form.width) + " x " + std::to_string(form.height) +
                        " pixels; the host shows forms of at least 1 pixel a side");
  // What the window shows is read back from it, so all of it must be on the
  // screen.
  if (form.width > screenWidth || form.height > screenHeight)
    throw FormFileError(source_ + ": the form is " + std::to_string(form.width) + " x " + std::to_string(form.height) +
                        " pixels, larger than the screen (" + std::to_string(screenWidth) + " x " +
                        std::to_string(screenHeight) + ")");
  model_ = runtime::ContainerForm::Create(form.width, form.height);
  try {
    model_->put_BackColor(form.backColor);
  } catch (const AutomationError& e) {
    Warn("the form's backColor",
         "error " + std::to_string(e.Number()) + ": " + e.Description() + "; the button face is used");
  }
  COLORREF back = 0;
  ::OleTranslateColor(model_->get_BackColor().value, nullptr, &back);

  RegisterWindowClasses();
  window_ = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kFormClass, Wide(form.name).c_str(),
                              WS_POPUP | WS_CLIPCHILDREN, 0, 0, form.width, form.height, nullptr, nullptr,
                              ::GetModuleHandleW(nullptr), nullptr);
  if (!window_)
    throw FormFileError(source_ + ": the form's window cannot be made (" + Hex(HRESULT_FROM_WIN32(::GetLastError())) +
                        ")");
  ::SetWindowLongPtrW(window_, GWLP_USERDATA, static_cast<LONG_PTR>(back));
  frame_ = new HostFrame(window_);

  // The form as its controls' Parent.
  formObject_ = new NamedProperties;
  VARIANT v;
  v.vt = VT_BSTR;
  v.bstrVal = ::SysAllocString(Wide(form.name).c_str());
  formObject_->Set(L"Name", v);
  ::VariantClear(&v);
  v.vt = VT_I4;
  v.lVal = static_cast<LONG>(model_->get_BackColor().value);
  formObject_->Set(L"BackColor", v);
  v.lVal = static_cast<LONG>(reinterpret_cast<intptr_t>(window_));
  formObject_->Set(L"hWnd", v);
  if (form.scaleMode) {
    v.vt = VT_I2;
    v.iVal = *form.scaleMode;
    formObject_->Set(L"ScaleMode", v);
  }

  try {
    ::ShowWindow(window_, SW_SHOWNOACTIVATE);
    PlaceAll(form.controls, POINT{0, 0}, RECT{0, 0, form.width, form.height}, "");
  } catch (...) {
    Close();
    throw;
  }
}

HostForm::~HostForm() { Close(); }

void HostForm::Close() {
  // The controls leave the form, the last placed first.
  for (auto it = panels_.rbegin(); it != panels_.rend(); ++it) {
    Panel& p = **it;
    if (p.object) {
      p.object->Close(OLECLOSE_NOSAVE);
      p.object->Release();
    }
    if (p.site) p.site->Release();
    if (p.extended) p.extended->Release();
  }
  panels_.clear();
  if (window_) ::DestroyWindow(window_);
  window_ = nullptr;
  graphics_.clear();
  if (formObject_) formObject_->Release();
  formObject_ = nullptr;
  if (frame_) frame_->Release();
  frame_ = nullptr;
  if (model_) model_->Unload();
  model_ = nullptr;
  Pump();
}

void HostForm::Warn(const std::string& where, std::string_view what) {
  warnings_ << source_ << ": warning: " << where << ": " << Printable(what) << '\n';
  ++warningCount_;
}

// Places the controls in the file's order, each followed by the controls
// inside it, so that every window lies above those before it.
void HostForm::PlaceAll(const std::vector<FormControl>& controls, POINT origin, const RECT& clip,
                        const std::string& containerPath) {
  for (size_t i = 0; i < controls.size(); ++i) {
    const FormControl& control = controls[i];
    // A control the reader kept unread was warned about there.
    if (!control.kept.empty()) continue;
    const std::string path = ControlPath(containerPath, control.name, i);
    if (control.className == kLabelClass || control.className == kBoxClass) {
      PlaceGraphic(control, origin, clip, path);
    } else {
      PlacePanel(control, origin, path);
    }
    const RECT place{origin.x + control.left, origin.y + control.top, origin.x + control.left + control.width,
                     origin.y + control.top + control.height};
    PlaceAll(control.controls, POINT{place.left, place.top}, Intersection(clip, place), path);
  }
}

void HostForm::PlaceGraphic(const FormControl& control, POINT origin, const RECT& clip, const std::string& path) {
  const std::string who = Describe(path);
  const Rect bounds{0, 0, control.width, control.height};
  runtime::ControlSite* site = nullptr;
  try {
    site = control.className == kLabelClass ? &model_->AddLabel(control.name, runtime::LabelStyle{}, bounds)
                                            : &model_->AddBox(control.name, OleColor(kBoxFillColor), bounds);
  } catch (const AutomationError& e) {
    Warn(who, "error " + std::to_string(e.Number()) + ": " + e.Description() + ": left out");
    return;
  }
  // Each property on its own: one of the wrong type keeps its default and
  // the others still apply.
  for (const runtime::PropertyBag::Entry& entry : control.properties.Entries()) {
    try {
      PutContainerControlProperty(*site, entry.name, entry.value);
    } catch (const AutomationError& e) {
      Warn(who, "property '" + entry.name + "': error " + std::to_string(e.Number()) + ": " + e.Description() +
                    "; its default is used");
    }
  }
  auto graphic = std::make_unique<Graphic>();
  graphic->site = site;
  const RECT place{origin.x + control.left, origin.y + control.top, origin.x + control.left + control.width,
                   origin.y + control.top + control.height};
  RECT shown = Intersection(clip, place);
  ::OffsetRect(&shown, -place.left, -place.top);
  ::HRGN shape = nullptr;
  if (site->Kind() == runtime::SiteKind::Label && !site->Label().opaque) {
    // A see-through label shows its text alone: the window takes the shape
    // of the pixels its drawing covers.
    runtime::AlphaPicture drawing = runtime::RenderWithAlpha(
        control.width, control.height, [&](sf::HDC dc) { runtime::ComposeSite(dc, *site, 0, 0); });
    shape = ShapeOf(drawing, shown);
    graphic->picture = std::move(drawing.bitmap);
  } else {
    shape = ::CreateRectRgnIndirect(&shown);
  }
  graphic->window = ::CreateWindowExW(0, kGraphicClass, Wide(control.name).c_str(),
                                      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, place.left, place.top, control.width,
                                      control.height, window_, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (!graphic->window) {
    ::DeleteObject(shape);
    Warn(who, "its window cannot be made: left out");
    return;
  }
  ::SetWindowLongPtrW(graphic->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(graphic.get()));
  // The window owns its region from here on.
  ::SetWindowRgn(graphic->window, shape, FALSE);
  BringToTop(graphic->window);
  graphics_.push_back(std::move(graphic));
}

void HostForm::PlacePanel(const FormControl& control, POINT origin, const std::string& path) {
  const std::string who = Describe(path);
  const typelib::CoClassInfo* info = FindLibraryControl(control.className);
  if (!info) {
    Warn(who, "unknown control class '" + control.className + "': left out, with any controls inside it");
    return;
  }
  // A control the platform cannot make stops the form: what is left would
  // not be the form.
  const std::wstring progId = Wide(std::string(typelib::Library().name) + "." + std::string(info->name));
  CLSID clsid{};
  if (HRESULT hr = ::CLSIDFromProgID(progId.c_str(), &clsid); FAILED(hr))
    throw FormFileError(source_ + ": " + who + ": the class " + Narrow(progId.c_str()) + " is not registered (" +
                        Hex(hr) + "): register sheenframe.dll with regsvr32 first");
  auto panel = std::make_unique<Panel>();
  if (HRESULT hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                      reinterpret_cast<void**>(&panel->object));
      FAILED(hr))
    throw FormFileError(source_ + ": " + who + ": " + Narrow(progId.c_str()) + " cannot be made (" + Hex(hr) + ")");
  IOleObject* object = panel->object;
  panels_.push_back(std::move(panel));
  Panel& p = *panels_.back();

  p.extended = new NamedProperties;
  VARIANT v;
  v.vt = VT_BSTR;
  v.bstrVal = ::SysAllocString(Wide(control.name).c_str());
  p.extended->Set(L"Name", v);
  ::VariantClear(&v);
  v.vt = VT_DISPATCH;
  v.pdispVal = formObject_;
  p.extended->Set(L"Parent", v);
  Ambient ambient;
  ambient.displayName = Wide(control.name);
  ambient.backColor = model_->get_BackColor().value;
  ambient.font = model_->Font();
  const RECT place{origin.x + control.left, origin.y + control.top, origin.x + control.left + control.width,
                   origin.y + control.top + control.height};
  p.site = new PanelSite(frame_, window_, place, std::move(ambient), p.extended);

  // The site first where the class asks for it, as a container does.
  DWORD status = 0;
  object->GetMiscStatus(DVASPECT_CONTENT, &status);
  const bool siteFirst = (status & OLEMISC_SETCLIENTSITEFIRST) != 0;
  if (siteFirst) object->SetClientSite(p.site);
  IPersistStreamInit* persist = nullptr;
  if (SUCCEEDED(object->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)))) {
    const HRESULT hr = persist->InitNew();
    persist->Release();
    if (FAILED(hr)) Warn(who, "InitNew failed (" + Hex(hr) + ")");
  }
  if (!siteFirst) object->SetClientSite(p.site);

  IDispatch* dispatch = nullptr;
  if (SUCCEEDED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
    ApplyProperties(dispatch, control, who);
    dispatch->Release();
  }
  SIZEL extent{PixelsToHiMetric(control.width), PixelsToHiMetric(control.height)};
  if (HRESULT hr = object->SetExtent(DVASPECT_CONTENT, &extent); FAILED(hr))
    Warn(who, "SetExtent failed (" + Hex(hr) + ")");
  if (HRESULT hr = object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, p.site, 0, window_, &place); FAILED(hr))
    throw FormFileError(source_ + ": " + who + ": in-place activation failed (" + Hex(hr) + ")");
  IOleInPlaceObject* inPlace = nullptr;
  if (SUCCEEDED(object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
    ::HWND surface = nullptr;
    if (SUCCEEDED(inPlace->GetWindow(&surface)) && surface) {
      // Overlapping windows of the form each keep to what shows of them.
      const auto style = static_cast<DWORD>(::GetWindowLongPtrW(surface, GWL_STYLE));
      ::SetWindowLongPtrW(surface, GWL_STYLE, static_cast<LONG_PTR>(style | WS_CLIPSIBLINGS));
      BringToTop(surface);
    }
    inPlace->Release();
  }
}

// Every property of the file's entry, in its order, put by name. A saved
// form leaves an empty Caption out (it is the bag's default), so a panel
// without one is captioned with nothing rather than with its name.
void HostForm::ApplyProperties(IDispatch* control, const FormControl& entry, const std::string& who) {
  std::vector<runtime::PropertyBag::Entry> puts;
  if (!entry.properties.Contains("Caption")) puts.push_back({"Caption", Variant(std::string())});
  for (const runtime::PropertyBag::Entry& e : entry.properties.Entries()) puts.push_back(e);
  for (const runtime::PropertyBag::Entry& e : puts) {
    std::wstring name = Wide(e.name);
    LPOLESTR names[] = {name.data()};
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(control->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
      Warn(who, "property '" + e.name + "': the control has no such property");
      continue;
    }
    VARIANT value;
    ::VariantInit(&value);
    HRESULT hr = E_OUTOFMEMORY;
    try {
      hr = ToPutValue(e.value, &value);
    } catch (const AutomationError& error) {
      Warn(who, "property '" + e.name + "': error " + std::to_string(error.Number()) + ": " + error.Description());
      continue;
    }
    if (FAILED(hr)) {
      Warn(who, "property '" + e.name + "': its value cannot be passed (" + Hex(hr) + ")");
      continue;
    }
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &named, 1, 1};
    const WORD kind = value.vt == VT_DISPATCH ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
    EXCEPINFO error{};
    hr = control->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &params, nullptr, &error, nullptr);
    if (FAILED(hr)) Warn(who, "property '" + e.name + "': " + InvokeFailure(hr, error));
    ::VariantClear(&value);
  }
}

RgbPicture HostForm::Capture() const {
  ::RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  ::GdiFlush();
  RECT client{};
  ::GetClientRect(window_, &client);
  RgbPicture picture{client.right, client.bottom, {}};
  BITMAPINFO info = win32::TopDownDibInfo(picture.width, picture.height);
  void* bits = nullptr;
  ::HBITMAP dib = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ::HDC memory = ::CreateCompatibleDC(nullptr);
  ::HGDIOBJ previous = ::SelectObject(memory, dib);
  ::HDC shown = ::GetDC(window_);
  ::BitBlt(memory, 0, 0, picture.width, picture.height, shown, 0, 0, SRCCOPY);
  ::ReleaseDC(window_, shown);
  ::GdiFlush();
  const auto* words = static_cast<const uint32_t*>(bits);
  if (words)
    picture.pixels.assign(words, words + static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
  for (uint32_t& p : picture.pixels) p &= 0x00FFFFFF;
  ::SelectObject(memory, previous);
  ::DeleteDC(memory);
  ::DeleteObject(dib);
  return picture;
}

}  // namespace sf::app::native
