// What the registered server draws and writes on the real platform, for the
// tests that compare it with our own platform's build:
//
//   native_probe gradient OUT.ppm WIDTH HEIGHT [Name=Value...]
//       a Gradient with those properties draws a hidden window's DIB of
//       that size, cleared to button face with the null brush selected (as
//       `sheenframe gradient` prepares its window); the pixels go to a PPM
//   native_probe bag [Name=Value...]
//       a new panel (InitNew) gets the properties by name, then saves into
//       a property bag; the bag's entries are printed as one JSON object,
//       typed as our own platform's form files type them
//   native_probe events SCALEMODE X Y
//       a panel in a container of ours whose form has that ScaleMode (-1:
//       a form without one) is pressed and released at pixel (X, Y) of its
//       window; the events an advised sink hears are printed, one a line:
//       their dispatch id and arguments
//   native_probe fontname FACE
//       the name the platform's font object gives that face
//   native_probe atl CASES
//       for each line of the file CASES, "OUT WIDTH HEIGHT [Name=Value...]",
//       a panel placed by the platform's own container, atl.dll's AtlAxWin
//       window class, in a shown window of that size, gets the properties
//       by dispatch; OUT.view.ppm is what its IViewObject::Draw draws into a
//       DIB filled with magenta first, OUT.screen.ppm what the window shows
//       on the screen, and OUT.frame.ppm what the window showed before the
//       panel was placed
//   native_probe about OUT
//       a panel placed by AtlAxWin in a shown window gets About through
//       dispatch; once its dialog shows, OUT.client.ppm is the dialog's
//       client area as the screen shows it, and what the platform says of
//       the window is printed, a "name = value" line each: its title, its
//       client size, whether the container's window owns it and is
//       disabled; then Enter closes it, and once About has returned, whether
//       the container's window is enabled and active again
//   native_probe scheme
//       gives the session our own platform's system colours (the classic
//       scheme), in the desktop's scheme too; the run does it once, before
//       the tests
//
// Values are written as a script writes them: a whole number (decimal, or
// 0x... hexadecimal) is a Long, any other number a Double, True and False
// are Booleans, anything else a string.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

// Our own platform's headers first: they declare names that <windows.h>
// defines as macros.
#include "platform/user/classic_scheme.h"
//
#include "client/com_support.h"
#include "client/draw_target.h"
#include "client/test_container.h"

namespace native {
namespace {

std::wstring g_server;

// A property bag that prints what it is given, in the order of the
// writes.
class PrintingBag final : public IPropertyBag {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPropertyBag) ? this : nullptr;
    return *ppv ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP Read(LPCOLESTR, VARIANT*, IErrorLog*) override { return E_INVALIDARG; }
  STDMETHODIMP Write(LPCOLESTR name, VARIANT* value) override {
    entries_.push_back(Quoted(name) + ": " + Json(*value));
    return S_OK;
  }
  void Print() const {
    std::printf("{");
    for (size_t i = 0; i < entries_.size(); ++i) std::printf("%s%s", i ? ", " : "", entries_[i].c_str());
    std::printf("}\n");
  }

