// The form reader on files shaped so that a reader quadratic in any of them
// would take minutes (the benchmark form_reader_* measures how long they
// take): each is read with the right error or warnings, and what the
// warnings quote stays short and printable. Keys given twice and unknown
// form properties are warned of with their places and kept for a save.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/forms/file_names.h"
#include "app/forms/form_file.h"
#include "app/forms/json_positions.h"
#include "app/forms/message_text.h"
#include "app/forms/nearest_name.h"

namespace sf::app {
namespace {

std::string Head() {
  return R"({"format": "sheenframe-form", "version": 2, "form": {"name": "F", "width": 10, "height": 10})";
}

std::string BoxWith(const std::string& properties) {
  return Head() +
         R"(, "controls": [{"class": "Box", "name": "B", "left": 0, "top": 0, "width": 1, "height": 1,)"
         R"( "properties": {)" +
         properties + "}}]}";
}

struct Outcome {
  std::string warnings;
  std::string error;
};

Outcome Read(const std::string& text) {
  Outcome o;
  std::ostringstream warnings;
  try {
    (void)FormFromJson(text, "f.json", warnings);
  } catch (const FormFileError& e) {
    o.error = e.Report();
  }
  o.warnings = warnings.str();
  return o;
}

std::string Repeated(const std::string& piece, size_t count, const std::string& separator = "") {
  std::string out;
  out.reserve((piece.size() + separator.size()) * count);
  for (size_t i = 0; i < count; ++i) out += (i ? separator : "") + piece;
  return out;
}

std::string NumberedKeys(size_t count, const std::string& value, const std::string& separator) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += (i ? separator : "") + "\"k" + std::to_string(i) + "\": " + value;
  return out;
}

TEST(FormReaderBounds, ShapesThatWouldBeQuadraticReadWithTheirFindings) {
  const size_t kDeep = 50000;
  const struct {
    const char* name;
    std::string text;
    const char* expect;  // in the error, or in the warnings when the form reads
  } cases[] = {
      {"nesting 50,000 deep", Head() + R"(, "x": )" + std::string(kDeep, '[') + std::string(kDeep, ']') + "}",
       "the JSON nests deeper than 600 levels"},
      {"80,000 unknown properties", BoxWith(NumberedKeys(80000, "1", ", ")), "has no property 'k79999'"},
      {"4,000 warnings on 4,000 lines of 4 KB", BoxWith(NumberedKeys(4000, '"' + std::string(4000, 'x') + '"', ",\n")),
       "f.json:4000:1: warning"},
      {"a property name of 16 MiB", BoxWith('"' + std::string(size_t{16} << 20, 'C') + "\": 1"),
       "'CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC\u2026 (16777216 bytes)'"},
      {"a name near a real one, 16 MiB long", BoxWith("\"FillColo" + std::string(size_t{16} << 20, 'r') + "\": 1"),
       "(16777224 bytes)': left out"},
      {"100,000 controls' worth of members",
       Head() + R"(, "x": [)" + Repeated(R"({"a": 1, "b": [2, 3]})", 100000, ",") + "]}", "unknown key 'x'"},
  };
  for (const auto& c : cases) {
    const Outcome o = Read(c.text);
    EXPECT_NE((o.error.empty() ? o.warnings : o.error).find(c.expect), std::string::npos)
        << c.name << ": " << o.error << o.warnings.substr(0, 300);
    EXPECT_LT(o.warnings.size(), 1000 + 140 * 80000) << c.name << ": warnings quote at most a few dozen characters";
  }
}

TEST(FormReaderBounds, NearestNameMeasuresOnlyNamesOfPlausibleLength) {
  const std::string_view names[] = {"Caption", "FillColor", "Style"};
  EXPECT_EQ(NearestName(std::string(size_t{32} << 20, 'C'), names), std::nullopt);
  EXPECT_EQ(NearestName("Captoin", names), "Caption");
  EXPECT_EQ(NearestName("FillColour", names), "FillColor");
}

TEST(FormReaderBounds, KeysGivenTwiceAreWarnedOfWithBothPlaces) {
  const Outcome o = Read(BoxWith("\"FillColor\": \"#FF0000\",\n  \"FillColor\": \"#00FF00\""));
  EXPECT_EQ(o.error, "");
  EXPECT_NE(o.warnings.find("f.json:2:3: warning: the key 'FillColor' is given twice (first at 1:"), std::string::npos)
      << o.warnings;
  std::ostringstream warnings;
  const FormFile form = FormFromJson(BoxWith("\"FillColor\": \"#FF0000\", \"FillColor\": \"#00FF00\""), "f", warnings);
  EXPECT_EQ(form.controls.at(0).properties.Entries()[0].value.ToLong(), 0x00FF00) << "the last value is read";
}

TEST(FormReaderBounds, UnknownFormPropertiesAreKeptForASave) {
  std::ostringstream warnings;
  const std::string text = R"({"format": "sheenframe-form", "version": 2, "form": {"name": "F", "width": 10,)"
                           R"( "height": 10, "properties": {"Zoom": 3, "Tint": {"deep": [1, 2]}}}})";
  const FormFile form = FormFromJson(text, "f.json", warnings, FormReading::Saving(true));
  EXPECT_NE(warnings.str().find("class Form has no property 'Zoom': left out (a save keeps it as it is)"),
            std::string::npos)
      << warnings.str();
  const std::string saved = FormToJson(form);
  EXPECT_NE(saved.find("\"Zoom\": 3"), std::string::npos) << saved;
  std::ostringstream again;
  EXPECT_EQ(FormToJson(FormFromJson(saved, "saved", again)), saved) << "kept again, as it was";
}

TEST(FormReaderBounds, MessagesEscapeWhatReordersOrHidesText) {
  const struct {
    std::string given;
    std::string printed;
    std::string fileName;
  } cases[] = {
      {"abc\u202Efdp.exe", "abc\\u202Efdp.exe", "abc_fdp.exe"},
      {"a\u200Bb", "a\\u200Bb", "a_b"},
      {"plain \u00E9t\u00E9", "plain \u00E9t\u00E9", "plain \u00E9t\u00E9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Printable(c.given), c.printed);
    EXPECT_EQ(SafeFileName(c.given), c.fileName);
  }
  const Outcome o = Read(BoxWith("\"Fill\u202EColor\": 1"));
  EXPECT_NE(o.warnings.find("'Fill\\u202EColor'"), std::string::npos) << o.warnings;
}

TEST(FormReaderBounds, PlacesAreFoundThroughTheirContainers) {
  const std::string text = "{\"a\": [1, {\"b~/c\": [[], {\"d\": 2}]}],\n \"e\": {}}";
  nlohmann::ordered_json root;
  JsonPositions positions;
  ASSERT_EQ(ParseJsonWithPositions(text, root, positions), std::nullopt);
  const struct {
    const char* pointer;
    bool key;
    size_t line, column;
  } cases[] = {
      {"/a", true, 1, 2},
      {"/a", false, 1, 7},
      {"/a/1", false, 1, 11},
      {"/a/1/b~0~1c", true, 1, 12},
      {"/a/1/b~0~1c/1/d", false, 1, 31},
      {"/e", true, 2, 2},
  };
  for (const auto& c : cases) {
    const std::optional<TextPosition> at = c.key ? positions.Key(c.pointer) : positions.Value(c.pointer);
    ASSERT_TRUE(at) << c.pointer;
    EXPECT_EQ(at->line, c.line) << c.pointer;
    EXPECT_EQ(at->column, c.column) << c.pointer;
  }
  EXPECT_EQ(positions.Value("/a/0/x"), std::nullopt);
  EXPECT_EQ(positions.Key("/nothing"), std::nullopt);
}

}  // namespace
}  // namespace sf::app
