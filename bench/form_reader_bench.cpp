// The form reader on files shaped so that a reader quadratic in any of them
// would take minutes: 80,000 unknown properties, 4,000 warnings on lines of
// 4 KB, and a property name of 16 MiB, each against the JSON parser alone
// on the same text ("json_parse"), which the reader runs first. The ratio
// stays small while the reader's own work is linear in its input.
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

#include "app/forms/form_file.h"
#include "bench/comparison.h"

namespace sf::bench {

namespace {

constexpr std::string_view kJsonParse = "json_parse";

std::string BoxWith(const std::string& properties) {
  return R"({"format": "sheenframe-form", "version": 2, "form": {"name": "F", "width": 10, "height": 10},)"
         R"( "controls": [{"class": "Box", "name": "B", "left": 0, "top": 0, "width": 1, "height": 1,)"
         R"( "properties": {)" +
         properties + "}}]}";
}

std::string NumberedKeys(size_t count, const std::string& value, const std::string& separator) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += (i ? separator : "") + "\"k" + std::to_string(i) + "\": " + value;
  return out;
}

void ReadForm(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    std::ostringstream warnings;
    try {
      benchmark::DoNotOptimize(app::FormFromJson(text, "f.json", warnings));
    } catch (const app::FormFileError&) {
    }
  }
}

void ParseJson(benchmark::State& state, const std::string& text) {
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text, nullptr, false));
}

void RegisterCase(std::string_view caseName, const std::string& text) {
  RegisterComparison(caseName, kSheenframe, [text](benchmark::State& s) { ReadForm(s, text); });
  RegisterComparison(caseName, kJsonParse, [text](benchmark::State& s) { ParseJson(s, text); });
}

}  // namespace

void RegisterFormReaderBenchmarks() {
  RegisterCase("form_reader_unknown_keys", BoxWith(NumberedKeys(80000, "1", ", ")));
  RegisterCase("form_reader_long_warnings", BoxWith(NumberedKeys(4000, '"' + std::string(4000, 'x') + '"', ",\n")));
  RegisterCase("form_reader_long_name", BoxWith('"' + std::string(size_t{16} << 20, 'C') + "\": 1"));
}

}  // namespace sf::bench
