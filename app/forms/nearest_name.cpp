#include "app/forms/nearest_name.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "platform/base/text_compare.h"

namespace sf::app {

namespace {

// The optimal string alignment distance: edits of single letters, and a
// swap of two neighbours as one edit ("--szie" is one from "--size"). Three
// rows of the table are all it needs.
size_t Distance(std::string_view a, std::string_view b) {
  const size_t width = b.size() + 1;
  std::vector<size_t> older(width), previous(width), row(width);
  std::iota(previous.begin(), previous.end(), size_t{0});
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t cost = LowerAscii(a[i - 1]) == LowerAscii(b[j - 1]) ? 0 : 1;
      row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + cost});
      if (i > 1 && j > 1 && LowerAscii(a[i - 1]) == LowerAscii(b[j - 2]) &&
          LowerAscii(a[i - 2]) == LowerAscii(b[j - 1]))
        row[j] = std::min(row[j], older[j - 2] + 1);
    }
    std::swap(older, previous);
    std::swap(previous, row);
  }
  return previous[b.size()];
}

}  // namespace

std::optional<std::string_view> NearestName(std::string_view given, std::span<const std::string_view> names) {
  std::optional<std::string_view> best;
  size_t bestDistance = 0;
  for (const std::string_view name : names) {
    // The distance is at least the difference of the lengths, so a name
    // that differs in length by more than a third of it is passed over
    // unmeasured: however long the given text, the work is bounded by the
    // names' own lengths.
    const size_t longer = std::max(given.size(), name.size());
    if (longer - std::min(given.size(), name.size()) > name.size() / 3) continue;
    const size_t distance = Distance(given, name);
    if (distance > name.size() / 3) continue;
    if (!best || distance < bestDistance) {
      best = name;
      bestDistance = distance;
    }
  }
  return best;
}

std::string DidYouMean(std::string_view given, std::span<const std::string_view> names) {
  const std::optional<std::string_view> nearest = NearestName(given, names);
  return nearest ? " (did you mean " + std::string(*nearest) + "?)" : std::string();
}

}  // namespace sf::app
