// The panel's surface: the user control of the run time, with its window
// and persistent image, its scale members (twips, never changed), its size,
// the properties the run time keeps for the control (Enabled, MousePointer,
// MouseIcon, OLEDropMode), the way to its container (PropertyChanged,
// Parent, the ambient properties, the contained controls), its
// transparency properties, and the connection point through which the
// panel raises the events of __Sheenframe.
//
// This folder is the panel's one door to the run time: the panel's code
// reaches the user control, its picture box and its property bag only
// through the classes here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "background/background_styles.h"
#include "platform/ole/connection_point.h"
#include "platform/ole/font_object.h"
#include "platform/ole/picture.h"
#include "platform/runtime/property_bag.h"
#include "platform/runtime/user_control.h"

namespace sf::host {

// The run time's notifications, which the panel implements, the way a
// container reaches the surface from the panel's dispatch object, and the
// property bag of persistence.
using ControlNotifications = runtime::UserControlEvents;
using HostedControl = runtime::HostedControl;
using PropertyBag = runtime::PropertyBag;
// The OLE data object of a drag, which the drag-and-drop notifications carry.
using DataObject = runtime::DataObject;

class Surface final : public BackgroundSurface {
 public:
  // The surface of a control that hears its notifications through
  // notifications.
  explicit Surface(ControlNotifications& notifications);

  runtime::UserControl& UserControl() { return control_; }

  HWND hWnd() const { return control_.hWnd(); }
  HDC hDC() const { return control_.hDC(); }
  // Puts the persistent image on screen.
  void Refresh() { control_.Refresh(); }

  float ScaleWidth() const override { return control_.get_ScaleWidth(); }
  float ScaleHeight() const override { return control_.get_ScaleHeight(); }
  int16_t ScaleMode() const override { return control_.get_ScaleMode(); }
  float ScaleX(float value, int16_t fromScale, int16_t toScale) const override {
    return control_.ScaleX(value, fromScale, toScale);
  }
  float ScaleY(float value, int16_t fromScale, int16_t toScale) const override {
    return control_.ScaleY(value, fromScale, toScale);
  }
  // Outer size in twips; a put delivers the Resize notification before it
  // returns.
  float get_Width() const override { return control_.get_Width(); }
  float get_Height() const override { return control_.get_Height(); }
  void put_Width(float twips) { control_.put_Width(twips); }
  void put_Height(float twips) { control_.put_Height(twips); }

  void PropertyChanged(std::string_view name) { control_.PropertyChanged(name); }

  bool get_Enabled() const { return control_.get_Enabled(); }
  void put_Enabled(bool enabled) { control_.put_Enabled(enabled); }
  int16_t get_MousePointer() const { return control_.get_MousePointer(); }
  void put_MousePointer(int16_t pointer) { control_.put_MousePointer(pointer); }
  Ref<Picture> get_MouseIcon() const { return control_.get_MouseIcon(); }
  void putref_MouseIcon(Ref<Picture> icon) { control_.putref_MouseIcon(std::move(icon)); }
  int16_t get_OLEDropMode() const { return control_.get_OLEDropMode(); }
  void put_OLEDropMode(int16_t mode) { control_.put_OLEDropMode(mode); }
  void OLEDrag() { control_.OLEDrag(); }

  // The container, or null when the control is not placed.
  Ref<DispatchObject> Parent() const { return control_.Parent(); }
  std::string AmbientDisplayName() const;
  // A new font object with the attributes of the container's font.
  Ref<FontObject> AmbientFont() const;
  bool AmbientUserMode() const override;
  std::vector<Ref<DispatchObject>> ContainedControls() const override;

  // The transparency properties, which only the background steps set.
  void put_BackStyle(int16_t backStyle) override { control_.put_BackStyle(backStyle); }
  void put_MaskColor(OleColor color) override { control_.put_MaskColor(color); }
  void putref_MaskPicture(Ref<Picture> picture) override { control_.putref_MaskPicture(std::move(picture)); }

  // The event interface's connection point: hosts advise their sinks here.
  ConnectionPoint& EventConnection() { return events_; }
  // Raises an event of __Sheenframe synchronously, arguments by reference.
  void RaiseEvent(DISPID id, std::span<Variant> args) { events_.Fire(id, args); }

 private:
  runtime::UserControl control_;
  ConnectionPoint events_;
};

}  // namespace sf::host
