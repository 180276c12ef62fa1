// The one folder the designer reaches: the folder of the form it was
// started on (or the current folder). Open and Save take paths relative
// to it; an absolute path, a "..", or a path that a symbolic link leads
// out of the folder is refused, so that the page (or whoever has its
// token) can read and write form files there and nowhere else.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sf::app::designer {

class FormFolder {
 public:
  // Throws std::runtime_error when the folder does not exist.
  explicit FormFolder(const std::filesystem::path& root);

  const std::filesystem::path& Root() const { return root_; }

  // The existing regular file the relative path names. Throws DesignError:
  // forbidden for a path that leaves the folder, not found for one that
  // names nothing there, a bad request for an empty path or a folder.
  std::filesystem::path FileToOpen(std::string_view relative) const;
  // Where a save of the relative path writes: inside the folder, in a
  // folder that exists, a ".json" name that is no folder.
  std::filesystem::path FileToSave(std::string_view relative) const;
  // The folder, inside this one, that holds the file the relative path
  // names (which need not exist): the root itself for an empty path or one
  // whose folder is not inside.
  std::filesystem::path FolderOf(std::string_view relative) const;
  // Whether the path, absolute or relative to the root, ends inside the
  // folder once every link on the way and at its end is followed (a
  // dangling link by its text): false for a loop or a path that leaves.
  bool Holds(const std::filesystem::path& path) const;
  // The path relative to the folder, for showing.
  std::string Relative(const std::filesystem::path& file) const;

  // The ".json" files of the folder and its subfolders, relative and in
  // order; at most kMaxListed of them, at most kMaxDepth folders deep,
  // following no links out of it.
  static constexpr size_t kMaxListed = 2000;
  static constexpr int kMaxDepth = 6;
  std::vector<std::string> FormFiles() const;

 private:
  std::filesystem::path Lexical(std::string_view relative) const;
  bool Inside(const std::filesystem::path& canonical) const;

  std::filesystem::path root_;  // canonical
};

}  // namespace sf::app::designer
