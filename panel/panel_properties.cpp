#include "panel/panel_properties.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/base/numerics.h"

namespace sf::panel {

namespace {

using typelib::MemberKind;
using typelib::Vt;

// The value type that each type of the type library is taken as.
struct TypeAgreement {
  Vt vt;
  ValueType type;
};
constexpr TypeAgreement kAgreements[] = {
    {Vt::Bool, ValueType::Boolean},   {Vt::I2, ValueType::Integer},      {Vt::I4, ValueType::Long},
    {Vt::R4, ValueType::Single},      {Vt::R8, ValueType::Double},       {Vt::Str, ValueType::String},
    {Vt::OleColor, ValueType::Color}, {Vt::Picture, ValueType::Picture}, {Vt::Font, ValueType::Font},
};

const typelib::EnumInfo* EnumerationOf(const typelib::TypeRef& type) {
  return type.vt == Vt::Enum ? typelib::FindEnum(type.name) : nullptr;
}

// An enumeration check takes the lowest and highest member values.
std::optional<Check> ResolveCheck(const PropertyRow& row, const typelib::EnumInfo* enumeration) {
  if (row.check.kind != CheckKind::EnumRange) return row.check;
  if (!enumeration || enumeration->members.empty()) return std::nullopt;
  // The members may stand in any order. Values 0, 7 and 1 give the range 0 to 7, so a gap such as
  // 5 is accepted too.
  const auto [low, high] =
      std::minmax_element(enumeration->members.begin(), enumeration->members.end(),
                          [](const typelib::EnumMember& a, const typelib::EnumMember& b) { return a.value < b.value; });
  return Check{CheckKind::EnumRange, static_cast<double>(low->value), static_cast<double>(high->value)};
}

// How a property is put: by reference for objects, by value for the rest,
// not at all when the row is read-only.
enum class PutKind : uint8_t { None, ByValue, ByReference, Both };
// Indexed by the numeric value of PutKind, so both must keep the same order.
constexpr std::string_view kPutKindNames[] = {"read-only", "put by value", "put by reference",
                                              "put both by value and by reference"};

PutKind TablePut(const PropertyRow& row) {
  if (row.storage.ReadOnly()) return PutKind::None;
  return IsObject(row.type) ? PutKind::ByReference : PutKind::ByValue;
}

PutKind InterfacePut(const typelib::MemberInfo* put, const typelib::MemberInfo* putRef) {
  if (put && putRef) return PutKind::Both;
  if (putRef) return PutKind::ByReference;
  return put ? PutKind::ByValue : PutKind::None;
}

class Join {
 public:
  explicit Join(const typelib::InterfaceInfo& itf) : itf_(itf) {}

  void Add(const PropertyRow& row) {
    const std::string name(row.name);
    const typelib::MemberInfo* get = typelib::FindMember(itf_, row.name, MemberKind::PropertyGet);
    if (!get) return Problem(name + " is not a property of " + std::string(itf_.name));
    if (get->name != row.name) Problem(name + " is spelled " + std::string(get->name) + " in the interface");
    if (std::any_of(joined_.begin(), joined_.end(), [&](const Property& p) { return &p.Member() == get; }))
      return Problem(name + " has two rows");
    if (previous_ && get < previous_)
      Problem(name + " comes before " + std::string(previous_->name) + " in the interface");
    previous_ = get;
    if (ValueTypeOf(get->type) != row.type) Problem(name + " has another value type than its member");
    const typelib::MemberInfo* put = typelib::FindMember(itf_, row.name, MemberKind::PropertyPut);
    const typelib::MemberInfo* putRef = typelib::FindMember(itf_, row.name, MemberKind::PropertyPutRef);
    const PutKind tablePut = TablePut(row);
    const PutKind interfacePut = InterfacePut(put, putRef);
    if (tablePut != interfacePut)
      Problem(name + " is " + std::string(kPutKindNames[static_cast<size_t>(tablePut)]) + " in the table but " +
              std::string(kPutKindNames[static_cast<size_t>(interfacePut)]) + " in the interface");
    const typelib::EnumInfo* enumeration = EnumerationOf(get->type);
    const std::optional<Check> check = ResolveCheck(row, enumeration);
    if (!check) return Problem(name + " is checked against an enumeration it does not have");
    joined_.emplace_back(row, *get, put ? put : putRef, enumeration, *check);
  }

