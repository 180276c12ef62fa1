#include "about/about_dialog.h"

#include <array>
#include <string_view>

#include "platform/ole/font_object.h"

namespace sf {

namespace {

// ---------------------------------------------------------------------------
// The design
// ---------------------------------------------------------------------------

// The form's inner size, in twips: 382 x 280 pixels.
constexpr float kClientWidth = 5730;
constexpr float kClientHeight = 4200;

// Where each boxed control stands, in twips of the client area.
struct Placement {
  std::string_view name;
  float left;
  float top;
  float width;
  float height;
};

constexpr std::array<Placement, 7> kPlacements = {{
    {"picIcon", 240, 240, 480, 480},
    {"lblTitle", 1050, 240, 3885, 480},
    {"lblVersion", 1050, 750, 3885, 225},
    {"lblAuthor", 1050, 1020, 3885, 225},
    {"txtThanks", 1050, 1290, 3885, 1020},
    {"lblDisclaimer", 255, 2625, 3870, 1455},
    {"cmdOK", 4245, 3720, 1260, 345},
}};

// The etched separator: the grey line above, the white one 15 twips below
// and to the right, twice as wide.
struct SeparatorLine {
  int32_t index;
  float x1;
  float y1;
  float x2;
  float y2;
  OleColor color;
  int16_t width;
  int16_t style;
};

constexpr OleColor kGrey{0x808080};
constexpr OleColor kWhite{0xFFFFFF};
constexpr OleColor kBlack{0x000000};

constexpr std::array<SeparatorLine, 2> kSeparator = {{
    {1, 90, 2445, 5654, 2445, kGrey, 1, runtime::vbBSInsideSolid},
    {0, 105, 2460, 5654, 2460, kWhite, 2, runtime::vbBSSolid},
}};

// The designer's captions, replaced at every activation.
constexpr std::string_view kDesignerCaption = "About MyApp";
constexpr std::string_view kDesignerTitle = "Application Title";
constexpr std::string_view kDesignerVersion = "Version";
constexpr std::string_view kDesignerAuthor = "Author";
constexpr std::string_view kDesignerThanks = "Special Thanks";
constexpr std::string_view kDesignerDisclaimer = "Additional Info: ...";

// The title's font: Arial, 20.25 points, bold.
constexpr std::string_view kTitleFontName = "Arial";
constexpr Currency kTitleFontSize{202500};

const Placement& PlacementOf(std::string_view name) {
  for (const Placement& p : kPlacements)
    if (p.name == name) return p;
  throw AutomationError(kErrInvalidProcedureCall, "The About dialog has no placement for " + std::string(name));
}

// Adds a boxed control where the design puts it.
template <class Control>
Control& AddPlaced(runtime::Form& form, std::string_view name) {
  Control& control = form.Add<Control>(std::string(name));
  const Placement& at = PlacementOf(name);
  control.Move(at.left, at.top, at.width, at.height);
  return control;
}

Ref<FontObject> TitleFont() {
  Ref<FontObject> font = MakeRef<FontObject>();
  font->put_Name(std::string(kTitleFontName));
  font->put_Size(kTitleFontSize);
  font->put_Bold(VARIANT_TRUE);
  return font;
}

// The prefixes of the composed captions; each ends in one space.
constexpr std::string_view kCaptionPrefix = "About: ";
constexpr std::string_view kVersionPrefix = "Version: ";
constexpr std::string_view kAuthorPrefix = "By: ";

std::string Prefixed(std::string_view prefix, const std::string& text) { return std::string(prefix) + text; }

}  // namespace

frmAbout::frmAbout() : form_("frmAbout") { Design(); }

void frmAbout::Design() {
  form_.put_BorderStyle(runtime::vbFixedDouble);
  form_.put_MinButton(false);
  form_.put_MaxButton(false);
  form_.put_ShowInTaskbar(false);
  form_.put_ClientWidth(kClientWidth);
  form_.put_ClientHeight(kClientHeight);
  form_.put_Caption(std::string(kDesignerCaption));
  // The OK button comes first in the tab order, so that it has the focus
  // when the dialog opens.
  DesignOKButton();
  DesignProductBlock();
  DesignSeparator();
  runtime::Label& disclaimer = AddPlaced<runtime::Label>(form_, "lblDisclaimer");
  disclaimer.put_ForeColor(kBlack);
  disclaimer.put_Caption(std::string(kDesignerDisclaimer));
  form_.OnActivate = [this] { Form_Activate(); };
}

void frmAbout::DesignOKButton() {
  runtime::CommandButton& ok = AddPlaced<runtime::CommandButton>(form_, "cmdOK");
  ok.put_Caption("OK");
  ok.put_Default(true);
  ok.put_Cancel(true);
  ok.OnClick = [this] { cmdOK_Click(); };
}

// The logo, the title, the version, the author and the acknowledgements.
void frmAbout::DesignProductBlock() {
  runtime::FormPictureBox& icon = AddPlaced<runtime::FormPictureBox>(form_, "picIcon");
  icon.put_BorderStyle(runtime::vbBSNone);
  icon.put_AutoSize(true);

  runtime::Label& title = AddPlaced<runtime::Label>(form_, "lblTitle");
  title.put_Alignment(runtime::vbCenter);
  title.putref_Font(TitleFont());
  title.put_ForeColor(kBlack);
  title.put_Caption(std::string(kDesignerTitle));

  AddPlaced<runtime::Label>(form_, "lblVersion").put_Caption(std::string(kDesignerVersion));
  AddPlaced<runtime::Label>(form_, "lblAuthor").put_Caption(std::string(kDesignerAuthor));

  runtime::TextBox& thanks = AddPlaced<runtime::TextBox>(form_, "txtThanks");
  thanks.put_BorderStyle(runtime::vbBSNone);
  thanks.put_BackColor(runtime::kButtonFace);
  thanks.put_MultiLine(true);
  thanks.put_ScrollBars(runtime::vbVertical);
  thanks.put_Text(std::string(kDesignerThanks));
}

void frmAbout::DesignSeparator() {
  for (const SeparatorLine& s : kSeparator) {
    runtime::Line& line = form_.Add<runtime::Line>("Line1", s.index);
    line.put_X1(s.x1);
    line.put_Y1(s.y1);
    line.put_X2(s.x2);
    line.put_Y2(s.y2);
    line.put_BorderColor(s.color);
    line.put_BorderWidth(s.width);
    line.put_BorderStyle(s.style);
  }
}

// ---------------------------------------------------------------------------
// The controls
// ---------------------------------------------------------------------------

runtime::FormPictureBox& frmAbout::picIcon() const { return form_.Get<runtime::FormPictureBox>("picIcon"); }
runtime::Label& frmAbout::lblTitle() const { return form_.Get<runtime::Label>("lblTitle"); }
runtime::Label& frmAbout::lblVersion() const { return form_.Get<runtime::Label>("lblVersion"); }
runtime::Label& frmAbout::lblAuthor() const { return form_.Get<runtime::Label>("lblAuthor"); }
runtime::TextBox& frmAbout::txtThanks() const { return form_.Get<runtime::TextBox>("txtThanks"); }
runtime::Label& frmAbout::lblDisclaimer() const { return form_.Get<runtime::Label>("lblDisclaimer"); }
runtime::CommandButton& frmAbout::cmdOK() const { return form_.Get<runtime::CommandButton>("cmdOK"); }

// ---------------------------------------------------------------------------
// The handlers
// ---------------------------------------------------------------------------

// Every activation composes the captions from the fields afresh, so that
// coming back to the dialog shows the same texts and never longer ones.
void frmAbout::Form_Activate() {
  lblTitle().put_Caption(strApplication);
  form_.put_Caption(Prefixed(kCaptionPrefix, strApplication));
  lblVersion().put_Caption(Prefixed(kVersionPrefix, strVersion));
  lblAuthor().put_Caption(Prefixed(kAuthorPrefix, strAuthor));
  txtThanks().put_Text(strThanks);
  // The acknowledgements can be selected and scrolled, but not edited.
  txtThanks().put_Locked(true);
  lblDisclaimer().put_Caption(strAddInfo);
  picIcon().putref_Picture(picLogo);
  form_.putref_Icon(picLogo);
}

void frmAbout::cmdOK_Click() { form_.Unload(); }

}  // namespace sf
