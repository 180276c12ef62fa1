// The panel in the platform's OLE drag and drop, with the layer linked in:
// drags that the test starts with DoDragDrop and drops into the panel,
// drags that the panel starts (OLEDrag) and drops onto a window of the
// test, Escape, a container that lets the panel go in the middle of a
// drag, and the platform's answers to bad calls of the layer's drop
// target and data objects. The platform's drag loop asks the source
// whether to go on, then tells the target under the cursor: the sources
// here move the cursor (SetCursorPos) and press and release keys and
// buttons (SendInput) as a person would. Every test leaves the layer's
// counts of GDI and USER objects as it found them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The layer's headers come before the system's: they declare names that
// <windows.h> defines as macros.
#include "platform/gdi/gdi.h"
#include "platform/ole/picture.h"
#include "platform/runtime/data_object.h"
#include "platform/win32/com/class_factory.h"
#include "platform/win32/com/control_host.h"
#include "platform/win32/com/data_transfer.h"
#include "platform/win32/com/ole_drag_drop.h"
#include "server/server_classes.h"
#include "typelib/type_library.h"
//
#include <shlobj.h>

#include "client/com_support.h"
#include "client/test_container.h"

namespace native {
namespace {

using sf::runtime::vbCFBitmap;
using sf::runtime::vbCFDIB;
using sf::runtime::vbCFFiles;
using sf::runtime::vbCFRTF;
using sf::runtime::vbCFText;

// The event ids of the drag's events.
constexpr DISPID kStartDrag = 3, kSetData = 4, kGiveFeedback = 5, kDragOver = 6, kDragDrop = 7, kCompleteDrag = 8;

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// A key or button pressed or released as the user would.
void Input(DWORD mouseFlags, WORD key = 0, bool up = false) {
  INPUT input{};
  if (mouseFlags) {
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = mouseFlags;
  } else {
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  }
  SendInput(1, &input, sizeof input);
}

std::string Text(const VARIANT& v) {
  Var copy;
  if (FAILED(VariantChangeType(&copy, const_cast<VARIANT*>(&v), VARIANT_ALPHABOOL, VT_BSTR))) return "?";
  const std::wstring w(copy.get().bstrVal, SysStringLen(copy.get().bstrVal));
  return std::string(w.begin(), w.end());
}

// A call by name on an automation object: the property get or method's
// result, as text ("!" and the result's code when it fails).
std::string CallByName(IDispatch* object, const wchar_t* name, std::vector<VARIANT> args = {},
                       WORD kind = DISPATCH_METHOD | DISPATCH_PROPERTYGET) {
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id))) return "!name";
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  Var result;
  const HRESULT hr = object->Invoke(id, IID_NULL, 0, kind, &params, &result, nullptr, nullptr);
  if (FAILED(hr)) return "!" + std::to_string(hr);
  return Text(result.get());
}

VARIANT Short(SHORT v) {
  VARIANT value{};
  value.vt = VT_I2;
  value.iVal = v;
  return value;
}

VARIANT Wide(const wchar_t* text) {
  VARIANT value{};
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(text);
  return value;
}

// What a by-reference argument refers to: events pass references to
// variants, or to variables of their own types.
VARIANT& Referred(VARIANT* arg) { return arg->vt == (VT_BYREF | VT_VARIANT) ? *arg->pvarVal : *arg; }
IDispatch* DataOf(VARIANT* arg) {
  VARIANT& v = Referred(arg);
  return v.vt == VT_DISPATCH ? v.pdispVal : v.vt == (VT_BYREF | VT_DISPATCH) ? *v.ppdispVal : nullptr;
}
// Assigns to the argument in its own type.
void Assign(VARIANT* arg, LONG value) {
  VARIANT& v = Referred(arg);
  switch (v.vt) {
    case VT_I4: v.lVal = value; return;
    case VT_I2: v.iVal = static_cast<SHORT>(value); return;
    case VT_BOOL: v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE; return;
    case VT_BYREF | VT_I4: *v.plVal = value; return;
    case VT_BYREF | VT_I2: *v.piVal = static_cast<SHORT>(value); return;
    case VT_BYREF | VT_BOOL: *v.pboolVal = value ? VARIANT_TRUE : VARIANT_FALSE; return;
    default: ADD_FAILURE() << "an argument of type " << v.vt; return;
  }
}

// Records the drag's events as "id arg arg ...", the data object as
// "Data", and lets the test's handler answer each event through its
// by-reference arguments (first argument first).
class DragSink final : public IDispatch {
 public:
  using Handler = std::function<void(DISPID id, std::vector<VARIANT*>& args)>;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, DIID___Sheenframe)
               ? this
               : nullptr;
    return *ppv ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    if (id < kStartDrag || id > kCompleteDrag) return S_OK;
    std::vector<VARIANT*> args;
    for (UINT i = params->cArgs; i-- > 0;) args.push_back(&params->rgvarg[i]);
    std::string event = std::to_string(id);
    for (VARIANT* arg : args) {
      Var value;
      VariantCopyInd(&value, &Referred(arg));
      if (!(arg->vt & VT_BYREF)) {
        event += " byvalue";
      } else if (value.get().vt == VT_DISPATCH) {
        event += " Data";
      } else if (value.get().vt == VT_R4) {
        char number[32];
        snprintf(number, sizeof number, " %.9g", static_cast<double>(value.get().fltVal));
        event += number;
      } else {
        event += " " + Text(value.get());
      }
    }
    events.push_back(event);
    if (handler) handler(id, args);
    return S_OK;
  }

  std::vector<std::string> events;
  Handler handler;
};

