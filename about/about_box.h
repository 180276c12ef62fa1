// The panel's About method: the shared About dialog loaded, filled with the
// product's texts and the logo, shown modally without an owner.
//
// There is one dialog instance for every panel of the process. It exists
// from the moment About loads it until the dialog is closed (cmdOK, Enter
// or Escape unload it); a closed dialog keeps nothing, and every call fills
// all six fields again, so nothing of an earlier call shows through.
#pragma once

#include <string_view>

#include "platform/ole/picture.h"

namespace sf {

class frmAbout;

// What About puts in the dialog's fields.
struct AboutTexts {
  std::string_view strApplication;
  std::string_view strVersion;
  std::string_view strAuthor;
  std::string_view strThanks;
  std::string_view strAddInfo;
};
const AboutTexts& SheenframeAboutTexts();

// Loads the shared dialog, fills its fields (picLogo: the draw area's
// MouseIcon, given by the panel), shows it modally without an owner and
// returns when it has been closed. An error on the way (one raised by the
// forms run time, such as a modal loop that no input could ever end) goes
// to the caller; the dialog is closed then too.
void ShowAboutDialog(const Ref<Picture>& picLogo);

// The shared dialog while it is loaded, or null: for hosts and tests that
// look at it while it is shown.
frmAbout* SharedAboutDialog();

}  // namespace sf
