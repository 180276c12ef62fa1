// The input actions of `sheenframe panel`: their values as the command line
// gives them, and their refusals.
#include "app/panel_input_actions.h"

#include <gtest/gtest.h>

#include <string>

#include "app/command.h"

namespace sf::app {
namespace {

using Kind = PanelInputAction::Kind;

TEST(PanelInputActions, WhichOptionsTheyAre) {
  static const struct {
    const char* option;
    std::optional<bool> takesValue;
  } cases[] = {
      {"--click", false},     {"--dblclick", false},  {"--mouse-down", true}, {"--mouse-move", true},
      {"--mouse-up", true},   {"--drop", true},       {"--drag", false},      {"--set", std::nullopt},
      {"--mouse", std::nullopt}, {"click", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(PanelInputActionTakesValue(c.option), c.takesValue) << c.option;
}

TEST(PanelInputActions, ReadTheirValues) {
  static const struct {
    const char* option;
    const char* value;
    Kind kind;
    int32_t x, y;
    int16_t button, shift;
    const char* text;
  } cases[] = {
      {"--click", "", Kind::Click, 0, 0, 1, 0, ""},
      {"--dblclick", "", Kind::DblClick, 0, 0, 1, 0, ""},
      {"--drag", "", Kind::Drag, 0, 0, 1, 0, ""},
      {"--mouse-down", "10,4", Kind::MouseDown, 10, 4, 1, 0, ""},
      {"--mouse-move", "-3,7,0", Kind::MouseMove, -3, 7, 0, 0, ""},
      {"--mouse-up", "0,0,2,5", Kind::MouseUp, 0, 0, 2, 5, ""},
      {"--mouse-down", "1000000,-1000000,7,7", Kind::MouseDown, 1000000, -1000000, 7, 7, ""},
      {"--drop", "5,6,hello", Kind::Drop, 5, 6, 1, 0, "hello"},
      // The text is everything after the second comma.
      {"--drop", "5,6,a, b,,c", Kind::Drop, 5, 6, 1, 0, "a, b,,c"},
      {"--drop", "5,6,", Kind::Drop, 5, 6, 1, 0, ""},
  };
  for (const auto& c : cases) {
    const PanelInputAction a = ParsePanelInputAction(c.option, c.value);
    const std::string row = std::string(c.option) + " " + c.value;
    EXPECT_EQ(a.kind, c.kind) << row;
    EXPECT_EQ(a.x, c.x) << row;
    EXPECT_EQ(a.y, c.y) << row;
    EXPECT_EQ(a.button, c.button) << row;
    EXPECT_EQ(a.shift, c.shift) << row;
    EXPECT_EQ(a.text, c.text) << row;
  }
}

TEST(PanelInputActions, RefuseMalformedValues) {
  static const struct {
    const char* option;
    const char* value;
  } cases[] = {
      {"--mouse-down", ""},          {"--mouse-down", "10"},         {"--mouse-down", "10,"},
      {"--mouse-down", ",4"},        {"--mouse-down", "10,4,"},      {"--mouse-down", "10,4,1,"},
      {"--mouse-down", "10,4,1,0,0"}, {"--mouse-down", "10,4,8"},    {"--mouse-down", "10,4,1,-1"},
      {"--mouse-move", "1.5,2"},     {"--mouse-move", "a,b"},        {"--mouse-up", " 1,2"},
      {"--mouse-up", "1000001,0"},   {"--mouse-up", "0,-1000001"},   {"--drop", "5,6"},
      {"--drop", "5"},               {"--drop", ",6,text"},          {"--drop", "x,6,text"},
      {"--frobnicate", "1,2"},
  };
  for (const auto& c : cases)
    EXPECT_THROW(ParsePanelInputAction(c.option, c.value), UsageError) << c.option << " " << c.value;
}

}  // namespace
}  // namespace sf::app
