#include "platform/runtime/user_control.h"

#include <algorithm>

#include "platform/base/automation_error.h"
#include "platform/runtime/client_area.h"
#include "platform/runtime/drag_drop.h"
#include "platform/runtime/resolve_color.h"

namespace sf::runtime {

namespace {

HWND NewSurfaceWindow(int32_t width, int32_t height) {
  const HWND hwnd = CreateWindowEx(HWND{}, 0, 0, width, height);
  // Raising here means the UserControl constructor never goes on with a null window.
  if (!hwnd) throw AutomationError(kErrOutOfMemory);
  return hwnd;
}

// One more level of nested Resize for as long as it lives, also when the
// handler raises an error.
class NestingLevel {
 public:
  explicit NestingLevel(int& depth) : depth_(depth) { ++depth_; }
  ~NestingLevel() { --depth_; }
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;

 private:
  int& depth_;
};

int32_t CheckedPixels(float twips) {
  // The sign is tested after rounding, so a tiny negative size passes: -7 twips round to 0 pixels,
  // while -8 round to -1 and raise the error.
  const int32_t pixels = TwipsToPixels(twips);
  if (pixels < 0) throw AutomationError(kErrInvalidPropertyValue);
  return pixels;
}

}  // namespace

// Defined here, so that the interfaces' type information lives in this
// library alone, and a container and a control loaded from another library
// recognise the same interfaces.
UserControlEvents::~UserControlEvents() = default;
HostedControl::~HostedControl() = default;
UserControlSite::~UserControlSite() = default;

UserControl::UserControl(UserControlEvents& events, int32_t pixelWidth, int32_t pixelHeight)
    : events_(events), window_(NewSurfaceWindow(pixelWidth, pixelHeight)) {
  // The constructor fills the surface but calls nothing on events, because a control that holds
  // this object as a member may itself still be under construction.
  FillSurface(Rect{0, 0, PixelWidth(), PixelHeight()});
}

UserControl::~UserControl() = default;

// ---------------------------------------------------------------------------
// Surface
// ---------------------------------------------------------------------------

void UserControl::Refresh() {
  ++presentCount_;
  if (site_) site_->OnRefresh();
}

int32_t UserControl::PixelWidth() const { return ClientWidth(window_.get()); }

int32_t UserControl::PixelHeight() const { return ClientHeight(window_.get()); }

float UserControl::ScaleX(float value, int fromMode, int toMode) const { return sf::ScaleX(value, fromMode, toMode); }

float UserControl::ScaleY(float value, int fromMode, int toMode) const { return sf::ScaleY(value, fromMode, toMode); }

void UserControl::FillSurface(const Rect& area) {
  // ResizeWindow passes rectangles without any area when a side shrinks or stays the same, and
  // those end here.
  if (area.IsEmpty()) return;
  const OwnedBrush brush(CreateSolidBrush(ResolveColor(backColor_)));
  FillRect(hDC(), &area, brush.get());
}

void UserControl::put_BackColor(OleColor color) {
  // Called only for its error, before the old colour is replaced. The colour is stored unresolved,
  // so a system colour is looked up afresh at every fill.
  ResolveColor(color);
  backColor_ = color;
  FillSurface(Rect{0, 0, PixelWidth(), PixelHeight()});
}

bool UserControl::ResizeWindow(int32_t width, int32_t height) {
  const int32_t oldWidth = PixelWidth();
  const int32_t oldHeight = PixelHeight();
  if (width == oldWidth && height == oldHeight) return false;
  // The window stays where its container put it.
  RECT where{};
  GetWindowRect(window_.get(), &where);
  if (!MoveWindow(window_.get(), where.left, where.top, width, height, 0))
    throw AutomationError(kErrInvalidPropertyValue);
  // The part that the window gains shows BackColor until the control draws.
  FillSurface(Rect{oldWidth, 0, width, height});
  FillSurface(Rect{0, oldHeight, std::min(oldWidth, width), height});
  return true;
}

void UserControl::DeliverResize() {
  // At the limit only the notification is dropped; the window already has its new size.
  if (resizeDepth_ >= kMaxResizeNesting) return;
  const NestingLevel level(resizeDepth_);
  events_.Resize();
}

void UserControl::put_Width(float twips) {
  // A put may round to the size the window already has: at 20 pixels, 305 twips give 20 again, and
  // the handler is not called.
  if (ResizeWindow(CheckedPixels(twips), PixelHeight())) DeliverResize();
}

void UserControl::put_Height(float twips) {
  if (ResizeWindow(PixelWidth(), CheckedPixels(twips))) DeliverResize();
}

void UserControl::SetExtent(int32_t pixelWidth, int32_t pixelHeight) {
  // Both sides are checked before the window changes, so a bad height does not leave a new width
  // behind.
  if (pixelWidth < 0 || pixelHeight < 0) throw AutomationError(kErrInvalidPropertyValue);
  ResizeWindow(pixelWidth, pixelHeight);
  DeliverResize();
}

// ---------------------------------------------------------------------------
// Properties kept for the control
// ---------------------------------------------------------------------------

void UserControl::put_MousePointer(int16_t pointer) {
  if (!kMousePointerConstants.Has(pointer)) throw AutomationError(kErrInvalidPropertyValue);
  mousePointer_ = pointer;
}

void UserControl::put_OLEDropMode(int16_t mode) {
  if (!kOLEDropConstants.Has(mode)) throw AutomationError(kErrInvalidPropertyValue);
  oleDropMode_ = mode;
  if (site_) site_->OnDropModeChanged();
}

void UserControl::put_BackStyle(int16_t style) {
  if (!kBackStyleConstants.Has(style)) throw AutomationError(kErrInvalidPropertyValue);
  backStyle_ = style;
}

void UserControl::put_MaskColor(OleColor color) {
  ResolveColor(color);
  maskColor_ = color;
}

void UserControl::OLEDrag() {
  // The session lives on this stack frame, so the site must not keep a reference to it after
  // RunDrag returns. RunDrag is skipped when the session is not active, but End is still called.
  DragSession session(*this);
  if (session.Active() && site_) site_->RunDrag(session);
  session.End();
}

// ---------------------------------------------------------------------------
// Container
// ---------------------------------------------------------------------------

void UserControl::PropertyChanged(std::string_view name) {
  // The container hears of the change before the observers do.
  if (site_) site_->OnPropertyChanged(name);
  observers_.Tell(name);
}

uint32_t UserControl::AddPropertyChangedObserver(PropertyChangedObserver observer) {
  return observers_.Add(std::move(observer));
}

void UserControl::RemovePropertyChangedObserver(uint32_t cookie) { observers_.Remove(cookie); }

Ref<DispatchObject> UserControl::Parent() const { return site_ ? site_->Parent() : nullptr; }

Ref<AmbientProperties> UserControl::Ambient() const {
  // A site may return null for its ambient object, in which case the defaults below serve as they
  // do without a site.
  if (site_)
    if (Ref<AmbientProperties> ambient = site_->Ambient()) return ambient;
  // Made on first need and then kept, so later calls give the same object; the member is mutable
  // because this method is const.
  if (!defaultAmbient_) defaultAmbient_ = MakeRef<AmbientProperties>();
  return defaultAmbient_;
}

Ref<ControlCollection> UserControl::ContainedControls() const {
  // An unplaced control gets an empty collection, not null, so callers can go through it without a
  // test. Each call makes a new collection object.
  if (!site_) return MakeRef<ControlCollection>();
  return MakeRef<ControlCollection>(site_->ContainedControls());
}

}  // namespace sf::runtime
