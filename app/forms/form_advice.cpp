#include "app/forms/form_advice.h"

#include "app/forms/value_codec.h"
#include "platform/base/automation_error.h"
#include "platform/ole/ole_color.h"

namespace sf::app {

namespace {

// The value of a property as the control will read it: the file's, or the
// default a file means by leaving it out.
std::optional<Variant> ValueOf(const ClassFacts& facts, const runtime::PropertyBag& properties, std::string_view name) {
  if (properties.Contains(name)) return properties.ReadProperty(name);
  const PropertyFacts* p = FindProperty(facts, name);
  return p ? p->fileDefault.value : std::nullopt;
}

// What a colour draws as: its RGB value when it resolves, else itself.
OleColor DrawnAs(OleColor color) {
  COLORREF rgb{};
  return SUCCEEDED(OleTranslateColor(color, HPALETTE{}, &rgb)) ? OleColor(rgb) : color;
}

}  // namespace

void CheckTaken(const PropertyFacts& property, const Variant& value, std::string_view written, std::string_view by) {
  // A value of another type is kept as it is, for the control to convert
  // or pass over (and a save to write back); only what its checks raise an
  // error for is judged here.
  try {
    panel::ConvertTo(property.putType, value);
  } catch (const AutomationError&) {
    return;
  }
  const PutResult result = PredictPut(property, value, /*reading=*/true);
  if (result.kind != PutResult::Kind::Raised) return;
  throw ValueError("'" + std::string(written) + "' raises error " + std::to_string(result.error) + " (" +
                   std::string(StandardErrorDescription(result.error)) + ") in " + std::string(by));
}

std::optional<std::string> OneColorGradient(const ClassFacts& facts, const runtime::PropertyBag& properties) {
  const PropertyFacts* style = FindProperty(facts, "Style");
  const std::optional<Variant> value = ValueOf(facts, properties, "Style");
  const std::optional<Variant> first = ValueOf(facts, properties, "GradientColor1");
  const std::optional<Variant> second = ValueOf(facts, properties, "GradientColor2");
  if (!style || !style->spelling.enumeration || !value || !first || !second) return std::nullopt;
  try {
    if (EnumMemberName(*style->spelling.enumeration, value->ToLong()) != "sfsGradient") return std::nullopt;
    const OleColor a = first->ToOleColor();
    const OleColor b = second->ToOleColor();
    if (DrawnAs(a) != DrawnAs(b)) return std::nullopt;
    const std::string colors =
        a == b ? "are both " + ColorSpelling(a)
               : "(" + ColorSpelling(a) + " and " + ColorSpelling(b) + ") both draw " + ColorSpelling(DrawnAs(a));
    return "Style: sfsGradient draws one colour: GradientColor1 and GradientColor2 " + colors;
  } catch (const AutomationError&) {
    return std::nullopt;  // a value that is not a number, which has its own warning
  }
}

}  // namespace sf::app
