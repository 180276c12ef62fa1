// The designer's page: its HTML, style sheet, scripts and pictures, which
// the build puts into the program (every file of app/designer/page/ of the
// types below, sheen_embed_files), so that `sheenframe design` serves them
// from any folder and fetches nothing from anywhere else.
#pragma once

#include <span>
#include <string_view>

namespace sf::app::designer {

struct PageFile {
  std::string_view path;  // as requested: "/index.html", "/app.js"
  std::string_view type;  // its Content-Type, from its extension: .html, .css, .js, .svg, .png
  std::string_view body;
};

std::span<const PageFile> PageFiles();
// The file of that path, or null.
const PageFile* FindPageFile(std::string_view path);

}  // namespace sf::app::designer
