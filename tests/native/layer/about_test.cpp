// The About dialog and the forms run time's modal forms as windows of the
// real platform. About is called through dispatch, as a container calls
// it; its modal loop runs on the calling thread, so the test drives the
// dialog from steps that the loop itself dispatches (messages posted to a
// window of the test's, one step after the other), finds the dialog by its
// caption and gives it real window messages. Every case leaves the layer's
// counts of GDI and USER objects as it found them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The layer's headers come before the system's: they declare names that
// <windows.h> defines as macros.
#include "about/about_box.h"
#include "about/about_dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/forms.h"
#include "platform/win32/com/class_factory.h"
#include "platform/win32/windows_api.h"
#include "server/server_classes.h"
#include "typelib/type_library.h"
//
#include "client/com_support.h"
#include "client/test_container.h"

namespace native {
namespace {

constexpr wchar_t kTitle[] = L"About: Sheenframe";
constexpr DISPID kAbout = -552;
// The dialog's client area, and the OK button's centre in it.
constexpr int kClientWidth = 382;
constexpr int kClientHeight = 280;
constexpr POINT kOkCentre = {325, 259};
// A point on the thanks box's text.
constexpr POINT kThanksText = {100, 100};

// ---------------------------------------------------------------------------
// Driving a dialog from inside its own modal loop
// ---------------------------------------------------------------------------

// Steps that run one after another from whatever message loop the thread
// is in: each is a message posted to a window of the test's, and the next
// is posted only once a step has run, behind whatever input that step
// posted. A step made with Until waits, on a timer, until its condition
// holds (input injected through the system arrives after posted messages).
class Steps {
 public:
  Steps() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SheenframeTestSteps";
    RegisterClassW(&wc);
    window_ = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~Steps() { DestroyWindow(window_); }
  Steps(const Steps&) = delete;
  Steps& operator=(const Steps&) = delete;

  Steps& Then(std::function<void()> step) {
    steps_.push_back({std::move(step), nullptr});
    return *this;
  }
  // Waits for the condition (for at most about two seconds of polls).
  Steps& Until(std::function<bool()> condition, std::string what) {
    steps_.push_back(
        {[what = std::move(what)] { ADD_FAILURE() << "waited in vain for " << what; }, std::move(condition)});
    return *this;
  }
  void Start() { PostMessageW(window_, kRun, 0, 0); }
  size_t Left() const { return steps_.size(); }
  // Runs what is left, once the loop that ran the others has ended: the
  // waits that it left waiting, which end one way or the other.
  void Finish() {
    for (int turn = 0; turn < kPolls * 4 && !steps_.empty(); ++turn) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
  }

 private:
  static constexpr UINT kRun = WM_APP + 1;
  static constexpr UINT_PTR kTimer = 1;
  static constexpr int kPolls = 200;
  struct Step {
    std::function<void()> run;        // for a wait: what to say when it waited in vain
    std::function<bool()> condition;  // null for a plain step
  };

