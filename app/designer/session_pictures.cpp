#include "app/designer/session_pictures.h"

#include <functional>
#include <string>
#include <string_view>

#include "app/designer/design_error.h"
#include "app/forms/form_limits.h"
#include "platform/ole/picture_decode.h"

namespace sf::app::designer {

namespace {

size_t HashOf(std::span<const uint8_t> bytes) {
  return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool SameBytes(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// Each picture value of the controls, to be read or replaced.
template <class Controls, class Visit>
void ForEachPicture(Controls& controls, const Visit& visit) {
  for (auto& control : controls) {
    for (const runtime::PropertyBag::Entry& entry : control.properties.Entries()) {
      const Variant& v = entry.value.Deref();
      if (v.Type() != VarType::Object) continue;
      if (Ref<Picture> picture = RefCast<Picture>(v.ToObject())) visit(control, entry.name, picture);
    }
    ForEachPicture(control.controls, visit);
  }
}

}  // namespace

void SessionPictures::Admit(int64_t width, int64_t height, const PictureAllowance& allowance) {
  const int64_t area = std::max<int64_t>(width, 1) * std::max<int64_t>(height, 1);
  if (width > kMaxSide || height > kMaxSide || area > kMaxSurfacePixels)
    Refuse(Refusal::BadRequest, "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                                    " pixels; the host takes at most " + std::to_string(kMaxSide) +
                                    " pixels a side and " + std::to_string(kMaxSurfacePixels) +
                                    " (2^26) pixels in all");
  const int64_t cost =
      area + (allowance.libraryCarrier ? kLibrarySurfaces * std::max<int64_t>(0, area - allowance.carrierArea) : 0);
  if (cost > allowance.available)
    Refuse(Refusal::BadRequest, "the picture of " + std::to_string(width) + " x " + std::to_string(height) +
                                    " pixels takes the form beyond its budget of " + std::to_string(kMaxFormPixels) +
                                    " (2^28) pixels for all its surfaces, draw areas and pictures");
}

Ref<Picture> SessionPictures::Find(std::span<const uint8_t> bytes, size_t hash) const {
  const auto [first, last] = pictures_.equal_range(hash);
  for (auto it = first; it != last; ++it)
    if (SameBytes(it->second->FileData(), bytes)) return it->second;
  return nullptr;
}

Ref<Picture> SessionPictures::Load(std::span<const uint8_t> bytes, const PictureAllowance& allowance) {
  const size_t hash = HashOf(bytes);
  if (Ref<Picture> known = Find(bytes, hash)) return known;
  const PictureExtent extent = PeekPictureExtent(bytes);
  Admit(extent.width, extent.height, allowance);
  Ref<Picture> picture = LoadPicture(bytes);
  if (!picture->FileData().empty()) pictures_.emplace(hash, picture);
  return picture;
}

void SessionPictures::Share(FormFile& document) {
  ForEachPicture(document.controls, [&](FormControl& control, const std::string& name, const Ref<Picture>& picture) {
    if (picture->FileData().empty()) return;
    const size_t hash = HashOf(picture->FileData());
    if (const Ref<Picture> known = Find(picture->FileData(), hash)) {
      if (known.get() != picture.get()) control.properties.Store(name, Variant(Ref<DispatchObject>(known)));
    } else {
      pictures_.emplace(hash, picture);
    }
  });
}

void SessionPictures::KeepOnly(const std::vector<const FormFile*>& documents) {
  PictureSet held;
  for (const FormFile* d : documents) CollectPictures(*d, held);
  for (auto it = pictures_.begin(); it != pictures_.end();)
    it = held.contains(it->second.get()) ? std::next(it) : pictures_.erase(it);
}

void CollectPictures(const FormFile& document, PictureSet& pictures) {
  ForEachPicture(document.controls,
                 [&](const FormControl&, const std::string&, const Ref<Picture>& p) { pictures.insert(p.get()); });
}

int64_t PixelsOf(const PictureSet& pictures) {
  int64_t pixels = 0;
  for (const Picture* p : pictures)
    pixels += std::max<int64_t>(p->PixelWidth(), 1) * std::max<int64_t>(p->PixelHeight(), 1);
  return pixels;
}

}  // namespace sf::app::designer
