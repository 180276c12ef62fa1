// Suggestions for mistyped names: the known name nearest to what was
// given, for messages that end in "(did you mean --size?)".
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sf::app {

// The name of names nearest to given, without regard to case, counting
// insertions, deletions, substitutions and swaps of neighbours; nothing
// when even the nearest differs in more than a third of its letters, which
// would be a guess rather than a correction (so a name of one or two
// letters is suggested only for a difference of case).
std::optional<std::string_view> NearestName(std::string_view given, std::span<const std::string_view> names);

// " (did you mean NAME?)" for the nearest name, or nothing.
std::string DidYouMean(std::string_view given, std::span<const std::string_view> names);

}  // namespace sf::app
