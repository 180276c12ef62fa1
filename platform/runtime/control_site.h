// A container's site for one control it holds, and the extender object
// through which the control's own code and scripts see its placement.
//
// A site holds one of four kinds of control: a user control (a control
// built on this run time, with its surface), or one of the container's own
// simple controls, which draw themselves during composition: a label (a
// caption in a font and colour, on its BackColor or see-through), a box
// (a filled rectangle), and a control without a visible area (a timer, say:
// it has no position, and reading its Left raises error 438).
//
// Sites nest: a site may contain others (the controls placed inside a
// panel). A site's bounds are pixels of its container's client area, the
// form's or the containing control's. The extender reports them in the
// container's scale: the form's ScaleMode for a site on the form (twips
// when the form has no ScaleMode or it is 0), twips inside a user control.
//
// The notifications a site delivers catch the control's errors: a control
// cannot end its container. The last one is kept (LastError).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/automation_error.h"
#include "platform/base/geometry.h"
#include "platform/ole/dispatch_table.h"
#include "platform/ole/font_object.h"
#include "platform/runtime/ambient_properties.h"
#include "platform/runtime/runtime_api.h"
#include "platform/runtime/user_control.h"

namespace sf::runtime {

class ContainerForm;
class ControlSite;

enum class SiteKind : uint8_t { UserControl, Label, Box, NoVisibleArea };

// Name, Left, Top, Width, Height, Visible and Object (the control's own
// dispatch object, for a user control). Once its site is gone every member
// raises 91.
class SF_RUNTIME_API ControlExtender final : public Dispatchable<ControlExtender> {
 public:
  explicit ControlExtender(ControlSite* site) : site_(site) {}

  std::string get_Name() const;
  float get_Left() const;
  void put_Left(float value);
  float get_Top() const;
  void put_Top(float value);
  float get_Width() const;
  void put_Width(float value);
  float get_Height() const;
  void put_Height(float value);
  VARIANT_BOOL get_Visible() const;
  void put_Visible(VARIANT_BOOL visible);
  Ref<DispatchObject> get_Object() const;

  ControlSite* Site() const { return site_; }
  void Detach() { site_ = nullptr; }

  static const DispatchTable<ControlExtender>& DispatchMembers();

 private:
  // The site of a control with a position; 91 when gone, 438 for one
  // without a visible area.
  ControlSite& Placed() const;

  ControlSite* site_;
};

// What a label shows.
struct LabelStyle {
  std::string caption;
  OleColor foreColor{0x80000012};  // button text
  OleColor backColor{0x8000000F};  // button face
  bool opaque = true;              // BackStyle 1; false shows what is behind
  Ref<FontObject> font;            // null: the container's font
};

class SF_RUNTIME_API ControlSite final : public UserControlSite {
 public:
  ControlSite(ContainerForm& form, ControlSite* container, SiteKind kind, std::string name, Rect bounds);
  ~ControlSite() override;
  ControlSite(const ControlSite&) = delete;
  ControlSite& operator=(const ControlSite&) = delete;

  SiteKind Kind() const { return kind_; }
  const std::string& Name() const { return name_; }
  ContainerForm& Form() const { return form_; }
  ControlSite* Container() const { return container_; }
  std::span<const std::unique_ptr<ControlSite>> Children() const { return children_; }
  Ref<ControlExtender> Extender() const { return extender_; }

  // The control of a user-control site and its surface (null otherwise).
  const Ref<DispatchObject>& Control() const { return control_; }
  UserControl* Surface() const { return surface_; }
  void AttachControl(Ref<DispatchObject> control, UserControl& surface);
  void DetachControl();

  // Pixels in the container's client area; a user control's size is its
  // surface's.
  Rect Bounds() const;
  void Move(int32_t left, int32_t top);
  // Moves and sizes; a user control gets the size through SetExtent, so it
  // hears Resize.
  void SetBounds(const Rect& bounds);
  bool Visible() const { return visible_; }
  // A user control hears Show or Hide as its visibility changes, once the
  // container has come to Show in its lifecycle.
  void SetVisible(bool visible);
  // The scale of Left, Top, Width and Height in the extender.
  int ContainerScaleMode() const;

  LabelStyle& Label() { return label_; }
  const LabelStyle& Label() const { return label_; }
  OleColor FillColor() const { return fillColor_; }
  void SetFillColor(OleColor color) { fillColor_ = color; }
  Ref<AmbientProperties> AmbientObject() const { return ambient_; }

  // ---- Notifications, delivered by the container ----
  void DeliverInitialize();
  void DeliverInitProperties();
  void DeliverReadProperties(PropertyBag& bag);
  void DeliverWriteProperties(PropertyBag& bag);
  // The container sets the extent: Resize, once.
  void DeliverExtent(int32_t pixelWidth, int32_t pixelHeight);
  // Show, when the site is visible and not shown yet.
  void DeliverShow();
  // Hide, when it is shown.
  void DeliverHide();
  void DeliverTerminate();

  // ---- Input, at pixel positions of the control, delivered in its twips.
  // A disabled control gets none, as a disabled window gets no input.
  void Click();
  void DblClick();
  void MouseDown(int16_t button, int16_t shift, int32_t x, int32_t y);
  void MouseMove(int16_t button, int16_t shift, int32_t x, int32_t y);
  void MouseUp(int16_t button, int16_t shift, int32_t x, int32_t y);

  // ---- What the control told its container ----
  const std::vector<std::string>& ChangedProperties() const { return changed_; }
  void ClearChangedProperties() { changed_.clear(); }
  int RefreshCount() const { return refreshCount_; }
  const std::optional<AutomationError>& LastError() const { return lastError_; }
  // Forgets it, so that a host can tell the error of its next notification.
  void ClearLastError() { lastError_.reset(); }
  // Whether a notification of this site's control is running.
  bool Delivering() const { return delivering_ > 0; }

  // ---- UserControlSite ----
  Ref<DispatchObject> Parent() override;
  Ref<AmbientProperties> Ambient() override { return ambient_; }
  std::vector<Ref<DispatchObject>> ContainedControls() override;
  void OnPropertyChanged(std::string_view name) override;
  void OnRefresh() override;
  void RunDrag(DragSession& session) override;

  // For the container: the contained sites, in z-order, bottom first.
  std::vector<std::unique_ptr<ControlSite>>& MutableChildren() { return children_; }

 private:
  // Runs a notification of the control, keeping its error.
  template <class Step>
  void Deliver(Step step);
  void Pointer(int16_t button, int16_t shift, int32_t x, int32_t y,
               void (UserControlEvents::*notify)(int16_t&, int16_t&, float&, float&));

  ContainerForm& form_;
  ControlSite* container_;
  SiteKind kind_;
  std::string name_;
  Rect bounds_;
  bool visible_ = true;
  bool shown_ = false;
  bool ready_ = false;  // the container has reached Show once
  Ref<ControlExtender> extender_;
  Ref<AmbientProperties> ambient_;
  Ref<DispatchObject> control_;
  UserControl* surface_ = nullptr;
  std::vector<std::unique_ptr<ControlSite>> children_;
  LabelStyle label_;
  OleColor fillColor_{0x00000000};
  std::vector<std::string> changed_;
  int refreshCount_ = 0;
  int delivering_ = 0;
  std::optional<AutomationError> lastError_;
};

}  // namespace sf::runtime