  std::vector<Property> Finish() {
    // The reverse check: each readable member needs a joined row. A row that Add gave up on for
    // its enumeration is therefore reported here a second time.
    for (const typelib::MemberInfo& m : itf_.members) {
      if (m.kind != MemberKind::PropertyGet) continue;
      if (std::none_of(joined_.begin(), joined_.end(), [&](const Property& p) { return &p.Member() == &m; }))
        Problem(std::string(m.name) + " has no row");
    }
    if (!problems_.empty()) throw std::logic_error(problems_);
    return std::move(joined_);
  }

 private:
  void Problem(const std::string& problem) {
    if (problems_.empty()) problems_ = "property table does not match " + std::string(itf_.name) + ":";
    problems_ += "\n  " + problem;
  }

  const typelib::InterfaceInfo& itf_;
  std::vector<Property> joined_;
  const typelib::MemberInfo* previous_ = nullptr;
  std::string problems_;
};

}  // namespace

// Follows the type kept in the bag, which the row states apart from the property's own type. An
// empty result means either that the property is not persisted or that it has no fixed default.
// Strings and pictures ignore the default number.
std::optional<Variant> Property::BagDefault() const {
  if (!row_->bag.persisted) return std::nullopt;
  const double number = row_->bag.defaultNumber;
  switch (row_->bag.type) {
    case ValueType::Long: return Variant(RoundHalfEven(number));
    case ValueType::Integer: return Variant(RoundHalfEvenToInt16(number));
    case ValueType::Double: return Variant(number);
    case ValueType::String: return Variant(std::string());
    case ValueType::Boolean: return Variant(number != 0);
    case ValueType::Picture: return Variant(nullptr);
    case ValueType::Font:  // the host's ambient font
    case ValueType::Single:
    case ValueType::Color: return std::nullopt;  // not kept in a bag
  }
  return std::nullopt;
}

// Both bounds are included. Without a check the value is accepted before any conversion to a
// number is tried.
bool Property::Accepts(const Variant& value) const {
  if (check_.kind == CheckKind::None) return true;
  const double number = value.ToDouble();
  return number >= check_.low && number <= check_.high;
}

std::vector<Property> JoinWithTypeLibrary(std::span<const PropertyRow> rows, const typelib::InterfaceInfo& itf) {
  Join join(itf);
  for (const PropertyRow& row : rows) join.Add(row);
  return join.Finish();
}

// The static is initialised once, on the first call, which is where a mismatch throws. The vector
// is not changed afterwards, so spans and pointers into it stay valid.
std::span<const Property> Properties() {
  static const std::vector<Property> properties = JoinWithTypeLibrary(kPropertyRows, typelib::SheenframeInterface());
  return properties;
}

// The type library resolves the name, and the joined list is then searched for that same member.
// An unknown name gives a null member, which matches no property.
const Property* FindProperty(std::string_view name) {
  const typelib::MemberInfo* get = typelib::FindMember(typelib::SheenframeInterface(), name, MemberKind::PropertyGet);
  for (const Property& p : Properties())
    if (&p.Member() == get) return &p;
  return nullptr;
}

// The library's enumerations are 32-bit values; the run time's own (mouse
// pointers, drop modes), which the library only names, the panel passes on
// as 16-bit integers.
std::optional<ValueType> ValueTypeOf(const typelib::TypeRef& type) {
  if (type.vt == Vt::Enum) return typelib::FindEnum(type.name) ? ValueType::Long : ValueType::Integer;
  for (const TypeAgreement& a : kAgreements)
    if (a.vt == type.vt) return a.type;
  return std::nullopt;
}

Variant ConvertTo(ValueType type, const Variant& value) {
  switch (type) {
    case ValueType::Boolean: return Variant(value.ToVariantBool());
    case ValueType::Integer: return Variant(value.ToInteger());
    case ValueType::Long: return Variant(value.ToLong());
    case ValueType::Single: return Variant(value.ToSingle());
    case ValueType::Double: return Variant(value.ToDouble());
    case ValueType::String: return Variant(value.ToString());
    case ValueType::Color: return Variant(value.ToOleColor());
    case ValueType::Picture: return Variant(value.ToObjectOf<sf::Picture>());
    case ValueType::Font: return Variant(value.ToObjectOf<FontObject>());
  }
  // Reached only by a type value outside the enumeration, since each case above returns.
  throw AutomationError(kErrTypeMismatch);
}

}  // namespace sf::panel
