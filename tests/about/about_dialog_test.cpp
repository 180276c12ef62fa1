// The About dialog: its design, the captions it composes at activation, the
// locked acknowledgements, and the ways it closes; shown as the panel's
// About shows it, driven through the application's idle hook as a host
// drives it.
#include "about/about_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "about/about_box.h"
#include "panel/host/logo_icon.h"
#include "tests/about/about_test_support.h"
#include "tests/support/error_number.h"
#include "tests/support/pixel_assert.h"

namespace sf {
namespace {

using runtime::ScopedIdleHook;
using test::ErrorOf;
using test::InspectThen;
using test::PixelIs;
using test::PressOK;

// The captions as a dialog shows them.
struct Captions {
  // The strings are copies, because the shared dialog is gone once ShowAboutDialog returns. A test
  // fills a Captions inside the idle hook, while the dialog is open, and compares it afterwards.
  std::string caption, title, version, author, thanks, disclaimer;
};

// The braces fill the members by position and all six are strings, so a getter out of order would
// still compile and put the wrong text in a member. The order here must follow the declaration in
// Captions.
Captions CaptionsOf(const frmAbout& dialog) {
  return {dialog.Form().get_Caption(),      dialog.lblTitle().get_Caption(), dialog.lblVersion().get_Caption(),
          dialog.lblAuthor().get_Caption(), dialog.txtThanks().get_Text(),   dialog.lblDisclaimer().get_Caption()};
}

// The caption, title and version are spelled out, so a new version number has to be entered here
// too. The longer texts are compared with SheenframeAboutTexts, so that they can be reworded
// without touching this check.
void ExpectSheenframeCaptions(const Captions& c) {
  const AboutTexts& t = SheenframeAboutTexts();
  EXPECT_EQ(c.caption, "About: Sheenframe");
  EXPECT_EQ(c.title, "Sheenframe");
  EXPECT_EQ(c.version, "Version: 1.1.0");
  EXPECT_EQ(c.author, "By: " + std::string(t.strAuthor));
  EXPECT_EQ(c.thanks, t.strThanks);
  EXPECT_EQ(c.disclaimer, t.strAddInfo);
}

// ---------------------------------------------------------------------------
// The design
// ---------------------------------------------------------------------------

TEST(AboutDesign, TheFormAsDesigned) {
  // The dialog is only constructed, neither shown nor activated, so what is read here is the
  // design itself. The IsLoaded check at the end also proves that reading these properties does
  // not load the form.
  const frmAbout dialog;
  const runtime::Form& form = dialog.Form();
  EXPECT_EQ(form.get_BorderStyle(), runtime::vbFixedDouble);
  EXPECT_FALSE(form.get_MinButton());
  EXPECT_FALSE(form.get_MaxButton());
  EXPECT_FALSE(form.get_ShowInTaskbar());
  EXPECT_EQ(form.get_ClientWidth(), 5730);
  EXPECT_EQ(form.get_ClientHeight(), 4200);
  // Sizes are in twips, 15 to the pixel: 382 * 15 = 5730 and 280 * 15 = 4200, the same as the
  // client size above.
  EXPECT_EQ(form.get_ScaleWidth(), 382 * 15);
  EXPECT_EQ(form.get_ScaleHeight(), 280 * 15);
  EXPECT_EQ(form.get_Caption(), "About MyApp");
  EXPECT_FALSE(form.IsLoaded());
}

TEST(AboutDesign, ControlsWhereTheDesignPutsThem) {
  const frmAbout dialog;
  static const struct {
    const char* name;
    // Twips again: the icon box at 240 with a side of 480 lies 16 pixels in and is 32 pixels
    // square.
    float left, top, width, height;
  } cases[] = {
      {"picIcon", 240, 240, 480, 480},       {"lblTitle", 1050, 240, 3885, 480},
      {"lblVersion", 1050, 750, 3885, 225},  {"lblAuthor", 1050, 1020, 3885, 225},
      {"txtThanks", 1050, 1290, 3885, 1020}, {"lblDisclaimer", 255, 2625, 3870, 1455},
      {"cmdOK", 4245, 3720, 1260, 345},
  };
  for (const auto& c : cases) {
    // The controls are of different classes, so each is fetched by name through the type that
    // carries the position. That lets one table serve the labels, the boxes and the button alike.
    const auto& box = dialog.Form().Get<runtime::BoxControl>(c.name);
    EXPECT_EQ(box.get_Left(), c.left) << c.name;
    EXPECT_EQ(box.get_Top(), c.top) << c.name;
    EXPECT_EQ(box.get_Width(), c.width) << c.name;
    EXPECT_EQ(box.get_Height(), c.height) << c.name;
  }
}

TEST(AboutDesign, DesignerSettings) {
  const frmAbout dialog;
  EXPECT_EQ(dialog.picIcon().get_BorderStyle(), runtime::vbBSNone);
  EXPECT_TRUE(dialog.picIcon().get_AutoSize());

  const runtime::Label& title = dialog.lblTitle();
  EXPECT_EQ(title.get_Alignment(), runtime::vbCenter);
  EXPECT_EQ(title.get_Font()->get_Name(), "Arial");
  // Currency counts ten-thousandths, so 202500 stands for 20.25 points.
  EXPECT_EQ(title.get_Font()->get_Size(), Currency{202500});
  EXPECT_TRUE(IsTrue(title.get_Font()->get_Bold()));
  EXPECT_EQ(title.get_ForeColor(), OleColor{0x000000});
  EXPECT_EQ(dialog.lblDisclaimer().get_ForeColor(), OleColor{0x000000});

  const runtime::TextBox& thanks = dialog.txtThanks();
  EXPECT_EQ(thanks.get_BorderStyle(), runtime::vbBSNone);
  // The high bit marks a system colour and the low part is its index: 0x0F is the button face. The
  // text box therefore follows the user's colour scheme.
  EXPECT_EQ(thanks.get_BackColor(), OleColor{0x8000000F});
  EXPECT_TRUE(thanks.get_MultiLine());
  EXPECT_EQ(thanks.get_ScrollBars(), runtime::vbVertical);

  const runtime::CommandButton& ok = dialog.cmdOK();
  EXPECT_EQ(ok.get_Caption(), "OK");
  // The same button is both the default and the cancel button, which is what lets Enter and Escape
  // close the dialog in ClosesByOKEnterAndEscape.
  EXPECT_TRUE(ok.get_Default());
  EXPECT_TRUE(ok.get_Cancel());

  // Line1 is a control array, so a line is found by name and index. The grey line, index 1, lies
  // at 2445 / 15 = row 163 and the white one, index 0, at 2460 / 15 = row 164. Together they make
  // the etched look that the pixel test below checks.
  static const struct {
    int32_t index;
    float x1, y1, x2, y2;
    OleColor color;
    int16_t width, style;
  } lines[] = {
      {1, 90, 2445, 5654, 2445, OleColor{0x808080}, 1, runtime::vbBSInsideSolid},
      {0, 105, 2460, 5654, 2460, OleColor{0xFFFFFF}, 2, runtime::vbBSSolid},
  };
  for (const auto& l : lines) {
    const auto& line = dialog.Form().Get<runtime::Line>("Line1", l.index);
    EXPECT_EQ(line.get_X1(), l.x1) << l.index;
    EXPECT_EQ(line.get_Y1(), l.y1) << l.index;
    EXPECT_EQ(line.get_X2(), l.x2) << l.index;
    EXPECT_EQ(line.get_Y2(), l.y2) << l.index;
    EXPECT_EQ(line.get_BorderColor(), l.color) << l.index;
    EXPECT_EQ(line.get_BorderWidth(), l.width) << l.index;
    EXPECT_EQ(line.get_BorderStyle(), l.style) << l.index;
  }
}

TEST(AboutDesign, DesignerCaptions) {
  // These are the placeholders of the design. The real captions are composed only at activation,
  // so a dialog that was never shown must still carry them.
  const frmAbout dialog;
  const Captions c = CaptionsOf(dialog);
  EXPECT_EQ(c.title, "Application Title");
  EXPECT_EQ(c.version, "Version");
  EXPECT_EQ(c.author, "Author");
  EXPECT_EQ(c.thanks, "Special Thanks");
  EXPECT_EQ(c.disclaimer, "Additional Info: ...");
}

TEST(AboutDesign, TheEtchedSeparatorInPixels) {
  // The form is drawn without being shown, so this test needs no idle hook to close it. The
  // drawing must come before the pixels are read from its device context.
  frmAbout dialog;
  runtime::Form& form = dialog.Form();
  form.RenderClientArea();
  const HDC dc = form.hDC();
  const Rgb face{0xC0C0C0}, grey{0x808080}, white{0xFFFFFF};
  // The grey line runs on row 163 from column 6 (90 twips) up to the end
  // point 377 (5654 twips), which it leaves out; the white one is two rows
  // deep, 164 and 165, from column 7.
  static const struct {
    // Each end of a line is tested by a pair of neighbours, such as columns 376 and 377, one
    // inside and one outside. The points on rows 162 and 166 catch a line that is too thick or has
    // moved.
    int x, y;
    int color;  // 0 face, 1 grey, 2 white
  } cases[] = {
      {5, 163, 0},   {6, 163, 1},   {200, 163, 1}, {376, 163, 1}, {377, 163, 0}, {6, 164, 0},   {7, 164, 2},
      {376, 164, 2}, {377, 164, 0}, {7, 165, 2},   {376, 165, 2}, {7, 166, 0},   {200, 162, 0},
  };
  const Rgb colors[] = {face, grey, white};
  for (const auto& c : cases) EXPECT_TRUE(PixelIs(dc, c.x, c.y, colors[c.color]));
  form.Unload();
}

// ---------------------------------------------------------------------------
// About: fill, show, compose, close
// ---------------------------------------------------------------------------

TEST(About, ComposesTheCaptionsFromTheFields) {
  const Ref<Picture> logo = host::LoadLogoIcon();
  // Stays empty if the hook never runs, so the ASSERT_TRUE after the call stops the test before an
  // empty value is read.
  std::optional<Captions> shown;
  Ref<Picture> iconShown, windowIcon;
  const ScopedIdleHook hook(InspectThen(
      [&](runtime::Form&) {
        const frmAbout& dialog = *SharedAboutDialog();
        shown = CaptionsOf(dialog);
        iconShown = dialog.picIcon().get_Picture();
        windowIcon = dialog.Form().get_Icon();
      },
      PressOK));
  // Returns only when the dialog has closed. The hook runs inside this call, at the first wait for
  // input, so whatever the checks below need has to be copied out there.
  ShowAboutDialog(logo);
  ASSERT_TRUE(shown);
  ExpectSheenframeCaptions(*shown);
  EXPECT_EQ(iconShown, logo);
  EXPECT_EQ(windowIcon, logo);
  // The closed dialog keeps nothing.
  EXPECT_EQ(SharedAboutDialog(), nullptr);
}

TEST(About, TheFieldsItFills) {
  const AboutTexts& t = SheenframeAboutTexts();
  EXPECT_EQ(t.strApplication, "Sheenframe");
  EXPECT_EQ(t.strVersion, "1.1.0");
  // One line of author; thanks and additional information in two parts
  // around one CRLF, the disclaimer ending with the contact address.
  EXPECT_EQ(std::string(t.strAuthor).find_first_of("\r\n"), std::string::npos);
  for (const std::string_view text : {t.strThanks, t.strAddInfo}) {
    // Exactly one line break is allowed. The first search finds the CRLF, the second rules out
    // another pair after it, and the third also catches a lone CR or LF.
    const size_t crlf = text.find("\r\n");
    ASSERT_NE(crlf, std::string_view::npos) << text;
    EXPECT_EQ(text.find("\r\n", crlf + 2), std::string_view::npos) << text;
    EXPECT_EQ(text.find_first_of("\r\n", crlf + 2), std::string_view::npos) << text;
  }
  // This relies on the assertion in the loop above: had no CRLF been found, npos + 2 would wrap
  // round to 1 and the list would start at the wrong place.
  const std::string_view list = t.strThanks.substr(t.strThanks.find("\r\n") + 2);
  EXPECT_NE(list.find(", "), std::string_view::npos);
  const std::string_view disclaimer = t.strAddInfo.substr(0, t.strAddInfo.find("\r\n"));
  EXPECT_TRUE(disclaimer.ends_with("sheenframe@example.org")) << disclaimer;
  EXPECT_NE(disclaimer.find("e-mail"), std::string_view::npos);
}

TEST(About, ReactivationComposesTheSameCaptions) {
  std::vector<Captions> seen;
  int activations = 0;
  const ScopedIdleHook hook(InspectThen(
      [&](runtime::Form& form) {
        const auto record = [&](runtime::Form&) { seen.push_back(CaptionsOf(*SharedAboutDialog())); };
        record(form);
        // The dialog's own handler is copied before it is replaced, because the wrapper must still
        // call it for the captions to be composed. The wrapper holds that copy by value, since it
        // runs after this hook has returned.
        const std::function<void()> activate = form.OnActivate;
        form.OnActivate = [&activations, activate] {
          ++activations;
          activate();
        };
        for (int i = 0; i < 3; ++i) {
          // Both calls only queue work, which is done in order before the OK click that is queued
          // last. Each snapshot thus sees the captions left by the reactivation just before it.
          form.Input().Reactivate();
          form.Input().Snapshot(record);
        }
      },
      PressOK));
  ShowAboutDialog(host::LoadLogoIcon());
  // The first activation came before the handler was wrapped, so only the three reactivations are
  // counted. The captions were recorded four times, once directly and three times by snapshot.
  EXPECT_EQ(activations, 3);
  ASSERT_EQ(seen.size(), 4u);
  for (const Captions& c : seen) ExpectSheenframeCaptions(c);
}

TEST(About, ClosesByOKEnterAndEscape) {
  static const struct {
    const char* name;
    void (*close)(runtime::InputQueue&);
  } cases[] = {
      {"OK clicked", [](runtime::InputQueue& q) { q.Click("cmdOK"); }},
      {"Enter", [](runtime::InputQueue& q) { q.PressEnter(); }},
      {"Escape", [](runtime::InputQueue& q) { q.PressEscape(); }},
      // The default and cancel button answer also with the focus on the
      // acknowledgements.
      {"Enter in the text box",
       [](runtime::InputQueue& q) {
         q.Click("txtThanks");
         q.PressEnter();
       }},
      {"Escape in the text box",
       [](runtime::InputQueue& q) {
         q.Click("txtThanks");
         q.PressEscape();
       }},
  };
  for (const auto& c : cases) {
    bool wasShown = false;
    // Made anew for each case, because a hook from InspectThen acts only once.
    const ScopedIdleHook hook(
        InspectThen([&](runtime::Form& form) { wasShown = form.IsVisible() && form.IsModal(); }, c.close));
    // An input that fails to close the dialog shows up here: the hook adds nothing at the second
    // wait, the forms run time raises its error, and the number is no longer 0.
    EXPECT_EQ(ErrorOf([] { ShowAboutDialog(host::LoadLogoIcon()); }), 0) << c.name;
    EXPECT_TRUE(wasShown) << c.name;
    EXPECT_EQ(SharedAboutDialog(), nullptr) << c.name;
  }
}

TEST(About, DoesNotReturnBeforeTheDialogCloses) {
  bool returned = false;
  int idleCalls = 0;
  std::vector<bool> openWhileIdle;
  // The host keeps the dialog waiting over several rounds of input that
  // close nothing, and presses OK only on the fourth.
  const ScopedIdleHook hook([&](runtime::Form& form) {
    // returned is set only after ShowAboutDialog comes back, so each true entry shows that the
    // call was still waiting at that round.
    openWhileIdle.push_back(form.IsVisible() && !returned);
    switch (++idleCalls) {
      case 1: form.Input().SwitchAway(); break;
      case 2: form.Input().SwitchBack(); break;
      case 3: form.Input().Type("x"); break;
      case 4: form.Input().Click("cmdOK"); break;
      default: break;
    }
  });
  ShowAboutDialog(host::LoadLogoIcon());
  returned = true;
  EXPECT_EQ(idleCalls, 4);
  EXPECT_EQ(openWhileIdle, (std::vector<bool>{true, true, true, true}));
}

TEST(About, TheAcknowledgementsAreLocked) {
  std::string before, after;
  bool locked = false;
  const ScopedIdleHook hook(InspectThen(
      [&](runtime::Form& form) {
        const runtime::TextBox& thanks = SharedAboutDialog()->txtThanks();
        before = thanks.get_Text();
        form.Input().Click("txtThanks");
        form.Input().Type("typed over");
        form.Input().Type("\b\b\b");
        // Typing is only queued at this point, so the text has to be read in a snapshot queued
        // behind it. Read directly, it would be unchanged whether the box is locked or not.
        form.Input().Snapshot([&](runtime::Form& f) {
          after = f.Get<runtime::TextBox>("txtThanks").get_Text();
          locked = f.Get<runtime::TextBox>("txtThanks").get_Locked();
          // With the focus on the box, the keys did go to it, so the unchanged text is due to the
          // lock.
          EXPECT_EQ(f.ActiveControl(), &f.Get<runtime::TextBox>("txtThanks"));
        });
      },
      PressOK));
  ShowAboutDialog(host::LoadLogoIcon());
  EXPECT_TRUE(locked);
  EXPECT_EQ(before, SheenframeAboutTexts().strThanks);
  EXPECT_EQ(after, before);
}

TEST(About, EveryCallFillsTheFieldsAgain) {
  // The first call's host spoils every field and activates the dialog
  // again; the second call shows nothing of it.
  const ScopedIdleHook first(InspectThen(
      [](runtime::Form& form) {
        frmAbout& dialog = *SharedAboutDialog();
        dialog.strApplication = dialog.strVersion = dialog.strAuthor = "spoilt";
        dialog.strThanks = dialog.strAddInfo = "spoilt";
        // The logo is spoilt as well as the texts. The second call has to set it again, which the
        // comparison of picLogo at the end checks.
        dialog.picLogo = nullptr;
        form.Input().Reactivate();
      },
      PressOK));
  ShowAboutDialog(host::LoadLogoIcon());
  const Ref<Picture> logo = host::LoadLogoIcon();
  std::optional<Captions> shown;
  Ref<Picture> icon;
  const ScopedIdleHook second(InspectThen(
      [&](runtime::Form&) {
        shown = CaptionsOf(*SharedAboutDialog());
        icon = SharedAboutDialog()->picLogo;
      },
      PressOK));
  ShowAboutDialog(logo);
  ASSERT_TRUE(shown);
  ExpectSheenframeCaptions(*shown);
  EXPECT_EQ(icon, logo);
}

TEST(About, ADialogNobodyCanCloseIsAnErrorNotAWait) {
  // Without a host to drive it, the forms run time refuses to wait for
  // ever; About passes the error on and leaves no dialog behind.
  EXPECT_EQ(ErrorOf([] { ShowAboutDialog(host::LoadLogoIcon()); }), kErrInvalidProcedureCall);
  // The error leaves through ShowAboutDialog as an exception, so the shared dialog and the active
  // form have to be cleared on that path as well as on a normal close.
  EXPECT_EQ(SharedAboutDialog(), nullptr);
  EXPECT_EQ(runtime::Form::ActiveForm(), nullptr);
}

TEST(About, TheAcknowledgementsScrollWhenLongerThanTheBox) {
  // A dialog of the test's own, since ShowAboutDialog would fill strThanks with the real text
  // again. It also outlives ShowModal, so the scroll bar can be checked after closing.
  frmAbout dialog;
  dialog.strThanks = "Thanks to:\r\n";
  for (int i = 0; i < 40; ++i) dialog.strThanks += "helper number " + std::to_string(i) + ", ";
  // Starts at -1, which no scroll position equals, so a snapshot that never ran fails the last
  // check.
  int32_t lines = 0, visible = 0, topAfterScroll = -1;
  dialog.Form().OnIdle = InspectThen(
      [&](runtime::Form& form) {
        const runtime::TextBox& thanks = form.Get<runtime::TextBox>("txtThanks");
        lines = thanks.LineCount();
        visible = thanks.VisibleLineCount();
        form.Input().Scroll("txtThanks", 3);
        form.Input().Snapshot(
            [&](runtime::Form& f) { topAfterScroll = f.Get<runtime::TextBox>("txtThanks").TopLine(); });
      },
      PressOK);
  dialog.Form().ShowModal();
  EXPECT_TRUE(dialog.txtThanks().HasVerticalScrollBar());
  EXPECT_GT(lines, visible);
  EXPECT_EQ(topAfterScroll, 3);
}

TEST(ApplicationIdleHook, OnlyForModalFormsWithoutAnIdleHookOfTheirOwn) {
  // The two hooks close their form by different keys and count separately. The first form must use
  // only its own hook, leaving the application's count at 0, and the second, which has none, must
  // raise that count to 1.
  int applicationCalls = 0, ownCalls = 0;
  const ScopedIdleHook hook([&](runtime::Form& form) {
    ++applicationCalls;
    form.Input().PressEnter();
  });
  frmAbout own;
  own.Form().OnIdle = [&](runtime::Form& form) {
    ++ownCalls;
    form.Input().PressEscape();
  };
  own.Form().ShowModal();
  EXPECT_EQ(ownCalls, 1);
  EXPECT_EQ(applicationCalls, 0);
  frmAbout other;
  other.Form().ShowModal();
  EXPECT_EQ(applicationCalls, 1);
}

}  // namespace
}  // namespace sf
