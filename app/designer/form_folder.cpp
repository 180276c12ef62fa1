#include "app/designer/form_folder.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "app/designer/design_error.h"

namespace sf::app::designer {

namespace fs = std::filesystem;

FormFolder::FormFolder(const fs::path& root) {
  std::error_code error;
  root_ = fs::canonical(root, error);
  if (error || !fs::is_directory(root_)) throw std::runtime_error("the folder '" + root.string() + "' does not exist");
}

// The path as given, joined to the folder, before any link is followed.
fs::path FormFolder::Lexical(std::string_view relative) const {
  if (relative.empty() || relative.find('\0') != std::string_view::npos)
    Refuse(Refusal::BadRequest, "which file? give a path inside the designer's folder");
  const fs::path path(relative);
  // The root name and root directory are asked for separately because on Windows "C:a.json" and
  // "\a.json" are not absolute, yet joining them to root_ would drop part or all of it.
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory())
    Refuse(Refusal::Forbidden, "'" + std::string(relative) + "' is not a path inside the designer's folder");
  // Compares whole components, so a name such as "a..b.json" is allowed.
  for (const fs::path& part : path)
    if (part == "..")
      Refuse(Refusal::Forbidden, "'" + std::string(relative) + "' leads out of the designer's folder ('..')");
  return root_ / path;
}

// Compares component by component, not as text, so with the root /work/forms the path
// /work/forms-old/a.json is outside. The argument must be canonical already; a link or ".." in it
// would defeat the comparison.
bool FormFolder::Inside(const fs::path& canonical) const {
  const auto [rootEnd, pathEnd] = std::mismatch(root_.begin(), root_.end(), canonical.begin(), canonical.end());
  return rootEnd == root_.end();
}

namespace {

// Where a chain of links ends, each link's text taken from the folder that
// holds it; nothing for a loop or a folder on the way that does not exist.
std::optional<fs::path> LinkEnd(fs::path at) {
  constexpr int kMaxLinks = 40;
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    std::error_code error;
    const fs::path folder = fs::canonical(at.parent_path(), error);
    if (error) return std::nullopt;
    at = folder / at.filename();
    if (!fs::is_symlink(fs::symlink_status(at, error))) return at;
    const fs::path text = fs::read_symlink(at, error);
    if (error) return std::nullopt;
    at = text.is_absolute() ? text : folder / text;
  }
  return std::nullopt;
}

}  // namespace

fs::path FormFolder::FileToOpen(std::string_view relative) const {
  const fs::path lexical = Lexical(relative);
  std::error_code error;
  fs::path file = fs::canonical(lexical, error);
  if (error) {
    // Whether a file is there is told only of files inside: a path that
    // leads out (through a link, a dangling one too) is refused as such.
    const std::optional<fs::path> end = LinkEnd(lexical);
    std::error_code ignored;
    if (!Inside(end ? *end : fs::weakly_canonical(lexical.parent_path(), ignored)))
      Refuse(Refusal::Forbidden, "'" + std::string(relative) + "' leads out of the designer's folder");
    Refuse(Refusal::NotFound, "there is no file '" + std::string(relative) + "' in the designer's folder");
  }
  if (!Inside(file)) Refuse(Refusal::Forbidden, "'" + std::string(relative) + "' leads out of the designer's folder");
  if (!fs::is_regular_file(file, error)) Refuse(Refusal::BadRequest, "'" + std::string(relative) + "' is not a file");
  return file;
}

fs::path FormFolder::FileToSave(std::string_view relative) const {
  const fs::path lexical = Lexical(relative);
  if (lexical.extension() != ".json")
    Refuse(Refusal::BadRequest, "a form is saved as a .json file, not as '" + std::string(relative) + "'");
  std::error_code error;
  const fs::path folder = fs::canonical(lexical.parent_path(), error);
  if (error) {
    std::error_code ignored;
    if (!Inside(fs::weakly_canonical(lexical.parent_path(), ignored)))
      Refuse(Refusal::Forbidden, "'" + std::string(relative) + "' leads out of the designer's folder");
    Refuse(Refusal::NotFound, "the folder of '" + std::string(relative) + "' does not exist");
  }
  if (!Inside(folder)) Refuse(Refusal::Forbidden, "'" + std::string(relative) + "' leads out of the designer's folder");
  fs::path target = folder / lexical.filename();
  // A link is followed to its end, a dangling one too: a save writes where
  // it ends.
  if (fs::is_symlink(target, error) && !Holds(target))
    Refuse(Refusal::Forbidden, "'" + std::string(relative) + "' links out of the designer's folder");
  if (fs::exists(target, error) && !fs::is_regular_file(target, error))
    Refuse(Refusal::BadRequest, "'" + std::string(relative) + "' is not a file");
  return target;
}

bool FormFolder::Holds(const fs::path& path) const {
  const std::optional<fs::path> end = LinkEnd(path.is_absolute() ? path : root_ / path);
  return end && Inside(*end);
}

fs::path FormFolder::FolderOf(std::string_view relative) const {
  if (relative.empty()) return root_;
  std::error_code error;
  const fs::path folder = fs::canonical((root_ / fs::path(relative)).parent_path(), error);
  return !error && Inside(folder) ? folder : root_;
}

std::string FormFolder::Relative(const fs::path& file) const { return file.lexically_relative(root_).string(); }

std::vector<std::string> FormFolder::FormFiles() const {
  std::vector<std::string> files;
  std::error_code error;
  fs::recursive_directory_iterator it(root_, fs::directory_options::skip_permission_denied, error);
  // Stops at the first iteration error or at kMaxListed and keeps what it has. The limit applies
  // before sorting, so a cut list holds the files met first, not the first by name.
  for (const fs::recursive_directory_iterator end; !error && it != end && files.size() < kMaxListed;
       it.increment(error)) {
    // An entry at the depth limit can still be listed, but its contents are not visited.
    if (it.depth() >= kMaxDepth) it.disable_recursion_pending();
    std::error_code kind;
    // A link is listed when what it leads to is a form file of the folder.
    const fs::path file = fs::canonical(it->path(), kind);
    if (kind || !Inside(file) || it->path().extension() != ".json" || !fs::is_regular_file(file, kind)) continue;
    // Lists a link under its own path, not its target's.
    files.push_back(Relative(it->path()));
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace sf::app::designer