// The test's data: text and file names, as a program of the platform
// offers them.
class TestData final : public IDataObject {
 public:
  explicit TestData(std::vector<std::pair<CLIPFORMAT, std::vector<uint8_t>>> formats) : formats_(std::move(formats)) {}
  static std::vector<uint8_t> Unicode(const std::wstring& text) {
    std::vector<uint8_t> bytes((text.size() + 1) * 2);
    std::memcpy(bytes.data(), text.c_str(), bytes.size());
    return bytes;
  }
  static std::vector<uint8_t> Files(const std::wstring& list) {
    DROPFILES head{};
    head.pFiles = sizeof head;
    head.fWide = TRUE;
    std::vector<uint8_t> bytes(sizeof head + (list.size() + 1) * 2);
    std::memcpy(bytes.data(), &head, sizeof head);
    std::memcpy(bytes.data() + sizeof head, list.c_str(), (list.size() + 1) * 2);
    return bytes;
  }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject) ? this : nullptr;
    return *ppv ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override {
    const auto* found = Find(format->cfFormat);
    if (!found) return DV_E_FORMATETC;
    ++reads;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = GlobalAlloc(GMEM_MOVEABLE, found->second.size());
    std::memcpy(GlobalLock(medium->hGlobal), found->second.data(), found->second.size());
    GlobalUnlock(medium->hGlobal);
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  STDMETHODIMP QueryGetData(FORMATETC* format) override { return Find(format->cfFormat) ? S_OK : DV_E_FORMATETC; }
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
    if (direction != DATADIR_GET) return E_NOTIMPL;
    std::vector<FORMATETC> list;
    for (const auto& f : formats_) list.push_back(FORMATETC{f.first, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
    return SHCreateStdEnumFmtEtc(static_cast<UINT>(list.size()), list.data(), formats);
  }
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

  int reads = 0;

 private:
  const std::pair<CLIPFORMAT, std::vector<uint8_t>>* Find(CLIPFORMAT format) const {
    for (const auto& f : formats_)
      if (f.first == format) return &f;
    return nullptr;
  }
  std::vector<std::pair<CLIPFORMAT, std::vector<uint8_t>>> formats_;
};

// The test's drag source: when the platform asks whether to go on, it moves
// the cursor to the next point of its path (screen coordinates), and once
// the path is walked it gives the answer it was given (drop or cancel).
// The platform tells the target where the cursor was when it last looked,
// before it asked: each point is held for two questions, so that the
// target hears of every one.
class PathSource final : public IDropSource {
 public:
  PathSource(std::vector<POINT> path, HRESULT end) : path_(std::move(path)), end_(end) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropSource) ? this : nullptr;
    return *ppv ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP QueryContinueDrag(BOOL escape, DWORD keys) override {
    if (escape) return DRAGDROP_S_CANCEL;
    keySeen = keys;
    if (next_ == 2 * path_.size()) return end_;
    SetCursorPos(path_[next_ / 2].x, path_[next_ / 2].y);
    ++next_;
    return S_OK;
  }
  STDMETHODIMP GiveFeedback(DWORD effect) override {
    if (feedback.empty() || feedback.back() != effect) feedback.push_back(effect);
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }

  std::vector<DWORD> feedback;  // each effect once, as it changed
  DWORD keySeen = 0;

 private:
  std::vector<POINT> path_;
  HRESULT end_;
  size_t next_ = 0;
};

