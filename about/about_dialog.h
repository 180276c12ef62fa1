// frmAbout: the About dialog, a form of the forms run time with six public
// fields that its caller fills before showing it, and from which it
// composes its captions each time it is activated.
//
// The design (positions and sizes in twips):
//
//   +---------------------------------------------------------+
//   | [picIcon]   lblTitle (Arial 20.25 bold, centred)        |
//   |             lblVersion                                  |
//   |             lblAuthor                                   |
//   |             txtThanks (read-only, scrolls vertically)   |
//   |---------------------------------------------------------|  Line1(1) grey
//   |---------------------------------------------------------|  Line1(0) white
//   |  lblDisclaimer                                          |
//   |                                              [  OK  ]   |
//   +---------------------------------------------------------+
//
// The two lines, grey over white and 15 twips apart, etch a groove between
// the product block and the additional information. cmdOK is both the
// default and the cancel button, so Enter and Escape close the dialog as
// its click does: it unloads the form.
#pragma once

#include <string>

#include "platform/ole/picture.h"
#include "platform/runtime/forms.h"

namespace sf {

class frmAbout {
 public:
  // The form with its controls as designed; not loaded yet.
  frmAbout();
  frmAbout(const frmAbout&) = delete;
  frmAbout& operator=(const frmAbout&) = delete;

  // ---- The public fields, read at activation ----
  std::string strApplication;
  std::string strVersion;
  std::string strAuthor;
  std::string strThanks;
  std::string strAddInfo;
  Ref<Picture> picLogo;

  // The form itself, for showing it and for looking at it.
  runtime::Form& Form() { return form_; }
  const runtime::Form& Form() const { return form_; }

  // Its controls, by their designer names.
  runtime::FormPictureBox& picIcon() const;
  runtime::Label& lblTitle() const;
  runtime::Label& lblVersion() const;
  runtime::Label& lblAuthor() const;
  runtime::TextBox& txtThanks() const;
  runtime::Label& lblDisclaimer() const;
  runtime::CommandButton& cmdOK() const;

 private:
  void Design();
  void DesignOKButton();
  void DesignProductBlock();
  void DesignSeparator();
  void Form_Activate();
  void cmdOK_Click();

  runtime::Form form_;
};

}  // namespace sf
