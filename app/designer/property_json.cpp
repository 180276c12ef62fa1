#include "app/designer/property_json.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "app/designer/design_error.h"
#include "app/designer/picture_import.h"
#include "app/form_json_values.h"
#include "platform/base/numerics.h"
#include "platform/base/scale_mode.h"
#include "platform/ole/font_object.h"
#include "platform/ole/late_bound.h"
#include "platform/ole/picture.h"

namespace sf::app::designer {

namespace {

using typelib::Vt;

[[noreturn]] void Malformed(std::string_view property, const std::string& why) {
  Refuse(Refusal::BadRequest, std::string(property) + ": " + why);
}

// ---------------------------------------------------------------------------
// Values to JSON
// ---------------------------------------------------------------------------

Json Floating(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Inf" : "-Inf";
  return v;
}

// A HiMetric length as the pixels it was made from, at 96 per inch.
int32_t HiMetricPixels(int32_t himetric) {
  return RoundHalfEven(ScaleConvert(himetric, vbHimetric, vbPixels, /*horizontal=*/true));
}

constexpr std::array<std::string_view, 5> kPictureKinds = {"none", "bitmap", "metafile", "icon", "enhmetafile"};

// Read through its dispatch interface, as a script host reads a picture.
Json PictureJson(DispatchObject* picture) {
  const int16_t type = GetProperty(picture, "Type").ToInteger();
  if (type == 0) return Json{{"type", "picture"}, {"empty", true}};
  const bool known = type > 0 && static_cast<size_t>(type) < kPictureKinds.size();
  return Json{{"type", "picture"},
              {"kind", known ? std::string(kPictureKinds[static_cast<size_t>(type)]) : std::to_string(type)},
              {"width", HiMetricPixels(GetProperty(picture, "Width").ToLong())},
              {"height", HiMetricPixels(GetProperty(picture, "Height").ToLong())}};
}

Json ObjectJson(const Ref<DispatchObject>& object) {
  if (!object) return nullptr;
  if (RefCast<FontObject>(object)) return form_json::ValueToJson(Variant(object));
  if (RefCast<Picture>(object)) return PictureJson(object.get());
  return "Object";
}

// ---------------------------------------------------------------------------
// JSON to values
// ---------------------------------------------------------------------------

// A JSON number as automation would pass it: a Long when it is whole and
// fits, else a Double, which the put converts (and refuses with 6 when it
// overflows the property's type).
Variant Number(const Json& j) {
  if (j.is_number_integer() && !j.is_number_unsigned()) {
    const int64_t v = j.get<int64_t>();
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
      return Variant(static_cast<int32_t>(v));
  }
  if (j.is_number_unsigned() && j.get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()})
    return Variant(static_cast<int32_t>(j.get<uint64_t>()));
  return Variant(j.get<double>());
}

// The host's spelling of values. Pictures never come here: a request does
// not name files.
Variant FromText(const ValueSpelling& spelling, std::string_view property, const std::string& text) {
  try {
    return ParseValue(spelling, text);
  } catch (const ValueError& e) {
    Malformed(property, e.what());
  }
}

Variant Color(std::string_view property, const Json& j) {
  if (j.is_number_unsigned() && j.get<uint64_t>() <= 0xFFFFFFFFu)
    return Variant(OleColor(static_cast<uint32_t>(j.get<uint64_t>())));
  if (j.is_number_integer() && !j.is_number_unsigned() && j.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
      j.get<int64_t>() <= std::numeric_limits<int32_t>::max())
    return Variant(OleColor(static_cast<uint32_t>(static_cast<int32_t>(j.get<int64_t>()))));
  Malformed(property,
            "a colour is a whole number from 0 to 4294967295, or a string such as \"#FF8000\" or "
            "\"system:ButtonFace\"");
}

Variant FontValue(std::string_view property, const Json& j) {
  Json tagged = j;
  tagged["type"] = "font";
  try {
    return form_json::ValueFromJson(tagged);
  } catch (const form_json::ValueProblem& e) {
    Malformed(property, e.what());
  }
}

// The picture's file as it came, whatever it says its format is: the
// picture object tells BMP from ICO by their contents, and a PNG becomes a
// BMP first. LoadPicture raises 481 for anything else.
Variant PictureValue(std::string_view property, const Json& j, const PictureLoader& loader) {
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

Variant ObjectValue(const ValueSpelling& spelling, std::string_view property, const Json& j,
                    const PictureLoader& loader) {
  if (j.is_null()) return Variant(nullptr);
  if (spelling.vt == Vt::Font && j.is_string()) return FromText(spelling, property, j.get<std::string>());
  if (!j.is_object())
    Malformed(property, spelling.vt == Vt::Font ? "a font is an object with \"name\" and \"size\", or null"
                                                : "a picture is an object with its file as base64 in \"data\", "
                                                  "{\"empty\": true}, or null");
  return spelling.vt == Vt::Font ? FontValue(property, j) : PictureValue(property, j, loader);
}

}  // namespace

Json ValueToJson(const typelib::TypeRef& type, const Variant& value) {
  const Variant& v = value.Deref();
  switch (v.Type()) {
    case VarType::Integer:
    case VarType::Long:
      if (type.vt == Vt::OleColor) return v.ToOleColor().value;
      return v.ToLong();
    case VarType::Single: return Floating(*v.Get<float>());
    case VarType::Double: return Floating(*v.Get<double>());
    case VarType::Currency: return v.ToDouble();
    case VarType::Boolean: return v.ToBool();
    case VarType::String: return *v.Get<std::string>();
    case VarType::Object: return ObjectJson(v.ToObject());
    default: return nullptr;
  }
}

Variant ValueFromJson(const ValueSpelling& spelling, std::string_view property, const Json& json,
                      const PictureLoader& loader) {
  switch (spelling.vt) {
    case Vt::Str:
      if (!json.is_string()) Malformed(property, "takes a string");
      return Variant(json.get<std::string>());
    case Vt::Font:
    case Vt::Picture: return ObjectValue(spelling, property, json, loader);
    default: break;
  }
  if (json.is_string()) return FromText(spelling, property, json.get<std::string>());
  switch (spelling.vt) {
    case Vt::Bool:
      if (!json.is_boolean()) Malformed(property, "takes true or false");
      return Variant(json.get<bool>());
    case Vt::OleColor: return Color(property, json);
    case Vt::I2:
    case Vt::I4:
    case Vt::Enum:
    case Vt::R4:
    case Vt::R8:
      if (!json.is_number()) Malformed(property, "takes a number");
      return Number(json);
    default: Malformed(property, "cannot be set");
  }
}

}  // namespace sf::app::designer