// Visible windows of the test, made once for all its tests (the platform
// takes its time to take a shown window off the screen).
HWND ShownWindow(const wchar_t* className, int x, int width, int height) {
  return CreateWindowExW(0, className, L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, 0, width, height, nullptr,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

// A window of the test that takes drops: it records what the platform
// tells it and reads the data on the drop; on its second DragOver it does
// what the test asks (releases the button, presses Escape, ...).
class TargetWindow final : public IDropTarget {
 public:
  TargetWindow() : window(Window()) { EXPECT_EQ(RegisterDragDrop(window, this), S_OK); }
  ~TargetWindow() { RevokeDragDrop(window); }
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget) ? this : nullptr;
    return *ppv ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override {
    calls.push_back("enter " + std::to_string(*effect));
    *effect &= answer;
    return S_OK;
  }
  STDMETHODIMP DragOver(DWORD, POINTL, DWORD* effect) override {
    if (++overs == 2 && onSecondOver) onSecondOver();
    *effect &= answer;
    return S_OK;
  }
  STDMETHODIMP DragLeave() override {
    calls.push_back("leave");
    return S_OK;
  }
  STDMETHODIMP Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    calls.push_back("drop " + std::to_string(*effect));
    for (const CLIPFORMAT format :
         {CLIPFORMAT(CF_UNICODETEXT), CLIPFORMAT(CF_TEXT), CLIPFORMAT(CF_HDROP), CLIPFORMAT(rtf)}) {
      FORMATETC wanted{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
      STGMEDIUM medium{};
      if (data->GetData(&wanted, &medium) != S_OK) {
        read.push_back(std::to_string(format) + " none");
        continue;
      }
      const auto* bytes = static_cast<const uint8_t*>(GlobalLock(medium.hGlobal));
      const size_t size = GlobalSize(medium.hGlobal);
      std::string text;
      if (format == CF_UNICODETEXT) {
        for (size_t i = 0; i + 1 < size && (bytes[i] || bytes[i + 1]); i += 2) text += static_cast<char>(bytes[i]);
      } else if (format == CF_HDROP) {
        // Each name ended, the list ended by an empty name.
        DROPFILES head;
        std::memcpy(&head, bytes, sizeof head);
        for (size_t i = head.pFiles; i + 1 < size && (bytes[i] || bytes[i + 1]); i += 2) {
          for (; i + 1 < size && (bytes[i] || bytes[i + 1]); i += 2) text += static_cast<char>(bytes[i]);
          text += '|';
        }
      } else {
        text.assign(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), size));
      }
      GlobalUnlock(medium.hGlobal);
      ReleaseStgMedium(&medium);
      read.push_back(std::to_string(format) + " " + text);
    }
    *effect &= answer;
    return S_OK;
  }

  // At (400, 0), 200 x 100, of a class of its own: the platform finds it
  // under the cursor (a static control lets the cursor through).
  static HWND Window() {
    static const HWND shown = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = DefWindowProcW;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = L"SheenframeTestTarget";
      RegisterClassW(&wc);
      return ShownWindow(wc.lpszClassName, 400, 200, 100);
    }();
    return shown;
  }

  HWND window = nullptr;
  DWORD answer = DROPEFFECT_COPY;
  CLIPFORMAT rtf = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"Rich Text Format"));
  int overs = 0;
  std::function<void()> onSecondOver;
  std::vector<std::string> calls;
  std::vector<std::string> read;
};

// A drag of the test's, started with the cursor on the container's window
// away from the panel.
HRESULT DragFromAway(IDataObject* data, IDropSource* source, DWORD allowed, DWORD* effect) {
  SetCursorPos(250, 150);
  return DoDragDrop(data, source, allowed, effect);
}

Com<IDispatch> NewPanelObject() {
  const sf::server::ServerClass* served = sf::server::FindServerClass(sf::typelib::SheenframeClass().clsid);
  Com<IDispatch> object;
  if (!served) return object;
  Com<IClassFactory> factory(new sf::win32::ClassFactory(*served));
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, object.PutVoid()), S_OK);
  return object;
}

// A visible window of the container's at the screen's top-left corner and
// a panel placed in it at (10, 20), 100 x 50 pixels, with an advised sink.
class DragDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    counts_ = sf::GdiLiveObjectCounts();
    static const HWND container = ShownWindow(L"Static", 0, 300, 200);
    window_ = container;
    site_ = std::make_unique<TestSite>(window_);
    panel_ = NewPanelObject();
    ASSERT_TRUE(panel_);
    object_ = panel_.As<IOleObject>(IID_IOleObject);
    ASSERT_EQ(object_->SetClientSite(site_.get()), S_OK);
    ASSERT_EQ(panel_.As<IPersistStreamInit>(IID_IPersistStreamInit)->InitNew(), S_OK);
    ASSERT_EQ(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.get(), 0, window_, &site_->place), S_OK);
    ASSERT_EQ(panel_.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->GetWindow(&surface_), S_OK);
    ASSERT_EQ(panel_.As<IConnectionPointContainer>(IID_IConnectionPointContainer)
                  ->FindConnectionPoint(DIID___Sheenframe, point_.Put()),
              S_OK);
    ASSERT_EQ(point_->Advise(&sink_, &cookie_), S_OK);
    Pump();
  }
  void TearDown() override {
    ReleasePanel();
    Pump();
    EXPECT_EQ(sf::GdiLiveObjectCounts(), counts_) << "the layer's GDI and USER objects";
  }
  void ReleasePanel() {
    if (point_) point_->Unadvise(cookie_);
    point_.Reset();
    if (object_) object_->Close(OLECLOSE_NOSAVE);
    object_.Reset();
    panel_.Reset();
  }
  void Put(const wchar_t* name, VARIANT value) { ASSERT_EQ(PutByName(panel_.get(), name, value), S_OK) << name; }
  // The panel's pixel (x, y) on the screen.
  static POINT OnPanel(int x, int y) { return POINT{10 + x, 20 + y}; }

  sf::GdiObjectCounts counts_{};
  HWND window_ = nullptr;
  HWND surface_ = nullptr;
  std::unique_ptr<TestSite> site_;
  Com<IDispatch> panel_;
  Com<IOleObject> object_;
  Com<IConnectionPoint> point_;
  DragSink sink_;
  DWORD cookie_ = 0;
};

