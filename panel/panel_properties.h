// The panel's properties as hosts and tools read them: each row of the
// property table (property_table.h) joined with what the type library says
// of the same member (its type, description, category, browsability, its
// enumeration), with the put's check resolved to numbers.
//
// Properties() makes the join once, at its first call, and checks it: every
// row names a property of _Sheenframe, in the interface's order, with a
// value type that the member's type agrees with and a put exactly when the
// interface has one (by reference exactly for objects); every property of the
// interface has a row; an enumeration check names an enumeration of the
// library. A disagreement throws std::logic_error listing every problem, so
// a wrong row fails at start-up (and in its test), not at the first put.
//
// This needs only the type library, not the control: the host program
// lists, describes and validates properties from here.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "panel/property_table.h"
#include "platform/ole/variant.h"
#include "typelib/type_library.h"

namespace sf::panel {

class Property {
 public:
  Property(const PropertyRow& row, const typelib::MemberInfo& get, const typelib::MemberInfo* put,
           const typelib::EnumInfo* enumeration, Check check)
      : row_(&row), get_(&get), put_(put), enumeration_(enumeration), check_(check) {}

  const PropertyRow& Row() const { return *row_; }
  std::string_view Name() const { return row_->name; }

  // The type library's get of the property: its type, help string, category
  // and whether a property browser lists it.
  const typelib::MemberInfo& Member() const { return *get_; }
  // Its put or put by reference, or null for a read-only property.
  const typelib::MemberInfo* PutMember() const { return put_; }
  const typelib::TypeRef& Type() const { return get_->type; }
  std::string_view Description() const { return get_->help; }
  std::string_view Category() const { return get_->category; }
  bool Browsable() const { return get_->browsable; }
  // The library's enumeration that is the property's type, or null (the run
  // time's own enumerations are not in the library).
  const typelib::EnumInfo* Enumeration() const { return enumeration_; }

  bool Persisted() const { return row_->bag.persisted; }
  // The key is the property's name.
  std::string_view BagKey() const { return row_->name; }
  ValueType BagType() const { return row_->bag.type; }
  // The default of the bag entry, in the bag's type; nullopt for the font,
  // whose default is the host's ambient font, and for a property that is not
  // persisted.
  std::optional<Variant> BagDefault() const;
  NewValue New() const { return row_->newValue; }

  // The check of the put, its bounds resolved (an enumeration's are its
  // lowest and highest member values).
  const Check& Accepted() const { return check_; }
  // Whether the put would take the value, already of the property's type
  // (a number for a checked property); a refused value changes nothing.
  bool Accepts(const Variant& value) const;

 private:
  const PropertyRow* row_;
  const typelib::MemberInfo* get_;
  const typelib::MemberInfo* put_;
  const typelib::EnumInfo* enumeration_;
  Check check_;
};

// Every property of the panel, in the interface's order.
std::span<const Property> Properties();

// The property of that name, compared without regard to case, or null.
const Property* FindProperty(std::string_view name);

// The join and its check for any rows and interface: what Properties() does
// for the panel's table and _Sheenframe.
std::vector<Property> JoinWithTypeLibrary(std::span<const PropertyRow> rows, const typelib::InterfaceInfo& itf);

// The value type that a member of the type library of this type is taken
// as: Boolean for a Boolean, Long for a library's enumeration, Integer for
// one of the run time's (mouse pointers, drop modes); nullopt for a type no
// property has.
std::optional<ValueType> ValueTypeOf(const typelib::TypeRef& type);

// The value converted to the value type by the platform's standard
// conversions (numbers to whole numbers with halves to even, objects by a
// query for the font or picture interface); a colour becomes the Long it
// travels as. Raises what the conversion raises (13, 6).
Variant ConvertTo(ValueType type, const Variant& value);

}  // namespace sf::panel