 private:
  static std::string Utf8(const wchar_t* text, size_t length) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), out.data(), n, nullptr, nullptr);
    return out;
  }
  static std::string Quoted(const wchar_t* text) {
    std::string out = "\"";
    for (char c : Utf8(text, wcslen(text))) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    return out + "\"";
  }
  // A floating value always reads as one (45.0, not 45), so that a reader
  // tells it from a Long, as the form files of our own platform do.
  static std::string Number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", v);
    std::string out = text;
    if (out.find_first_of(".eEn") == std::string::npos) out += ".0";
    return out;
  }
  static std::string Tagged(const char* type, const std::string& value) {
    return std::string("{\"type\": \"") + type + "\", \"value\": " + value + "}";
  }
  static std::string Json(const VARIANT& v) {
    switch (v.vt) {
      case VT_I2: return Tagged("integer", std::to_string(v.iVal));
      case VT_I4: return std::to_string(v.lVal);
      case VT_R4: return Tagged("single", Number(v.fltVal));
      case VT_R8: return Number(v.dblVal);
      case VT_BOOL: return v.boolVal ? "true" : "false";
      case VT_BSTR: return Quoted(v.bstrVal ? v.bstrVal : L"");
      case VT_DISPATCH: return Object(v.pdispVal);
      default: return "\"<vt " + std::to_string(v.vt) + ">\"";
    }
  }
  static std::string Object(IDispatch* object) {
    if (!object) return "null";
    Com<IFont> font;
    if (SUCCEEDED(object->QueryInterface(IID_IFont, font.PutVoid()))) {
      Bstr name;
      CY size{};
      BOOL bold = FALSE, italic = FALSE, underline = FALSE, strike = FALSE;
      font->get_Name(name.Put());
      font->get_Size(&size);
      font->get_Bold(&bold);
      font->get_Italic(&italic);
      font->get_Underline(&underline);
      font->get_Strikethrough(&strike);
      return "{\"type\": \"font\", \"name\": " + Quoted(name.get() ? name.get() : L"") +
             ", \"size\": " + Number(static_cast<double>(size.int64) / 10000) +
             ", \"bold\": " + (bold ? "true" : "false") + ", \"italic\": " + (italic ? "true" : "false") +
             ", \"underline\": " + (underline ? "true" : "false") +
             ", \"strikethrough\": " + (strike ? "true" : "false") + "}";
    }
    Com<IPicture> picture;
    if (SUCCEEDED(object->QueryInterface(IID_IPicture, picture.PutVoid()))) {
      SHORT type = 0;
      picture->get_Type(&type);
      return "{\"type\": \"picture\", \"pictureType\": " + std::to_string(type) + "}";
    }
    return "\"<object>\"";
  }

  std::vector<std::string> entries_;
};

// A value as a script writes it.
void ParseValue(const wchar_t* text, VARIANT* value) {
  VariantInit(value);
  wchar_t* end = nullptr;
  const bool hex = wcsncmp(text, L"0x", 2) == 0;
  const long long whole = wcstoll(hex ? text + 2 : text, &end, hex ? 16 : 10);
  if (*text && end && *end == L'\0') {
    value->vt = VT_I4;
    value->lVal = static_cast<LONG>(whole);
    return;
  }
  const double number = wcstod(text, &end);
  if (*text && end && *end == L'\0') {
    value->vt = VT_R8;
    value->dblVal = number;
    return;
  }
  if (_wcsicmp(text, L"True") == 0 || _wcsicmp(text, L"False") == 0) {
    value->vt = VT_BOOL;
    value->boolVal = _wcsicmp(text, L"True") == 0 ? VARIANT_TRUE : VARIANT_FALSE;
    return;
  }
  value->vt = VT_BSTR;
  value->bstrVal = SysAllocString(text);
}

// Puts every Name=Value on the object; false (and a message) for one it
// refuses.
bool PutAll(IDispatch* object, int count, wchar_t** settings) {
  for (int i = 0; i < count; ++i) {
    std::wstring setting = settings[i];
    const size_t equals = setting.find(L'=');
    if (equals == std::wstring::npos) {
      std::fwprintf(stderr, L"native_probe: %ls is no Name=Value\n", settings[i]);
      return false;
    }
    Var value;
    ParseValue(setting.c_str() + equals + 1, &value);
    const std::wstring name = setting.substr(0, equals);
    const HRESULT hr = PutByName(object, name.c_str(), value.get());
    if (FAILED(hr)) {
      std::fwprintf(stderr, L"native_probe: %ls: 0x%08lX\n", settings[i], static_cast<unsigned long>(hr));
      return false;
    }
  }
  return true;
}

