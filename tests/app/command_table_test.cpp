// The program's command line: help, version, the one wording of each
// mistake, both spellings of an option's value, and output that cannot be
// written.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/command.h"
#include "tests/app/host_test_support.h"

namespace sf::app {
namespace {

// Copies the views into the owned strings that RunHostCommand takes, which lets the tables below
// hold plain literals and command names.
HostResult RunCommandLine(const std::vector<std::string_view>& args) {
  return RunHostCommand(std::vector<std::string>(args.begin(), args.end()));
}

// The newline itself is left out. Text without one comes back whole, because substr with npos runs
// to the end, and empty text stays empty.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(Host, RefusesBadCommandLinesWithStatusTwoAndOneWordingForEachMistake) {
  static const struct {
    std::vector<std::string_view> args;
    std::string_view line;  // the first line on standard error
  } cases[] = {
      {{}, "sheenframe: error: which command?"},
      {{"nosuch"}, "sheenframe: error: unknown command 'nosuch'"},
      {{"rendr", "form.json"}, "sheenframe: error: unknown command 'rendr' (did you mean render?)"},
      {{"--frobnicate"}, "sheenframe: error: unknown option '--frobnicate'"},
      {{"--verison"}, "sheenframe: error: unknown option '--verison' (did you mean --version?)"},
      {{"primitives", "-o"}, "sheenframe primitives: error: --output needs a value (FILE.png)"},
      {{"primitives", "--output", ""}, "sheenframe primitives: error: --output needs a value (FILE.png)"},
      {{"primitives", "--output="}, "sheenframe primitives: error: --output needs a value (FILE.png)"},
      {{"primitives", "picture.png"}, "sheenframe primitives: error: unexpected argument 'picture.png'"},
      {{"primitives", "-x"}, "sheenframe primitives: error: unknown option '-x'"},
      {{"primitives", "--ouptut=a.png"},
       "sheenframe primitives: error: unknown option '--ouptut' (did you mean "
       "--output?)"},
      {{"primitives", "-o", "a.png", "-o", "b.png"}, "sheenframe primitives: error: --output is given twice"},
      {{"primitives", "-o", "picture.bmp"},
       "sheenframe primitives: error: the output file 'picture.bmp' must end in "
       ".png"},
      {{"primitives", "-o", ".png"},
       "sheenframe primitives: error: the output file '.png' has no name before its .png"},
      {{"primitives", "-o", "out/"}, "sheenframe primitives: error: 'out/' names a folder, not a file"},
      {{"primitives", "-o", "."}, "sheenframe primitives: error: '.' names a folder, not a file"},
      {{"typelib", "--idl=yes"}, "sheenframe typelib: error: --idl takes no value"},
      {{"typelib", "--idl", "--idl"}, "sheenframe typelib: error: --idl is given twice"},
      {{"typelib", "--json"}, "sheenframe typelib: error: unknown option '--json'"},
      {{"render"}, "sheenframe render: error: FORM.json is needed"},
      {{"render", "a.json", "b.json"}, "sheenframe render: error: unexpected argument 'b.json'"},
      {{"gradient", "-o", "g.png"}, "sheenframe gradient: error: --size is needed"},
  };
  for (const auto& c : cases) {
    const HostResult r = RunCommandLine(c.args);
    EXPECT_EQ(r.status, kExitUsage) << c.line;
    EXPECT_EQ(FirstLine(r.err), c.line);
    // The second line says where the usage is.
    EXPECT_NE(r.err.find("--help' for"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
  // A command that help does not know is a mistake in its name, not in
  // help's usage: the nearest command and where the commands are.
  const HostResult r = RunCommandLine({"help", "rendr"});
  EXPECT_EQ(r.status, kExitUsage);
  EXPECT_EQ(r.err,
            "sheenframe help: error: unknown command 'rendr' (did you mean render?)\n"
            "Run 'sheenframe help' for the commands.\n");
}

TEST(Host, EveryCommandPrintsItsUsageOnStandardOutputAndExitsWithZero) {
  // Walks the program's own command table, so a newly added command is held to these rules without
  // a change here.
  for (const Command& c : Commands()) {
    const std::string name(c.name);
    const HostResult help = RunCommandLine({c.name, "--help"});
    EXPECT_EQ(help.status, kExitOk) << name;
    EXPECT_EQ(help.err, "") << name;
    EXPECT_TRUE(help.out.starts_with("usage: sheenframe " + name)) << help.out;
    EXPECT_NE(help.out.find("  -h, --help"), std::string::npos) << help.out;
    // The same help by every way of asking, even among arguments that
    // would be refused.
    for (const std::vector<std::string_view>& args : std::vector<std::vector<std::string_view>>{
             {"help", c.name}, {c.name, "-h"}, {c.name, "--frobnicate", "--help"}}) {
      // The last of the three forms holds an unknown option before --help. It must still succeed,
      // so a request for help has to be noticed before the other arguments are judged.
      const HostResult again = RunCommandLine(args);
      EXPECT_EQ(again.status, kExitOk) << name;
      EXPECT_EQ(again.out, help.out) << name;
    }
  }
}

TEST(Host, HelpListsEveryCommandWithItsSummaryOnStandardOutput) {
  const HostResult help = RunCommandLine({"--help"});
  EXPECT_EQ(help.status, kExitOk);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with("usage: sheenframe [--version] COMMAND [ARGUMENTS]...\n")) << help.out;
  for (const Command& c : Commands()) {
    // A row begins on a new line, indented by two spaces. Starting the search with the newline
    // keeps a name in running text from matching.
    const std::string row = "\n  " + std::string(c.name);
    // The added space ends the name, so a command whose name begins another's does not match the
    // longer one's row.
    const size_t at = help.out.find(row + ' ');
    // This must stop the test: npos + 1 wraps to 0, and the check below would then look at the
    // usage line instead of a row.
    ASSERT_NE(at, std::string::npos) << c.name;
    // Stepping over the leading newline matters, as FirstLine would otherwise return an empty
    // string. The summary has to end the same line, so one that wrapped would fail.
    EXPECT_TRUE(FirstLine(help.out.substr(at + 1)).ends_with(c.summary)) << help.out;
  }
  for (const std::string_view ask : {"-h", "help"}) EXPECT_EQ(RunCommandLine({ask}).out, help.out);
}

TEST(Host, VersionIsTheProjectsVersion) {
  const HostResult r = RunCommandLine({"--version"});
  EXPECT_EQ(r.status, kExitOk);
  // The three pieces are joined by the compiler, so SHEEN_PROJECT_VERSION must expand to a string
  // literal, quotes included.
  EXPECT_EQ(r.out, "sheenframe " SHEEN_PROJECT_VERSION "\n");
  EXPECT_EQ(r.err, "");
}

TEST(Host, OptionValuesAreTakenWithAnEqualsSignOrAsTheNextArgument) {
  const std::string expected = "Caption = \"Hi there\"\nAppearance = sfaFlatInset (2)\n";
  for (const std::vector<std::string_view>& args : std::vector<std::vector<std::string_view>>{
           {"panel", "--set", "Caption=Hi there", "--set", "Appearance=2", "--get", "Caption", "--get", "Appearance"},
           {"panel", "--set=Caption=Hi there", "--set=Appearance=2", "--get=Caption", "--get=Appearance"},
       }) {
    const HostResult r = RunCommandLine(args);
    EXPECT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.out, expected);
  }
}

// A stream whose every write fails, as writes to a full disk do.
class FullBuffer : public std::streambuf {
 protected:
  // The buffer never sets up a put area, so the first character written already comes here.
  // Returning eof makes the ostream set its badbit, which is how the program can learn of the
  // failure.
  int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(Host, OutputThatCannotBeWrittenIsAFailure) {
  for (const std::vector<std::string_view>& args :
       std::vector<std::vector<std::string_view>>{{"typelib"}, {"--help"}, {"--version"}}) {
    FullBuffer full;
    std::ostream out(&full);
    std::ostringstream err;
    // Calls RunHost directly because the helper offers no way to supply an output stream. Errors
    // go to a separate, working stream, so the message can still be read.
    EXPECT_EQ(RunHost(args, out, err), kExitFailure) << args.front();
    // Only typelib is a command, so only its message carries a command name; --help and --version
    // belong to the program as a whole.
    EXPECT_EQ(err.str(), std::string("sheenframe") + (args.front() == "typelib" ? " typelib" : "") +
                             ": error: cannot write to standard output\n");
  }
}

}  // namespace
}  // namespace sf::app
