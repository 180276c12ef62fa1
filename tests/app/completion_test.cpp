// The bash completion of sheenframe, run in bash with bash-completion as a
// shell runs it at each TAB: what it offers comes from the program itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/text_case.h"

namespace {

namespace fs = std::filesystem;

// The words the completion offers for the command line (its last word the
// one being completed), space-separated.
std::string Complete(const std::string& line) {
  const std::string script = "source /usr/share/bash-completion/bash_completion; source '" SHEEN_COMPLETION_SCRIPT
                             "'; "
                             "PATH='" +
                             fs::path(SHEEN_PROGRAM_PATH).parent_path().string() +
                             "':$PATH; "
                             "read -ra COMP_WORDS <<< \"$LINE\"; [[ $LINE == *' ' ]] && COMP_WORDS+=(''); "
                             "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMP_LINE=$LINE; COMP_POINT=${#LINE}; "
                             "_sheenframe 2>/dev/null; echo \"${COMPREPLY[*]}\"";
  const std::string command = "LINE='" + line + "' bash -c \"$SCRIPT\"";
  setenv("SCRIPT", script.c_str(), 1);
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  char buffer[4096];
  for (size_t n; pipe && (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) out.append(buffer, n);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

TEST(Completion, OffersCommandsOptionsAndPropertiesFromTheProgram) {
  static const sf::test::TextCase cases[] = {
      {"sheenframe ren", "render"},
      {"sheenframe --v", "--version"},
      {"sheenframe render --de", "--design"},
      {"sheenframe panel --sa", "--save --save-typed"},
      {"sheenframe panel --set GradientCol", "GradientColor1= GradientColor2="},
      {"sheenframe panel --get CaptionS", "CaptionStyle"},
      {"sheenframe help gr", "gradient"},
      {"sheenframe props --class La", "Label"},
      {"sheenframe props BevelI", "BevelIntensity"},
  };
  for (const auto& c : cases) EXPECT_EQ(Complete(c.given), c.expected) << c.given;
}

}  // namespace
