// The JSON Schema of form files: the committed copy is what the program
// makes, every example (typed and readable) is valid against it, and the
// mistakes check warns about are invalid against it too.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/command.h"
#include "app/forms/form_file.h"
#include "app/forms/form_schema.h"
#include "tests/app/example_forms.h"
#include "tests/app/host_test_support.h"
#include "tests/app/json_schema_validator.h"

namespace sf::app {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Binary mode stops newline translation, so the text can be compared byte for byte with the
// program's output. A file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// No errors give an empty string, so comparing the result with "" tests validity and also prints
// each error on its own line when the test fails.
std::string Joined(const std::vector<std::string>& errors) {
  std::string text;
  for (const std::string& e : errors) text += e + '\n';
  return text;
}

TEST(FormSchema, TheCommittedSchemaIsTheOneTheProgramPrints) {
  const HostResult r = RunHostCommand({"schema"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  // The command's output is the schema indented by two spaces plus one final newline; the
  // committed file must match down to that newline.
  EXPECT_EQ(r.out, FormSchema().dump(2) + '\n');
  EXPECT_EQ(ReadText(SHEEN_SCHEMA_FILE), r.out) << "run: sheenframe schema > schema/sheenframe-form.schema.json";
}

TEST(FormSchema, EveryExampleIsValidTypedAndReadableAndNamesTheSchema) {
  const Json schema = FormSchema();
  // Without a minimum count, an empty list of examples would skip the loop and the test would
  // pass.
  ASSERT_GE(ExampleForms().size(), 5u);
  for (const fs::path& example : ExampleForms()) {
    SCOPED_TRACE(example.filename().string());
    const Json form = Json::parse(ReadText(example));
    EXPECT_EQ(form["$schema"], "../schema/sheenframe-form.schema.json");
    EXPECT_EQ(Joined(ValidateJson(schema, form)), "");
    std::ostringstream warnings;
    const FormFile loaded = LoadForm(example.string(), warnings);
    // The form is loaded, written back with readable names and parsed again, so this checks the
    // writer's output against the schema, not just the file as typed.
    EXPECT_EQ(Joined(ValidateJson(schema, Json::parse(FormToJson(loaded, FormSpelling::Readable)))), "");
  }
}

TEST(FormSchema, TheMistakesCheckWarnsAboutAreInvalid) {
  const Json schema = FormSchema();
  const Json valid = Json::parse(ReadText(fs::path(SHEEN_EXAMPLES_DIR) / "toolbar.json"));
  static const struct {
    const char* pointer;  // a member of the first control to change
    Json value;
    const char* error;  // a line the validator gives
  } cases[] = {
      {"/controls/0/properties/Appearance", "sfaBevelInsett", "/controls/0/properties/Appearance: matches none"},
      {"/controls/0/properties/BackColour", 255, "/controls/0/properties/BackColour: is not a member"},
      {"/controls/0/properties/BackColor", "#GG0000", "/controls/0/properties/BackColor: matches none"},
      {"/controls/0/properties/UseClassicBorders", "yes", "/controls/0/properties/UseClassicBorders: matches none"},
      {"/controls/0/widht", 5, "/controls/0/widht: is not a member"},
      {"/controls/0/class", "Sheenfram", "/controls/0/class: \"Sheenfram\" is not one of"},
      {"/form/properties/ScaleMode", "vbPixel", "/form/properties/ScaleMode: matches none"},
  };
  for (const auto& c : cases) {
    Json broken = valid;
    // Each case starts from a fresh copy, so it holds one mistake. Assigning through a pointer
    // replaces an existing member and creates an absent one, which is how "widht" gets in as an
    // extra member.
    broken[Json::json_pointer(c.pointer)] = c.value;
    const std::string errors = Joined(ValidateJson(schema, broken));
    // A substring is enough: the expected text may be only the start of an error line, and other
    // errors may stand beside it.
    EXPECT_NE(errors.find(c.error), std::string::npos) << c.pointer << ":\n" << errors;
  }
  // And the names it takes are valid.
  Json named = valid;
  named["/controls/0/properties/Appearance"_json_pointer] = "sfaBevelInset";
  named["/controls/0/properties/BackColor"_json_pointer] = "system:ButtonFace";
  named["/controls/0/properties/UseClassicBorders"_json_pointer] = "True";
  // This stores a JSON null, which the schema must accept here as well as names.
  named["/form/properties/ScaleMode"_json_pointer] = nullptr;
  EXPECT_EQ(Joined(ValidateJson(schema, named)), "");
}

}  // namespace
}  // namespace sf::app
