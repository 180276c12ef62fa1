#include "app/designer/property_json.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "app/designer/design_error.h"
#include "app/designer/picture_import.h"
#include "app/forms/form_json_values.h"
#include "app/forms/message_text.h"
#include "platform/base/numerics.h"
#include "platform/base/scale_mode.h"
#include "platform/ole/late_bound.h"
#include "platform/ole/picture.h"

namespace sf::app::designer {

namespace {

[[noreturn]] void Malformed(std::string_view property, const std::string& why) {
  Refuse(Refusal::BadRequest, std::string(property) + ": " + why);
}

// A HiMetric length as the pixels it was made from, at 96 per inch.
int32_t HiMetricPixels(int32_t himetric) {
  // There are 2540 HiMetric units to an inch: 847 * 96 / 2540 is about 32.01 and gives 32.
  return RoundHalfEven(ScaleConvert(himetric, vbHimetric, vbPixels, /*horizontal=*/true));
}

// Indexed by the picture's Type. PictureJson answers Type 0 before it looks here, and shows a Type
// beyond the table as its number.
constexpr std::array<std::string_view, 5> kPictureKinds = {"none", "bitmap", "metafile", "icon", "enhmetafile"};

// What the page shows of a picture, read through its dispatch interface as
// a script host reads one: its kind and size, not its file.
Json PictureJson(DispatchObject* picture) {
  const int16_t type = GetProperty(picture, "Type").ToInteger();
  if (type == 0) return Json{{"type", "picture"}, {"empty", true}};
  const bool known = type > 0 && static_cast<size_t>(type) < kPictureKinds.size();
  return Json{{"type", "picture"},
              {"kind", known ? std::string(kPictureKinds[static_cast<size_t>(type)]) : std::to_string(type)},
              {"width", HiMetricPixels(GetProperty(picture, "Width").ToLong())},
              {"height", HiMetricPixels(GetProperty(picture, "Height").ToLong())}};
}

// The picture's file as it came, whatever it says its format is: the
// picture object tells BMP from ICO by their contents, and a PNG becomes a
// BMP first. LoadPicture raises 481 for anything else.
Variant PictureValue(std::string_view property, const Json& j, const PictureLoader& loader) {
  if (j.is_null()) return Variant(nullptr);
  if (!j.is_object())
    Malformed(property, "a picture is an object with its file as base64 in \"data\", {\"empty\": true}, or null");
  if (const auto empty = j.find("empty"); empty != j.end() && *empty == true) return Variant(LoadPicture());
  const auto data = j.find("data");
  const std::optional<std::vector<uint8_t>> bytes =
      data != j.end() && data->is_string() ? form_json::DecodeBase64(data->get<std::string>()) : std::nullopt;
  if (!bytes) Malformed(property, "a picture needs its file as base64 in \"data\", or \"empty\": true");
  constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G'};
  const bool png = bytes->size() >= 4 && std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes->begin());
  // A PNG's size is in its header (IHDR), which the budget sees before the
  // PNG is turned into a BMP.
  constexpr size_t kPngSizeEnd = 24;
  if (png && loader.admit && bytes->size() >= kPngSizeEnd) {
    const auto be32 = [&](size_t at) {
      return int64_t{(*bytes)[at]} << 24 | int64_t{(*bytes)[at + 1]} << 16 | int64_t{(*bytes)[at + 2]} << 8 |
             int64_t{(*bytes)[at + 3]};
    };
    loader.admit(be32(16), be32(20));
  }
  const std::vector<uint8_t> file = png ? PngToBmp(*bytes) : *bytes;
  return Variant(Ref<DispatchObject>(loader.load ? loader.load(file) : LoadPicture(file)));
}

}  // namespace

Json PropertyJson(const ValueSpelling& spelling, const Variant& value) {
  const Variant& v = value.Deref();
  if (v.IsObject())
    if (const Ref<DispatchObject> object = v.ToObject(); object && RefCast<Picture>(object))
      return PictureJson(object.get());
  try {
    return ValueJson(spelling, v);
  } catch (const ValueError&) {
    return std::string(VarTypeName(v.Type()));  // a value no form file carries, shown by its type
  }
}

Variant PropertyFromJson(const ValueSpelling& spelling, std::string_view property, const Json& json,
                         const PictureLoader& loader) {
  if (spelling.Kind() == ValueKind::Picture) return PictureValue(property, json, loader);
  if (!IsSpelledInJson(spelling, json))
    Malformed(property, Quoted(json.dump()) + " is not " + ExpectedSpelling(spelling));
  try {
    return ValueFromJson(spelling, json);
  } catch (const ValueError& e) {
    Malformed(property, e.what());
  }
}

}  // namespace sf::app::designer