// ---------------------------------------------------------------------------
// Drops into the panel
// ---------------------------------------------------------------------------

TEST_F(DragDropTest, APlatformsDragDroppedIntoThePanelRaisesItsEventsWithTheData) {
  Put(L"OLEDropMode", Short(1));
  TestData data({{CF_UNICODETEXT, TestData::Unicode(L"dragged text")},
                 {CF_HDROP, TestData::Files(std::wstring(L"C:\\one.txt\0C:\\two.txt\0", 22))}});
  // The panel would copy, not move; on the drop it reads the data.
  std::vector<std::string> seen;
  sink_.handler = [&](DISPID id, std::vector<VARIANT*>& args) {
    if (id != kDragOver && id != kDragDrop) return;
    Assign(args[1], DROPEFFECT_COPY);
    if (id != kDragDrop) return;
    IDispatch* dataObject = DataOf(args[0]);
    seen.push_back(CallByName(dataObject, L"GetFormat", {Short(vbCFText)}));
    seen.push_back(CallByName(dataObject, L"GetFormat", {Short(vbCFFiles)}));
    seen.push_back(CallByName(dataObject, L"GetFormat", {Short(vbCFBitmap)}));
    seen.push_back(CallByName(dataObject, L"GetData", {Short(vbCFText)}));
    Var files;
    ASSERT_EQ(GetByName(dataObject, L"Files", &files), S_OK);
    seen.push_back(CallByName(files.get().pdispVal, L"Count"));
    VARIANT second{};
    second.vt = VT_I4;
    second.lVal = 2;
    seen.push_back(CallByName(files.get().pdispVal, L"Item", {second}));
    seen.push_back(CallByName(dataObject, L"GetData", {Short(vbCFBitmap)}));
  };
  // Shift and the left button are held through the drag.
  SetCursorPos(250, 150);
  Input(0, VK_SHIFT);
  Input(MOUSEEVENTF_LEFTDOWN);
  PathSource source({POINT{250, 150}, OnPanel(20, 20), OnPanel(30, 25)}, DRAGDROP_S_DROP);
  DWORD effect = 0;
  const HRESULT hr = DragFromAway(&data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
  Input(MOUSEEVENTF_LEFTUP);
  Input(0, VK_SHIFT, true);
  EXPECT_EQ(hr, DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DWORD{DROPEFFECT_COPY}) << "the panel's handler's effect";
  EXPECT_EQ(source.keySeen & (MK_LBUTTON | MK_SHIFT), DWORD{MK_LBUTTON | MK_SHIFT}) << "the keys were held";
  EXPECT_EQ(source.feedback, (std::vector<DWORD>{DROPEFFECT_NONE, DROPEFFECT_COPY}));
  // Entered at (20, 20), over there and at (30, 25), dropped there; in
  // twips (the container has no ScaleMode), Button 1, Shift 1, the Effect
  // offered the allowed effects.
  ASSERT_GE(sink_.events.size(), 3u);
  EXPECT_EQ(sink_.events.front(), "6 Data 3 1 1 300 300 0");
  EXPECT_EQ(sink_.events[sink_.events.size() - 2], "6 Data 3 1 1 450 375 2");
  EXPECT_EQ(sink_.events.back(), "7 Data 3 1 1 450 375");
  EXPECT_EQ(seen,
            (std::vector<std::string>{"True", "True", "False", "dragged text", "2", "C:\\two.txt", "!-2147352567"}))
      << "a format the source does not offer is error 461";
}

// The same drop in each of the container's scale modes.
TEST_F(DragDropTest, DropPositionsAreInTheContainersScale) {
  static const struct {
    int scaleMode;
    const char* over;
  } cases[] = {
      {1, "6 Data 3 0 0 300 150 0"}, {3, "6 Data 3 0 0 20 10 0"}, {5, "6 Data 3 0 0 0.208333328 0.104166664 0"}};
  for (const auto& c : cases) {
    ReleasePanel();
    site_ = std::make_unique<TestSite>(window_);
    site_->SetParentScaleMode(c.scaleMode);
    panel_ = NewPanelObject();
    object_ = panel_.As<IOleObject>(IID_IOleObject);
    ASSERT_EQ(object_->SetClientSite(site_.get()), S_OK);
    ASSERT_EQ(panel_.As<IPersistStreamInit>(IID_IPersistStreamInit)->InitNew(), S_OK);
    ASSERT_EQ(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.get(), 0, window_, &site_->place), S_OK);
    ASSERT_EQ(panel_.As<IConnectionPointContainer>(IID_IConnectionPointContainer)
                  ->FindConnectionPoint(DIID___Sheenframe, point_.Put()),
              S_OK);
    ASSERT_EQ(point_->Advise(&sink_, &cookie_), S_OK);
    Put(L"OLEDropMode", Short(1));
    sink_.events.clear();
    TestData data({{CF_UNICODETEXT, TestData::Unicode(L"x")}});
    PathSource source({OnPanel(20, 10)}, DRAGDROP_S_DROP);
    DWORD effect = 0;
    EXPECT_EQ(DragFromAway(&data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), DRAGDROP_S_DROP);
    ASSERT_FALSE(sink_.events.empty());
    EXPECT_EQ(sink_.events.front(), c.over) << "ScaleMode " << c.scaleMode;
  }
}

