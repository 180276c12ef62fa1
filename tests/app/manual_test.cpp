// The manual (docs/) says of the program and of every command what their --help
// says: the usage, exactly as printed, and every option somewhere in its
// text; and it shows no usage that no help prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/command.h"
#include "tests/app/host_test_support.h"

namespace sf::app {
namespace {

// Every page of the manual (docs/*.md), one after another.
std::string Manual() {
  std::vector<std::filesystem::path> pages;
  for (const auto& entry : std::filesystem::directory_iterator(SHEEN_MANUAL_DIR))
    if (entry.path().extension() == ".md") pages.push_back(entry.path());
  std::sort(pages.begin(), pages.end());
  std::ostringstream text;
  for (const auto& page : pages) {
    std::ifstream in(page, std::ios::binary);
    text << in.rdbuf() << '\n';
  }
  return text.str();
}

// The text of every fenced code block, each line ending in a line break.
std::vector<std::string> CodeBlocks(const std::string& markdown) {
  std::vector<std::string> blocks;
  std::istringstream in(markdown);
  std::string line, block;
  bool inside = false;
  while (std::getline(in, line)) {
    const size_t indent = line.find_first_not_of(' ');
    const bool fence = indent != std::string::npos && line.compare(indent, 3, "```") == 0;
    if (fence && inside) blocks.push_back(std::exchange(block, {}));
    if (fence) {
      inside = !inside;
      continue;
    }
    if (inside) block += line + '\n';
  }
  return blocks;
}

// The first paragraph of the help: its usage, as printed.
std::string UsageOf(std::vector<std::string> command) {
  command.push_back("--help");
  const HostResult r = RunHostCommand(command);
  EXPECT_EQ(r.status, kExitOk) << r.err;
  return r.out.substr(0, r.out.find("\n\n") + 1);
}

// The program's usage, then each command's, with the command's name.
std::vector<std::pair<std::string, std::string>> Usages() {
  std::vector<std::pair<std::string, std::string>> usages{{"sheenframe", UsageOf({})}};
  for (const Command& c : Commands()) usages.emplace_back(c.name, UsageOf({std::string(c.name)}));
  return usages;
}

TEST(Manual, ShowsTheUsageOfTheProgramAndOfEveryCommandAsItsHelpPrintsIt) {
  const std::vector<std::string> blocks = CodeBlocks(Manual());
  for (const auto& [name, usage] : Usages()) {
    ASSERT_TRUE(usage.starts_with("usage: sheenframe")) << usage;
    EXPECT_NE(std::find(blocks.begin(), blocks.end(), usage), blocks.end())
        << "the manual (docs/) has no code block that is the usage of " << name << ", as its help prints it:\n"
        << usage;
  }
}

TEST(Manual, ShowsNoUsageThatNoHelpPrints) {
  std::set<std::string> printed;
  for (const auto& [name, usage] : Usages()) printed.insert(usage);
  for (const std::string& block : CodeBlocks(Manual())) {
    if (block.starts_with("usage: ")) {
      EXPECT_TRUE(printed.contains(block)) << "a usage no help prints:\n" << block;
    }
  }
  // A command's heading names the command alone: its usage is in the block.
  std::istringstream in(Manual());
  const std::regex heading("^#+ `sheenframe[^`]*`.*$");
  const std::regex bare("^#+ `sheenframe [a-z]+`$");
  for (std::string line; std::getline(in, line);) {
    if (std::regex_match(line, heading)) {
      EXPECT_TRUE(std::regex_match(line, bare)) << line;
    }
  }
}

// The examples of props: "$ sheenframe props NAME", "...", then the
// property's description as the command prints it.
TEST(Manual, ItsExamplesOfPropsAreWhatPropsPrints) {
  int examples = 0;
  for (const std::string& block : CodeBlocks(Manual())) {
    constexpr std::string_view kPrompt = "$ sheenframe props ";
    if (!block.starts_with(kPrompt)) continue;
    const size_t end = block.find('\n');
    const std::string property = block.substr(kPrompt.size(), end - kPrompt.size());
    const std::string shown = block.substr(end + 1);
    ASSERT_TRUE(shown.starts_with("...\n")) << block;
    const HostResult r = RunHostCommand({"props", property});
    EXPECT_EQ(shown.substr(4), r.out.substr(r.out.find("\n\n") + 2)) << property;
    ++examples;
  }
  EXPECT_GE(examples, 2);
}

TEST(Manual, NamesEveryOptionThatAHelpLists) {
  const std::string manual = Manual();
  const std::regex option("(^|[ ,])(--[a-z][a-z0-9-]*)");
  for (const Command& c : Commands()) {
    const HostResult r = RunHostCommand({std::string(c.name), "--help"});
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
      // The listing's rows: "  --size WxH   ...", "  -o, --output FILE.png".
      if (!line.starts_with("  -")) continue;
      for (std::sregex_iterator it(line.begin(), line.end(), option), end; it != end; ++it) {
        const std::string name = (*it)[2];
        if (name == "--help") continue;
        EXPECT_NE(manual.find("`" + name), std::string::npos)
            << c.name << " " << name << " is not in the manual (docs/)";
      }
    }
  }
}

}  // namespace
}  // namespace sf::app
