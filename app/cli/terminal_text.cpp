#include "app/cli/terminal_text.h"

#include <algorithm>
#include <sstream>

namespace sf::app {

int CountLines(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

std::string Wrapped(const std::vector<std::string>& words, size_t indent, size_t firstColumn) {
  std::string out;
  size_t column = firstColumn;
  for (const std::string& word : words) {
    if (!out.empty() && column + 1 + word.size() > kLineWidth) {
      out += '\n' + std::string(indent, ' ');
      column = indent;
    } else if (!out.empty()) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
  }
  return out;
}

std::string Wrapped(std::string_view text, size_t indent, size_t firstColumn) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) words.push_back(word);
  return Wrapped(words, indent, firstColumn);
}

}  // namespace sf::app