int Gradient(const wchar_t* out, int width, int height, int count, wchar_t** settings) {
  DrawTarget target(width, height, DrawTarget::Surface::Dib);
  RECT all{0, 0, width, height};
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FillRect(target.Dc(), &all, face);
  DeleteObject(face);
  HGDIOBJ previous = SelectObject(target.Dc(), GetStockObject(NULL_BRUSH));
  Com<IDispatch> gradient;
  if (FAILED(CreateByProgId(L"Sheenframe.Gradient", IID_IDispatch, gradient.PutVoid()))) return 1;
  if (!PutAll(gradient.get(), count, settings)) return 1;
  Var picObj;
  picObj.get().vt = VT_DISPATCH;
  picObj.get().pdispVal = &target;
  target.AddRef();
  DISPID draw = 1;
  DISPPARAMS params{&picObj.get(), nullptr, 1, 0};
  Var drawn;
  if (FAILED(gradient->Invoke(draw, IID_NULL, 0, DISPATCH_METHOD, &params, &drawn, nullptr, nullptr))) return 1;
  SelectObject(target.Dc(), previous);
  const std::vector<uint32_t> pixels = target.Pixels();
  FILE* file = _wfopen(out, L"wb");
  if (!file) return 1;
  std::fprintf(file, "P6\n%d %d\n255\n", width, height);
  for (uint32_t p : pixels) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                  static_cast<unsigned char>(p)};
    std::fwrite(rgb, 1, 3, file);
  }
  std::fclose(file);
  std::printf("Draw = %s\n", drawn.get().boolVal ? "True" : "False");
  return 0;
}

// What the platform's font object calls a face: the name itself where the
// face is installed, the face it stands in with otherwise.
int FontName(const wchar_t* face) {
  FONTDESC desc{sizeof desc, const_cast<LPOLESTR>(face), {{82500, 0}}, FW_NORMAL, DEFAULT_CHARSET, FALSE, FALSE, FALSE};
  Com<IFont> font;
  if (FAILED(OleCreateFontIndirect(&desc, IID_IFont, font.PutVoid()))) return 1;
  Bstr name;
  font->get_Name(name.Put());
  const std::wstring text = name.Text();
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), n, nullptr, nullptr);
  std::printf("%s\n", utf8.c_str());
  return 0;
}

void WritePpm(const std::wstring& path, int width, int height, const std::vector<uint32_t>& pixels) {
  FILE* file = _wfopen(path.c_str(), L"wb");
  if (!file) return;
  std::fprintf(file, "P6\n%d %d\n255\n", width, height);
  for (uint32_t p : pixels) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                  static_cast<unsigned char>(p)};
    std::fwrite(rgb, 1, 3, file);
  }
  std::fclose(file);
}

// Handles what the windows have to do until nothing is left, and lets the
// display catch up.
void PumpMessages() {
  for (int round = 0; round < 3; ++round) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    GdiFlush();
    Sleep(5);
  }
}

// A 32-bit DIB and a DC holding it, for what is drawn into it.
struct Dib {
  Dib(int width, int height) {
    BITMAPINFO info = native::TopDownDibInfo(width, height);
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc = CreateCompatibleDC(nullptr);
    previous = SelectObject(dc, bitmap);
    count = static_cast<size_t>(width) * height;
  }
  ~Dib() {
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  std::vector<uint32_t> Pixels() const {
    GdiFlush();
    std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + count);
    for (uint32_t& p : pixels) p &= 0x00FFFFFF;
    return pixels;
  }
  HBITMAP bitmap = nullptr;
  HDC dc = nullptr;
  HGDIOBJ previous = nullptr;
  void* bits = nullptr;
  size_t count = 0;
};

using GetControlFn = HRESULT(WINAPI*)(HWND, IUnknown**);

// What the screen shows in a rectangle (at its top-left corner unless
// said otherwise).
std::vector<uint32_t> ScreenPixels(int x, int y, int width, int height) {
  Dib screen(width, height);
  HDC desktop = GetDC(nullptr);
  BitBlt(screen.dc, 0, 0, width, height, desktop, x, y, SRCCOPY);
  ReleaseDC(nullptr, desktop);
  return screen.Pixels();
}

// The screen once the windows have painted: the display shows what they
// drew some time after they drew it, so it is read until it stops changing.
std::vector<uint32_t> SettledScreen(int x, int y, int width, int height) {
  for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT))
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  std::vector<uint32_t> last = ScreenPixels(x, y, width, height);
  for (int attempt = 0; attempt < 100; ++attempt) {
    PumpMessages();
    Sleep(20);
    std::vector<uint32_t> now = ScreenPixels(x, y, width, height);
    if (now == last && attempt >= 2) return now;
    last = std::move(now);
  }
  return last;
}
std::vector<uint32_t> SettledScreen(int width, int height) { return SettledScreen(0, 0, width, height); }

