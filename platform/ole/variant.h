// The automation Variant and its standard conversions.
//
// A Variant holds one value of the automation types: Empty, Null, Integer
// (16-bit), Long (32-bit), Single, Double, Currency (a 64-bit count of
// ten-thousandths), Boolean (16 bits, true = -1), String (UTF-8 inside the
// system), Object (a counted reference, null being Nothing), Error (the
// marker of a missing optional argument) or ByRef (a reference to another
// Variant, through which a callee's assignment reaches the caller's
// variable).
//
// The conversions follow automation's rules:
// - a fractional number becomes an integer by rounding halves to even
//   (2.5 -> 2, 3.5 -> 4), and one outside the target's range raises the
//   overflow error 6;
// - Empty converts to 0, "" and False; Null to nothing (error 94);
// - a string converts to a number when it reads as one (" 3.5", "-12",
//   "1E3", "&H1F", "&O17"), and to a Boolean also from "True" or "False";
// - a Boolean converts to -1 or 0; a number to a Boolean tests non-zero;
// - a number becomes a string in its shortest form that reads back as the
//   same value, a Boolean "True" or "False";
// - anything else (an object or an Error to a number, a number to an
//   object, "abc" to a number) raises the type mismatch error 13.
// A ByRef Variant converts as the Variant it refers to.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/base/automation_error.h"
#include "platform/base/color.h"
#include "platform/ole/dispatch_object.h"
#include "platform/ole/ole_api.h"

namespace sf {

inline constexpr int32_t kErrInvalidUseOfNull = 94;

// The automation boolean: 16 bits, true = -1, and any non-zero value tests
// true. A type of its own, so that a Boolean never passes for an Integer.
enum class VARIANT_BOOL : int16_t {};
inline constexpr VARIANT_BOOL VARIANT_TRUE{-1};
inline constexpr VARIANT_BOOL VARIANT_FALSE{0};
constexpr VARIANT_BOOL ToVariantBool(bool b) { return b ? VARIANT_TRUE : VARIANT_FALSE; }
constexpr bool IsTrue(VARIANT_BOOL b) { return b != VARIANT_FALSE; }

// Currency: a fixed-point number with four decimals, kept as the value
// times 10000 (8.25 is 82500).
struct Currency {
  static constexpr int64_t kScale = 10000;
  int64_t scaled = 0;
  static constexpr Currency FromUnits(int64_t units) { return Currency{units * kScale}; }
  friend constexpr bool operator==(Currency, Currency) = default;
};

// The order of the alternatives of Variant's storage.
enum class VarType : uint8_t {
  Empty,
  Null,
  Integer,
  Long,
  Single,
  Double,
  Currency,
  Boolean,
  String,
  Object,
  Error,
  ByRef,
};

// "Empty", "Long", ... for messages.
SF_OLE_API std::string_view VarTypeName(VarType type);

class SF_OLE_API Variant {
 public:
  Variant() = default;
  // NOLINTBEGIN(google-explicit-constructor): every value an automation
  // argument or result can hold becomes a Variant where it is passed, as it
  // does in the scripts that call the system.
  Variant(int16_t v) : value_(v) {}
  Variant(int32_t v) : value_(v) {}
  Variant(float v) : value_(v) {}
  Variant(double v) : value_(v) {}
  Variant(Currency v) : value_(v) {}
  Variant(VARIANT_BOOL v) : value_(v) {}
  Variant(bool v) : value_(sf::ToVariantBool(v)) {}
  Variant(std::string v) : value_(std::move(v)) {}
  Variant(std::string_view v) : value_(std::string(v)) {}
  Variant(const char* v) : value_(std::string(v)) {}
  // An OLE_COLOR travels as a Long.
  Variant(OleColor v) : value_(v.AsLong()) {}
  Variant(Ref<DispatchObject> v) : value_(std::move(v)) {}
  // Nothing: an object variable that refers to no object.
  Variant(std::nullptr_t) : value_(Ref<DispatchObject>()) {}
  // A raw pointer would otherwise become a Boolean.
  template <class T>
  Variant(T*) = delete;
  template <class T>
  requires std::derived_from<T, DispatchObject> Variant(Ref<T> v) : value_(Ref<DispatchObject>(std::move(v))) {}
  // Enumerations travel as Longs.
  template <class E>
  requires(std::is_enum_v<E> && !std::is_same_v<E, VARIANT_BOOL>) Variant(E v) : value_(static_cast<int32_t>(v)) {}
  // NOLINTEND(google-explicit-constructor)

