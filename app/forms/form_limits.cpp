#include "app/forms/form_limits.h"

#include <algorithm>
#include <limits>
#include <set>

#include "app/forms/container_controls.h"

namespace sf::app {

namespace {

std::string Size(int64_t width, int64_t height) {
  return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

const std::string kSurfaceRule = "the host takes at most " + std::to_string(kMaxSide) + " pixels a side and " +
                                 std::to_string(kMaxSurfacePixels) + " (2^26) pixels in all";

bool SurfaceFits(int64_t width, int64_t height) {
  return width >= 0 && height >= 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxSurfacePixels;
}

int64_t Area(int64_t width, int64_t height) { return std::max<int64_t>(width, 1) * std::max<int64_t>(height, 1); }

// A label or a box is drawn straight onto the form, each pixel of it once.
constexpr int64_t kDrawnOnTheForm = 1;

}  // namespace

std::string ControlPath(const std::string& containerPath, const std::string& name, size_t index) {
  const std::string own = name.empty() ? '[' + std::to_string(index) + ']' : name;
  return containerPath.empty() ? own : containerPath + '.' + own;
}

void FormBudget::Refuse(std::string_view who, const std::string& why) const {
  throw FormLimitError(source_ + ": " + std::string(who) + ' ' + why);
}

void FormBudget::Charge(std::string_view who, int64_t pixels) {
  if (pixels > kMaxFormPixels - used_)
    Refuse(who, "takes the form beyond its budget of " + std::to_string(kMaxFormPixels) +
                    " (2^28) pixels for all its surfaces, draw areas and pictures");
  used_ += pixels;
}

void FormBudget::Form(int32_t width, int32_t height) {
  if (!SurfaceFits(width, height)) Refuse("the form", "is " + Size(width, height) + "; " + kSurfaceRule);
  current_ = "the form";
  currentIsLibrary_ = false;
  Charge(current_, Area(width, height));
}

void FormBudget::Control(const std::string& path, int32_t left, int32_t top, int32_t width, int32_t height,
                         bool library) {
  current_ = "control '" + path + "'";
  currentIsLibrary_ = library;
  currentArea_ = Area(width, height);
  if (++controls_ > kMaxFormControls)
    Refuse(current_, "is one control too many: a form holds at most " + std::to_string(kMaxFormControls) + " controls");
  if (!SurfaceFits(width, height)) Refuse(current_, "is " + Size(width, height) + "; " + kSurfaceRule);
  // Its edges must be positions too: a Rect holds them as 32-bit values.
  constexpr int64_t kLast = std::numeric_limits<int32_t>::max();
  if (int64_t{left} + width > kLast || int64_t{top} + height > kLast)
    Refuse(current_, "reaches beyond the largest position a form can hold");
  // Each control costs its drawing, stacked ones each their own: the form
  // composes every one of them over what lies beneath.
  Charge(current_, (library ? kLibrarySurfaces : kDrawnOnTheForm) * currentArea_);
}

void FormBudget::Picture(PictureExtent extent, bool isNew) {
  const int64_t area = Area(extent.width, extent.height);
  if (isNew) Charge(current_ + "'s picture", area);
  if (currentIsLibrary_ && area > currentArea_) {
    Charge(current_ + ", sized to its picture,", kLibrarySurfaces * (area - currentArea_));
    currentArea_ = area;
  }
}

Ref<sf::Picture> PictureStore::Load(std::span<const uint8_t> bytes) {
  const std::string_view key(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (const auto it = pictures_.find(key); it != pictures_.end()) {
    budget_.Picture({it->second->PixelWidth(), it->second->PixelHeight()}, false);
    return it->second;
  }
  budget_.Picture(PeekPictureExtent(bytes), true);
  Ref<sf::Picture> picture = LoadPicture(bytes);
  pictures_.emplace(std::string(key), picture);
  return picture;
}

namespace {

void CheckControls(const std::vector<FormControl>& controls, const std::string& containerPath, FormBudget& budget,
                   std::set<const sf::Picture*>& seen);

bool IsLibraryClass(const FormControl& control) {
  return control.className != kLabelClass && control.className != kBoxClass;
}

void CheckControl(const FormControl& c, const std::string& path, FormBudget& budget,
                  std::set<const sf::Picture*>& seen) {
  budget.Control(path, c.left, c.top, c.width, c.height, IsLibraryClass(c));
  for (const runtime::PropertyBag::Entry& entry : c.properties.Entries()) {
    const Variant& v = entry.value.Deref();
    if (v.Type() != VarType::Object) continue;
    if (const Ref<sf::Picture> picture = RefCast<sf::Picture>(v.ToObject()))
      budget.Picture({picture->PixelWidth(), picture->PixelHeight()}, seen.insert(picture.get()).second);
  }
  CheckControls(c.controls, path, budget, seen);
}

void CheckControls(const std::vector<FormControl>& controls, const std::string& containerPath, FormBudget& budget,
                   std::set<const sf::Picture*>& seen) {
  for (size_t i = 0; i < controls.size(); ++i) {
    if (!controls[i].kept.empty()) continue;  // never made, so it costs nothing
    CheckControl(controls[i], ControlPath(containerPath, controls[i].name, i), budget, seen);
  }
}

}  // namespace

int64_t CheckFormLimits(const FormFile& form, std::string_view sourceName) {
  FormBudget budget{std::string(sourceName)};
  budget.Form(form.width, form.height);
  std::set<const sf::Picture*> seen;
  CheckControls(form.controls, "", budget, seen);
  return budget.Used();
}

}  // namespace sf::app
