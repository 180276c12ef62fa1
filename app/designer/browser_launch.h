// --open: the page in the person's browser, when there is one to start.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace sf::app::designer {

// The commands tried in turn: those of $BROWSER (a list separated by ':',
// as other programs read it, "%s" standing for the address), then
// xdg-open, sensible-browser, x-www-browser and www-browser.
std::vector<std::string> BrowserCommands();

// A page that sends the browser on to the address, in a file that only
// this user can read (0600, in a 0700 folder of its own under
// $XDG_RUNTIME_DIR or the temporary folder): the browser is given the
// file's name, so that the address with its token never stands on a
// command line, which every user can read in /proc. The file and its
// folder go with the object.
class RedirectPage {
 public:
  // Throws std::runtime_error when it cannot be written.
  explicit RedirectPage(const std::string& url);
  ~RedirectPage();
  RedirectPage(RedirectPage&& other) noexcept;
  RedirectPage& operator=(RedirectPage&&) = delete;
  RedirectPage(const RedirectPage&) = delete;
  RedirectPage& operator=(const RedirectPage&) = delete;

  // file:///.../designer.html
  std::string FileUrl() const { return "file://" + file_; }

 private:
  std::string folder_;
  std::string file_;
};

// Starts the first of them found on the PATH with a redirect page to the
// address, not waiting for it, and answers the page, which must stay while
// the browser may read it; says on err when there is no browser (or no
// page) and answers nothing.
std::optional<RedirectPage> OpenInBrowser(const std::string& url, std::ostream& err);

}  // namespace sf::app::designer
