#include "platform/base/name_observers.h"

#include <algorithm>

namespace sf {

uint32_t NameObservers::Add(Observer observer) {
  const uint32_t cookie = nextCookie_++;
  observers_.emplace_back(cookie, std::move(observer));
  return cookie;
}

void NameObservers::Remove(uint32_t cookie) {
  std::erase_if(observers_, [cookie](const auto& o) { return o.first == cookie; });
}

void NameObservers::Tell(std::string_view name) const {
  // A copy, so that the list may change while its observers are told.
  const auto snapshot = observers_;
  for (const auto& [cookie, observer] : snapshot) {
    const bool stillThere =
        std::any_of(observers_.begin(), observers_.end(), [c = cookie](const auto& o) { return o.first == c; });
    if (stillThere) observer(name);
  }
}

}  // namespace sf