int AtlCase(GetControlFn getControl, HWND frame, const wchar_t* out, int width, int height, int count,
            wchar_t** settings) {
  SetWindowPos(frame, HWND_TOPMOST, 0, 0, width, height, SWP_NOACTIVATE);
  InvalidateRect(frame, nullptr, TRUE);
  PumpMessages();
  WritePpm(std::wstring(out) + L".frame.ppm", width, height, SettledScreen(width, height));
  HWND host = CreateWindowExW(0, L"AtlAxWin", L"Sheenframe.Sheenframe", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                              frame, nullptr, GetModuleHandleW(nullptr), nullptr);
  Com<IUnknown> control;
  const HRESULT got = host ? getControl(host, control.Put()) : E_FAIL;
  if (FAILED(got) || !control) {
    std::fprintf(stderr, "native_probe: AtlAxWin made no control (window %p, 0x%08lX)\n", static_cast<void*>(host),
                 static_cast<unsigned long>(got));
    return 1;
  }
  Com<IDispatch> dispatch = control.As<IDispatch>(IID_IDispatch);
  if (!PutAll(dispatch.get(), count, settings)) return 1;
  PumpMessages();
  Com<IViewObject> view = control.As<IViewObject>(IID_IViewObject);
  Dib drawn(width, height);
  RECT all{0, 0, width, height};
  HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
  FillRect(drawn.dc, &all, magenta);
  DeleteObject(magenta);
  RECTL bounds{0, 0, width, height};
  if (!view ||
      FAILED(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, drawn.dc, &bounds, nullptr, nullptr, 0)))
    return 1;
  WritePpm(std::wstring(out) + L".view.ppm", width, height, drawn.Pixels());
  WritePpm(std::wstring(out) + L".screen.ppm", width, height, SettledScreen(width, height));
  view.Reset();
  dispatch.Reset();
  control.Reset();
  DestroyWindow(host);
  PumpMessages();
  return 0;
}

// atl.dll's AtlAxGetControl, once AtlAxWinInit has registered AtlAxWin;
// null (and a message) when the system has none.
GetControlFn AtlContainer() {
  HMODULE atl = LoadLibraryW(L"atl.dll");
  using InitFn = BOOL(WINAPI*)();
  const auto init = reinterpret_cast<InitFn>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxWinInit")));
  const auto getControl =
      reinterpret_cast<GetControlFn>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxGetControl")));
  if (!init || !getControl || !init()) {
    std::fprintf(stderr, "native_probe: atl.dll has no AtlAxWin\n");
    return nullptr;
  }
  return getControl;
}

// The cases of a file, one a line, each in a fresh container window.
int AtlCases(const wchar_t* path) {
  const GetControlFn getControl = AtlContainer();
  if (!getControl) return 1;
  FILE* file = _wfopen(path, L"r, ccs=UTF-8");
  if (!file) return 1;
  // One frame for every case: a shown top-level window takes a while to go.
  HWND frame = CreateWindowExW(WS_EX_TOPMOST, L"Static", L"", WS_POPUP | WS_VISIBLE, 0, 0, 1, 1, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  wchar_t line[4096];
  int status = 0;
  while (status == 0 && fgetws(line, 4096, file)) {
    std::vector<wchar_t*> words;
    wchar_t* rest = nullptr;
    for (wchar_t* w = wcstok_s(line, L" \t\r\n", &rest); w; w = wcstok_s(nullptr, L" \t\r\n", &rest))
      words.push_back(w);
    if (words.size() < 3) continue;
    status = AtlCase(getControl, frame, words[0], _wtoi(words[1]), _wtoi(words[2]), static_cast<int>(words.size() - 3),
                     words.data() + 3);
  }
  std::fclose(file);
  DestroyWindow(frame);
  return status;
}

// What the About probe's timer looks at once the dialog shows.
struct AboutProbe {
  std::wstring out;
  HWND frame = nullptr;
  bool seen = false;
};
AboutProbe g_about;

const char* YesNo(bool yes) { return yes ? "yes" : "no"; }

// Runs from the dialog's own modal loop, until the dialog shows.
void CALLBACK ReadAboutDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = FindWindowW(nullptr, L"About: Sheenframe");
  if (!dialog || g_about.seen) return;
  g_about.seen = true;
  KillTimer(nullptr, timer);
  wchar_t title[128] = {};
  GetWindowTextW(dialog, title, 128);
  RECT client{};
  GetClientRect(dialog, &client);
  std::printf("Caption = %ls\n", title);
  std::printf("client = %ldx%ld\n", client.right, client.bottom);
  std::printf("owned by the container = %s\n", YesNo(GetWindow(dialog, GW_OWNER) == g_about.frame));
  std::printf("container disabled = %s\n", YesNo(!IsWindowEnabled(g_about.frame)));
  std::printf("active = %s\n", YesNo(GetActiveWindow() == dialog));
  UpdateWindow(dialog);
  POINT origin{0, 0};
  ClientToScreen(dialog, &origin);
  WritePpm(g_about.out + L".client.ppm", client.right, client.bottom,
           SettledScreen(origin.x, origin.y, client.right, client.bottom));
  PostMessageW(dialog, WM_KEYDOWN, VK_RETURN, 1);
}

