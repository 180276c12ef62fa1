#include "app/forms/put_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/base/automation_error.h"
#include "platform/base/numerics.h"
#include "platform/ole/font_object.h"
#include "platform/runtime/resolve_color.h"

namespace sf::app {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

double MeasureOf(Measure measure, const Variant& v) {
  switch (measure) {
    case Measure::Number: return v.ToDouble();
    case Measure::Rounded: return RoundHalfEvenToDouble(v.ToDouble());
    case Measure::Color: return v.ToOleColor().value;
    case Measure::Currency: return static_cast<double>(v.ToCurrency().scaled) / Currency::kScale;
    case Measure::TextLength: return static_cast<double>(v.ToString().size());
    case Measure::Reference: return v.ToObject() ? 1 : 0;
  }
  return 0;
}

bool InRanges(std::span<const ValueRange> ranges, double value) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [&](const ValueRange& r) { return value >= r.low && value <= r.high; });
}

// ---------------------------------------------------------------------------
// The run time's objects that hold a panel's values
// ---------------------------------------------------------------------------

PutCheck RaisesOutside(Measure measure, ValueRange range, int32_t error) { return {measure, {range}, error}; }

// A font attribute's put goes to the draw area's font object.
std::vector<PutCheck> FontAttributeChecks(DISPID attribute) {
  constexpr double kSmallest = static_cast<double>(FontObject::kSmallestSize.scaled) / Currency::kScale;
  switch (attribute) {
    case DISPID_FONT_NAME:
      return {RaisesOutside(Measure::TextLength, {static_cast<double>(FontObject::kShortestName), kInfinity},
                            kErrInvalidPropertyValue)};
    case DISPID_FONT_SIZE:
      return {RaisesOutside(Measure::Currency, {kSmallest, kInfinity}, kErrInvalidPropertyValue),
              RaisesOutside(Measure::Currency, {-kInfinity, FontObject::kLargestPoints}, kErrOverflow)};
    default: return {};
  }
}

std::vector<PutCheck> PlaceChecks(const panel::Storage& storage) {
  using panel::Place;
  switch (storage.place) {
    case Place::DrawAreaBackColor:
    case Place::DrawAreaForeColor: return {ResolvableColorCheck()};
    // The draw area always draws with a font: PictureBox::putref_Font
    // raises 380 for Nothing.
    case Place::DrawAreaFont: return {RaisesOutside(Measure::Reference, {1, 1}, kErrInvalidPropertyValue)};
    case Place::DrawAreaFontAttribute: return FontAttributeChecks(storage.fontAttribute);
    case Place::SurfaceMousePointer: return {ConstantCheck(runtime::kMousePointerConstants)};
    case Place::SurfaceOLEDropMode: return {ConstantCheck(runtime::kOLEDropConstants)};
    default: return {};
  }
}

// ---------------------------------------------------------------------------
// Words
// ---------------------------------------------------------------------------

// Numbers in words: plainly, without exponents for the bounds a check has
// (0.0001, 1610612736).
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

std::string Hex(double value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
  return text;
}

// "a, b and c": the parts with separator between them and last before the
// last one.
std::string Joined(const std::vector<std::string>& parts, std::string_view separator, std::string_view last) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i)
    text += std::string(i == 0 ? "" : i + 1 == parts.size() ? last : separator) + parts[i];
  return text;
}

std::string_view MemberName(const runtime::ConstantSet& set, double value) {
  for (const runtime::NamedConstant& m : set.members)
    if (m.value == value) return m.name;
  return {};
}

std::string NumberRangeText(const ValueRange& r, const runtime::ConstantSet* members) {
  const auto named = [&](double v) { return std::string(members ? MemberName(*members, v) : std::string_view{}); };
  if (std::isinf(r.low) && std::isinf(r.high)) return "any number";
  if (std::isinf(r.high)) return "at least " + Number(r.low);
  if (std::isinf(r.low)) return "at most " + Number(r.high);
  if (r.low == r.high) {
    const std::string name = named(r.low);
    return Number(r.low) + (name.empty() ? "" : " (" + name + ")");
  }
  // Two members read better one by one: "0 (vbOLEDropNone), or 1 (...)".
  if (members && r.high == r.low + 1)
    return NumberRangeText({r.low, r.low}, members) + ", or " + NumberRangeText({r.high, r.high}, members);
  const std::string names = members ? " (" + named(r.low) + " to " + named(r.high) + ")" : "";
  return "from " + Number(r.low) + " to " + Number(r.high) + names;
}

std::string ColorRangeText(const ValueRange& r) {
  std::string_view name;
  for (const OleColorRange& form : kOleColorRanges)
    if (form.first <= r.low && r.high <= form.last) name = form.name;
  return std::string(name) + " (" + Hex(r.low) + " to " + Hex(r.high) + ")";
}

