#include "app/cli/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <map>
#include <ostream>
#include <sstream>
#include <utility>

#include "app/cli/terminal_text.h"
#include "app/forms/nearest_name.h"

namespace sf::app {

namespace {

enum class Kind : uint8_t { Value, Flag, Repeatable, RepeatableFlag, Argument };

// One declared option or argument: what the help shows, where CLI11 puts
// what it collects, and where the command wants it.
struct Entry {
  Kind kind = Kind::Value;
  std::string longName;  // "--output", or the argument's name
  std::string display;   // "-o, --output"
  std::string valueName;
  std::string help;
  size_t section = 0;
  bool required = false;
  CLI::Option* option = nullptr;
  std::vector<std::string> values;
  std::string argument;  // what CLI11 collects for an argument
  std::optional<std::string>* single = nullptr;
  bool* flag = nullptr;
  std::vector<std::string>* many = nullptr;
};

struct HelpSection {
  std::string heading;
  std::string synopsisName;
};

// The help's columns: option names in the first, descriptions from here.
constexpr size_t kDescriptionColumn = 28;

// The long name of "-o,--output", or the only one.
std::string LongNameOf(std::string_view names) {
  std::string last;
  std::istringstream in{std::string(names)};
  for (std::string name; std::getline(in, name, ',');) {
    if (name.starts_with("--") || last.empty()) last = name;
  }
  return last;
}

std::string DisplayOf(std::string_view names) {
  std::string display(names);
  for (size_t comma = display.find(','); comma != std::string::npos; comma = display.find(',', comma + 2))
    display.replace(comma, 1, ", ");
  return display;
}

bool LooksLikeOption(std::string_view arg) { return arg.size() > 1 && arg[0] == '-'; }

}  // namespace

struct CommandLine::Parser {
  CLI::App app;
  std::string command;
  std::string description;
  std::vector<std::unique_ptr<Entry>> entries;
  std::vector<HelpSection> sections{{"options", ""}};
  std::string epilog;
  std::string restSynopsis;
  bool stopAtFirstArgument = false;

  Parser(std::string_view name, std::string_view about)
      : app(std::string(about), name.empty() ? "sheenframe" : "sheenframe " + std::string(name)),
        command(name),
        description(about) {
    app.set_help_flag("-h,--help");
    app.allow_extras();
    app.option_defaults()->disable_flag_override();
  }

  Entry& Add(Kind kind, std::string_view names, std::string_view valueName, std::string_view help) {
    auto entry = std::make_unique<Entry>();
    entry->kind = kind;
    entry->longName = LongNameOf(names);
    entry->display = DisplayOf(names);
    entry->valueName = valueName;
    entry->help = help;
    entry->section = sections.size() - 1;
    switch (kind) {
      case Kind::Flag:
      case Kind::RepeatableFlag: entry->option = app.add_flag(std::string(names)); break;
      case Kind::Argument:
        // CLI11 names positionals by words; the help shows the given name.
        // One string takes one argument; a second is left to the extras.
        entry->option = app.add_option("argument" + std::to_string(entries.size()), entry->argument);
        break;
      case Kind::Value:
      case Kind::Repeatable:
        entry->option = app.add_option(std::string(names), entry->values)
                            ->expected(1)
                            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                            ->allow_extra_args(false);
        break;
    }
    entries.push_back(std::move(entry));
    return *entries.back();
  }

  const Entry* Find(const CLI::Option* option) const {
    for (const auto& e : entries)
      if (e->option == option) return e.get();
    return nullptr;
  }

  std::vector<std::string_view> OptionNames() const {
    std::vector<std::string_view> names = {"--help"};
    for (const auto& e : entries)
      if (e->kind != Kind::Argument) names.push_back(e->longName);
    return names;
  }

