#include "platform/runtime/container_form.h"

#include <algorithm>

#include "platform/base/automation_error.h"
#include "platform/base/scale_mode.h"
#include "platform/base/text_compare.h"
#include "platform/runtime/client_area.h"
#include "platform/runtime/resolve_color.h"
#include "platform/runtime/run_time_constants.h"

namespace sf::runtime {

namespace {

constexpr int32_t kErrUnableToUnload = 365;

// BackColor and hWnd carry the standard ids of OLE controls; the others are the form's own and run
// upwards from 1.
enum FormDispid : DISPID {
  kIdBackColor = -501,
  kIdHWnd = -515,
  kIdHDC = 1,
  kIdScaleMode,
  kIdScaleWidth,
  kIdScaleHeight,
  kIdWidth,
  kIdHeight,
  kIdControls,
};

HWND NewFormWindow(int32_t width, int32_t height) {
  const HWND hwnd = CreateWindowEx(HWND{}, 0, 0, width, height);
  if (!hwnd) throw AutomationError(kErrOutOfMemory);
  ShowWindow(hwnd, 1);
  return hwnd;
}

void CheckFormScaleMode(int16_t mode) {
  if (!kScaleModeConstants.Has(mode)) throw AutomationError(kErrInvalidPropertyValue);
}

// Every site of the list and of the lists inside it.
template <class Visit>
void ForEachSite(std::span<const std::unique_ptr<ControlSite>> sites, const Visit& visit) {
  // A container is visited before the sites inside it. The visitor must not add or remove sites,
  // since the loop runs over the live lists.
  for (const auto& site : sites) {
    visit(*site);
    ForEachSite(site->Children(), visit);
  }
}

}  // namespace

Ref<ContainerForm> ContainerForm::Create(int32_t pixelWidth, int32_t pixelHeight) {
  return Ref<ContainerForm>(new ContainerForm(pixelWidth, pixelHeight));
}

ContainerForm::ContainerForm(int32_t pixelWidth, int32_t pixelHeight)
    : window_(NewFormWindow(pixelWidth, pixelHeight)), font_(MakeRef<FontObject>()) {
  Compose();
}

ContainerForm::~ContainerForm() {
  // Set before Unload so that neither Remove nor OnChildRefresh repaints a form that is going
  // away.
  closing_ = true;
  // A control's error while the form goes has nobody to go to.
  try {
    Unload();
  } catch (...) {
    // Remove can throw halfway, for example for a site that is still delivering an event. The
    // sites that are left are then dropped without further events from Unload.
    sites_.clear();
  }
}

int32_t ContainerForm::PixelWidth() const { return ClientWidth(window_.get()); }

int32_t ContainerForm::PixelHeight() const { return ClientHeight(window_.get()); }

// ---------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------

void ContainerForm::put_BackColor(OleColor color) {
  // Called only for its error: a colour that does not resolve is refused before it is stored, as
  // Compose would otherwise fail on it at each repaint. The unresolved value is what is kept, so
  // Compose resolves it afresh each time.
  ResolveColor(color);
  backColor_ = color;
  Compose();
}

int16_t ContainerForm::get_ScaleMode() const {
  if (!hasScaleMode_) throw AutomationError(kErrMemberNotFound);
  return scaleMode_;
}

void ContainerForm::put_ScaleMode(int16_t mode) {
  // Assigning the property cannot bring it into being; only SetScaleMode does that.
  if (!hasScaleMode_) throw AutomationError(kErrMemberNotFound);
  CheckFormScaleMode(mode);
  scaleMode_ = mode;
}

void ContainerForm::SetScaleMode(int16_t mode) {
  CheckFormScaleMode(mode);
  hasScaleMode_ = true;
  scaleMode_ = mode;
}

// A form without a scale mode, or with vbUser, measures in twips.
int ContainerForm::EffectiveScaleMode() const { return hasScaleMode_ && scaleMode_ != vbUser ? scaleMode_ : vbTwips; }

float ContainerForm::get_ScaleWidth() const {
  return static_cast<float>(ScaleConvert(PixelWidth(), vbPixels, EffectiveScaleMode(), true));
}

float ContainerForm::get_ScaleHeight() const {
  return static_cast<float>(ScaleConvert(PixelHeight(), vbPixels, EffectiveScaleMode(), false));
}

void ContainerForm::SetUserMode(bool userMode) {
  userMode_ = userMode;
  // Reaches the nested sites too, each of which has its own ambient object.
  ForEachSite(sites_, [&](ControlSite& s) { s.AmbientObject()->SetUserMode(userMode); });
}

void ContainerForm::SetFont(Ref<FontObject> font) {
  if (!font) throw AutomationError(kErrInvalidPropertyValue);
  // The form keeps the caller's font object itself, whereas the ambient objects are handed it
  // through their own SetFont.
  font_ = std::move(font);
  ForEachSite(sites_, [&](ControlSite& s) { s.AmbientObject()->SetFont(font_); });
  Compose();
}

// A snapshot of the top-level sites, bottom first. Controls inside a container are not listed, and
// sites added later do not appear in a collection already handed out.
Ref<ControlCollection> ContainerForm::get_Controls() const {
  std::vector<Ref<DispatchObject>> items;
  for (const auto& site : sites_) items.push_back(site->Extender());
  return MakeRef<ControlCollection>(std::move(items));
}

// ---------------------------------------------------------------------------
// Sites
// ---------------------------------------------------------------------------

ControlSite& ContainerForm::AddSite(ControlSite* container, SiteKind kind, std::string name, const Rect& bounds) {
  // A container from another form would put the site into a list this form does not own.
  if (container && &container->Form() != this) throw AutomationError(kErrInvalidProcedureCall);
  SiteList& list = ListOf(container);
  // Each site is allocated on its own, so the returned reference stays good when the list grows or
  // is reordered, until the site is removed.
  list.push_back(std::make_unique<ControlSite>(*this, container, kind, std::move(name), bounds));
  return *list.back();
}

// Every check comes before AddSite, so a refused control leaves no empty site behind. This only
// attaches the control; PlaceNew and PlaceLoaded deliver the events.
ControlSite& ContainerForm::Site(Ref<DispatchObject> control, std::string name, const Rect& bounds,
                                 ControlSite* container) {
  if (!control) throw AutomationError(kErrObjectNotSet);
  auto* hosted = dynamic_cast<HostedControl*>(control.get());
  if (!hosted) throw AutomationError(kErrTypeMismatch);
  UserControl& surface = hosted->GetUserControl();
  // One control is in one place at a time.
  if (surface.Site()) throw AutomationError(kErrInvalidProcedureCall);
  ControlSite& site = AddSite(container, SiteKind::UserControl, std::move(name), bounds);
  site.AttachControl(std::move(control), surface);
  return site;
}

ControlSite& ContainerForm::PlaceNew(Ref<DispatchObject> control, std::string name, Point position,
                                     ControlSite* container) {
  // The site starts with no width or height, because the control's size is known only after its
  // initialization events have run.
  ControlSite& site =
      Site(std::move(control), std::move(name), Rect{position.x, position.y, position.x, position.y}, container);
  site.DeliverInitialize();
  site.DeliverInitProperties();
  // A new instance keeps the size it gave itself.
  site.DeliverExtent(site.Surface()->PixelWidth(), site.Surface()->PixelHeight());
  site.DeliverShow();
  Compose();
  return site;
}

ControlSite& ContainerForm::PlaceLoaded(Ref<DispatchObject> control, std::string name, const Rect& bounds,
                                        PropertyBag& bag, ControlSite* container) {
  ControlSite& site = Site(std::move(control), std::move(name), bounds, container);
  // Only the size is taken from the normalized rectangle: corners (100, 50) and (20, 10) give an
  // extent of 80 by 40.
  const Rect b = bounds.Normalized();
  site.DeliverInitialize();
  // The saved properties are read after Initialize and before the control gets its size and is
  // shown, so those later events find the loaded state.
  site.DeliverReadProperties(bag);
  site.DeliverExtent(static_cast<int32_t>(b.Width()), static_cast<int32_t>(b.Height()));
  site.DeliverShow();
  Compose();
  return site;
}

void ContainerForm::Save(ControlSite& site, PropertyBag& bag) { site.DeliverWriteProperties(bag); }

ControlSite& ContainerForm::AddLabel(std::string name, LabelStyle style, const Rect& bounds, ControlSite* container) {
  // Both colours are tried before the site is made, so a bad one raises its error and leaves the
  // form unchanged.
  ResolveColor(style.foreColor);
  ResolveColor(style.backColor);
  ControlSite& site = AddSite(container, SiteKind::Label, std::move(name), bounds);
  site.Label() = std::move(style);
  Compose();
  return site;
}

ControlSite& ContainerForm::AddBox(std::string name, OleColor fill, const Rect& bounds, ControlSite* container) {
  ResolveColor(fill);
  ControlSite& site = AddSite(container, SiteKind::Box, std::move(name), bounds);
  site.SetFillColor(fill);
  Compose();
  return site;
}

ControlSite& ContainerForm::AddNoVisibleArea(std::string name, ControlSite* container) {
  // No Compose is needed, as a site of this kind draws nothing.
  return AddSite(container, SiteKind::NoVisibleArea, std::move(name), Rect{});
}

// Ends a site and everything inside it, innermost and topmost first. Each child leaves the list
// only after its own teardown, so it still exists while its last events run. The site itself stays
// in its list; Remove erases it.
void ContainerForm::Destroy(ControlSite& site) {
  SiteList& children = site.MutableChildren();
  while (!children.empty()) {
    Destroy(*children.back());
    children.pop_back();
  }
  site.DeliverHide();
  site.DeliverTerminate();
  site.DetachControl();
}

void ContainerForm::Remove(ControlSite& site) {
  if (&site.Form() != this) throw AutomationError(kErrInvalidProcedureCall);
  // A control cannot be taken away while its own code runs, nor while the
  // code of a control inside it does.
  bool busy = site.Delivering();
  ForEachSite(site.Children(), [&](const ControlSite& s) { busy = busy || s.Delivering(); });
  if (busy) throw AutomationError(kErrUnableToUnload);
  // Nothing has been torn down up to here, so a refusal with error 365 leaves the whole subtree as
  // it was.
  Destroy(site);
  // This frees the site, and the caller's reference to it is dead afterwards.
  std::erase_if(ListOf(site.Container()), [&](const auto& s) { return s.get() == &site; });
  if (!closing_) Compose();
}

// An error from Remove ends the loop: the site that raised it and those below it stay, while those
// above are already gone.
void ContainerForm::Unload() {
  // The topmost first, as a form unloads its controls.
  while (!sites_.empty()) Remove(*sites_.back());
}

// Top-level sites only, bottom first. The form keeps ownership, so a pointer is good until its
// site is removed.
std::vector<ControlSite*> ContainerForm::Sites() const {
  std::vector<ControlSite*> sites;
  for (const auto& s : sites_) sites.push_back(s.get());
  return sites;
}

ControlSite* ContainerForm::FindSite(std::string_view name) const {
  ControlSite* found = nullptr;
  ForEachSite(sites_, [&](ControlSite& s) {
    // The first match in visiting order wins, so a container is found before a site of the same
    // name inside it. The walk still runs to its end.
    if (!found && SameNoCase(s.Name(), name)) found = &s;
  });
  return found;
}

void ContainerForm::ZOrder(ControlSite& site, int position) {
  SiteList& list = ListOf(site.Container());
  const auto it = std::find_if(list.begin(), list.end(), [&](const auto& s) { return s.get() == &site; });
  if (it == list.end()) throw AutomationError(kErrInvalidProcedureCall);
  // Position 0 brings the site to the front, which is the end of the list: A in A B C gives B C A.
  // Any other position sends it to the back: C gives C A B. Only sites in the same container
  // change places.
  if (position == 0) {
    std::rotate(it, it + 1, list.end());
  } else {
    std::rotate(list.begin(), it, it + 1);
  }
  Compose();
}

namespace {

ControlSite* TopmostAt(std::span<const std::unique_ptr<ControlSite>> sites, int32_t x, int32_t y) {
  for (auto it = sites.rbegin(); it != sites.rend(); ++it) {
    ControlSite& s = **it;
    const Rect b = s.Bounds();
    if (!s.Visible() || !b.Contains(x, y)) continue;
    // A contained site's bounds are relative to its container: for a container at (100, 50), the
    // point (110, 70) is looked up inside as (10, 20). As the search goes in only when the
    // container holds the point, parts of a child outside it cannot be hit, matching the clipping
    // in ComposeSite.
    if (ControlSite* inner = TopmostAt(s.Children(), x - b.left, y - b.top)) return inner;
    return &s;
  }
  return nullptr;
}

}  // namespace

ControlSite* ContainerForm::SiteAt(int32_t x, int32_t y) const { return TopmostAt(sites_, x, y); }

// Adds up the offsets out to the form: a site at (10, 20) in a container at (100, 50) is at (110,
// 70).
Point ContainerForm::FormPosition(const ControlSite& site) const {
  Point p{};
  for (const ControlSite* s = &site; s; s = s->Container()) {
    p.x += s->Bounds().left;
    p.y += s->Bounds().top;
  }
  return p;
}

void ContainerForm::RunDrag(DragSession& session) {
  // Without a drag script the session is left untouched.
  if (dragScript_) dragScript_(session);
}

// ---------------------------------------------------------------------------
// Composition
// ---------------------------------------------------------------------------

void ContainerForm::Compose() {
  // A deferred call is dropped, not queued; ResumeComposition makes up for any number of them with
  // one repaint.
  if (deferred_ > 0) return;
  const HDC dc = hDC();
  const RECT all{0, 0, PixelWidth(), PixelHeight()};
  const OwnedBrush brush(CreateSolidBrush(ResolveColor(backColor_)));
  FillRect(dc, &all, brush.get());
  // List order is drawing order, so a later site covers an earlier one.
  for (const auto& site : sites_) {
    const Rect at = site->Bounds();
    ComposeSite(dc, *site, at.left, at.top);
  }
  ++composeCount_;
}

void ContainerForm::ResumeComposition() {
  // An unmatched resume is ignored, which keeps the count from going below zero. With two
  // deferrals open, only the second resume repaints.
  if (deferred_ == 0) return;
  if (--deferred_ == 0) Compose();
}

void ContainerForm::OnChildRefresh() {
  if (!closing_) Compose();
}

AlphaPicture ContainerForm::ComposeWithAlpha(const ControlSite& site) const {
  const Rect b = site.Bounds();
  // The site is drawn at the origin without the form's background or its siblings, so what it does
  // not cover comes out transparent. The drawing function runs twice, once over black and once
  // over white.
  return RenderWithAlpha(static_cast<int32_t>(b.Width()), static_cast<int32_t>(b.Height()),
                         [&](HDC dc) { ComposeSite(dc, site, 0, 0); });
}

// ---------------------------------------------------------------------------
// Dispatch
// ---------------------------------------------------------------------------

HRESULT ContainerForm::GetIDsOfNames(std::string_view name, DISPID* id) {
  // Until SetScaleMode has run, the name is reported as unknown, as if the form had no such
  // property.
  if (!hasScaleMode_ && SameNoCase(name, "ScaleMode")) {
    if (id) *id = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  return Dispatchable::GetIDsOfNames(name, id);
}

HRESULT ContainerForm::Invoke(DISPID id, InvokeKind kind, std::span<Variant> args, Variant* result, ExcepInfo* error) {
  // A caller may hold the id without asking for the name, so the id has to be refused as well.
  if (!hasScaleMode_ && id == kIdScaleMode) return DISP_E_MEMBERNOTFOUND;
  return Dispatchable::Invoke(id, kind, args, result, error);
}

const DispatchTable<ContainerForm>& ContainerForm::DispatchMembers() {
  using F = ContainerForm;
  static const DispatchTable<ContainerForm> table(
      Get<&F::get_hWnd>("hWnd", kIdHWnd), Get<&F::get_hDC>("hDC", kIdHDC),
      Get<&F::get_BackColor>("BackColor", kIdBackColor), Put<&F::put_BackColor>("BackColor", kIdBackColor),
      Get<&F::get_ScaleMode>("ScaleMode", kIdScaleMode), Put<&F::put_ScaleMode>("ScaleMode", kIdScaleMode),
      Get<&F::get_ScaleWidth>("ScaleWidth", kIdScaleWidth), Get<&F::get_ScaleHeight>("ScaleHeight", kIdScaleHeight),
      Get<&F::get_Width>("Width", kIdWidth), Get<&F::get_Height>("Height", kIdHeight),
      Get<&F::get_Controls>("Controls", kIdControls));
  return table;
}

}  // namespace sf::runtime