  static Variant Null() { return Variant(NullValue{}); }
  // An Error variant with the given status code.
  static Variant Error(int32_t scode) { return Variant(ErrorValue{scode}); }
  // What a caller passes for an optional argument it leaves out.
  static Variant Missing();
  // A reference to target (to what target refers to, if it is a ByRef
  // itself, so that references never chain).
  static Variant ByRef(Variant& target);

  VarType Type() const { return static_cast<VarType>(value_.index()); }
  // The type of the value, looking through a reference.
  VarType ValueType() const { return Deref().Type(); }
  bool IsEmpty() const { return ValueType() == VarType::Empty; }
  bool IsNull() const { return ValueType() == VarType::Null; }
  bool IsObject() const { return ValueType() == VarType::Object; }
  bool IsMissing() const;

  // The Variant a reference refers to, or this one.
  const Variant& Deref() const;
  // Where an assignment to this argument must go: the referenced Variant,
  // or this one.
  Variant& Target();

  int16_t ToInteger() const;
  int32_t ToLong() const;
  float ToSingle() const;
  double ToDouble() const;
  Currency ToCurrency() const;
  bool ToBool() const;
  VARIANT_BOOL ToVariantBool() const { return sf::ToVariantBool(ToBool()); }
  std::string ToString() const;
  // The object, possibly Nothing; 13 for any value that is not an object.
  Ref<DispatchObject> ToObject() const;
  // The object as a T (Nothing stays Nothing); 13 when it is another kind
  // of object or not an object.
  template <class T>
  Ref<T> ToObjectOf() const;
  // A Long, or a whole number up to 0xFFFFFFFF (a colour written as an
  // unsigned value).
  OleColor ToOleColor() const;

  // The conversion to a C++ type, as the dispatch binding uses it.
  template <class T>
  T To() const;

  // The stored value of exactly type T (no conversion), or null.
  template <class T>
  const T* Get() const {
    return std::get_if<T>(&value_);
  }

  // Same type and same value (a reference compares by what it refers to).
  friend bool operator==(const Variant& a, const Variant& b);
  // "Long 5", "String \"x\"", for test messages.
  std::string Describe() const;

 private:
  struct NullValue {
    friend bool operator==(NullValue, NullValue) = default;
  };
  struct ErrorValue {
    int32_t scode = 0;
    friend bool operator==(ErrorValue, ErrorValue) = default;
  };
  explicit Variant(NullValue v) : value_(v) {}
  explicit Variant(ErrorValue v) : value_(v) {}

  std::variant<std::monostate, NullValue, int16_t, int32_t, float, double, Currency, VARIANT_BOOL, std::string,
               Ref<DispatchObject>, ErrorValue, Variant*>
      value_;

  friend void PrintTo(const Variant& v, std::ostream* os);
};

SF_OLE_API bool operator==(const Variant& a, const Variant& b);
SF_OLE_API void PrintTo(const Variant& v, std::ostream* os);

template <class T>
Ref<T> Variant::ToObjectOf() const {
  Ref<DispatchObject> object = ToObject();
  if (!object) return nullptr;
  Ref<T> typed = RefCast<T>(object);
  if (!typed) throw AutomationError(kErrTypeMismatch);
  return typed;
}

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Object = T;
};

template <class T>
T Variant::To() const {
  if constexpr (std::is_same_v<T, Variant>) {
    return Deref();
  } else if constexpr (std::is_same_v<T, int16_t>) {
    return ToInteger();
  } else if constexpr (std::is_same_v<T, int32_t>) {
    return ToLong();
  } else if constexpr (std::is_same_v<T, float>) {
    return ToSingle();
  } else if constexpr (std::is_same_v<T, double>) {
    return ToDouble();
  } else if constexpr (std::is_same_v<T, Currency>) {
    return ToCurrency();
  } else if constexpr (std::is_same_v<T, bool>) {
    return ToBool();
  } else if constexpr (std::is_same_v<T, VARIANT_BOOL>) {
    return ToVariantBool();
  } else if constexpr (std::is_same_v<T, std::string>) {
    return ToString();
  } else if constexpr (std::is_same_v<T, OleColor>) {
    return ToOleColor();
  } else if constexpr (IsRef<T>::value) {
    return ToObjectOf<typename IsRef<T>::Object>();
  } else if constexpr (std::is_enum_v<T> && sizeof(T) == 2) {
    return static_cast<T>(ToInteger());
  } else if constexpr (std::is_enum_v<T> && sizeof(T) == 4) {
    return static_cast<T>(ToLong());
  } else {
    static_assert(sizeof(T) == 0, "no automation conversion to this type");
  }
}

}  // namespace sf