  std::string Reworded(const CLI::ParseError& error) const;
  void RefuseExtras() const;
  static void Collect(Entry& e);
  std::string Synopsis() const;
  std::string Listing(size_t section, bool arguments) const;
};

// CLI11's own words for a value it could not take, in ours. Its messages
// begin with the option's name ("--size: 1 required WxH missing"; for a
// flag given a value, "design was given a disallowed flag override").
std::string CommandLine::Parser::Reworded(const CLI::ParseError& error) const {
  std::string what = error.what();
  for (const auto& e : entries) {
    if (e->kind == Kind::Argument) continue;
    const std::string bare = e->longName.substr(e->longName.find_first_not_of('-'));
    if (what.starts_with(bare + " was given") && what.find("flag override") != std::string::npos)
      return e->longName + " takes no value";
    if (what.starts_with(e->option->get_name() + ":")) return e->longName + " needs a value (" + e->valueName + ")";
  }
  return what;
}

void CommandLine::Parser::RefuseExtras() const {
  std::vector<std::string> extras = app.remaining();
  if (stopAtFirstArgument) {
    if (!extras.empty() && LooksLikeOption(extras.front()) && extras.front() != "--")
      throw UsageError("unknown option '" + extras.front() + "'" + DidYouMean(extras.front(), OptionNames()));
    return;
  }
  const bool afterSeparator = !extras.empty() && extras.front() == "--";
  if (afterSeparator) extras.erase(extras.begin());
  if (extras.empty()) return;
  const std::string& first = extras.front();
  if (!afterSeparator && LooksLikeOption(first)) {
    const std::string name = first.substr(0, first.find('='));
    throw UsageError("unknown option '" + name + "'" + DidYouMean(name, OptionNames()));
  }
  throw UsageError("unexpected argument '" + first + "'");
}

void CommandLine::Parser::Collect(Entry& e) {
  if (e.kind == Kind::Argument && e.option->count() > 0) e.values = {e.argument};
  const size_t given = e.kind == Kind::Flag || e.kind == Kind::RepeatableFlag ? e.option->count() : e.values.size();
  const bool once = e.kind == Kind::Value || e.kind == Kind::Flag || e.kind == Kind::Argument;
  if (once && given > 1) throw UsageError(e.longName + " is given twice");
  const bool empty = std::find(e.values.begin(), e.values.end(), std::string()) != e.values.end();
  if ((e.required && given == 0) || (empty && e.kind == Kind::Argument)) throw UsageError(e.longName + " is needed");
  if (empty) throw UsageError(e.longName + " needs a value (" + e.valueName + ")");
  if (e.single && given == 1) *e.single = e.values.front();
  if (e.flag) *e.flag = given == 1;
  if (e.many) *e.many = e.values;
}

std::string CommandLine::Parser::Synopsis() const {
  std::vector<std::string> items;
  std::vector<uint8_t> sectionShown(sections.size(), 0);
  for (const auto& e : entries) {
    if (e->kind == Kind::Argument) continue;
    const HelpSection& section = sections[e->section];
    if (!section.synopsisName.empty()) {
      if (!std::exchange(sectionShown[e->section], 1)) items.push_back("[" + section.synopsisName + "]...");
      continue;
    }
    const std::string shortest = e->display.substr(0, e->display.find(','));
    std::string item = e->valueName.empty() ? shortest : shortest + ' ' + e->valueName;
    if (!e->required) item = '[' + std::move(item) + ']';
    if (e->kind == Kind::Repeatable || e->kind == Kind::RepeatableFlag) item += "...";
    items.push_back(item);
  }
  for (const auto& e : entries)
    if (e->kind == Kind::Argument) items.push_back(e->required ? e->longName : "[" + e->longName + "]");
  if (!restSynopsis.empty()) items.push_back(restSynopsis);
  // A command that takes nothing ends its usage with its name, not a blank.
  const std::string head = "usage: " + app.get_name();
  if (items.empty()) return head + '\n';
  return head + ' ' + Wrapped(items, head.size() + 1, head.size() + 1) + '\n';
}

// The entries of one section (or the arguments), a line or more each.
std::string CommandLine::Parser::Listing(size_t section, bool arguments) const {
  std::string out;
  const auto row = [&](const std::string& left, const std::string& help) {
    std::string line = "  " + left;
    if (line.size() + 2 > kDescriptionColumn)
      line += '\n' + std::string(kDescriptionColumn, ' ');
    else
      line.resize(kDescriptionColumn, ' ');
    out += line + Wrapped(help, kDescriptionColumn, kDescriptionColumn) + '\n';
  };
  for (const auto& e : entries) {
    if ((e->kind == Kind::Argument) != arguments || (!arguments && e->section != section)) continue;
    row(arguments || e->valueName.empty() ? e->display : e->display + ' ' + e->valueName, e->help);
  }
  if (!arguments && section == 0) row("-h, --help", "show this help and exit");
  return out;
}

CommandLine::CommandLine(std::string_view command, std::string_view description)
    : parser_(std::make_unique<Parser>(command, description)) {}

CommandLine::~CommandLine() = default;

CommandLine& CommandLine::Option(std::string_view names, std::string_view valueName, std::string_view help,
                                 std::optional<std::string>* value) {
  parser_->Add(Kind::Value, names, valueName, help).single = value;
  return *this;
}

CommandLine& CommandLine::Flag(std::string_view names, std::string_view help, bool* value) {
  parser_->Add(Kind::Flag, names, {}, help).flag = value;
  return *this;
}

CommandLine& CommandLine::Repeatable(std::string_view names, std::string_view valueName, std::string_view help,
                                     std::vector<std::string>* values) {
  parser_->Add(Kind::Repeatable, names, valueName, help).many = values;
  return *this;
}

CommandLine& CommandLine::RepeatableFlag(std::string_view names, std::string_view help) {
  parser_->Add(Kind::RepeatableFlag, names, {}, help);
  return *this;
}

CommandLine& CommandLine::Argument(std::string_view name, std::string_view help, std::optional<std::string>* value) {
  parser_->Add(Kind::Argument, name, {}, help).single = value;
  return *this;
}

CommandLine& CommandLine::Required() {
  parser_->entries.back()->required = true;
  return *this;
}

CommandLine& CommandLine::Section(std::string_view heading, std::string_view synopsisName) {
  parser_->sections.push_back({std::string(heading), std::string(synopsisName)});
  return *this;
}

CommandLine& CommandLine::Epilog(std::string_view text) {
  parser_->epilog = text;
  return *this;
}

CommandLine& CommandLine::StopAtFirstArgument(std::string_view synopsis) {
  parser_->stopAtFirstArgument = true;
  parser_->restSynopsis = synopsis;
  parser_->app.prefix_command();
  return *this;
}

bool CommandLine::Parse(Arguments args, std::ostream& out) {
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    parser_->app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << Help();
    return false;
  } catch (const CLI::ParseError& e) {
    throw UsageError(parser_->Reworded(e));
  }
  parser_->RefuseExtras();
  for (const auto& e : parser_->entries) parser_->Collect(*e);
  return true;
}

