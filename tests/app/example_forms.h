// The example form files of the source tree, for the tests that go through
// every one of them; the build says where they are (SHEEN_EXAMPLES_DIR).
#pragma once

#include <algorithm>
#include <filesystem>
#include <vector>

namespace sf::app {

// The .json files of the examples folder, in the order of their names.
inline std::vector<std::filesystem::path> ExampleForms() {
  std::vector<std::filesystem::path> forms;
  for (const auto& entry : std::filesystem::directory_iterator(SHEEN_EXAMPLES_DIR))
    if (entry.path().extension() == ".json") forms.push_back(entry.path());
  std::sort(forms.begin(), forms.end());
  return forms;
}

}  // namespace sf::app
