#include "platform/runtime/property_bag.h"

#include <algorithm>
#include <utility>

#include "platform/base/text_compare.h"
#include "platform/ole/font_object.h"
#include "platform/ole/picture.h"

namespace sf::runtime {

namespace {

// Boolean counts as a number here, so PropertyValuesEqual can find a Boolean equal to an Integer.
bool IsNumeric(VarType t) {
  switch (t) {
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Boolean: return true;
    default: return false;
  }
}

// A font's attributes copied, so that the stored value cannot change.
Variant Detached(const Variant& value) {
  if (value.Type() == VarType::Object)
    if (const Ref<FontObject> font = RefCast<FontObject>(value.ToObject())) return Variant(font->Clone());
  return value;
}

// The value as the bag keeps it; error 330 for a value it cannot keep.
Variant Storable(const Variant& value) {
  const Variant& v = value.Deref();
  switch (v.Type()) {
    case VarType::Empty:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Boolean:
    case VarType::String: return v;
    case VarType::Object: {
      const Ref<DispatchObject> object = v.ToObject();
      // Nothing has to be let through first; the casts that follow are for real objects. An object
      // that is neither picture nor font falls out of the switch to the error.
      if (!object || RefCast<Picture>(object)) return v;
      if (RefCast<FontObject>(object)) return Detached(v);
      break;
    }
    default: break;
  }
  throw AutomationError(kErrIllegalParameter);
}

}  // namespace

bool PropertyValuesEqual(const Variant& a, const Variant& b) {
  const Variant& x = a.Deref();
  const Variant& y = b.Deref();
  // Numbers are compared before the types are, otherwise Integer 5 and Double 5.0 would differ.
  // Empty is not numeric, so it does not equal 0.
  if (IsNumeric(x.Type()) && IsNumeric(y.Type())) return x.ToDouble() == y.ToDouble();
  if (x.Type() != y.Type()) return false;
  // Two fonts with the same attributes are still different objects, so WriteProperty stores such a
  // font even when it looks like the default.
  if (x.Type() == VarType::Object) return x.ToObject() == y.ToObject();
  return x == y;
}

const PropertyBag::Entry* PropertyBag::Find(std::string_view name) const {
  const auto it =
      std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return SameNoCase(e.name, name); });
  // The pointer leads into the vector, so it holds only until entries are added or removed.
  return it == entries_.end() ? nullptr : &*it;
}

PropertyBag::Entry* PropertyBag::Find(std::string_view name) {
  return const_cast<Entry*>(std::as_const(*this).Find(name));
}

bool PropertyBag::Contains(std::string_view name) const { return Find(name) != nullptr; }

Variant PropertyBag::ReadProperty(std::string_view name, const Variant& defaultValue) const {
  if (const Entry* e = Find(name)) return Detached(e->value);
  if (source_)
    if (std::optional<Variant> stored = source_(name)) return Detached(*stored);
  return defaultValue.Deref();
}

void PropertyBag::Store(std::string_view name, const Variant& value) {
  Variant stored = Storable(value);
  if (Entry* e = Find(name)) {
    // Overwriting in place keeps the entry's position and the spelling of the name first used.
    e->value = std::move(stored);
    return;
  }
  entries_.push_back(Entry{std::string(name), std::move(stored)});
}

void PropertyBag::WriteProperty(std::string_view name, const Variant& value, const Variant& defaultValue) {
  if (!defaultValue.IsMissing() && PropertyValuesEqual(value, defaultValue)) {
    // Checked like a stored value, so that a bad value fails either way.
    Storable(value);
    std::erase_if(entries_, [&](const Entry& e) { return SameNoCase(e.name, name); });
    return;
  }
  Store(name, value);
}

}  // namespace sf::runtime