int About(const wchar_t* out) {
  const GetControlFn getControl = AtlContainer();
  if (!getControl) return 1;
  g_about.out = out;
  g_about.frame = CreateWindowExW(0, L"Static", L"Container", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 400,
                                  300, 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  HWND host = CreateWindowExW(0, L"AtlAxWin", L"Sheenframe.Sheenframe", WS_CHILD | WS_VISIBLE, 10, 10, 120, 60,
                              g_about.frame, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetForegroundWindow(g_about.frame);
  int status = 1;
  {
    Com<IUnknown> control;
    if (host && SUCCEEDED(getControl(host, control.Put())) && control) {
      Com<IDispatch> dispatch = control.As<IDispatch>(IID_IDispatch);
      PumpMessages();
      SetTimer(nullptr, 0, 10, &ReadAboutDialog);
      DISPPARAMS none{};
      const HRESULT hr = dispatch->Invoke(-552, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
      PumpMessages();
      std::printf("About = 0x%08lX\n", static_cast<unsigned long>(hr));
      std::printf("dialog gone = %s\n", YesNo(!FindWindowW(nullptr, L"About: Sheenframe")));
      std::printf("container enabled = %s\n", YesNo(IsWindowEnabled(g_about.frame)));
      std::printf("container active = %s\n", YesNo(GetActiveWindow() == g_about.frame));
      status = g_about.seen && SUCCEEDED(hr) ? 0 : 1;
    }
  }
  DestroyWindow(host);
  DestroyWindow(g_about.frame);
  PumpMessages();
  return status;
}

int Events(int scaleMode, int x, int y) {
  HWND window = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 200, 150, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  TestSite site(window);
  site.SetParentScaleMode(scaleMode);
  int status = 1;
  {
    Com<IOleObject> panel;
    if (FAILED(CreateByProgId(L"Sheenframe.Sheenframe", IID_IOleObject, panel.PutVoid()))) return 1;
    panel->SetClientSite(&site);
    panel.As<IPersistStreamInit>(IID_IPersistStreamInit)->InitNew();
    panel->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &site, 0, window, &site.place);
    HWND control = nullptr;
    panel.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->GetWindow(&control);
    Com<IConnectionPoint> point;
    panel.As<IConnectionPointContainer>(IID_IConnectionPointContainer)
        ->FindConnectionPoint(DIID___Sheenframe, point.Put());
    EventSink sink;
    DWORD cookie = 0;
    if (control && point && SUCCEEDED(point->Advise(&sink, &cookie))) {
      SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
      SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
      for (const std::wstring& event : sink.events) std::printf("%ls\n", event.c_str());
      point->Unadvise(cookie);
      status = 0;
    }
    panel->Close(OLECLOSE_NOSAVE);
  }
  DestroyWindow(window);
  return status;
}

int Bag(int count, wchar_t** settings) {
  Com<_Sheenframe> panel = NewPanel();
  if (!panel) return 1;
  Com<IDispatch> dispatch = panel.As<IDispatch>(IID_IDispatch);
  if (!PutAll(dispatch.get(), count, settings)) return 1;
  Com<IPersistPropertyBag> persist = panel.As<IPersistPropertyBag>(IID_IPersistPropertyBag);
  PrintingBag bag;
  if (FAILED(persist->Save(&bag, TRUE, FALSE))) return 1;
  bag.Print();
  return 0;
}

// The registry names of the system colours, by index, as the desktop's
// colour scheme keeps them.
constexpr std::array<const wchar_t*, sf::kClassicSchemeSize> kSchemeNames = {L"Scrollbar",
                                                                             L"Background",
                                                                             L"ActiveTitle",
                                                                             L"InactiveTitle",
                                                                             L"Menu",
                                                                             L"Window",
                                                                             L"WindowFrame",
                                                                             L"MenuText",
                                                                             L"WindowText",
                                                                             L"TitleText",
                                                                             L"ActiveBorder",
                                                                             L"InactiveBorder",
                                                                             L"AppWorkspace",
                                                                             L"Hilight",
                                                                             L"HilightText",
                                                                             L"ButtonFace",
                                                                             L"ButtonShadow",
                                                                             L"GrayText",
                                                                             L"ButtonText",
                                                                             L"InactiveTitleText",
                                                                             L"ButtonHilight",
                                                                             L"ButtonDkShadow",
                                                                             L"ButtonLight",
                                                                             L"InfoText",
                                                                             L"InfoWindow",
                                                                             L"ButtonAlternateFace",
                                                                             L"HotTrackingColor",
                                                                             L"GradientActiveTitle",
                                                                             L"GradientInactiveTitle",
                                                                             L"MenuHilight",
                                                                             L"MenuBar"};

// Gives the session our own platform's system colours, so that both builds
// resolve system colours alike: at once for every program running, and in
// the desktop's scheme, which programs read and which the session takes
// again when it starts anew.
int ClassicScheme() {
  std::vector<int> indices;
  std::vector<COLORREF> colors;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Colors", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return 1;
  for (int i = 0; i < sf::kClassicSchemeSize; ++i) {
    if (i == sf::kNoSystemColorIndex) continue;
    const uint32_t rgb = sf::kClassicScheme[static_cast<size_t>(i)].value;
    indices.push_back(i);
    colors.push_back(rgb);
    const std::wstring channels = std::to_wstring(rgb & 0xFF) + L" " + std::to_wstring((rgb >> 8) & 0xFF) + L" " +
                                  std::to_wstring((rgb >> 16) & 0xFF);
    RegSetValueExW(key, kSchemeNames[static_cast<size_t>(i)], 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(channels.c_str()),
                   static_cast<DWORD>((channels.size() + 1) * sizeof(wchar_t)));
  }
  RegCloseKey(key);
  return SetSysColors(static_cast<int>(indices.size()), indices.data(), colors.data()) ? 0 : 1;
}

}  // namespace

// The probe uses the registered server; the client's helpers read its path
// only for the tests that load the module itself.
const std::wstring& ServerPath() { return g_server; }

}  // namespace native

