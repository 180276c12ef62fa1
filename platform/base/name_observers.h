// Observers that hear a name (of a property that changed), each known by
// the cookie it was added with: the font object's and the user control's.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/base_api.h"

namespace sf {

class SF_BASE_API NameObservers {
 public:
  using Observer = std::function<void(std::string_view name)>;

  // The cookie (never 0) removes the observer again.
  uint32_t Add(Observer observer);
  void Remove(uint32_t cookie);
  // Tells every observer, in the order they came. Observers may add and
  // remove observers while they are told: one removed before its turn is
  // not told, one added is told from the next name on.
  void Tell(std::string_view name) const;

 private:
  std::vector<std::pair<uint32_t, Observer>> observers_;
  uint32_t nextCookie_ = 1;
};

}  // namespace sf
