// A form file shown by a container of our own on the real platform.
//
// The form is a top-level window of its size, filled with its BackColor.
// Each control of the file gets a child window of the form, in the file's
// order, each above those before it, as the form of our own platform
// composes them:
// - a panel (a control of the library) is made through its registered
//   class (CoCreateInstance by its ProgID), given its site (client site,
//   in-place site, control site with an extended control whose Parent is
//   the form, ambient properties) and InitNew, gets the file's properties
//   through dispatch (puts by name; fonts and pictures as the platform's
//   IFontDisp and IPictureDisp), its extent, and is in-place activated in
//   the form's window at its place;
// - a label or a box, the container's own controls, is a window of the
//   host's that paints it as the form of our own platform draws it; a
//   see-through label's window has the shape of its text.
// The controls placed inside a control are placed the same way, above it,
// at their place in it and clipped to it: the host keeps them in the form's
// window rather than in the panel's, so that a see-through panel's window
// region, which is its own, leaves them whole.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/forms/form_file.h"
#include "app/win32/host_sites.h"
#include "app/win32/png_file.h"
#include "platform/runtime/container_form.h"

namespace sf::app::native {

class HostForm {
 public:
  // Shows the form with every control in place. Throws FormFileError for a
  // form the host cannot show (a side of 0, a form larger than the screen,
  // a control the platform cannot make). Warnings (a property a control
  // refuses, one of the wrong type for a label) go to warnings, one line
  // each, and the rest is shown.
  HostForm(const FormFile& form, std::string_view sourceName, std::ostream& warnings);
  ~HostForm();
  HostForm(const HostForm&) = delete;
  HostForm& operator=(const HostForm&) = delete;

  // What the form's window shows, once every window has painted.
  RgbPicture Capture() const;
  int WarningCount() const { return warningCount_; }

  struct Graphic;
  struct Panel;

 private:
  void PlaceAll(const std::vector<FormControl>& controls, POINT origin, const RECT& clip, const std::string& path);
  void PlacePanel(const FormControl& control, POINT origin, const std::string& path);
  void PlaceGraphic(const FormControl& control, POINT origin, const RECT& clip, const std::string& path);
  void ApplyProperties(IDispatch* control, const FormControl& entry, const std::string& who);
  void Warn(const std::string& where, std::string_view what);
  // The controls leave the form and every window and object goes.
  void Close();

  std::string source_;
  std::ostream& warnings_;
  int warningCount_ = 0;
  // The form as the run time keeps it: its colour, scale and font, and the
  // labels and boxes with the properties of their bags.
  Ref<runtime::ContainerForm> model_;
  HWND window_ = nullptr;
  HostFrame* frame_ = nullptr;
  NamedProperties* formObject_ = nullptr;
  std::vector<std::unique_ptr<Graphic>> graphics_;
  std::vector<std::unique_ptr<Panel>> panels_;
};

}  // namespace sf::app::native
