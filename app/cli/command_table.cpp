// The table of commands, the program's own command line and the dispatch
// from it to the commands.
#include <algorithm>
#include <array>
#include <exception>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/command.h"
#include "app/cli/command_line.h"
#include "app/forms/form_file.h"
#include "app/forms/message_text.h"
#include "app/forms/nearest_name.h"
#include "platform/base/automation_error.h"
#include "platform/gdi/gdi.h"
#include "sheenframe/version.h"

namespace sf::app {

namespace {

constexpr std::array kCommands = {
    Command{"render", "run the controls of a form file and picture the form", RunRender},
    Command{"check", "read a form file as render does and print every warning", RunCheck},
    Command{"gallery", "picture the built-in gallery form: every look of the panel", RunGallery},
    Command{"panel", "place a panel, drive it by name, print, save or picture it", RunPanel},
    Command{"gradient", "let a Gradient draw a window and picture the window", RunGradient},
    Command{"about", "call About on a new panel, picture the dialog, print its text", RunAbout},
    Command{"props", "describe a class's properties: types, defaults, accepted values", RunProps},
    Command{"schema", "print the JSON Schema of form files", RunSchema},
    Command{"typelib", "print the type library, readably or as IDL", RunTypelib},
    Command{"primitives", "picture the platform's GDI and USER primitives", RunPrimitives},
    Command{"design", "serve the designer: a local web page for building forms of panels", RunDesign},
    Command{"help", "print the usage of a command, or this list of commands", RunHelp},
};

constexpr std::string_view kProgramDescription =
    "The host program of the Sheenframe controls: it loads their server, places the Sheenframe panel and the "
    "Gradient renderer on forms as a container does, drives them by name and writes what they show as PNG "
    "pictures.";

std::vector<std::string_view> CommandNames() {
  std::vector<std::string_view> names;
  names.reserve(std::size(kCommands));
  for (const Command& c : kCommands) names.push_back(c.name);
  return names;
}

std::string CommandList() {
  size_t width = 0;
  for (const Command& c : kCommands) width = std::max(width, c.name.size());
  std::string list = "commands:\n";
  for (const Command& c : kCommands)
    list += "  " + std::string(c.name) + std::string(width + 2 - c.name.size(), ' ') + std::string(c.summary) + '\n';
  return list + "\nRun 'sheenframe help COMMAND' for the usage of a command.\n";
}

// The program's own options come before the command.
void DeclareProgramLine(CommandLine& line, bool* version) {
  line.Flag("--version", "print the version and exit", version)
      .StopAtFirstArgument("COMMAND [ARGUMENTS]...")
      .Epilog(CommandList());
}

[[noreturn]] void RefuseCommand(std::string_view name) {
  throw UsageError("unknown command '" + std::string(name) + "'" + DidYouMean(name, CommandNames()));
}

// What to add to a failure when GDI has run out of handles, its usual
// reason when a form of many controls fails.
std::string HandleTableState() {
  int live = 0;
  for (const int n : GdiLiveObjectCounts()) live += n;
  return live + 64 >= kGdiHandleCapacity
             ? " (the GDI handle table is full: it holds at most " + std::to_string(kGdiHandleCapacity) + " objects)"
             : "";
}

// Messages may carry names from files: they are printed with control
// characters escaped.
int RunCommand(const Command& command, Arguments args, std::ostream& out, std::ostream& err) {
  try {
    return command.run(args, out, err);
  } catch (const UsageError& e) {
    ErrorMessage(err, command.name) << PrintableLines(e.what()) << "\nRun 'sheenframe " << command.name
                                    << " --help' for its usage.\n";
    return kExitUsage;
  } catch (const std::bad_alloc&) {
    ErrorMessage(err, command.name) << "out of memory" << HandleTableState() << '\n';
    return kExitFailure;
  } catch (const FormFileError& e) {
    // What the form file's reader found, each at its line and column, then
    // the count.
    err << e.Findings();
    ErrorMessage(err, command.name) << PrintableLines(e.what()) << HandleTableState() << '\n';
    return kExitFailure;
  } catch (const std::exception& e) {
    ErrorMessage(err, command.name) << PrintableLines(e.what()) << HandleTableState() << '\n';
    return kExitFailure;
  }
}

// The program's line, then the command's; command names the command that
// ran, for the message about output it could not write.
int RunProgram(Arguments args, std::ostream& out, std::ostream& err, std::string_view& command) {
  bool version = false;
  CommandLine line({}, kProgramDescription);
  DeclareProgramLine(line, &version);
  std::vector<std::string> rest;
  const Command* found = nullptr;
  try {
    if (!line.Parse(args, out)) return kExitOk;
    if (version) {
      out << "sheenframe " << kVersion << '\n';
      return kExitOk;
    }
    rest = line.Rest();
    if (rest.empty()) throw UsageError("which command?");
    found = FindCommand(rest.front());
    if (!found) RefuseCommand(rest.front());
  } catch (const UsageError& e) {
    ErrorMessage(err, {}) << PrintableLines(e.what()) << "\nRun 'sheenframe --help' for the commands.\n";
    return kExitUsage;
  }
  command = found->name;
  const std::vector<std::string_view> commandArgs(rest.begin() + 1, rest.end());
  return RunCommand(*found, commandArgs, out, err);
}

}  // namespace

std::span<const Command> Commands() { return kCommands; }

const Command* FindCommand(std::string_view name) {
  const auto* it = std::find_if(kCommands.begin(), kCommands.end(), [&](const Command& c) { return c.name == name; });
  return it == kCommands.end() ? nullptr : &*it;
}

std::ostream& ErrorMessage(std::ostream& err, std::string_view command) {
  return err << "sheenframe" << (command.empty() ? "" : " ") << command << ": error: ";
}

std::ostream& WarningMessage(std::ostream& err, std::string_view command) {
  return err << "sheenframe" << (command.empty() ? "" : " ") << command << ": warning: ";
}

void ReportAutomationError(std::ostream& err, std::string_view command, std::string_view context,
                           const AutomationError& e) {
  ErrorMessage(err, command) << context << ": error " << e.Number() << ": " << e.Description() << '\n';
}

int RunHost(Arguments args, std::ostream& out, std::ostream& err) {
  std::string_view command;
  int status = RunProgram(args, out, err, command);
  // Output that did not arrive (a full disk, a closed pipe) is a failure
  // like any other, whatever the command thought of its work; a command
  // that failed has said why already.
  if (!out.flush() && status == kExitOk) {
    ErrorMessage(err, command) << "cannot write to standard output\n";
    if (status == kExitOk) status = kExitFailure;
  }
  return status;
}

int RunHelp(Arguments args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> name;
  CommandLine line("help", "Prints the usage of the command, or without one the program's usage and its commands.");
  line.Argument("COMMAND", "the command whose usage to print", &name);
  if (!line.Parse(args, out)) return kExitOk;
  if (!name) {
    bool version = false;
    CommandLine program({}, kProgramDescription);
    DeclareProgramLine(program, &version);
    out << program.Help();
    return kExitOk;
  }
  const Command* command = FindCommand(*name);
  if (!command) {
    // The mistake is the command's name, not help's usage.
    ErrorMessage(err, "help") << "unknown command '" << Printable(*name) << "'" << DidYouMean(*name, CommandNames())
                              << "\nRun 'sheenframe help' for the commands.\n";
    return kExitUsage;
  }
  const std::array<std::string_view, 1> help = {"--help"};
  return command->run(help, out, err);
}

}  // namespace sf::app
