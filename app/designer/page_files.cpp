/*
 * Finds a page file by its exact path, taking "/" as "/index.html".
 */
#include "app/designer/page_files.h"

namespace sf::app::designer {

const PageFile* FindPageFile(std::string_view path) {
  if (path == "/") path = "/index.html";
  for (const PageFile& f : PageFiles())
    if (f.path == path) return &f;
  return nullptr;
}

}  // namespace sf::app::designer