  void RunNext() {
    if (steps_.empty()) return;
    Step& step = steps_.front();
    if (step.condition && step.condition()) {
      steps_.pop_front();
      PostMessageW(window_, kRun, 0, 0);
      return;
    }
    if (step.condition) {
      polls_ = 0;
      SetTimer(window_, kTimer, 10, nullptr);
      return;
    }
    std::function<void()> run = std::move(step.run);
    steps_.pop_front();
    run();
    PostMessageW(window_, kRun, 0, 0);
  }
  void Poll() {
    if (steps_.empty()) return;
    Step& step = steps_.front();
    const bool met = step.condition();
    if (!met && ++polls_ < kPolls) return;
    KillTimer(window_, kTimer);
    std::function<void()> inVain = std::move(step.run);
    steps_.pop_front();
    if (!met) inVain();
    PostMessageW(window_, kRun, 0, 0);
  }
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Steps*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == kRun) {
      self->RunNext();
      return 0;
    }
    if (self && message == WM_TIMER && wParam == kTimer) {
      self->Poll();
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  HWND window_ = nullptr;
  std::deque<Step> steps_;
  int polls_ = 0;
};

HWND FindDialog() { return FindWindowW(nullptr, kTitle); }

BOOL CALLBACK CountDialog(HWND window, LPARAM counted) {
  wchar_t title[64] = {};
  GetWindowTextW(window, title, 64);
  if (std::wstring(title) == kTitle) ++*reinterpret_cast<int*>(counted);
  return TRUE;
}

int CountDialogs() {
  int count = 0;
  EnumWindows(&CountDialog, reinterpret_cast<LPARAM>(&count));
  return count;
}

void PostKey(HWND window, WPARAM key) {
  PostMessageW(window, WM_KEYDOWN, key, 1);
  PostMessageW(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

void PostClick(HWND window, POINT at) {
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

// A press and release of the real mouse at a point of the screen.
void RealClickAt(POINT screen) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input[3] = {};
  for (INPUT& i : input) {
    i.type = INPUT_MOUSE;
    i.mi.dx = MulDiv(screen.x, 65536, width) + 1;
    i.mi.dy = MulDiv(screen.y, 65536, height) + 1;
  }
  input[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
  input[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
  SendInput(3, input, sizeof(INPUT));
}

POINT ClientToScreenPoint(HWND window, POINT at) {
  ClientToScreen(window, &at);
  return at;
}

// The middle of the window's close button, as the window's own hit test
// finds it in the title bar.
POINT CloseButtonOf(HWND window) {
  RECT frame{};
  GetWindowRect(window, &frame);
  RECT client{};
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  RECT button{frame.right, frame.bottom, frame.left, frame.top};
  for (int y = frame.top; y < client.top; ++y)
    for (int x = frame.left; x < frame.right; ++x)
      if (SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
        button.left = std::min<LONG>(button.left, x);
        button.top = std::min<LONG>(button.top, y);
        button.right = std::max<LONG>(button.right, x);
        button.bottom = std::max<LONG>(button.bottom, y);
      }
  EXPECT_LE(button.left, button.right) << "the title bar has a close button";
  return {(button.left + button.right) / 2, (button.top + button.bottom) / 2};
}

int64_t Call(IDispatch* object, DISPID id, EXCEPINFO* error = nullptr) {
  DISPPARAMS none{};
  return object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, error, nullptr);
}

Com<IDispatch> NewPanel() {
  const sf::server::ServerClass* served = sf::server::FindServerClass(sf::typelib::SheenframeClass().clsid);
  Com<IDispatch> object;
  if (!served) return object;
  Com<IClassFactory> factory(new sf::win32::ClassFactory(*served));
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, object.PutVoid()), S_OK);
  return object;
}

// The pixels of a screen rectangle as 0x00RRGGBB, top row first, once the
// display shows what the windows drew (it shows it a little later: read
// until it stops changing).
std::vector<uint32_t> SettledScreen(const RECT& rect) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  BITMAPINFO info = native::TopDownDibInfo(width, height);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, dib);
  const auto read = [&] {
    HDC screen = GetDC(nullptr);
    BitBlt(dc, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    GdiFlush();
    std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits),
                                 static_cast<const uint32_t*>(bits) + width * height);
    for (uint32_t& p : pixels) p &= 0x00FFFFFF;
    return pixels;
  };
  std::vector<uint32_t> last = read();
  for (int attempt = 0; attempt < 100; ++attempt) {
    Sleep(20);
    std::vector<uint32_t> now = read();
    if (now == last && attempt >= 2) break;
    last = std::move(now);
  }
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(dib);
  return last;
}

// The pixels of one of the layer's bitmaps, as SettledScreen gives them.
std::vector<uint32_t> BitmapPixels(sf::HBITMAP image, int width, int height) {
  BITMAPINFO info = native::TopDownDibInfo(width, height);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, sf::win32::Native<HBITMAP>(image), 0, height, pixels.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  for (uint32_t& p : pixels) p &= 0x00FFFFFF;
  return pixels;
}

// ---------------------------------------------------------------------------
// A panel in a shown container window
// ---------------------------------------------------------------------------

class AboutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    container_ = CreateWindowExW(0, L"Static", L"Container", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 300,
                                 200, 400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(container_);
    SetForegroundWindow(container_);
    site_ = std::make_unique<TestSite>(container_);
    withoutPanel_ = sf::GdiLiveObjectCounts();
    panel_ = NewPanel();
    ASSERT_TRUE(panel_);
    Com<IOleObject> object = panel_.As<IOleObject>(IID_IOleObject);
    ASSERT_EQ(object->SetClientSite(site_.get()), S_OK);
    ASSERT_EQ(panel_.As<IPersistStreamInit>(IID_IPersistStreamInit)->InitNew(), S_OK);
    ASSERT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.get(), 0, container_, &site_->place), S_OK);
    Pump();
    before_ = sf::GdiLiveObjectCounts();
  }
  void TearDown() override {
    Pump();
    EXPECT_EQ(FindDialog(), nullptr) << "the dialog is gone";
    if (HWND left = FindDialog()) DestroyWindow(left);
    if (panel_) {
      EXPECT_EQ(sf::GdiLiveObjectCounts(), before_) << "the layer's objects are as they were";
      panel_.As<IOleObject>(IID_IOleObject)->Close(OLECLOSE_NOSAVE);
      panel_.Reset();
    }
    if (IsWindow(container_)) DestroyWindow(container_);
    Pump();
    EXPECT_EQ(sf::GdiLiveObjectCounts(), withoutPanel_) << "the panel's objects went with it";
  }
  static void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // The steps after the dialog has shown; About runs them and must return
  // when they are done.
  void About(Steps& steps, HRESULT expected = S_OK) {
    // A dialog that the steps left shown is closed, so that About returns.
    steps.Then([] {
      if (sf::frmAbout* dialog = sf::SharedAboutDialog(); dialog && dialog->Form().IsVisible()) {
        ADD_FAILURE() << "the steps left the dialog shown";
        dialog->Form().Input().Close();
      }
    });
    steps.Start();
    EXPECT_EQ(Call(panel_.get(), kAbout), expected);
    steps.Finish();
    EXPECT_EQ(steps.Left(), 0u) << "About returned before every step ran";
  }
  // The dialog found and checked shown, from a step.
  HWND Dialog() {
    HWND dialog = FindDialog();
    EXPECT_TRUE(dialog) << "no window titled About: Sheenframe";
    return dialog;
  }
  static sf::frmAbout& Form() {
    sf::frmAbout* dialog = sf::SharedAboutDialog();
    if (!dialog) throw std::runtime_error("no About dialog is loaded");
    return *dialog;
  }

  HWND container_ = nullptr;
  std::unique_ptr<TestSite> site_;
  Com<IDispatch> panel_;
  sf::GdiObjectCounts withoutPanel_{};
  sf::GdiObjectCounts before_{};
};

// ---------------------------------------------------------------------------
// The dialog
// ---------------------------------------------------------------------------

TEST_F(AboutTest, IsAModalTopLevelWindowOwnedByTheContainersWindow) {
  Steps steps;
  steps.Then([&] {
    HWND dialog = Dialog();
    if (!dialog) return;
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(GetAncestor(dialog, GA_PARENT), GetDesktopWindow()) << "a top-level window";
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), container_) << "owned by the site's window";
    EXPECT_FALSE(IsWindowEnabled(container_)) << "the owner is disabled while the dialog is shown";
    EXPECT_EQ(GetActiveWindow(), dialog);
    // The fixed dialog frame: a title bar with the close button, no
    // minimise or maximise button, no sizing border.
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE));
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), static_cast<DWORD>(WS_CAPTION | WS_SYSMENU));
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME | WS_CHILD), 0u);
    EXPECT_NE(exStyle & WS_EX_DLGMODALFRAME, 0u);
    RECT client{};
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, kClientWidth);
    EXPECT_EQ(client.bottom, kClientHeight);
    EXPECT_NE(SendMessageW(dialog, WM_GETICON, ICON_BIG, 0), 0) << "the logo is the window's icon";
    // The captions, composed at activation.
    sf::frmAbout& about = Form();
    EXPECT_TRUE(about.Form().IsActive());
    EXPECT_EQ(about.lblTitle().get_Caption(), "Sheenframe");
    EXPECT_EQ(about.lblVersion().get_Caption(), "Version: 1.1.0");
    EXPECT_EQ(about.lblAuthor().get_Caption(), "By: " + std::string(sf::SheenframeAboutTexts().strAuthor));
    EXPECT_EQ(about.txtThanks().get_Text(), sf::SheenframeAboutTexts().strThanks);
    EXPECT_EQ(about.lblDisclaimer().get_Caption(), sf::SheenframeAboutTexts().strAddInfo);
    // What the window shows on the screen is the form's own picture.
    UpdateWindow(dialog);
    RECT screen{0, 0, kClientWidth, kClientHeight};
    MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&screen), 2);
    EXPECT_TRUE(SettledScreen(screen) == BitmapPixels(about.Form().Image(), kClientWidth, kClientHeight))
        << "the client area on the screen is the form's retained image";
    PostKey(dialog, VK_RETURN);
  });
  About(steps);
  EXPECT_TRUE(IsWindowEnabled(container_)) << "the owner is enabled again";
  EXPECT_EQ(GetActiveWindow(), container_) << "and active again";
  EXPECT_EQ(sf::SharedAboutDialog(), nullptr) << "the shared dialog goes when it closes";
}

