// The session's recovery copy: the unsaved document, written beside its
// form a few seconds after each change and when the designer stops, so
// that neither a stop nor a crash nor a power cut loses more than those
// few seconds.
//
// Each session writes a copy of its own and never another's: the first
// write takes the first name that no file has, NAME.recovered.json, then
// NAME.recovered-2.json and so on (Untitled for a new form), created
// exclusively; later writes replace that file through a temporary file and
// a rename. Copies are 0600 and lie in the form's folder. A name that
// cannot be written (read-only, taken) is passed over for the next.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/designer/form_folder.h"

namespace sf::app::designer {

class RecoveryCopy {
 public:
  explicit RecoveryCopy(const FormFolder& folder) : folder_(folder) {}

  // Writes text as this session's copy of the form file (relative to the
  // folder; empty for a new form) and answers its path. Throws
  // std::runtime_error when no copy can be written.
  std::filesystem::path Write(const std::string& file, const std::string& text);
  // Removes this session's copy, if it wrote one.
  void Remove();
  // Leaves this session's copy where it is, for another document's.
  void Forget() { path_.reset(); }
  // Takes an earlier session's copy (restored by the person) as this
  // session's own, of the form file it is a copy of: autosaves replace it
  // and a save of the form removes it.
  void Adopt(const std::filesystem::path& copy, const std::string& file) {
    path_ = copy;
    file_ = file;
  }
  const std::optional<std::filesystem::path>& Path() const { return path_; }

  // The copies of that form that earlier sessions left, newest first.
  static std::vector<std::filesystem::path> Earlier(const FormFolder& folder, const std::string& file);
  // The form file (relative, as given) that the relative path is a
  // recovery copy of: "forms/mine.recovered-2.json" is one of
  // "forms/mine.json", "Untitled.recovered.json" one of a new form (the
  // empty string); nothing for a path that names no copy.
  static std::optional<std::string> OriginalOf(const std::string& file);
  // Removes the temporary files of saves that were cut short (by a kill or
  // a power cut) in the folder and its subfolders: ".sheenframe-PID-*.tmp"
  // of this user whose process is gone. Answers how many.
  static int RemoveInterruptedSaves(const FormFolder& folder);

  // The most names tried for one copy.
  static constexpr int kMaxNumber = 1000;

 private:
  std::filesystem::path Create(const std::filesystem::path& folder, const std::string& stem, const std::string& text);

  const FormFolder& folder_;
  std::optional<std::filesystem::path> path_;
  std::string file_;  // the form file the copy is of
};

}  // namespace sf::app::designer
