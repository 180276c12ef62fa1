// The property bag: the named values a container keeps for each control
// instance, which the control writes in WriteProperties and reads back in
// ReadProperties.
//
// Names match without regard to case. Entries keep the order in which they
// were first written, which is the order a container saves them in.
//
// WriteProperty leaves out a value equal to its default, and removes an
// entry of that name written before, so that ReadProperty with the same
// default gives that default back. Values compare as automation compares
// them: numbers (Integer, Long, Single, Double, Currency, Boolean) by their
// numeric value, strings exactly, objects by identity, Empty with Empty.
//
// Storable values: Integer, Long, Single, Double, Currency, Boolean,
// String, Empty, and the font and picture objects (or Nothing). A font is
// stored as a copy of its attributes, as if it were written out, and every
// read of it gives a new font object, so that neither the writer nor a
// reader can change the saved font afterwards. A picture does not change,
// so it is kept by reference. Anything else raises error 330.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ole/variant.h"
#include "platform/runtime/runtime_api.h"

namespace sf::runtime {

inline constexpr int32_t kErrIllegalParameter = 330;

class SF_RUNTIME_API PropertyBag {
 public:
  struct Entry {
    std::string name;
    Variant value;
  };

  // The value stored under name, or defaultValue (Empty when left out).
  Variant ReadProperty(std::string_view name, const Variant& defaultValue = Variant()) const;
  // Stores value under name unless it equals defaultValue (the value is
  // always stored when no default is given).
  void WriteProperty(std::string_view name, const Variant& value, const Variant& defaultValue = Variant::Missing());

  // Stores a value without the default rule: what a container does when it
  // loads a saved form into a bag.
  void Store(std::string_view name, const Variant& value);

  // Where a container keeps the values itself (the platform's own property
  // bags): a read of a name the bag does not hold asks the source, which
  // answers the stored value, or nothing for a name it does not hold.
  using Source = std::function<std::optional<Variant>(std::string_view name)>;
  void SetSource(Source source) { source_ = std::move(source); }

  bool Contains(std::string_view name) const;
  std::span<const Entry> Entries() const { return entries_; }
  size_t Size() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

 private:
  const Entry* Find(std::string_view name) const;
  Entry* Find(std::string_view name);

  std::vector<Entry> entries_;
  Source source_;
};

// Whether two values are equal as WriteProperty compares them.
SF_RUNTIME_API bool PropertyValuesEqual(const Variant& a, const Variant& b);

}  // namespace sf::runtime