std::string RangesText(const PutCheck& check, std::string_view anything) {
  std::vector<std::string> parts;
  for (const ValueRange& r : check.takes) {
    switch (check.measure) {
      case Measure::Color: parts.push_back(ColorRangeText(r)); break;
      case Measure::TextLength:
        parts.push_back(r.low == 1 && std::isinf(r.high) ? "any text but the empty one"
                                                         : "text of " + NumberRangeText(r, nullptr) + " bytes");
        break;
      case Measure::Reference: parts.push_back(std::string(anything) + ", not Nothing"); break;
      case Measure::Rounded:
        parts.push_back("any number that rounds to a whole number " + NumberRangeText(r, nullptr));
        break;
      case Measure::Currency: parts.push_back(NumberRangeText(r, nullptr) + ", to four decimals"); break;
      case Measure::Number: parts.push_back(NumberRangeText(r, check.members)); break;
    }
  }
  return Joined(parts, ", ", check.measure == Measure::Color ? " and " : ", or ");
}

// What a raising check raises its error for.
std::string OthersText(const PutCheck& check) {
  if (check.measure == Measure::Reference) return "for Nothing";
  if (check.measure == Measure::TextLength && check.takes.size() == 1 && check.takes[0].low == 1)
    return "for the empty text";
  if (check.measure == Measure::Color) return "for any other colour";
  if (check.takes.size() != 1 || check.members) return "for any other value";
  const ValueRange& r = check.takes[0];
  if (check.measure == Measure::Rounded)
    return "for a number that rounds outside " + Number(r.low) + " to " + Number(r.high);
  if (std::isinf(r.high)) return "below " + Number(r.low);
  if (std::isinf(r.low)) return "above " + Number(r.high);
  return "outside " + Number(r.low) + " to " + Number(r.high);
}

// The ranges that every check of the same measure lets through.
std::vector<ValueRange> Intersected(const std::vector<ValueRange>& a, const std::vector<ValueRange>& b) {
  std::vector<ValueRange> both;
  for (const ValueRange& x : a)
    for (const ValueRange& y : b)
      if (std::max(x.low, y.low) <= std::min(x.high, y.high))
        both.push_back({std::max(x.low, y.low), std::min(x.high, y.high)});
  return both;
}

}  // namespace

PutResult PredictPut(panel::ValueType type, std::span<const PutCheck> checks, const Variant& value, bool reading) {
  try {
    const Variant converted = panel::ConvertTo(type, value);
    for (const PutCheck& check : checks) {
      if (reading && check.Refuses()) continue;
      if (InRanges(check.takes, MeasureOf(check.measure, converted))) continue;
      return check.Refuses() ? PutResult{PutResult::Kind::Refused} : PutResult{PutResult::Kind::Raised, check.error};
    }
    return {};
  } catch (const AutomationError& e) {
    return {PutResult::Kind::Raised, e.Number()};
  }
}

std::vector<PutCheck> PanelPutChecks(const panel::Property& p) {
  std::vector<PutCheck> checks;
  if (!p.PutMember()) return checks;
  if (p.Accepted().kind != panel::CheckKind::None)
    checks.push_back({Measure::Number, {{p.Accepted().low, p.Accepted().high}}});
  for (PutCheck& check : PlaceChecks(p.Row().storage)) checks.push_back(std::move(check));
  return checks;
}

PutCheck ResolvableColorCheck() {
  PutCheck check{Measure::Color, {}, kErrInvalidPropertyValue};
  for (const OleColorRange& r : runtime::ResolvableColors())
    check.takes.push_back({static_cast<double>(r.first), static_cast<double>(r.last)});
  return check;
}

// Each run of consecutive member values is one range.
PutCheck ConstantCheck(const runtime::ConstantSet& set) {
  std::vector<int32_t> values;
  for (const runtime::NamedConstant& m : set.members) values.push_back(m.value);
  std::sort(values.begin(), values.end());
  PutCheck check{Measure::Number, {}, kErrInvalidPropertyValue, &set};
  for (const int32_t v : values) {
    if (!check.takes.empty() && check.takes.back().high + 1 == v)
      check.takes.back().high = v;
    else
      check.takes.push_back({static_cast<double>(v), static_cast<double>(v)});
  }
  return check;
}

std::string AcceptedText(std::span<const PutCheck> checks, std::string_view anything, bool enumeration) {
  if (checks.empty()) return std::string(anything);
  PutCheck through = checks.front();
  bool refuses = through.Refuses();
  for (const PutCheck& check : checks.subspan(1)) {
    refuses = refuses || check.Refuses();
    if (check.measure != through.measure) continue;
    through.takes = Intersected(through.takes, check.takes);
    through.members = through.members ? through.members : check.members;
  }
  std::string text = RangesText(through, anything);
  if (refuses && enumeration) text += ", its members";
  if (refuses) text += "; others are refused";
  return text;
}

std::string RaisedText(std::span<const PutCheck> checks) {
  std::vector<std::string> parts;
  for (const PutCheck& check : checks) {
    if (check.Refuses()) continue;
    parts.push_back("error " + std::to_string(check.error) + " (" + std::string(StandardErrorDescription(check.error)) +
                    ") " + OthersText(check));
  }
  return Joined(parts, "; ", "; ");
}

}  // namespace sf::app
