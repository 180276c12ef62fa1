// The codec's colours: each way of writing one is a row of kColorForms, and
// a colour is written as #RRGGBB, system:Name or the OLE_COLOR itself.
#include <array>
#include <cstdio>
#include <vector>

#include "app/forms/message_text.h"
#include "app/forms/nearest_name.h"
#include "app/forms/value_codec.h"
#include "app/forms/value_text.h"
#include "platform/base/text_compare.h"

namespace sf::app {

namespace {

bool StartsNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameNoCase(text.substr(0, prefix.size()), prefix);
}

// One to eight hex digits.
std::optional<uint32_t> HexDigits(std::string_view digits) {
  uint32_t v = 0;
  if (digits.empty() || digits.size() > 8 || !ParseWhole(digits, &v, 16)) return std::nullopt;
  return v;
}

std::optional<OleColor> HashColor(std::string_view text) {
  if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 4)) return std::nullopt;
  const std::optional<uint32_t> v = HexDigits(text.substr(1));
  if (!v) return std::nullopt;
  if (text.size() == 7) return OleColor(Rgb::FromChannels(*v >> 16, *v >> 8, *v));
  // #RGB: each digit stands for two of the same.
  const auto channel = [&](int shift) { return ((*v >> shift) & 0xF) * 0x11; };
  return OleColor(Rgb::FromChannels(channel(8), channel(4), channel(0)));
}

// The OLE_COLOR itself, as C writes a hex number and as Basic does (&H...&).
std::optional<OleColor> RawColor(std::string_view text) {
  if (StartsNoCase(text, "0x")) {
    const std::optional<uint32_t> v = HexDigits(text.substr(2));
    return v ? std::optional<OleColor>(OleColor(*v)) : std::nullopt;
  }
  if (!StartsNoCase(text, "&H")) return std::nullopt;
  std::string_view digits = text.substr(2);
  if (!digits.empty() && digits.back() == '&') digits.remove_suffix(1);
  const std::optional<uint32_t> v = HexDigits(digits);
  return v ? std::optional<OleColor>(OleColor(*v)) : std::nullopt;
}

std::optional<OleColor> FunctionColor(std::string_view text) {
  if (!StartsNoCase(text, "rgb(") || text.back() != ')') return std::nullopt;
  const std::vector<std::string_view> parts = SplitAtCommas(text.substr(4, text.size() - 5));
  std::array<uint32_t, 3> channels{};
  if (parts.size() != channels.size()) return std::nullopt;
  for (size_t i = 0; i < parts.size(); ++i)
    if (!ParseWhole(parts[i], &channels[i]) || channels[i] > 255) return std::nullopt;
  return OleColor(Rgb::FromChannels(channels[0], channels[1], channels[2]));
}

std::optional<OleColor> SystemColor(std::string_view text) {
  return StartsNoCase(text, kSystemColorPrefix) ? SystemColorNamed(text.substr(kSystemColorPrefix.size()))
                                                : SystemColorNamed(text);
}

std::optional<OleColor> CssColor(std::string_view text) {
  const std::optional<Rgb> rgb = CssColorNamed(text);
  return rgb ? std::optional<OleColor>(OleColor(*rgb)) : std::nullopt;
}

constexpr std::optional<OleColor> (*kColorForms[])(std::string_view) = {HashColor, RawColor, FunctionColor, SystemColor,
                                                                        CssColor};

// The names a colour goes by, for suggestions.
std::vector<std::string_view> ColorNames(bool systemOnly) {
  std::vector<std::string_view> names(SystemColorNames().begin(), SystemColorNames().end());
  if (!systemOnly)
    for (const NamedColor& c : CssColors()) names.push_back(c.name);
  return names;
}

}  // namespace

OleColor ParseColor(std::string_view text) {
  if (const std::optional<OleColor> color = ParseColorSpelling(text)) return *color;
  const bool system = StartsNoCase(text, kSystemColorPrefix);
  const std::vector<std::string_view> names = ColorNames(system);
  const std::optional<std::string_view> near =
      NearestName(system ? text.substr(kSystemColorPrefix.size()) : text, names);
  const bool isSystem = near && SystemColorNamed(*near).has_value();
  throw ValueError(
      Quoted(text) + " is not " + std::string(kColorSpellings) +
      (near ? " (did you mean " + std::string(isSystem ? kSystemColorPrefix : "") + std::string(*near) + "?)"
            : std::string()));
}

std::optional<OleColor> ParseColorSpelling(std::string_view text) {
  for (const auto form : kColorForms)
    if (const std::optional<OleColor> color = form(text)) return color;
  return std::nullopt;
}

std::string HexColor(Rgb color) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "#%02X%02X%02X", color.Red(), color.Green(), color.Blue());
  return text.data();
}

std::string ColorSpelling(OleColor color) {
  if (color.IsSystemColor() && color.SystemIndex() < kSystemColorCount)
    return std::string(kSystemColorPrefix) + std::string(SystemColorNames()[color.SystemIndex()]);
  if ((color.value >> 24) == 0) return HexColor(Rgb(color.value));
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "0x%08X", color.value);
  return text.data();
}

}  // namespace sf::app
