#include "host/host_values.h"

#include <array>
#include <cstdio>
#include <iostream>
#include <ostream>

#include "app/forms/color_names.h"
#include "app/forms/host_files.h"
#include "platform/base/numerics.h"
#include "platform/gdi/png_writer.h"
#include "platform/ole/font_object.h"
#include "platform/ole/late_bound.h"
#include "platform/ole/picture.h"

namespace sheenframe {

namespace {

using sf::Variant;
using sf::app::ValueKind;

std::string ErrorText(int32_t number, const std::string& description) {
  return number == 0 ? description : "error " + std::to_string(number) + ": " + description;
}

sf::Ref<sf::FontObject> FontObjectOf(const Font& font) {
  sf::Ref<sf::FontObject> object = sf::MakeRef<sf::FontObject>();
  object->put_Name(font.name);
  object->put_Size(Variant(font.size).ToCurrency());
  object->put_Bold(sf::ToVariantBool(font.bold));
  object->put_Italic(sf::ToVariantBool(font.italic));
  object->put_Underline(sf::ToVariantBool(font.underline));
  object->put_Strikethrough(sf::ToVariantBool(font.strikethrough));
  return object;
}

Font FontOf(const sf::FontObject& object) {
  return Font{object.get_Name(),
              Variant(object.get_Size()).ToDouble(),
              sf::IsTrue(object.get_Bold()),
              sf::IsTrue(object.get_Italic()),
              sf::IsTrue(object.get_Underline()),
              sf::IsTrue(object.get_Strikethrough())};
}

constexpr std::array<std::string_view, 5> kPictureKinds = {"empty", "bitmap", "metafile", "icon", "enhmetafile"};

// A HiMetric length as the pixels it was made from, at 96 per inch.
int32_t Pixels(int32_t himetric) { return sf::RoundHalfEven(himetric * 96.0 / 2540.0); }

Picture PictureOf(sf::DispatchObject* picture) {
  const int16_t type = sf::GetProperty(picture, "Type").ToInteger();
  const bool known = type >= 0 && static_cast<size_t>(type) < kPictureKinds.size();
  return Picture{known ? std::string(kPictureKinds[static_cast<size_t>(type)]) : "type " + std::to_string(type),
                 Pixels(sf::GetProperty(picture, "Width").ToLong()),
                 Pixels(sf::GetProperty(picture, "Height").ToLong())};
}

Value ObjectValue(const sf::Ref<sf::DispatchObject>& object) {
  if (!object) return std::monostate{};
  if (const sf::Ref<sf::FontObject> font = sf::RefCast<sf::FontObject>(object)) return FontOf(*font);
  if (sf::RefCast<sf::Picture>(object)) return PictureOf(object.get());
  throw Error(0, "the property holds an object that is neither a font nor a picture");
}

}  // namespace

// ---------------------------------------------------------------------------
// The public values
// ---------------------------------------------------------------------------

Error::Error(int32_t number, const std::string& description)
    : std::runtime_error(ErrorText(number, description)), number_(number), description_(description) {}

Color Color::FromHex(std::string_view text) {
  const std::optional<sf::OleColor> color = text.starts_with('#') ? sf::app::ParseColorSpelling(text) : std::nullopt;
  if (!color) throw Error(0, "'" + std::string(text) + "' is not a colour written #RRGGBB or #RGB");
  return FromOleColor(color->value);
}

Color Color::Parse(std::string_view text) {
  return host::Guarded(
      [&] { return FromOleColor(sf::app::ParseValue({sf::typelib::Vt::OleColor}, text).ToOleColor().value); });
}

Color Color::System(std::string_view name) {
  const std::optional<sf::OleColor> color = sf::app::SystemColorNamed(name);
  if (!color) throw Error(0, "there is no system colour '" + std::string(name) + "'");
  return FromOleColor(color->value);
}

std::string Color::ToString() const { return sf::app::ColorSpelling(sf::OleColor(value_)); }

void WritePng(const std::filesystem::path& path, const Image& image) {
  host::Guarded([&] {
    if (image.width < 1 || image.height < 1 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
      throw Error(0, "the picture has no pixels, or not 4 bytes for each");
    const std::vector<uint8_t> png = sf::EncodePngRgba(image.width, image.height, image.rgba.data());
    sf::app::WriteOutputFile(
        path.string(), [&](std::FILE* file) { return std::fwrite(png.data(), 1, png.size(), file) == png.size(); },
        std::cout);
  });
}

namespace host {

// ---------------------------------------------------------------------------
// Values and the platform's
// ---------------------------------------------------------------------------

Variant ToVariant(const sf::app::ValueSpelling& spelling, const Value& value) {
  struct Convert {
    const sf::app::ValueSpelling& spelling;
    Variant operator()(std::monostate) const { return Variant(nullptr); }
    Variant operator()(bool b) const { return Variant(b); }
    Variant operator()(int32_t n) const { return Variant(n); }
    Variant operator()(double d) const { return Variant(d); }
    Variant operator()(Color c) const { return Variant(sf::OleColor(c.OleColor())); }
    Variant operator()(const Font& f) const { return Variant(FontObjectOf(f)); }
    Variant operator()(const Picture&) const {
      throw Error(0, "a picture is set by the name of its BMP or ICO file, or as empty or Nothing");
    }
    Variant operator()(const std::string& text) const {
      // Text is the property's spelling, pictures by file from the current
      // folder; a string property takes it as it is.
      return spelling.Kind() == ValueKind::String ? Variant(text) : sf::app::ParseValue(spelling, text);
    }
  };
  return std::visit(Convert{spelling}, value);
}

Value FromVariant(const sf::app::ValueSpelling& spelling, const Variant& value) {
  const Variant& v = value.Deref();
  switch (v.Type()) {
    case sf::VarType::Empty:
    case sf::VarType::Null: return std::monostate{};
    case sf::VarType::Object: return ObjectValue(v.ToObject());
    case sf::VarType::Boolean: return v.ToBool();
    case sf::VarType::Integer:
    case sf::VarType::Long:
      if (spelling.Kind() == ValueKind::Color) return Color::FromOleColor(v.ToOleColor().value);
      return v.ToLong();
    case sf::VarType::String: return v.ToString();
    default: return v.ToDouble();
  }
}

Image ImageOf(sf::HBITMAP bitmap, const uint8_t* alpha) {
  sf::BITMAP info{};
  if (sf::GetObject(bitmap, sizeof info, &info) == 0) throw Error(0, "there is no picture to read");
  Image image{info.bmWidth, info.bmHeight, {}};
  const size_t pixels = static_cast<size_t>(info.bmWidth) * static_cast<size_t>(info.bmHeight);
  std::vector<uint32_t> words(pixels);
  sf::GetBitmapBits(bitmap, static_cast<sf::LONG>(pixels * 4), words.data());
  image.rgba.resize(pixels * 4);
  for (size_t i = 0; i < pixels; ++i) {
    // Memory words are 0x00RRGGBB.
    image.rgba[i * 4] = static_cast<uint8_t>(words[i] >> 16);
    image.rgba[i * 4 + 1] = static_cast<uint8_t>(words[i] >> 8);
    image.rgba[i * 4 + 2] = static_cast<uint8_t>(words[i]);
    image.rgba[i * 4 + 3] = alpha ? alpha[i] : 0xFF;
  }
  return image;
}

}  // namespace host

}  // namespace sheenframe
