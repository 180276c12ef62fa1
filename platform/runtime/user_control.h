// The user control: the surface a control is built on, and the two
// interfaces that join it to the control and to its container.
//
// A control built on this run time holds one UserControl (usually as a
// member), implements UserControlEvents to hear its notifications, and
// implements HostedControl so that a container can reach the UserControl
// from the control's dispatch object. The container, in turn, implements
// UserControlSite and hands it to SetSite when it places the control.
//
// The surface is a window with a retained image, the persistent image
// (AutoRedraw): whatever is drawn on hDC stays there, and Refresh puts it
// on screen (for a container of this run time: into its composition).
// It has no border, so its outer size (Width, Height) is its inner size
// (ScaleWidth, ScaleHeight), all in twips, always whole pixels: a size put
// in twips becomes rnd(twips / 15) pixels, and reads back as that many
// pixels times 15. The scale mode is twips, and nothing changes it.
//
// The order in which a container delivers the notifications:
//   Initialize                       once, when the control is placed
//   InitProperties or ReadProperties a new instance, or a loaded one
//   Resize                           when the container sets the extent,
//                                    and at every size change after that
//   Show                             when it becomes visible
//   ... Click, DblClick, mouse and OLE drag-and-drop notifications ...
//   WriteProperties                  whenever the container saves it
//   Hide                             when it stops being visible
//   Terminate                        once, when it is removed
// A Width or Height put delivers Resize at once, before the put returns,
// and from inside a Resize handler too (the nested Resize runs within the
// outer one); a put that leaves the pixel size as it was delivers nothing.
// Nesting stops delivering after kMaxResizeNesting levels, so that a
// handler that always sets a new size cannot exhaust the stack.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/name_observers.h"
#include "platform/base/scale_mode.h"
#include "platform/ole/dispatch_object.h"
#include "platform/ole/picture.h"
#include "platform/runtime/ambient_properties.h"
#include "platform/runtime/back_style.h"
#include "platform/runtime/data_object.h"
#include "platform/runtime/run_time_constants.h"
#include "platform/runtime/runtime_api.h"
#include "platform/user/user_owners.h"

namespace sf::runtime {

class DragSession;
class PropertyBag;
class UserControl;

// The notifications of a user control. Every one has an empty default.
// Coordinates are in the control's scale, twips, measured from its own
// top-left corner. Arguments are references to the run time's own
// variables: what a handler assigns to an effect goes back into the
// drag-and-drop processing; the run time ignores assignments to the rest.
class SF_RUNTIME_API UserControlEvents {
 public:
  virtual ~UserControlEvents();

  virtual void Initialize() {}
  virtual void InitProperties() {}
  virtual void ReadProperties(PropertyBag& /*bag*/) {}
  virtual void WriteProperties(PropertyBag& /*bag*/) {}
  virtual void Show() {}
  virtual void Hide() {}
  virtual void Resize() {}
  virtual void Terminate() {}

  virtual void Click() {}
  virtual void DblClick() {}
  virtual void MouseDown(int16_t& /*button*/, int16_t& /*shift*/, float& /*x*/, float& /*y*/) {}
  virtual void MouseMove(int16_t& /*button*/, int16_t& /*shift*/, float& /*x*/, float& /*y*/) {}
  virtual void MouseUp(int16_t& /*button*/, int16_t& /*shift*/, float& /*x*/, float& /*y*/) {}

  // As the source of a drag.
  virtual void OLEStartDrag(const Ref<DataObject>& /*data*/, int32_t& /*allowedEffects*/) {}
  virtual void OLESetData(const Ref<DataObject>& /*data*/, int16_t& /*dataFormat*/) {}
  virtual void OLEGiveFeedback(int32_t& /*effect*/, VARIANT_BOOL& /*defaultCursors*/) {}
  virtual void OLECompleteDrag(int32_t& /*effect*/) {}
  // As a drop target (OLEDropMode manual).
  virtual void OLEDragOver(const Ref<DataObject>& /*data*/, int32_t& /*effect*/, int16_t& /*button*/,
                           int16_t& /*shift*/, float& /*x*/, float& /*y*/, int16_t& /*state*/) {}
  virtual void OLEDragDrop(const Ref<DataObject>& /*data*/, int32_t& /*effect*/, int16_t& /*button*/,
                           int16_t& /*shift*/, float& /*x*/, float& /*y*/) {}
};

// What a control's dispatch object offers its container: the way to its
// surface.
class SF_RUNTIME_API HostedControl {
 public:
  virtual ~HostedControl();
  virtual UserControl& GetUserControl() = 0;
};

// The container's side of one placed control.
class SF_RUNTIME_API UserControlSite {
 public:
  virtual ~UserControlSite();
  // The container's dispatch object (null when there is none to offer).
  virtual Ref<DispatchObject> Parent() = 0;
  virtual Ref<AmbientProperties> Ambient() = 0;
  // The controls placed inside this one, as the container's objects that
  // expose their Left, Top, Width and Height in this control's scale.
  virtual std::vector<Ref<DispatchObject>> ContainedControls() = 0;
  virtual void OnPropertyChanged(std::string_view name) = 0;
  // The control put its persistent image on screen.
  virtual void OnRefresh() = 0;
  // The control started a drag (OLEDrag): the container moves it over
  // targets and drops or cancels it before returning, as the mouse would.
  virtual void RunDrag(DragSession& session) = 0;
  // OLEDropMode was put (the control takes drops while it is manual).
  virtual void OnDropModeChanged() {}
};

class SF_RUNTIME_API UserControl {
 public:
  static constexpr int kMaxResizeNesting = 32;
  static constexpr OleColor kDefaultBackColor{0x8000000F};
  static constexpr OleColor kDefaultMaskColor{0x8000000F};