// Every way of closing it ends About, re-enables and reactivates the owner
// and leaves nothing behind.
TEST_F(AboutTest, EveryWayOfClosingItEndsAbout) {
  static const struct {
    const char* way;
    void (*close)(HWND dialog);
  } ways[] = {
      {"OK clicked", [](HWND d) { PostClick(d, kOkCentre); }},
      {"Enter", [](HWND d) { PostKey(d, VK_RETURN); }},
      {"Escape", [](HWND d) { PostKey(d, VK_ESCAPE); }},
      {"WM_CLOSE", [](HWND d) { PostMessageW(d, WM_CLOSE, 0, 0); }},
      {"the system menu's Close", [](HWND d) { PostMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"Tab to the thanks, then Enter (the default button)",
       [](HWND d) {
         PostKey(d, VK_TAB);
         PostKey(d, VK_RETURN);
       }},
      {"OK clicked with the real mouse", [](HWND d) { RealClickAt(ClientToScreenPoint(d, kOkCentre)); }},
      {"the close button clicked with the real mouse", [](HWND d) { RealClickAt(CloseButtonOf(d)); }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    Steps steps;
    steps.Then([&] {
      if (HWND dialog = Dialog()) w.close(dialog);
    });
    steps.Until([] { return FindDialog() == nullptr; }, std::string("the dialog to close: ") + w.way);
    // A dialog that did not close is closed anyway, so that About returns.
    steps.Then([] {
      if (HWND dialog = FindDialog()) PostMessageW(dialog, WM_CLOSE, 0, 0);
    });
    About(steps);
    EXPECT_EQ(FindDialog(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(container_));
    EXPECT_EQ(GetActiveWindow(), container_);
    EXPECT_EQ(sf::GdiLiveObjectCounts(), before_);
  }
}

// Tab moves the focus as the run time orders it; typing into the locked
// thanks changes nothing; a click on it gives it the focus.
TEST_F(AboutTest, FocusTabAndTypingFollowTheFormRunTime) {
  Steps steps;
  std::string thanks;
  steps.Then([&] {
    EXPECT_EQ(Form().Form().ActiveControl(), &Form().cmdOK()) << "OK has the focus first";
    thanks = Form().txtThanks().get_Text();
    PostKey(Dialog(), VK_TAB);
  });
  steps.Then([&] {
    EXPECT_EQ(Form().Form().ActiveControl(), &Form().txtThanks());
    for (const wchar_t c : {L'x', L'\b', L'y'}) PostMessageW(Dialog(), WM_CHAR, c, 1);
  });
  steps.Then([&] {
    EXPECT_EQ(Form().txtThanks().get_Text(), thanks) << "the thanks are read-only";
    PostKey(Dialog(), VK_TAB);
  });
  steps.Then([&] {
    EXPECT_EQ(Form().Form().ActiveControl(), &Form().cmdOK()) << "Tab comes round to OK";
    PostClick(Dialog(), kThanksText);
  });
  steps.Then([&] {
    EXPECT_EQ(Form().Form().ActiveControl(), &Form().txtThanks()) << "a click gives the thanks the focus";
    PostKey(Dialog(), VK_ESCAPE);
  });
  About(steps);
}

// Switching away and back activates the dialog again: it composes its
// captions afresh, to the same texts.
TEST_F(AboutTest, ReactivationComposesTheSameCaptions) {
  HWND other = CreateWindowExW(0, L"Static", L"Elsewhere", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  Steps steps;
  HWND dialog = nullptr;
  steps.Then([&] {
    dialog = Dialog();
    SetActiveWindow(other);
    SetForegroundWindow(other);
  });
  steps.Then([&] {
    EXPECT_FALSE(Form().Form().IsActive()) << "switched away";
    Form().lblVersion().put_Caption("stale");
    Form().Form().put_Caption("stale");
    wchar_t title[64] = {};
    GetWindowTextW(dialog, title, 64);
    EXPECT_STREQ(title, L"stale") << "the title bar shows a new caption at once";
    SetForegroundWindow(dialog);
    SetActiveWindow(dialog);
  });
  steps.Then([&] {
    EXPECT_TRUE(Form().Form().IsActive()) << "back";
    EXPECT_EQ(Form().lblVersion().get_Caption(), "Version: 1.1.0");
    wchar_t title[64] = {};
    GetWindowTextW(dialog, title, 64);
    EXPECT_STREQ(title, kTitle);
    PostKey(dialog, VK_RETURN);
  });
  About(steps);
  DestroyWindow(other);
}

// A second About while the dialog is shown, on the same panel or another,
// finds the one dialog displayed and fails with the run time's error; the
// dialog stays and still closes.
TEST_F(AboutTest, ASecondAboutWhileItIsShownFailsAndLeavesIt) {
  Com<IDispatch> another = NewPanel();
  ASSERT_EQ(another.As<IPersistStreamInit>(IID_IPersistStreamInit)->InitNew(), S_OK);
  for (IDispatch* second : {panel_.get(), another.get()}) {
    Steps steps;
    steps.Then([&] {
      EXCEPINFO error{};
      EXPECT_EQ(Call(second, kAbout, &error), DISP_E_EXCEPTION);
      EXPECT_EQ(error.scode, static_cast<SCODE>(0x800A0190)) << "error 400";
      EXPECT_STREQ(error.bstrDescription, L"Form already displayed; can't show modally");
      SysFreeString(error.bstrDescription);
      SysFreeString(error.bstrSource);
      SysFreeString(error.bstrHelpFile);
      EXPECT_EQ(CountDialogs(), 1);
      EXPECT_FALSE(IsWindowEnabled(container_)) << "still modal";
      PostKey(Dialog(), VK_RETURN);
    });
    About(steps);
  }
}

// The container lets the panel go while its dialog is up: the dialog
// still closes, About returns, and the panel goes after it.
TEST_F(AboutTest, ThePanelReleasedWhileItsDialogIsUp) {
  IDispatch* panel = panel_.get();
  Steps steps;
  steps.Then([&] {
    panel_.As<IOleObject>(IID_IOleObject)->Close(OLECLOSE_NOSAVE);
    panel_.Reset();
    PostKey(Dialog(), VK_RETURN);
  });
  steps.Start();
  EXPECT_EQ(Call(panel, kAbout), S_OK);
  steps.Finish();
  EXPECT_EQ(steps.Left(), 0u);
  EXPECT_EQ(sf::GdiLiveObjectCounts(), withoutPanel_) << "the panel went once About returned";
}

// The container's window goes while the dialog is up: the system takes the
// dialog with it, and About returns.
TEST_F(AboutTest, TheOwnerDestroyedWhileTheDialogIsUp) {
  Steps steps;
  steps.Then([&] { DestroyWindow(container_); });
  About(steps);
  EXPECT_FALSE(IsWindow(container_));
  EXPECT_EQ(FindDialog(), nullptr);
  // The panel's surface went with the container's window; the panel can
  // still be closed and let go, and takes the rest of its objects along.
  panel_.As<IOleObject>(IID_IOleObject)->Close(OLECLOSE_NOSAVE);
  panel_.Reset();
}

// A panel no container holds shows its dialog owned by nobody.
TEST(About, WithoutAContainerTheDialogBelongsToTheDesktop) {
  const sf::GdiObjectCounts before = sf::GdiLiveObjectCounts();
  {
    Com<IDispatch> panel = NewPanel();
    ASSERT_EQ(panel.As<IPersistStreamInit>(IID_IPersistStreamInit)->InitNew(), S_OK);
    Steps steps;
    steps.Then([&] {
      HWND dialog = FindDialog();
      ASSERT_TRUE(dialog);
      EXPECT_EQ(GetWindow(dialog, GW_OWNER), nullptr);
      EXPECT_EQ(GetAncestor(dialog, GA_PARENT), GetDesktopWindow());
      PostMessageW(dialog, WM_CLOSE, 0, 0);
    });
    steps.Start();
    EXPECT_EQ(Call(panel.get(), kAbout), S_OK);
    EXPECT_EQ(steps.Left(), 0u);
  }
  EXPECT_EQ(sf::GdiLiveObjectCounts(), before);
}

// ---------------------------------------------------------------------------
// Any form of the run time, shown modally
// ---------------------------------------------------------------------------

constexpr float Px(int pixels) { return static_cast<float>(pixels * 15); }

// A form with a Default button, another button and an editable box of many
// lines with a scroll bar, its window found by its caption.
class ModalFormTest : public ::testing::Test {
 protected:
  ModalFormTest() : form_("frmNative") {
    form_.put_Caption("Native form");
    form_.put_BorderStyle(sf::runtime::vbSizable);
    form_.put_ClientWidth(Px(200));
    form_.put_ClientHeight(Px(120));
    auto& yes = form_.Add<sf::runtime::CommandButton>("cmdYes");
    yes.Move(Px(10), Px(90), Px(60), Px(24));
    yes.put_Default(true);
    yes.OnClick = [this] { Close("yes"); };
    auto& no = form_.Add<sf::runtime::CommandButton>("cmdNo");
    no.Move(Px(80), Px(90), Px(60), Px(24));
    no.put_Cancel(true);
    no.OnClick = [this] { Close("no"); };
    auto& box = form_.Add<sf::runtime::TextBox>("txtLines");
    box.Move(Px(10), Px(10), Px(180), Px(70));
    box.put_MultiLine(true);
    box.put_ScrollBars(sf::runtime::vbVertical);
    std::string text;
    for (int i = 0; i < 20; ++i) text += "line " + std::to_string(i) + "\r\n";
    box.put_Text(text);
    // The controls' fonts, once drawn, stay with the controls.
    form_.RenderClientArea();
    form_.Unload();
    before_ = sf::GdiLiveObjectCounts();
  }
  void Close(const char* by) {
    closedBy_ = by;
    form_.Unload();
  }
  HWND Window() const { return FindWindowW(nullptr, L"Native form"); }
  sf::runtime::TextBox& Box() { return form_.Get<sf::runtime::TextBox>("txtLines"); }
  // Runs the form modally through the steps.
  void ShowModal(Steps& steps) {
    steps.Then([this] {
      if (form_.IsVisible()) {
        ADD_FAILURE() << "the steps left the form shown";
        form_.Input().Close();
      }
    });
    steps.Start();
    form_.ShowModal();
    steps.Finish();
    EXPECT_EQ(steps.Left(), 0u);
    EXPECT_EQ(Window(), nullptr);
  }

  sf::runtime::Form form_;
  sf::GdiObjectCounts before_{};
  std::string closedBy_;
};

TEST_F(ModalFormTest, ButtonsKeysAndTheCloseButtonReachTheForm) {
  static const struct {
    const char* way;
    void (*input)(HWND window);
    const char* closedBy;  // "" for the window's own close
  } ways[] = {
      {"the other button clicked",
       [](HWND w) {
         PostClick(w, {110, 102});
       },
       "no"},
      {"the default button clicked",
       [](HWND w) {
         PostClick(w, {40, 102});
       },
       "yes"},
      {"Enter", [](HWND w) { PostKey(w, VK_RETURN); }, "yes"},
      {"Escape", [](HWND w) { PostKey(w, VK_ESCAPE); }, "no"},
      {"Tab to the other button, then Enter on it",
       [](HWND w) {
         PostKey(w, VK_TAB);
         PostKey(w, VK_RETURN);
       },
       "no"},
      {"Tab on to the box, then Enter (the default button)",
       [](HWND w) {
         PostKey(w, VK_TAB);
         PostKey(w, VK_TAB);
         PostKey(w, VK_RETURN);
       },
       "yes"},
      {"pressed on one button, released over the other",
       [](HWND w) {
         PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 102));
         PostMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(110, 102));
         PostMessageW(w, WM_CLOSE, 0, 0);
       },
       ""},
      {"Alt+F4", [](HWND w) { PostMessageW(w, WM_SYSKEYDOWN, VK_F4, 1 << 29); }, ""},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    closedBy_.clear();
    Steps steps;
    steps.Then([&] {
      HWND window = Window();
      ASSERT_TRUE(window);
      EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr) << "no form is active, no control is called";
      w.input(window);
    });
    steps.Until([&] { return Window() == nullptr; }, w.way);
    steps.Then([&] {
      if (HWND window = Window()) PostMessageW(window, WM_CLOSE, 0, 0);
    });
    ShowModal(steps);
    EXPECT_EQ(closedBy_, w.closedBy);
    EXPECT_EQ(sf::GdiLiveObjectCounts(), before_);
  }
}

