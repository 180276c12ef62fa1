// What the form reader finds in a file: its errors (what keeps the form from
// loading), its warnings (what is left out of the running form) and its
// notes (what is worth knowing of a form that reads well). Each is written
// as compilers write theirs, at its line and column, with the control it
// concerns:
//
//   form.json:12:34: error: control 'Toolbar.Save': "width" is missing: ...
//   form.json:8:38: warning: control 'Toolbar.Save': Appearance: ...
//
// The reader reads the whole file and then gives out what it found, in the
// file's order, so that one run shows every problem.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/forms/json_positions.h"

namespace sf::app {

class FormFindings {
 public:
  enum class Kind : uint8_t { Error, Warning, Note };

  // source names the file; positions, when given, place each finding by
  // its JSON pointer.
  FormFindings(std::string_view source, const JsonPositions* positions);

  // At the key or the value of the member that pointer names; who is the
  // control ("control 'Toolbar.Save'"), "the form", or empty for the file.
  void Add(Kind kind, std::string_view pointer, bool atKey, std::string_view who, std::string_view what);
  void AddAt(Kind kind, std::optional<TextPosition> at, std::string_view who, std::string_view what);

  int Count(Kind kind) const;
  // The lines of that kind, each ending in a line break, in the file's
  // order; errors and warnings together when both are asked for.
  std::string Lines(bool errors, bool warnings, bool notes) const;
  // "1 error, 5 warnings", "2 warnings", "no warnings".
  std::string Counted() const;

 private:
  struct Finding {
    std::optional<TextPosition> at;
    Kind kind;
    std::string line;
  };

  std::string source_;
  const JsonPositions* positions_;
  std::vector<Finding> found_;
};

// "1 error, 5 warnings" for any counts; "no warnings" for none.
std::string CountedFindings(int errors, int warnings);

}  // namespace sf::app