TEST_F(DragDropTest, ADragThatLeavesThePanelOrIsCancelledDropsNothing) {
  Put(L"OLEDropMode", Short(1));
  TestData data({{CF_UNICODETEXT, TestData::Unicode(L"x")}});
  PathSource source({OnPanel(20, 20), POINT{250, 150}, OnPanel(21, 20)}, DRAGDROP_S_CANCEL);
  DWORD effect = 0;
  EXPECT_EQ(DragFromAway(&data, &source, DROPEFFECT_MOVE, &effect), DRAGDROP_S_CANCEL);
  EXPECT_EQ(effect, DWORD{DROPEFFECT_NONE});
  ASSERT_GE(sink_.events.size(), 4u);
  EXPECT_EQ(sink_.events[0], "6 Data 2 0 0 300 300 0");
  // It left, came back, and left again when the drag was cancelled.
  std::vector<std::string> states;
  for (const std::string& e : sink_.events) states.push_back(e.substr(e.size() - 1));
  states.erase(std::unique(states.begin(), states.end()), states.end());
  EXPECT_EQ(states, (std::vector<std::string>{"0", "2", "1", "0", "2", "1"}));
  EXPECT_EQ(data.reads, 0) << "nobody asked for the data";
}

TEST_F(DragDropTest, TheSurfaceTakesDropsOnlyWhileTheModeIsManual) {
  TargetWindow probe;  // any target, to see whether the surface has one
  IDropTarget* other = &probe;
  EXPECT_EQ(RegisterDragDrop(surface_, other), S_OK) << "no drop target while OLEDropMode is none";
  EXPECT_EQ(RevokeDragDrop(surface_), S_OK);
  Put(L"OLEDropMode", Short(1));
  EXPECT_EQ(RegisterDragDrop(surface_, other), DRAGDROP_E_ALREADYREGISTERED);
  Put(L"OLEDropMode", Short(0));
  EXPECT_EQ(RegisterDragDrop(surface_, other), S_OK) << "revoked as the mode went back";
  EXPECT_EQ(RevokeDragDrop(surface_), S_OK);
  // Nothing is dropped into a panel that takes no drops.
  TestData data({{CF_UNICODETEXT, TestData::Unicode(L"x")}});
  PathSource source({OnPanel(20, 20)}, DRAGDROP_S_DROP);
  DWORD effect = 0;
  DragFromAway(&data, &source, DROPEFFECT_COPY, &effect);
  EXPECT_EQ(effect, DWORD{DROPEFFECT_NONE});
  EXPECT_TRUE(sink_.events.empty());
}

// ---------------------------------------------------------------------------
// Drags out of the panel
// ---------------------------------------------------------------------------

// In OLEStartDrag the panel's handler offers text and a file, promises
// rich text, and allows copying only; the target's reading of the rich
// text raises OLESetData, whose handler gives it.
void OfferData(DragSink& sink) {
  sink.handler = [](DISPID id, std::vector<VARIANT*>& args) {
    if (id == kStartDrag) {
      IDispatch* data = DataOf(args[0]);
      CallByName(data, L"SetData", {Wide(L"from the panel"), Short(vbCFText)});
      VARIANT empty{};
      CallByName(data, L"SetData", {empty, Short(vbCFRTF)});
      Var files;
      GetByName(data, L"Files", &files);
      CallByName(files.get().pdispVal, L"Add", {Wide(L"C:\\panel.txt")});
      Assign(args[1], DROPEFFECT_COPY);
    } else if (id == kSetData) {
      CallByName(DataOf(args[0]), L"SetData", {Wide(L"{\\rtf1 late}"), Short(vbCFRTF)});
    }
  };
}

TEST_F(DragDropTest, OLEDragCarriesThePanelsDataToAWindowOfThePlatform) {
  TargetWindow target;
  OfferData(sink_);
  // The left button goes down over the target and comes up during the drag.
  SetCursorPos(450, 50);
  Input(MOUSEEVENTF_LEFTDOWN);
  target.onSecondOver = [] { Input(MOUSEEVENTF_LEFTUP); };
  ASSERT_EQ(CallByName(panel_.get(), L"OLEDrag", {}, DISPATCH_METHOD), "");
  EXPECT_EQ(target.calls, (std::vector<std::string>{"enter 1", "drop 1"}));
  EXPECT_EQ(target.read, (std::vector<std::string>{"13 from the panel", "1 from the panel", "15 C:\\panel.txt|",
                                                   std::to_string(target.rtf) + " {\\rtf1 late}"}));
  ASSERT_GE(sink_.events.size(), 4u);
  EXPECT_EQ(sink_.events.front(), "3 Data 3") << "the allowed effects offered, before the handler narrowed them";
  EXPECT_EQ(sink_.events[1], "5 1 True");
  EXPECT_EQ(sink_.events[sink_.events.size() - 2], "4 Data " + std::to_string(vbCFRTF));
  EXPECT_EQ(sink_.events.back(), "8 1") << "completed with the target's effect";
}

