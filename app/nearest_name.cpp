/*
 * Finds the known name closest to a mistyped one and words it as a suggestion. DidYouMean calls
 * NearestName, which measures each candidate with Distance and drops those too far off.
 */
#include "app/nearest_name.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "platform/base/text_compare.h"

namespace sf::app {

namespace {

// The optimal string alignment distance: edits of single letters, and a
// swap of two neighbours as one edit ("--szie" is one from "--size").
size_t Distance(std::string_view a, std::string_view b) {
  const size_t width = b.size() + 1;
  std::vector<size_t> d((a.size() + 1) * width);
  const auto at = [&](size_t i, size_t j) -> size_t& { return d[i * width + j]; };
  // Column 0 and row 0 hold the distance to an empty text: one edit per letter.
  for (size_t i = 0; i <= a.size(); ++i) at(i, 0) = i;
  std::iota(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(width), size_t{0});
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t cost = LowerAscii(a[i - 1]) == LowerAscii(b[j - 1]) ? 0 : 1;
      at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
      // For "szie" and "size" at i = j = 3 the letters cross, so the result is at(1, 1) + 1 = 1
      // instead of 2.
      if (i > 1 && j > 1 && LowerAscii(a[i - 1]) == LowerAscii(b[j - 2]) &&
          LowerAscii(a[i - 2]) == LowerAscii(b[j - 1]))
        at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
    }
  }
  return at(a.size(), b.size());
}

}  // namespace

std::optional<std::string_view> NearestName(std::string_view given, std::span<const std::string_view> names) {
  std::optional<std::string_view> best;
  size_t bestDistance = 0;
  for (const std::string_view name : names) {
    const size_t distance = Distance(given, name);
    // Whole-number division on the known name's length, dashes included: "--size" allows 2 edits,
    // "--get" 1.
    if (distance > name.size() / 3) continue;
    // On a tie the earlier name stays.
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