// The scroll bar's arrows and track and the mouse wheel scroll the box;
// typed characters reach it where it takes them.
TEST_F(ModalFormTest, TheBoxScrollsAndTakesTyping) {
  Steps steps;
  int32_t visible = 0;
  steps.Then([&] {
    visible = Box().VisibleLineCount();
    ASSERT_GT(Box().LineCount(), visible);
    // The down arrow is the bar's bottom square.
    PostClick(Window(), {182, 75});
  });
  steps.Then([&] {
    EXPECT_EQ(Box().TopLine(), 1) << "the down arrow";
    PostClick(Window(), {182, 15});
  });
  steps.Then([&] {
    EXPECT_EQ(Box().TopLine(), 0) << "the up arrow";
    PostClick(Window(), {182, 60});
  });
  steps.Then([&] {
    EXPECT_EQ(Box().TopLine(), visible) << "a page, below the thumb";
    POINT at = ClientToScreenPoint(Window(), {60, 40});
    PostMessageW(Window(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(at.x, at.y));
  });
  steps.Then([&] {
    UINT perNotch = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
    EXPECT_EQ(Box().TopLine(), std::max(0, visible - static_cast<int32_t>(perNotch))) << "a notch up";
    Box().put_Text("ab");
    PostClick(Window(), {60, 40});
    for (const wchar_t c : {L'c', L'\b', L'd', static_cast<wchar_t>(0xE9)}) PostMessageW(Window(), WM_CHAR, c, 1);
  });
  steps.Then([&] {
    EXPECT_EQ(Box().get_Text(), "abd\xC3\xA9") << "typed into the focused box";
    PostKey(Window(), VK_ESCAPE);
  });
  ShowModal(steps);
}

// A form shown modally from a handler of a shown one belongs to that one.
TEST_F(ModalFormTest, AFormShownFromAFormBelongsToIt) {
  sf::runtime::Form inner("frmInner");
  inner.put_Caption("Inner form");
  inner.put_BorderStyle(sf::runtime::vbFixedDouble);
  auto& ok = inner.Add<sf::runtime::CommandButton>("cmdOK");
  ok.put_Default(true);
  ok.OnClick = [&] { inner.Unload(); };
  bool innerClosed = false;
  form_.Get<sf::runtime::CommandButton>("cmdNo").OnClick = [&] {
    Steps innerSteps;
    innerSteps.Then([&] {
      HWND window = FindWindowW(nullptr, L"Inner form");
      ASSERT_TRUE(window);
      EXPECT_EQ(GetWindow(window, GW_OWNER), Window());
      EXPECT_FALSE(IsWindowEnabled(Window()));
      PostKey(window, VK_RETURN);
    });
    innerSteps.Start();
    inner.ShowModal();
    innerClosed = innerSteps.Left() == 0;
    EXPECT_TRUE(IsWindowEnabled(Window()));
  };
  Steps steps;
  steps.Then([&] { PostKey(Window(), VK_ESCAPE); });
  steps.Until([&] { return innerClosed; }, "the inner form to close");
  steps.Then([&] { PostKey(Window(), VK_RETURN); });
  ShowModal(steps);
  EXPECT_EQ(closedBy_, "yes");
}

// An error of a handler ends the modal loop and reaches ShowModal's caller;
// a request to quit closes the dialog and stays for the loop outside.
TEST_F(ModalFormTest, AnErrorOrARequestToQuitEndsTheLoop) {
  form_.Get<sf::runtime::CommandButton>("cmdYes").OnClick = [] {
    throw sf::AutomationError(sf::kErrInvalidProcedureCall, "a handler failed");
  };
  Steps failing;
  failing.Then([&] { PostKey(Window(), VK_RETURN); });
  failing.Start();
  try {
    form_.ShowModal();
    ADD_FAILURE() << "no error";
  } catch (const sf::AutomationError& e) {
    EXPECT_EQ(e.Number(), sf::kErrInvalidProcedureCall);
  }
  EXPECT_FALSE(form_.IsLoaded());
  EXPECT_EQ(Window(), nullptr);

  Steps quitting;
  quitting.Then([] { PostQuitMessage(7); });
  quitting.Start();
  form_.ShowModal();
  EXPECT_EQ(Window(), nullptr);
  MSG message{};
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the request stays";
  EXPECT_EQ(message.wParam, 7u);
  EXPECT_EQ(sf::GdiLiveObjectCounts(), before_);
}

}  // namespace
}  // namespace native
