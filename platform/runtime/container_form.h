// The container form: a window with its own image that holds controls,
// runs their lifecycle, passes input on to them, and composes what they
// show into its image.
//
// Composition (Compose) paints the form's BackColor, then every visible
// control in z-order, bottom first: a user control's surface where it
// shows (its BackStyle, MaskColor and MaskPicture decide, see
// composition.h), then the controls placed inside it, clipped to it; a
// label or a box draws itself. Whenever a user control puts its image on
// screen (Refresh) the form composes again, so its image always shows the
// latest state.
//
// Through dispatch the form offers hWnd, hDC, BackColor, ScaleMode,
// ScaleWidth, ScaleHeight (in its scale), Width and Height (twips), and
// Controls (the extenders of the controls on it). ScaleMode is
// configurable for testing a control against different containers: a
// numeric scale mode (0 included) or no ScaleMode member at all, so that
// reading it by name fails with 438 as it does on a container without one.
//
// A form is reference counted: make it with Create. Unload, or the last
// reference going, removes every control (Hide and Terminate, the
// contained controls before their container).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/ole/dispatch_table.h"
#include "platform/ole/font_object.h"
#include "platform/runtime/composition.h"
#include "platform/runtime/control_site.h"
#include "platform/runtime/property_bag.h"
#include "platform/runtime/runtime_api.h"
#include "platform/user/user_owners.h"

namespace sf::runtime {

class SF_RUNTIME_API ContainerForm final : public Dispatchable<ContainerForm> {
 public:
  static constexpr OleColor kDefaultBackColor{0x8000000F};

  // A form of the given client size in pixels, with ScaleMode twips, in
  // user mode, with the standard font (MS Sans Serif 8.25).
  static Ref<ContainerForm> Create(int32_t pixelWidth, int32_t pixelHeight);
  ~ContainerForm() override;

  HWND hWnd() const { return window_.get(); }
  HDC hDC() const { return GetDC(window_.get()); }
  // The composed image.
  HBITMAP Image() const { return GetWindowImage(window_.get()); }
  int32_t PixelWidth() const;
  int32_t PixelHeight() const;

  OleColor get_BackColor() const { return backColor_; }
  void put_BackColor(OleColor color);
  // 438 while the form has no ScaleMode member; a put takes the members of
  // kScaleModeConstants, 0 to 7 (380 otherwise).
  int16_t get_ScaleMode() const;
  void put_ScaleMode(int16_t mode);
  // Gives the form a ScaleMode member with the value (380 as the put), or
  // takes it away.
  void SetScaleMode(int16_t mode);
  void RemoveScaleModeMember() { hasScaleMode_ = false; }
  bool HasScaleModeMember() const { return hasScaleMode_; }
  // The scale in which the form reports lengths: its ScaleMode, twips when
  // it has none or it is 0.
  int EffectiveScaleMode() const;

  // What new sites get as ambient properties.
  bool UserMode() const { return userMode_; }
  void SetUserMode(bool userMode);
  Ref<FontObject> Font() const { return font_; }
  void SetFont(Ref<FontObject> font);

  // ---- Placing controls ----
  // A control built on the run time (its object must be a HostedControl;
  // 13 otherwise), placed at position in its container's pixels, on the
  // form or inside container. PlaceNew runs Initialize, InitProperties,
  // Resize (the size the control gave itself) and Show; PlaceLoaded runs
  // Initialize, ReadProperties(bag), Resize (the size of bounds) and Show.
  ControlSite& PlaceNew(Ref<DispatchObject> control, std::string name, Point position,
                        ControlSite* container = nullptr);
  ControlSite& PlaceLoaded(Ref<DispatchObject> control, std::string name, const Rect& bounds, PropertyBag& bag,
                           ControlSite* container = nullptr);
  // Sites a control without delivering anything, for a host that runs the
  // notifications itself.
  ControlSite& Site(Ref<DispatchObject> control, std::string name, const Rect& bounds,
                    ControlSite* container = nullptr);
  // Saves a user control: WriteProperties(bag).
  void Save(ControlSite& site, PropertyBag& bag);

