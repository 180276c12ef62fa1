// --open: the page in the person's browser, when there is one to start.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace sf::app::designer {

// The commands tried in turn: those of $BROWSER (a list separated by ':',
// as other programs read it, "%s" standing for the address), then
// xdg-open, sensible-browser, x-www-browser and www-browser.
std::vector<std::string> BrowserCommands();

// Starts the first of them found on the PATH with the address, not waiting
// for it; says on err when there is none.
void OpenInBrowser(const std::string& url, std::ostream& err);

}  // namespace sf::app::designer
