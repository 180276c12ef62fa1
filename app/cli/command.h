// The host program's commands. Each is a row of one table (command_table.cpp)
// and a handler in its own file, which reads its command line through
// CommandLine (command_line.h), so that a new command is one row and one
// file.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sf {
class AutomationError;
}

namespace sf::app {

// The arguments after the command's name.
using Arguments = std::span<const std::string_view>;

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// A handler writes its normal output to out, its diagnostics (messages for
// errors it reports and recovers from) to err, and returns the exit status.
// It prints its help on out and returns kExitOk when its arguments ask for
// help. It throws UsageError for arguments it cannot take; any other
// exception is a failure of the command itself.
using CommandHandler = int (*)(Arguments args, std::ostream& out, std::ostream& err);

struct Command {
  std::string_view name;
  std::string_view summary;  // one line, for the list of commands
  CommandHandler run;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::span<const Command> Commands();
// The command of that name, or nullptr.
const Command* FindCommand(std::string_view name);

// Runs "sheenframe <args>": reads the program's own options (--help,
// --version), picks the command, runs it and turns its errors into
// messages on err and the exit status: 2 for bad arguments, 1 for a
// failure, also for output that could not be written.
int RunHost(Arguments args, std::ostream& out, std::ostream& err);

// The start of every message a command gives on err: "sheenframe panel:
// error: " and "sheenframe gradient: warning: " ("sheenframe: error: " for
// the program's own).
std::ostream& ErrorMessage(std::ostream& err, std::string_view command);
std::ostream& WarningMessage(std::ostream& err, std::string_view command);
// An automation error that a command reports and goes on after, with what
// raised it: "sheenframe panel: error: --set BevelWidth: error 380: Invalid
// property value".
void ReportAutomationError(std::ostream& err, std::string_view command, std::string_view context,
                           const AutomationError& e);

// The handlers.
int RunHelp(Arguments args, std::ostream& out, std::ostream& err);
int RunPrimitives(Arguments args, std::ostream& out, std::ostream& err);
int RunGradient(Arguments args, std::ostream& out, std::ostream& err);
int RunPanel(Arguments args, std::ostream& out, std::ostream& err);
int RunTypelib(Arguments args, std::ostream& out, std::ostream& err);
int RunRender(Arguments args, std::ostream& out, std::ostream& err);
int RunGallery(Arguments args, std::ostream& out, std::ostream& err);
// The gallery form that gallery renders: examples/gallery.json as it was
// when the program was built.
std::string_view BuiltInGalleryForm();
int RunAbout(Arguments args, std::ostream& out, std::ostream& err);
int RunProps(Arguments args, std::ostream& out, std::ostream& err);
int RunDesign(Arguments args, std::ostream& out, std::ostream& err);

int RunCheck(Arguments args, std::ostream& out, std::ostream& err);
int RunSchema(Arguments args, std::ostream& out, std::ostream& err);

// What render and gallery share: renders the form (user mode, or the
// designer's with design), writes it as a PNG file at the target and prints the
// path, then, when savePath is given, saves the form as its controls write
// themselves (spelling says how). sourceName names the form in warnings.
// With strict, a warning is a failure and nothing is written.
struct FormFile;
struct OutputOptions;
struct PictureTarget;
enum class FormSpelling : uint8_t;
int RenderFormToPicture(const FormFile& form, std::string_view sourceName, const PictureTarget& target, bool design,
                        bool strict, std::ostream& out, std::ostream& err, const OutputOptions& output,
                        const std::string& savePath = {}, FormSpelling spelling = {});

}  // namespace sf::app