  ControlSite& AddLabel(std::string name, LabelStyle style, const Rect& bounds, ControlSite* container = nullptr);
  ControlSite& AddBox(std::string name, OleColor fill, const Rect& bounds, ControlSite* container = nullptr);
  ControlSite& AddNoVisibleArea(std::string name, ControlSite* container = nullptr);

  // Hide (if shown) and Terminate for the site and everything inside it,
  // innermost first; then the site is gone. 365 while a notification of
  // that site or of one inside it is running (a control removing itself).
  void Remove(ControlSite& site);
  void Unload();

  // The sites on the form itself, in z-order, bottom first.
  std::vector<ControlSite*> Sites() const;
  // The first site of that name (any depth), or null.
  ControlSite* FindSite(std::string_view name) const;
  // 0 brings the site to the front of its siblings, 1 sends it to the back.
  void ZOrder(ControlSite& site, int position);
  // The topmost visible site under form pixel (x, y), the innermost one
  // where controls nest; null over the bare form.
  ControlSite* SiteAt(int32_t x, int32_t y) const;
  // Pixel position of the site's top-left corner in the form.
  Point FormPosition(const ControlSite& site) const;

  // How a drag that a control starts (OLEDrag) proceeds: the script moves
  // it over targets and drops it. Without one, a drag ends at once as
  // released over nothing.
  using DragScript = std::function<void(DragSession& session)>;
  void SetDragScript(DragScript script) { dragScript_ = std::move(script); }
  void RunDrag(DragSession& session);

  // ---- Composition ----
  void Compose();
  int ComposeCount() const { return composeCount_; }
  // A host that places many controls at once, as it loads a form, defers
  // composition: from DeferComposition until as many ResumeComposition
  // calls, Compose (and so every placement and every control's Refresh)
  // does nothing; the last ResumeComposition composes once. Without it a
  // form of n controls would compose its whole image for each of the n
  // controls' repaints.
  void DeferComposition() { ++deferred_; }
  void ResumeComposition();
  // The site with everything inside it, on nothing: alpha 255 where it
  // shows, 0 where it is see-through.
  AlphaPicture ComposeWithAlpha(const ControlSite& site) const;
  // A user control asked to be shown again.
  void OnChildRefresh();
  bool Closing() const { return closing_; }

  // The dispatch members; ScaleMode only while the form has it.
  HRESULT GetIDsOfNames(std::string_view name, DISPID* id) override;
  HRESULT Invoke(DISPID id, InvokeKind kind, std::span<Variant> args, Variant* result, ExcepInfo* error) override;
  static const DispatchTable<ContainerForm>& DispatchMembers();

 private:
  ContainerForm(int32_t pixelWidth, int32_t pixelHeight);

  using SiteList = std::vector<std::unique_ptr<ControlSite>>;
  SiteList& ListOf(ControlSite* container) { return container ? container->MutableChildren() : sites_; }
  ControlSite& AddSite(ControlSite* container, SiteKind kind, std::string name, const Rect& bounds);
  void Destroy(ControlSite& site);

  int32_t get_hWnd() const { return static_cast<int32_t>(hWnd().value); }
  int32_t get_hDC() const { return static_cast<int32_t>(hDC().value); }
  float get_ScaleWidth() const;
  float get_ScaleHeight() const;
  float get_Width() const { return PixelsToTwips(PixelWidth()); }
  float get_Height() const { return PixelsToTwips(PixelHeight()); }
  Ref<ControlCollection> get_Controls() const;

  OwnedWindow window_;
  OleColor backColor_ = kDefaultBackColor;
  bool hasScaleMode_ = true;
  int16_t scaleMode_ = vbTwips;
  bool userMode_ = true;
  Ref<FontObject> font_;
  SiteList sites_;
  DragScript dragScript_;
  int composeCount_ = 0;
  int deferred_ = 0;
  bool closing_ = false;
};

// Defers the form's composition while it lives; the form composes once as
// it goes.
class SF_RUNTIME_API DeferredComposition {
 public:
  explicit DeferredComposition(ContainerForm& form) : form_(form) { form_.DeferComposition(); }
  ~DeferredComposition() { form_.ResumeComposition(); }
  DeferredComposition(const DeferredComposition&) = delete;
  DeferredComposition& operator=(const DeferredComposition&) = delete;

 private:
  ContainerForm& form_;
};

}  // namespace sf::runtime
