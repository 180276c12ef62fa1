/*
 * Connects one control to the form that holds it. Input and lifecycle steps come from the
 * container, pass through one delivery routine that counts running notifications and keeps the
 * errors they raise, and end in the control's events. Requests from the control go the other way,
 * up to the form. Scripts see the placement through an extender that converts between pixels and
 * the container's scale and may outlive the site. A control has to be attached before
 * notifications reach anything, and Show waits until the container has first asked for it.
 */
#include "platform/runtime/control_site.h"

#include <exception>

#include "platform/base/numerics.h"
#include "platform/runtime/container_form.h"
#include "platform/runtime/drag_drop.h"
#include "platform/runtime/property_bag.h"

namespace sf::runtime {

// ---------------------------------------------------------------------------
// Extender
// ---------------------------------------------------------------------------

namespace {

constexpr int32_t kErrAutomation = 440;

float ToContainerScale(const ControlSite& site, int32_t pixels, bool horizontal) {
  return static_cast<float>(ScaleConvert(pixels, vbPixels, site.ContainerScaleMode(), horizontal));
}

// Ties round to the even pixel, so 2.5 becomes 2 and 3.5 becomes 4. A value written through the
// extender can read back different: at 15 twips per pixel, 127 twips become 8 pixels and read back
// as 120.
int32_t FromContainerScale(const ControlSite& site, float value, bool horizontal) {
  return RoundHalfEven(ScaleConvert(value, site.ContainerScaleMode(), vbPixels, horizontal));
}

}  // namespace

// Members that depend on placement or visibility go through here. get_Name and get_Object test the
// site themselves, so they also work for a control without a visible area.
ControlSite& ControlExtender::Placed() const {
  if (!site_) throw AutomationError(kErrObjectNotSet);
  if (site_->Kind() == SiteKind::NoVisibleArea) throw AutomationError(kErrMemberNotFound);
  return *site_;
}

std::string ControlExtender::get_Name() const {
  if (!site_) throw AutomationError(kErrObjectNotSet);
  return site_->Name();
}

float ControlExtender::get_Left() const {
  const ControlSite& s = Placed();
  return ToContainerScale(s, s.Bounds().left, true);
}

float ControlExtender::get_Top() const {
  const ControlSite& s = Placed();
  return ToContainerScale(s, s.Bounds().top, false);
}

float ControlExtender::get_Width() const {
  const ControlSite& s = Placed();
  return ToContainerScale(s, static_cast<int32_t>(s.Bounds().Width()), true);
}

float ControlExtender::get_Height() const {
  const ControlSite& s = Placed();
  return ToContainerScale(s, static_cast<int32_t>(s.Bounds().Height()), false);
}

void ControlExtender::put_Left(float value) {
  ControlSite& s = Placed();
  s.Move(FromContainerScale(s, value, true), s.Bounds().top);
}

void ControlExtender::put_Top(float value) {
  ControlSite& s = Placed();
  s.Move(s.Bounds().left, FromContainerScale(s, value, false));
}

void ControlExtender::put_Width(float value) {
  ControlSite& s = Placed();
  Rect b = s.Bounds();
  // The left edge stays and the right edge moves. If a user control then picks another size in
  // Resize, get_Width reports that one, because Bounds reads the surface.
  b.right = b.left + FromContainerScale(s, value, true);
  s.SetBounds(b);
}

void ControlExtender::put_Height(float value) {
  ControlSite& s = Placed();
  Rect b = s.Bounds();
  b.bottom = b.top + FromContainerScale(s, value, false);
  s.SetBounds(b);
}

VARIANT_BOOL ControlExtender::get_Visible() const { return ToVariantBool(Placed().Visible()); }

void ControlExtender::put_Visible(VARIANT_BOOL visible) { Placed().SetVisible(IsTrue(visible)); }

Ref<DispatchObject> ControlExtender::get_Object() const {
  if (!site_) throw AutomationError(kErrObjectNotSet);
  return site_->Control();
}

const DispatchTable<ControlExtender>& ControlExtender::DispatchMembers() {
  using E = ControlExtender;
  // The standard extender ids.
  static const DispatchTable<ControlExtender> table(
      Get<&E::get_Name>("Name", -800), Get<&E::get_Visible>("Visible", -801), Put<&E::put_Visible>("Visible", -801),
      Get<&E::get_Left>("Left", -802), Put<&E::put_Left>("Left", -802), Get<&E::get_Top>("Top", -803),
      Put<&E::put_Top>("Top", -803), Get<&E::get_Width>("Width", -804), Put<&E::put_Width>("Width", -804),
      Get<&E::get_Height>("Height", -805), Put<&E::put_Height>("Height", -805), Get<&E::get_Object>("Object", -806));
  return table;
}

// ---------------------------------------------------------------------------
// Site
// ---------------------------------------------------------------------------

ControlSite::ControlSite(ContainerForm& form, ControlSite* container, SiteKind kind, std::string name, Rect bounds)
    : form_(form),
      container_(container),
      kind_(kind),
      name_(std::move(name)),
      bounds_(bounds.Normalized()),
      extender_(MakeRef<ControlExtender>(this)),
      ambient_(MakeRef<AmbientProperties>()) {
  ambient_->SetDisplayName(name_);
  ambient_->SetFont(form.Font());
  ambient_->SetUserMode(form.UserMode());
  ambient_->SetBackColor(form.get_BackColor());
}

ControlSite::~ControlSite() {
  // Scripts may still hold the extender, which has only a raw pointer; cutting it first makes
  // later calls raise 91 instead of reaching a dead site.
  extender_->Detach();
  DetachControl();
}

void ControlSite::AttachControl(Ref<DispatchObject> control, UserControl& surface) {
  control_ = std::move(control);
  surface_ = &surface;
  surface_->SetSite(this);
}

void ControlSite::DetachControl() {
  // The control may have been given to another site since, and that link must stay. surface_ owns
  // nothing, so it is dropped before the reference that keeps the control alive.
  if (surface_ && surface_->Site() == this) surface_->SetSite(nullptr);
  surface_ = nullptr;
  control_.reset();
}

// For a user control only the corner comes from bounds_. With bounds_ at (10, 20, 110, 70) and a
// surface of 80 by 50 pixels the result is (10, 20, 90, 70).
Rect ControlSite::Bounds() const {
  if (!surface_) return bounds_;
  return Rect{bounds_.left, bounds_.top, bounds_.left + surface_->PixelWidth(), bounds_.top + surface_->PixelHeight()};
}

void ControlSite::Move(int32_t left, int32_t top) {
  const Rect b = Bounds();
  bounds_ = Rect{left, top, static_cast<int32_t>(left + b.Width()), static_cast<int32_t>(top + b.Height())};
}

void ControlSite::SetBounds(const Rect& bounds) {
  const Rect b = bounds.Normalized();
  // Stored before the size is delivered, so that a Resize handler reading Left or Top gets the new
  // position.
  bounds_ = b;
  if (surface_) DeliverExtent(static_cast<int32_t>(b.Width()), static_cast<int32_t>(b.Height()));
}

void ControlSite::SetVisible(bool visible) {
  visible_ = visible;
  // Before the container has come to Show in the control's lifecycle there
  // is nothing to tell it yet.
  if (visible && ready_) DeliverShow();
  if (!visible) DeliverHide();
}

int ControlSite::ContainerScaleMode() const {
  if (container_) return vbTwips;
  return form_.EffectiveScaleMode();
}

std::vector<Ref<DispatchObject>> ControlSite::ContainedControls() {
  std::vector<Ref<DispatchObject>> items;
  items.reserve(children_.size());
  for (const auto& child : children_) items.push_back(child->Extender());
  return items;
}

Ref<DispatchObject> ControlSite::Parent() {
  // A form that is going away offers itself to nobody.
  if (form_.Closing()) return nullptr;
  return Ref<DispatchObject>(&form_);
}

// Repeats are kept, in order of arrival, until ClearChangedProperties.
void ControlSite::OnPropertyChanged(std::string_view name) { changed_.emplace_back(name); }

void ControlSite::OnRefresh() {
  ++refreshCount_;
  form_.OnChildRefresh();
}

void ControlSite::RunDrag(DragSession& session) { form_.RunDrag(session); }

// ---------------------------------------------------------------------------
// Notifications
// ---------------------------------------------------------------------------

template <class Step>
void ControlSite::Deliver(Step step) {
  if (!surface_) return;
  // A count rather than a flag lets notifications nest: a Resize raised within a Click takes it
  // from 1 to 2 and back to 1, so Delivering stays true until the outer one ends. The destructor
  // lowers it also when the step throws.
  struct Running {
    int& count;
    explicit Running(int& c) : count(c) { ++count; }
    ~Running() { --count; }
  } running(delivering_);
  try {
    step(surface_->Events());
  } catch (const AutomationError& e) {
    lastError_ = e;
  } catch (const std::exception& e) {
    lastError_ = AutomationError(kErrAutomation, e.what());
  }
}

void ControlSite::DeliverInitialize() {
  Deliver([](UserControlEvents& e) { e.Initialize(); });
}

void ControlSite::DeliverInitProperties() {
  Deliver([](UserControlEvents& e) { e.InitProperties(); });
}

void ControlSite::DeliverReadProperties(PropertyBag& bag) {
  Deliver([&](UserControlEvents& e) { e.ReadProperties(bag); });
}

void ControlSite::DeliverWriteProperties(PropertyBag& bag) {
  Deliver([&](UserControlEvents& e) { e.WriteProperties(bag); });
}

void ControlSite::DeliverExtent(int32_t pixelWidth, int32_t pixelHeight) {
  // SetExtent raises Resize itself, so the events argument goes unused; running it within Deliver
  // keeps an error from that handler.
  Deliver([&](UserControlEvents&) { surface_->SetExtent(pixelWidth, pixelHeight); });
}

void ControlSite::DeliverShow() {
  // Recorded for a hidden site too: a later SetVisible(true) then delivers the Show that is
  // skipped here.
  ready_ = true;
  if (!visible_ || shown_) return;
  // Set before the call, so that a Show handler that sets Visible to true again does not get a
  // second Show.
  shown_ = true;
  Deliver([](UserControlEvents& e) { e.Show(); });
}

void ControlSite::DeliverHide() {
  // A control that has not heard Show hears no Hide, which keeps the two paired.
  if (!shown_) return;
  shown_ = false;
  Deliver([](UserControlEvents& e) { e.Hide(); });
}

void ControlSite::DeliverTerminate() {
  Deliver([](UserControlEvents& e) { e.Terminate(); });
}

void ControlSite::Click() {
  if (surface_ && surface_->get_Enabled()) Deliver([](UserControlEvents& e) { e.Click(); });
}

void ControlSite::DblClick() {
  if (surface_ && surface_->get_Enabled()) Deliver([](UserControlEvents& e) { e.DblClick(); });
}

void ControlSite::Pointer(int16_t button, int16_t shift, int32_t x, int32_t y,
                          void (UserControlEvents::*notify)(int16_t&, int16_t&, float&, float&)) {
  if (!surface_ || !surface_->get_Enabled()) return;
  float tx = PixelsToTwips(x);
  float ty = PixelsToTwips(y);
  // The handler takes its arguments by reference, but these are local copies, so what it assigns
  // to them ends here.
  Deliver([&](UserControlEvents& e) { (e.*notify)(button, shift, tx, ty); });
}

void ControlSite::MouseDown(int16_t button, int16_t shift, int32_t x, int32_t y) {
  Pointer(button, shift, x, y, &UserControlEvents::MouseDown);
}

void ControlSite::MouseMove(int16_t button, int16_t shift, int32_t x, int32_t y) {
  Pointer(button, shift, x, y, &UserControlEvents::MouseMove);
}

void ControlSite::MouseUp(int16_t button, int16_t shift, int32_t x, int32_t y) {
  Pointer(button, shift, x, y, &UserControlEvents::MouseUp);
}

}  // namespace sf::runtime