std::vector<CommandLine::Occurrence> CommandLine::Occurrences(std::span<const std::string_view> options) const {
  std::vector<Occurrence> found;
  std::map<const Entry*, size_t> used;
  for (const CLI::Option* option : parser_->app.parse_order()) {
    const Entry* e = parser_->Find(option);
    if (!e || std::find(options.begin(), options.end(), e->longName) == options.end()) continue;
    const bool flag = e->kind == Kind::Flag || e->kind == Kind::RepeatableFlag;
    found.push_back({e->longName, flag ? std::string() : e->values.at(used[e]++)});
  }
  return found;
}

std::vector<std::string> CommandLine::Rest() const {
  std::vector<std::string> rest = parser_->app.remaining();
  if (!rest.empty() && rest.front() == "--") rest.erase(rest.begin());
  return rest;
}

std::string CommandLine::Help() const {
  const Parser& p = *parser_;
  std::string help = p.Synopsis() + '\n' + Wrapped(p.description, 0, 0) + '\n';
  const std::string arguments = p.Listing(0, /*arguments=*/true);
  if (!arguments.empty()) help += "\narguments:\n" + arguments;
  for (size_t s = 0; s < p.sections.size(); ++s) {
    const std::string listing = p.Listing(s, /*arguments=*/false);
    if (!listing.empty()) help += '\n' + p.sections[s].heading + ":\n" + listing;
  }
  if (!p.epilog.empty()) help += '\n' + p.epilog;
  return help;
}

}  // namespace sf::app