TEST_F(DragDropTest, EscapeCancelsTheDragOfThePanel) {
  TargetWindow target;
  OfferData(sink_);
  SetCursorPos(450, 50);
  Input(MOUSEEVENTF_LEFTDOWN);
  target.onSecondOver = [] { Input(0, VK_ESCAPE); };
  ASSERT_EQ(CallByName(panel_.get(), L"OLEDrag", {}, DISPATCH_METHOD), "");
  Input(0, VK_ESCAPE, true);
  Input(MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(target.calls, (std::vector<std::string>{"enter 1", "leave"}));
  EXPECT_TRUE(target.read.empty());
  EXPECT_EQ(sink_.events.back(), "8 0");
}

// The panel's side of DoDragDrop, asked directly: the buttons held at the
// first question are the drag's, and the handler of OLEGiveFeedback may
// keep the cursors to itself.
TEST_F(DragDropTest, TheDropSourceFollowsTheButtonsEscapeAndTheHandlersCursors) {
  static const struct {
    DWORD first;
    DWORD then;
    BOOL escape;
    HRESULT answer;
  } cases[] = {
      {MK_LBUTTON, MK_LBUTTON, FALSE, S_OK},   {MK_LBUTTON, MK_LBUTTON | MK_SHIFT, FALSE, S_OK},
      {MK_LBUTTON, 0, FALSE, DRAGDROP_S_DROP}, {MK_LBUTTON, MK_RBUTTON, FALSE, DRAGDROP_S_DROP},
      {MK_RBUTTON, MK_RBUTTON, FALSE, S_OK},   {MK_LBUTTON, MK_LBUTTON, TRUE, DRAGDROP_S_CANCEL},
      {0, 0, FALSE, DRAGDROP_S_DROP},
  };
  sf::win32::ControlHost& host = *static_cast<sf::win32::ControlHost*>(object_.get());
  for (const auto& c : cases) {
    sf::runtime::DragSession session(host.Control());
    auto* source = new sf::win32::DropSource(session);
    const HRESULT first = source->QueryContinueDrag(FALSE, c.first);
    EXPECT_EQ(first, c.first ? S_OK : DRAGDROP_S_DROP) << c.first;
    EXPECT_EQ(source->QueryContinueDrag(c.escape, c.then), c.answer) << c.first << " then " << c.then;
    source->Detach();
    EXPECT_EQ(source->QueryContinueDrag(FALSE, c.first), DRAGDROP_S_CANCEL) << "its session gone";
    source->Release();
  }
  sink_.events.clear();
  sink_.handler = [&](DISPID id, std::vector<VARIANT*>& args) {
    if (id == kGiveFeedback && Referred(args[0]).lVal == DROPEFFECT_NONE) Assign(args[1], 0);
  };
  sf::runtime::DragSession session(host.Control());
  auto* source = new sf::win32::DropSource(session);
  EXPECT_EQ(source->GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
  EXPECT_EQ(source->GiveFeedback(DROPEFFECT_NONE), S_OK) << "the handler set a cursor of its own";
  source->Detach();
  EXPECT_EQ(source->GiveFeedback(DROPEFFECT_NONE), DRAGDROP_S_USEDEFAULTCURSORS);
  source->Release();
  session.Finish(DROPEFFECT_MOVE);
  EXPECT_EQ(sink_.events, (std::vector<std::string>{"3 Data 3", "5 1 True", "5 0 True", "8 2"}));
}

// The container closes and lets the panel go while a drag is over it, and
// while the panel's own drag runs: the drags end, nothing is left.
TEST_F(DragDropTest, AContainerThatLetsThePanelGoInTheMiddleOfADragLosesNothing) {
  Put(L"OLEDropMode", Short(1));
  sink_.handler = [&](DISPID id, std::vector<VARIANT*>&) {
    if (id == kDragOver) ReleasePanel();
  };
  TestData data({{CF_UNICODETEXT, TestData::Unicode(L"x")}});
  PathSource source({OnPanel(20, 20), OnPanel(21, 20)}, DRAGDROP_S_DROP);
  DWORD effect = 0;
  EXPECT_EQ(DragFromAway(&data, &source, DROPEFFECT_COPY, &effect), DRAGDROP_S_DROP);
  EXPECT_EQ(sink_.events.size(), 1u) << "nothing after the panel went";
  EXPECT_EQ(sf::GdiLiveObjectCount(sf::ObjectKind::Window), 0) << "the panel's windows went with it";
}

// The container lets the panel go from the feedback of the panel's own
// drag: the call of OLEDrag holds the panel until the drag is over.
TEST_F(DragDropTest, APanelLetGoDuringItsOwnDragStaysUntilTheDragEnds) {
  TargetWindow target;
  IDispatch* panel = panel_.get();
  panel->AddRef();
  sink_.handler = [&](DISPID id, std::vector<VARIANT*>&) {
    if (id != kGiveFeedback || !panel_) return;
    ReleasePanel();
    panel->Release();  // the test's last reference
  };
  SetCursorPos(450, 50);
  Input(MOUSEEVENTF_LEFTDOWN);
  target.onSecondOver = [] { Input(MOUSEEVENTF_LEFTUP); };
  DISPPARAMS none{};
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR name[] = {const_cast<LPOLESTR>(L"OLEDrag")};
  ASSERT_EQ(panel->GetIDsOfNames(IID_NULL, name, 1, 0, &id), S_OK);
  EXPECT_EQ(panel->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
  Input(MOUSEEVENTF_LEFTUP);
  EXPECT_FALSE(panel_);
  EXPECT_EQ(target.calls.front(), "enter 3");
  EXPECT_EQ(sf::GdiLiveObjectCount(sf::ObjectKind::Window), 0) << "the panel went when the call returned";
}

// ---------------------------------------------------------------------------
// The layer's objects called directly
// ---------------------------------------------------------------------------

TEST_F(DragDropTest, TheDropTargetAnswersBadCallsAsThePlatformDoes) {
  Put(L"OLEDropMode", Short(1));
  auto* target = new sf::win32::DropTarget(*static_cast<sf::win32::ControlHost*>(object_.get()));
  TestData data({{CF_UNICODETEXT, TestData::Unicode(L"x")}});
  const POINTL at{30, 40};
  DWORD effect = DROPEFFECT_COPY;
  EXPECT_EQ(target->DragEnter(&data, 0, at, nullptr), E_INVALIDARG);
  EXPECT_EQ(target->DragEnter(nullptr, 0, at, &effect), E_INVALIDARG);
  EXPECT_EQ(effect, DWORD{DROPEFFECT_NONE});
  effect = DROPEFFECT_COPY;
  EXPECT_EQ(target->DragOver(0, at, &effect), S_OK) << "no drag entered";
  EXPECT_EQ(effect, DWORD{DROPEFFECT_NONE});
  EXPECT_EQ(target->DragOver(0, at, nullptr), E_INVALIDARG);
  EXPECT_EQ(target->Drop(&data, 0, at, nullptr), E_INVALIDARG);
  EXPECT_EQ(target->DragLeave(), S_OK);
  EXPECT_TRUE(sink_.events.empty());
  // A drop that no DragEnter announced still arrives over the panel.
  effect = DROPEFFECT_COPY;
  EXPECT_EQ(target->Drop(&data, 0, at, &effect), S_OK);
  EXPECT_EQ(effect, DWORD{DROPEFFECT_COPY});
  EXPECT_EQ(sink_.events, (std::vector<std::string>{"6 Data 1 0 0 300 300 0", "7 Data 1 0 0 300 300"}));
  // Detached in the middle of a drag, it ends the drag unheard.
  sink_.events.clear();
  effect = DROPEFFECT_COPY;
  EXPECT_EQ(target->DragEnter(&data, 0, at, &effect), S_OK);
  target->Detach();
  effect = DROPEFFECT_COPY;
  EXPECT_EQ(target->DragOver(0, at, &effect), S_OK);
  EXPECT_EQ(effect, DWORD{DROPEFFECT_NONE});
  EXPECT_EQ(target->Drop(&data, 0, at, &effect), S_OK);
  EXPECT_EQ(target->DragLeave(), S_OK);
  EXPECT_EQ(sink_.events, std::vector<std::string>{"6 Data 1 0 0 300 300 0"});
  IUnknown* unknown = nullptr;
  EXPECT_EQ(target->QueryInterface(IID_IDropSource, reinterpret_cast<void**>(&unknown)), E_NOINTERFACE);
  EXPECT_EQ(target->QueryInterface(IID_IDropTarget, nullptr), E_POINTER);
  target->Release();
}

// The platform's view of a run-time data object hides its identity, so that
// what it offers is read back through the platform's formats.
class Stranger final : public IDataObject {
 public:
  explicit Stranger(IDataObject* inner) : inner_(inner) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject) ? this : nullptr;
    return *ppv ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetData(FORMATETC* f, STGMEDIUM* m) override { return inner_->GetData(f, m); }
  STDMETHODIMP GetDataHere(FORMATETC* f, STGMEDIUM* m) override { return inner_->GetDataHere(f, m); }
  STDMETHODIMP QueryGetData(FORMATETC* f) override { return inner_->QueryGetData(f); }
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* a, FORMATETC* b) override {
    return inner_->GetCanonicalFormatEtc(a, b);
  }
  STDMETHODIMP SetData(FORMATETC* f, STGMEDIUM* m, BOOL r) override { return inner_->SetData(f, m, r); }
  STDMETHODIMP EnumFormatEtc(DWORD d, IEnumFORMATETC** e) override { return inner_->EnumFormatEtc(d, e); }
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  IDataObject* inner_;
};

TEST_F(DragDropTest, DataGoesThroughThePlatformsFormatsAndBack) {
  const sf::Ref<sf::runtime::DataObject> offered = sf::MakeRef<sf::runtime::DataObject>();
  offered->SetData(std::string("caf\xC3\xA9"), int16_t{vbCFText});
  offered->SetData(std::string("{\\rtf1 x}"), int16_t{vbCFRTF});
  offered->get_Files()->Add("C:\\a.txt");
  offered->get_Files()->Add("C:\\b c.txt");
  // A 2 x 2 bitmap: red, green / blue, white.
  const uint32_t pixels[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
  offered->SetData(sf::Variant(sf::CreatePictureFromBitmap(sf::CreateBitmap(2, 2, 1, 32, pixels), true)),
                   int16_t{vbCFBitmap});
  offered->SetData(offered->GetData(vbCFBitmap), int16_t{vbCFDIB});
  offered->SetData(sf::Variant(), int16_t{sf::runtime::vbCFPalette});
  const sf::GdiObjectCounts before = sf::GdiLiveObjectCounts();
  IDataObject* platform = sf::win32::NewTransferData(offered);
  Stranger stranger(platform);
  {
    sf::win32::IncomingData incoming(&stranger);
    const sf::Ref<sf::runtime::DataObject>& read = incoming.Data();
    EXPECT_EQ(read->Formats(),
              (std::vector<int16_t>{vbCFText, vbCFRTF, vbCFBitmap, vbCFDIB, sf::runtime::vbCFPalette, vbCFFiles}));
    EXPECT_EQ(read->GetData(vbCFText), sf::Variant("caf\xC3\xA9"));
    EXPECT_EQ(read->GetData(vbCFRTF), sf::Variant("{\\rtf1 x}"));
    EXPECT_EQ(read->Files()->Names(), std::vector<std::string>{}) << "read when asked for";
    read->GetData(vbCFFiles);
    EXPECT_EQ(read->Files()->Names(), (std::vector<std::string>{"C:\\a.txt", "C:\\b c.txt"}));
    for (const int16_t format : {vbCFBitmap, vbCFDIB}) {
      const sf::Ref<sf::Picture> picture = read->GetData(format).ToObjectOf<sf::Picture>();
      ASSERT_TRUE(picture) << format;
      const auto bitmap = static_cast<::HBITMAP>(sf::win32::Widen(picture->Bitmap().value));
      HDC dc = CreateCompatibleDC(nullptr);
      HGDIOBJ previous = SelectObject(dc, bitmap);
      EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0)) << format;
      EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 255, 0)) << format;
      EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255)) << format;
      EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255)) << format;
      SelectObject(dc, previous);
      DeleteDC(dc);
    }
    EXPECT_TRUE(read->GetFormat(sf::runtime::vbCFPalette));
    EXPECT_THROW(read->GetData(sf::runtime::vbCFPalette), sf::AutomationError) << "no palette object to give";
    // Once the drag is over, what was not read is not there.
    read->SetData(sf::Variant(), int16_t{vbCFText});
    incoming.Detach();
    EXPECT_THROW(read->GetData(vbCFText), sf::AutomationError);
  }
  // Bad calls get the platform's answers.
  FORMATETC text{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  const struct {
    const char* what;
    FORMATETC format;
    HRESULT query;
    HRESULT get;
  } cases[] = {
      {"text", text, S_OK, S_OK},
      {"ANSI text", {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, S_OK, S_OK},
      {"not offered", {CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF}, DV_E_FORMATETC, DV_E_FORMATETC},
      {"another medium", {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM}, DV_E_TYMED, DV_E_TYMED},
      {"another aspect", {CF_UNICODETEXT, nullptr, DVASPECT_ICON, -1, TYMED_HGLOBAL}, DV_E_DVASPECT, DV_E_DVASPECT},
      {"a piece", {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, 2, TYMED_HGLOBAL}, DV_E_LINDEX, DV_E_LINDEX},
      {"a promise nobody renders", {CF_PALETTE, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI}, S_OK, DV_E_FORMATETC},
  };
  for (const auto& c : cases) {
    FORMATETC format = c.format;
    EXPECT_EQ(platform->QueryGetData(&format), c.query) << c.what;
    EXPECT_EQ(platform->GetData(&format, &medium), c.get) << c.what;
    if (c.get == S_OK) ReleaseStgMedium(&medium);
  }
  EXPECT_EQ(platform->GetData(nullptr, &medium), E_INVALIDARG);
  EXPECT_EQ(platform->GetData(&text, nullptr), E_INVALIDARG);
  EXPECT_EQ(platform->QueryGetData(nullptr), E_INVALIDARG);
  EXPECT_EQ(platform->SetData(&text, &medium, FALSE), E_NOTIMPL);
  IEnumFORMATETC* formats = nullptr;
  EXPECT_EQ(platform->EnumFormatEtc(DATADIR_SET, &formats), E_NOTIMPL);
  EXPECT_EQ(platform->EnumFormatEtc(DATADIR_GET, nullptr), E_INVALIDARG);
  DWORD connection = 0;
  EXPECT_EQ(platform->DAdvise(&text, 0, nullptr, &connection), OLE_E_ADVISENOTSUPPORTED);
  platform->Release();
  EXPECT_EQ(sf::GdiLiveObjectCounts(), before);
}

}  // namespace
}  // namespace native