int wmain(int argc, wchar_t** argv) {
  if (argc < 2 || FAILED(OleInitialize(nullptr))) return 2;
  int status = 2;
  if (wcscmp(argv[1], L"scheme") == 0 && argc == 2) {
    status = native::ClassicScheme();
  } else if (wcscmp(argv[1], L"gradient") == 0 && argc >= 5) {
    status = native::Gradient(argv[2], _wtoi(argv[3]), _wtoi(argv[4]), argc - 5, argv + 5);
  } else if (wcscmp(argv[1], L"bag") == 0) {
    status = native::Bag(argc - 2, argv + 2);
  } else if (wcscmp(argv[1], L"atl") == 0 && argc == 3) {
    status = native::AtlCases(argv[2]);
  } else if (wcscmp(argv[1], L"events") == 0 && argc == 5) {
    status = native::Events(_wtoi(argv[2]), _wtoi(argv[3]), _wtoi(argv[4]));
  } else if (wcscmp(argv[1], L"about") == 0 && argc == 3) {
    status = native::About(argv[2]);
  } else if (wcscmp(argv[1], L"fontname") == 0 && argc == 3) {
    status = native::FontName(argv[2]);
  } else {
    std::fprintf(stderr, "usage: native_probe gradient OUT.ppm W H [Name=Value...] | bag [Name=Value...]\n");
  }
  OleUninitialize();
  return status;
}
