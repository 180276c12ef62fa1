#include "about/about_box.h"

#include <memory>

#include "about/about_dialog.h"
#include "sheenframe/version.h"

namespace sf {

namespace {

// The acknowledgements: an introductory sentence, CRLF, a comma-separated
// list. The additional information: the disclaimer ending with the contact
// address, CRLF, the environment in which the control was tested.
constexpr AboutTexts kTexts = {
    "Sheenframe",
    kVersion,
    "The Sheenframe developers",
    "Thanks to everyone who helped build and test Sheenframe:\r\n"
    "the FreeType, fontconfig and libpng projects, the GoogleTest and Google Benchmark authors, cairo, "
    "and our testers",
    "This control is provided as it is, without any warranty. If you find a fault, please report it by "
    "e-mail, saying what you did and what happened, to sheenframe@example.org\r\n"
    "Sheenframe was developed and tested on Debian 12 with g++ 12, drawing through our own software GDI.",
};

std::unique_ptr<frmAbout>& SharedInstance() {
  static std::unique_ptr<frmAbout> instance;
  return instance;
}

}  // namespace

const AboutTexts& SheenframeAboutTexts() { return kTexts; }

frmAbout* SharedAboutDialog() { return SharedInstance().get(); }

void ShowAboutDialog(const Ref<Picture>& picLogo) {
  std::unique_ptr<frmAbout>& shared = SharedInstance();
  // The call that made the instance lets it go when the dialog has closed;
  // a call that finds it already there (a dialog still shown) leaves it.
  struct Release {
    std::unique_ptr<frmAbout>& instance;
    bool owner;
    ~Release() {
      if (owner) instance.reset();
    }
  } release{shared, !shared};
  if (!shared) shared = std::make_unique<frmAbout>();
  frmAbout& dialog = *shared;

  dialog.Form().Load();
  dialog.strApplication = kTexts.strApplication;
  dialog.strVersion = kTexts.strVersion;
  dialog.strAuthor = kTexts.strAuthor;
  dialog.strThanks = kTexts.strThanks;
  dialog.strAddInfo = kTexts.strAddInfo;
  dialog.picLogo = picLogo;
  dialog.Form().ShowModal();
}

}  // namespace sf
