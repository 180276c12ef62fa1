// The command line of one command, read by CLI11 with the conventions that
// every command shares: "--opt value" and "--opt=value", -h and --help
// printing the command's help, and one wording for each mistake:
//
//   unknown option '--sise' (did you mean --size?)
//   unexpected argument 'extra'
//   --size needs a value (WxH)            (also for an empty value)
//   --size is given twice
//   --design takes no value
//   FORM.json is needed
//
// The command declares its options and arguments, parses, and then reads
// the values it bound; the values themselves (sizes, colours, property
// values) are its own to check.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/command.h"

namespace sf::app {

class CommandLine {
 public:
  // One occurrence of a repeatable option, in command-line order: its long
  // name and its value (empty for a flag).
  struct Occurrence {
    std::string_view option;
    std::string value;
  };

  // command names the command ("render"; empty for the program's own line)
  // and description says what it does, the first paragraph of its help.
  CommandLine(std::string_view command, std::string_view description);
  ~CommandLine();
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // names are a short and a long name or one of them, comma-separated
  // ("-o,--output", "--size"); valueName is how the help shows the value
  // ("WxH"). Each declaration returns the line, so that they chain.

  // An option with a value, given at most once.
  CommandLine& Option(std::string_view names, std::string_view valueName, std::string_view help,
                      std::optional<std::string>* value);
  // An option without a value, given at most once.
  CommandLine& Flag(std::string_view names, std::string_view help, bool* value);
  // Options that may be given any number of times; Occurrences() gives
  // them in command-line order, among the others.
  CommandLine& Repeatable(std::string_view names, std::string_view valueName, std::string_view help,
                          std::vector<std::string>* values = nullptr);
  CommandLine& RepeatableFlag(std::string_view names, std::string_view help);
  // A positional argument, given at most once.
  CommandLine& Argument(std::string_view name, std::string_view help, std::optional<std::string>* value);
  // The option or argument declared last must be given.
  CommandLine& Required();
  // The options declared from here on are listed under this heading in the
  // help; with a synopsis name the usage line shows them all as one
  // "[NAME]...".
  CommandLine& Section(std::string_view heading, std::string_view synopsisName = {});
  // A last paragraph of the help, kept as it is written.
  CommandLine& Epilog(std::string_view text);
  // The first argument that is not an option ends this line: it and all
  // that follows are Rest(), shown in the usage line as synopsis.
  CommandLine& StopAtFirstArgument(std::string_view synopsis);

  // Reads the arguments into the bound values. Throws UsageError for
  // anything it cannot take. False when they ask for help, which is then
  // printed on out; the bound values are left as they were.
  bool Parse(Arguments args, std::ostream& out);

  // The occurrences of the options named by their long names ("--set"),
  // in the order the command line gave them.
  std::vector<Occurrence> Occurrences(std::span<const std::string_view> options) const;
  // What followed the first argument with StopAtFirstArgument, that
  // argument first.
  std::vector<std::string> Rest() const;

  // The help: the usage line, the description, the arguments and options.
  std::string Help() const;

 private:
  struct Parser;
  std::unique_ptr<Parser> parser_;
};

}  // namespace sf::app
