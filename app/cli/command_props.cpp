// sheenframe props [--class NAME] [--json] [PROPERTY]: describes the
// properties of a class as the type library and the panel's property table
// give them: type, category, description, members, what the put takes, the
// default a form file leaves out and the value of a new control.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/command.h"
#include "app/cli/command_line.h"
#include "app/cli/terminal_text.h"
#include "app/forms/nearest_name.h"
#include "app/forms/property_catalog.h"

namespace sf::app {

namespace {

std::vector<std::string_view> ClassNames() {
  std::vector<std::string_view> names;
  for (const ClassFacts& c : Classes()) names.push_back(c.name);
  return names;
}

std::string ClassChoices() {
  std::string text;
  for (const std::string_view name : ClassNames()) text += (text.empty() ? "" : "|") + std::string(name);
  return text;
}

// "sfsStandard = 0, sfsGradient = 1, ...", each member one word to wrap.
std::vector<std::string> Members(const typelib::EnumInfo& e) {
  std::vector<std::string> members;
  for (const typelib::EnumMember& m : e.members)
    members.push_back(std::string(m.name) + " = " + std::to_string(m.value) + ',');
  if (!members.empty()) members.back().pop_back();
  return members;
}

// What becomes of a value that a put does not take, for every class.
constexpr std::string_view kPutRules =
    "A value that a property refuses changes nothing and raises no error. One that it raises an error for "
    "(raises:) changes nothing either, and so does one that does not convert to the property's type: error 13 "
    "(Type mismatch), or error 6 (Overflow) for a number beyond the type's range.";

// A line of the description, wrapped, its continuation indented.
constexpr size_t kContinuation = 4;

void Line(std::ostream& out, std::string_view label, const std::vector<std::string>& words) {
  const std::string head = "  " + std::string(label) + (label.empty() ? "" : ": ");
  out << head << Wrapped(words, kContinuation, head.size()) << '\n';
}

void Line(std::ostream& out, std::string_view label, std::string_view text) {
  std::vector<std::string> words;
  for (size_t start = 0; start < text.size();) {
    const size_t space = std::min(text.find(' ', start), text.size());
    if (space > start) words.emplace_back(text.substr(start, space - start));
    start = space + 1;
  }
  Line(out, label, words);
}

void PrintProperty(const PropertyFacts& p, std::string_view className, std::ostream& out) {
  out << p.name << " (" << p.typeName;
  if (!p.category.empty()) out << "; " << p.category;
  if (!p.browsable) out << "; hidden";
  out << ")\n";
  if (!p.description.empty()) Line(out, "", p.description);
  if (p.spelling.enumeration) Line(out, "members", Members(*p.spelling.enumeration));
  Line(out, "accepts", p.accepts);
  if (!p.raises.empty()) Line(out, "raises", p.raises);
  if (!p.note.empty()) Line(out, "note", p.note);
  Line(out, "in form files", p.persisted ? "kept; left out, it is " + DescribeValue(p, p.fileDefault) : "not kept");
  if (!p.readOnly) Line(out, "a new " + std::string(className), DescribeValue(p, p.newValue));
}

void PrintClass(const ClassFacts& facts, const PropertyFacts* only, std::ostream& out) {
  out << Wrapped(std::string(facts.name) + ": " + std::string(facts.description), 0, 0) << '\n'
      << Wrapped(kPutRules, 0, 0) << '\n';
  if (!facts.drawingErrors.empty()) out << Wrapped(facts.drawingErrors, 0, 0) << '\n';
  for (const PropertyFacts& p : facts.properties) {
    if (only && only != &p) continue;
    out << '\n';
    PrintProperty(p, facts.name, out);
  }
}

}  // namespace

int RunProps(Arguments args, std::ostream& out, std::ostream& /*err*/) {
  std::optional<std::string> className, property;
  bool json = false;
  CommandLine line("props",
                   "Describes the properties of a class: each one's type, category and description, the members of "
                   "its enumeration, the values its put accepts and those it raises an error for, the default that "
                   "a form file leaves out and the value of a new control. Values are spelled as --set and form "
                   "files take them.");
  line.Argument("PROPERTY", "describe this property alone", &property)
      .Option("--class", ClassChoices(), "the class (default: Sheenframe)", &className)
      .Flag("--json", "print the same facts as JSON", &json);
  if (!line.Parse(args, out)) return kExitOk;
  const std::string name = className.value_or("Sheenframe");
  const ClassFacts* facts = FindClass(name);
  if (!facts) throw UsageError("--class: there is no class '" + name + "'" + DidYouMean(name, ClassNames()));
  const PropertyFacts* only = property ? FindProperty(*facts, *property) : nullptr;
  if (property && !only) {
    std::vector<std::string_view> names;
    for (const PropertyFacts& p : facts->properties) names.push_back(p.name);
    throw UsageError(std::string(facts->name) + " has no property '" + *property + "'" + DidYouMean(*property, names));
  }
  if (json) {
    nlohmann::json j = ClassToJson(*facts);
    if (only) j = j["properties"][static_cast<size_t>(only - facts->properties.data())];
    out << j.dump(2) << '\n';
  } else {
    PrintClass(*facts, only, out);
  }
  return kExitOk;
}

}  // namespace sf::app
