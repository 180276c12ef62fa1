// Files that the build puts into the program (sheen_embed_files of
// cmake/SheenEmbed.cmake), so that it finds them from any folder and
// reads nothing beside it: the designer's page and the gallery form.
#pragma once

#include <span>
#include <string_view>

namespace sf::app {

struct EmbeddedFile {
  std::string_view name;  // its path below the folder it came from: "index.html"
  std::string_view body;
};

// The file of that name among files, or null.
inline const EmbeddedFile* FindEmbeddedFile(std::span<const EmbeddedFile> files, std::string_view name) {
  for (const EmbeddedFile& f : files)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace sf::app
