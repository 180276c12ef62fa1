// Suggestions for mistyped names.
#include "app/forms/nearest_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

namespace sf::app {
namespace {

TEST(NearestName, CorrectsSmallSlipsAndGuessesNothingElse) {
  const std::vector<std::string_view> options = {"--size", "--design", "--output", "-o", "--set", "--save"};
  const std::vector<std::string_view> members = {"sfaBevelInset", "sfaBevelRaised", "Caption", "BackColor"};
  static const struct {
    std::string_view given;
    bool ofMembers;
    std::optional<std::string_view> nearest;
  } cases[] = {
      {"--sise", false, "--size"},     // a substitution
      {"--szie", false, "--size"},     // two neighbours swapped
      {"--sizes", false, "--size"},    // one letter too many
      {"--desgn", false, "--design"},  // one too few
      {"--SIZE", false, "--size"},     // case alone
      {"--sav", false, "--save"},      // nearer to --save than to --set
      {"-x", false, std::nullopt},     // two letters: no guessing
      {"--frobnicate", false, std::nullopt},
      {"", false, std::nullopt},
      {"sfaBevelInsett", true, "sfaBevelInset"},
      {"captoin", true, "Caption"},
      {"BackColour", true, "BackColor"},
      {"ForeColor", true, std::nullopt},  // four letters of nine: too far from BackColor
  };
  for (const auto& c : cases) EXPECT_EQ(NearestName(c.given, c.ofMembers ? members : options), c.nearest) << c.given;
}

TEST(NearestName, DidYouMeanIsEmptyWithoutASuggestion) {
  const std::vector<std::string_view> names = {"render", "gallery"};
  EXPECT_EQ(DidYouMean("rendr", names), " (did you mean render?)");
  EXPECT_EQ(DidYouMean("paint", names), "");
}

}  // namespace
}  // namespace sf::app
