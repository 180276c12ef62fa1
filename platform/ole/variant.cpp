/*
 * Converts a dynamically typed value to a requested C++ type and renders it as text for messages.
 * Conversions to a number run in two steps: NumberOf reduces the stored value to a Number, then
 * WholeIn, RealOf or the Currency code rounds and range-checks it for the target. Text and object
 * conversions bypass that step and read the stored alternative directly. References are followed
 * before a value is read, so a ByRef gives the result of its target. Failures leave as
 * AutomationError, and a conversion never alters the Variant it reads.
 */
#include "platform/ole/variant.h"

#include <array>
#include <cmath>
#include <ostream>

#include "platform/base/numerics.h"
#include "platform/ole/variant_text.h"

namespace sf {

namespace {

// Indexed by the numeric value of VarType, so the names must stay in the enum's order. The
// assertion below checks only the count; two swapped names would still compile.
constexpr std::array<std::string_view, 12> kVarTypeNames = {
    "Empty", "Null", "Integer", "Long", "Single", "Double", "Currency", "Boolean", "String", "Object", "Error", "ByRef",
};
static_assert(kVarTypeNames.size() == static_cast<size_t>(VarType::ByRef) + 1);

// A value on its way to a number. Whole numbers stay exact and Currency
// keeps its four decimals, so that neither passes through a double when
// the target does not need one.
struct Number {
  // Kind decides which field counts: Real uses real, while Whole and Money use whole. Reading
  // whole without checking kind would mistake a Currency of 2.5 for 25000.
  enum class Kind : uint8_t { Whole, Real, Money };
  Kind kind = Kind::Whole;
  int64_t whole = 0;  // Whole: the value; Money: the value times 10000
  double real = 0;
};

Number Whole(int64_t v) { return {Number::Kind::Whole, v, 0}; }

// Null has no number; an object, an Error and text that reads as no
// number do not convert.
Number NumberOf(const Variant& v) {
  // Type() is the index of the stored alternative, so the Get in each case asks for the type held
  // and its pointer can be dereferenced without a null test.
  switch (v.Type()) {
    case VarType::Empty: return Whole(0);
    case VarType::Null: throw AutomationError(kErrInvalidUseOfNull);
    case VarType::Integer: return Whole(*v.Get<int16_t>());
    case VarType::Long: return Whole(*v.Get<int32_t>());
    case VarType::Single: return {Number::Kind::Real, 0, *v.Get<float>()};
    case VarType::Double: return {Number::Kind::Real, 0, *v.Get<double>()};
    case VarType::Currency: return {Number::Kind::Money, v.Get<Currency>()->scaled, 0};
    // Normalised through IsTrue, so a Boolean whose raw bits are 1 still converts to -1.
    case VarType::Boolean: return Whole(IsTrue(*v.Get<VARIANT_BOOL>()) ? -1 : 0);
    case VarType::String: {
      const auto parsed = variant_text::ParseNumber(*v.Get<std::string>());
      if (!parsed) throw AutomationError(kErrTypeMismatch);
      // Text that parses as an integer stays in int64_t, so large whole numbers lose no digits on
      // the way to Currency.
      return parsed->isInteger ? Whole(parsed->integer) : Number{Number::Kind::Real, 0, parsed->real};
    }
    case VarType::ByRef: return NumberOf(v.Deref());
    case VarType::Object:
    case VarType::Error: break;
  }
  throw AutomationError(kErrTypeMismatch);
}

// A Currency's whole units, halves to even (2.5 -> 2, -3.5 -> -4).
int64_t CurrencyUnits(int64_t scaled) {
  // Division truncates toward zero, so rounding can only add a unit away from zero. For 15000,
  // units is 1 and rest 5000, a tie on an odd unit, giving 2; for -25001, units is -2 and rest
  // -5001, past half, giving -3.
  int64_t units = scaled / Currency::kScale;
  const int64_t rest = scaled % Currency::kScale;  // with the sign of scaled
  const int64_t half = Currency::kScale / 2;
  const int64_t away = scaled < 0 ? -1 : 1;
  if (std::abs(rest) > half || (std::abs(rest) == half && units % 2 != 0)) units += away;
  return units;
}

// The number rounded to a whole value within [lo, hi]; overflow error 6
// outside it.
int64_t WholeIn(const Number& n, int64_t lo, int64_t hi) {
  int64_t v = 0;
  switch (n.kind) {
    case Number::Kind::Whole: v = n.whole; break;
    case Number::Kind::Money: v = CurrencyUnits(n.whole); break;
    case Number::Kind::Real: {
      const double r = RoundHalfEvenToDouble(n.real);
      // Written as a negated range test so that NaN, which fails both comparisons, also raises
      // overflow. It must precede the cast, because converting an out-of-range double to int64_t
      // is undefined.
      if (!(r >= static_cast<double>(lo) && r <= static_cast<double>(hi))) throw AutomationError(kErrOverflow);
      return static_cast<int64_t>(r);
    }
  }
  // Tested after rounding: a Currency of 32767.5 becomes 32768 and overflows an Integer.
  if (v < lo || v > hi) throw AutomationError(kErrOverflow);
  return v;
}

double RealOf(const Number& n) {
  switch (n.kind) {
    case Number::Kind::Whole: return static_cast<double>(n.whole);
    case Number::Kind::Money: return static_cast<double>(n.whole) / Currency::kScale;
    case Number::Kind::Real: break;
  }
  return n.real;
}

}  // namespace

std::string_view VarTypeName(VarType type) { return kVarTypeNames[static_cast<size_t>(type)]; }

// ---------------------------------------------------------------------------
// References and markers
// ---------------------------------------------------------------------------

Variant Variant::Missing() { return Error(DISP_E_PARAMNOTFOUND); }

Variant Variant::ByRef(Variant& target) {
  Variant v;
  // Stores a plain address without ownership, so the referenced Variant must outlive this one and
  // stay where it is.
  v.value_ = &target.Target();
  return v;
}

bool Variant::IsMissing() const {
  const Variant& v = Deref();
  const ErrorValue* e = std::get_if<ErrorValue>(&v.value_);
  return e && e->scode == DISP_E_PARAMNOTFOUND;
}

const Variant& Variant::Deref() const {
  if (Variant* const* target = std::get_if<Variant*>(&value_)) return **target;
  return *this;
}

Variant& Variant::Target() {
  if (Variant** target = std::get_if<Variant*>(&value_)) return **target;
  return *this;
}

// ---------------------------------------------------------------------------
// Conversions
// ---------------------------------------------------------------------------

int16_t Variant::ToInteger() const { return static_cast<int16_t>(WholeIn(NumberOf(*this), INT16_MIN, INT16_MAX)); }

int32_t Variant::ToLong() const { return static_cast<int32_t>(WholeIn(NumberOf(*this), INT32_MIN, INT32_MAX)); }

double Variant::ToDouble() const { return RealOf(NumberOf(*this)); }

float Variant::ToSingle() const {
  const double d = ToDouble();
  // Doubles from FLT_MAX plus half its last step onwards round to infinity.
  constexpr double kFirstBeyondSingle = 0x1.ffffffp127;
  // Only finite values can overflow here; an infinity or NaN already in the Double carries over to
  // the Single.
  if (std::isfinite(d) && std::fabs(d) >= kFirstBeyondSingle) throw AutomationError(kErrOverflow);
  return static_cast<float>(d);
}

Currency Variant::ToCurrency() const {
  const Number n = NumberOf(*this);
  switch (n.kind) {
    case Number::Kind::Money: return Currency{n.whole};
    case Number::Kind::Whole:
      // Checked before FromUnits multiplies, since signed overflow is undefined. The largest whole
      // amount accepted is 922337203685477.
      if (n.whole > INT64_MAX / Currency::kScale || n.whole < INT64_MIN / Currency::kScale)
        throw AutomationError(kErrOverflow);
      return Currency::FromUnits(n.whole);
    case Number::Kind::Real: break;
  }
  // Scaling comes before rounding, so ties are settled at the fourth decimal: 0.03125 becomes
  // 312.5, then 312, which is 0.0312.
  const double scaled = RoundHalfEvenToDouble(n.real * Currency::kScale);
  // 2^63 itself is out of range; -2^63 is the smallest Currency.
  if (!(scaled >= -0x1p63 && scaled < 0x1p63)) throw AutomationError(kErrOverflow);
  return Currency{static_cast<int64_t>(scaled)};
}

bool Variant::ToBool() const {
  const Variant& v = Deref();
  if (const VARIANT_BOOL* b = v.Get<VARIANT_BOOL>()) return IsTrue(*b);
  // The words are tried first because NumberOf would reject "True" as a type mismatch. Other text
  // falls through and must read as a number.
  if (const std::string* s = v.Get<std::string>()) {
    if (const auto word = variant_text::ParseBoolean(*s)) return *word;
  }
  const Number n = NumberOf(v);
  // Tests the unrounded number, so 0.4 is true, and so is a Currency of 0.0001, whose scaled value
  // is 1.
  return n.kind == Number::Kind::Real ? n.real != 0 : n.whole != 0;
}

std::string Variant::ToString() const {
  const Variant& v = Deref();
  switch (v.Type()) {
    case VarType::Empty: return {};
    case VarType::Null: throw AutomationError(kErrInvalidUseOfNull);
    case VarType::Integer: return std::to_string(*v.Get<int16_t>());
    case VarType::Long: return std::to_string(*v.Get<int32_t>());
    case VarType::Single: return variant_text::FormatSingle(*v.Get<float>());
    case VarType::Double: return variant_text::FormatDouble(*v.Get<double>());
    case VarType::Currency: return variant_text::FormatCurrency(*v.Get<Currency>());
    case VarType::Boolean: return IsTrue(*v.Get<VARIANT_BOOL>()) ? "True" : "False";
    case VarType::String: return *v.Get<std::string>();
    case VarType::Object:
    case VarType::Error:
    case VarType::ByRef: break;
  }
  throw AutomationError(kErrTypeMismatch);
}

Ref<DispatchObject> Variant::ToObject() const {
  // Tests the stored type, not the pointer: Nothing comes back as an empty Ref, whereas Empty
  // raises the mismatch.
  if (const Ref<DispatchObject>* object = Deref().Get<Ref<DispatchObject>>()) return *object;
  throw AutomationError(kErrTypeMismatch);
}

OleColor Variant::ToOleColor() const {
  // Colours are bit patterns: a Long keeps its bits, and a whole number up
  // to 0xFFFFFFFF (0x8000000F written without its sign) is taken as one.
  const int64_t bits = WholeIn(NumberOf(*this), INT32_MIN, UINT32_MAX);
  // The conversion to uint32_t wraps modulo 2^32, so the Long -2147483633 and the whole number
  // 2147483663 both give 0x8000000F.
  return OleColor{static_cast<uint32_t>(bits)};
}

// ---------------------------------------------------------------------------
// Comparison and description
// ---------------------------------------------------------------------------

bool operator==(const Variant& a, const Variant& b) { return a.Deref().value_ == b.Deref().value_; }

std::string Variant::Describe() const {
  const Variant& v = Deref();
  std::string out(VarTypeName(v.Type()));
  // Deref returns this very object unless it is a reference, so differing addresses mark a ByRef,
  // as in "ByRef Long 5".
  if (&v != this) out = "ByRef " + out;
  switch (v.Type()) {
    case VarType::Empty:
    case VarType::Null:
    case VarType::ByRef: return out;
    case VarType::String: return out + " \"" + *v.Get<std::string>() + "\"";
    case VarType::Object: return out + (*v.Get<Ref<DispatchObject>>() ? " (object)" : " Nothing");
    // Error, like Null and Object, is handled before the default because ToString throws for it.
    case VarType::Error: return out + " " + std::to_string(std::get<ErrorValue>(v.value_).scode);
    default: return out + " " + v.ToString();
  }
}

void PrintTo(const Variant& v, std::ostream* os) { *os << v.Describe(); }

}  // namespace sf