  // A surface of the given size in pixels, filled with BackColor, not yet
  // placed in a container. 7 when its window cannot be made.
  explicit UserControl(UserControlEvents& events, int32_t pixelWidth = 320, int32_t pixelHeight = 240);
  ~UserControl();
  UserControl(const UserControl&) = delete;
  UserControl& operator=(const UserControl&) = delete;

  // ---- The surface ----
  HWND hWnd() const { return window_.get(); }
  HDC hDC() const { return GetDC(window_.get()); }
  // Puts the persistent image on screen.
  void Refresh();
  // How many times Refresh ran.
  int PresentCount() const { return presentCount_; }

  int16_t get_ScaleMode() const { return vbTwips; }
  float get_ScaleWidth() const { return PixelsToTwips(PixelWidth()); }
  float get_ScaleHeight() const { return PixelsToTwips(PixelHeight()); }
  float get_Width() const { return get_ScaleWidth(); }
  float get_Height() const { return get_ScaleHeight(); }
  // Resize the window to rnd(twips / 15) pixels and deliver Resize. 380
  // for a negative or too large size.
  void put_Width(float twips);
  void put_Height(float twips);
  int32_t PixelWidth() const;
  int32_t PixelHeight() const;
  float ScaleX(float value, int fromMode = vbHimetric, int toMode = vbTwips) const;
  float ScaleY(float value, int fromMode = vbHimetric, int toMode = vbTwips) const;

  // The colour the surface starts with and shows where it grows; a put
  // clears the surface to it.
  OleColor get_BackColor() const { return backColor_; }
  void put_BackColor(OleColor color);

  // ---- Properties of the control that the run time keeps ----
  bool get_Enabled() const { return enabled_; }
  void put_Enabled(bool enabled) { enabled_ = enabled; }
  // A member of kMousePointerConstants (0 to 15, or 99 for MouseIcon); 380
  // otherwise.
  int16_t get_MousePointer() const { return mousePointer_; }
  void put_MousePointer(int16_t pointer);
  Ref<Picture> get_MouseIcon() const { return mouseIcon_; }
  void putref_MouseIcon(Ref<Picture> icon) { mouseIcon_ = std::move(icon); }
  // A member of kOLEDropConstants: vbOLEDropNone or vbOLEDropManual; 380
  // otherwise. The container hears of every put.
  int16_t get_OLEDropMode() const { return oleDropMode_; }
  void put_OLEDropMode(int16_t mode);

  // Starts a drag with this control as its source and returns when it is
  // over: OLEStartDrag, then the container's handling of the drag (moves
  // and a drop), then OLECompleteDrag. Without a container, or when the
  // container leaves it open, the drag ends as released over nothing.
  void OLEDrag();

  // ---- The container ----
  // Tells the container; observers hear it too.
  void PropertyChanged(std::string_view name);
  using PropertyChangedObserver = NameObservers::Observer;
  uint32_t AddPropertyChangedObserver(PropertyChangedObserver observer);
  void RemovePropertyChangedObserver(uint32_t cookie);

  // Null when the control is not placed.
  Ref<DispatchObject> Parent() const;
  // The container's, or the defaults of AmbientProperties when unplaced.
  Ref<AmbientProperties> Ambient() const;
  Ref<ControlCollection> ContainedControls() const;

  // ---- Transparency, honoured by the container's composition ----
  // vbTransparent: see-through wherever MaskPicture has the colour
  // MaskColor (and everywhere when there is no bitmap or icon to mask
  // with); vbOpaque: the whole surface shows. 380 for any value outside
  // kBackStyleConstants.
  int16_t get_BackStyle() const { return backStyle_; }
  void put_BackStyle(int16_t style);
  OleColor get_MaskColor() const { return maskColor_; }
  void put_MaskColor(OleColor color);
  Ref<Picture> get_MaskPicture() const { return maskPicture_; }
  void putref_MaskPicture(Ref<Picture> picture) { maskPicture_ = std::move(picture); }

  // ---- For the container ----
  UserControlEvents& Events() const { return events_; }
  void SetSite(UserControlSite* site) { site_ = site; }
  UserControlSite* Site() const { return site_; }
  // The container sets the size: the window becomes that many pixels and
  // Resize is delivered once, whether or not the size changed.
  void SetExtent(int32_t pixelWidth, int32_t pixelHeight);

 private:
  // Resizes the window; false when the size stays as it was.
  bool ResizeWindow(int32_t width, int32_t height);
  void DeliverResize();
  void FillSurface(const Rect& area);

  UserControlEvents& events_;
  OwnedWindow window_;
  UserControlSite* site_ = nullptr;
  mutable Ref<AmbientProperties> defaultAmbient_;
  NameObservers observers_;
  int presentCount_ = 0;
  int resizeDepth_ = 0;
  OleColor backColor_ = kDefaultBackColor;
  bool enabled_ = true;
  int16_t mousePointer_ = vbDefault;
  Ref<Picture> mouseIcon_;
  int16_t oleDropMode_ = vbOLEDropNone;
  int16_t backStyle_ = vbOpaque;
  OleColor maskColor_ = kDefaultMaskColor;
  Ref<Picture> maskPicture_;
};

}  // namespace sf::runtime
