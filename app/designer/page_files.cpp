#include "app/designer/page_files.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "app/embedded_files.h"

namespace sf::app {

// Made by the build from app/designer/page/ (sheen_embed_files).
std::span<const EmbeddedFile> EmbeddedPageFiles();

}  // namespace sf::app

namespace sf::app::designer {

namespace {

// The types of the files the page is made of; the build embeds the files of
// these extensions.
struct PageType {
  std::string_view extension;
  std::string_view type;
};
constexpr PageType kPageTypes[] = {
    {".html", "text/html; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
};

std::string_view TypeOf(std::string_view name) {
  for (const PageType& t : kPageTypes)
    if (name.ends_with(t.extension)) return t.type;
  throw std::logic_error("the designer's page has a file of an unknown type: " + std::string(name));
}

struct PageTable {
  std::vector<std::string> paths;
  std::vector<PageFile> files;

  PageTable() {
    const std::span<const EmbeddedFile> embedded = EmbeddedPageFiles();
    paths.reserve(embedded.size());
    for (const EmbeddedFile& f : embedded) paths.push_back("/" + std::string(f.name));
    for (size_t i = 0; i < embedded.size(); ++i)
      files.push_back(PageFile{paths[i], TypeOf(embedded[i].name), embedded[i].body});
  }
};

}  // namespace

std::span<const PageFile> PageFiles() {
  static const PageTable table;
  return table.files;
}

const PageFile* FindPageFile(std::string_view path) {
  if (path == "/") path = "/index.html";
  for (const PageFile& f : PageFiles())
    if (f.path == path) return &f;
  return nullptr;
}

}  // namespace sf::app::designer
