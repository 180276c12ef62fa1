#include "app/designer/browser_launch.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

// POSIX leaves this declaration to the program. Passing it on gives the browser this process's
// environment.
extern char** environ;

namespace sf::app::designer {

namespace {

constexpr const char* kFallbacks[] = {"xdg-open", "sensible-browser", "x-www-browser", "www-browser"};

bool OnPath(const std::string& program) {
  // A name with a slash is a path already and is tested as it stands, as posix_spawnp also treats
  // it.
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && access((std::filesystem::path(folder) / program).c_str(), X_OK) == 0) return true;
  return false;
}

// The words of a command, split at blanks, "%s" replaced by the address
// (appended when the command has none).
std::vector<std::string> Words(const std::string& command, const std::string& url) {
  std::vector<std::string> words;
  std::istringstream in(command);
  bool placed = false;
  for (std::string word; in >> word;) {
    // The address goes in after the split, so it stays within one word: "prog --url=%s" gives two
    // words, the second being "--url=" followed by the address.
    if (const size_t at = word.find("%s"); at != std::string::npos) {
      word.replace(at, 2, url);
      placed = true;
    }
    words.push_back(word);
  }
  if (!placed) words.push_back(url);
  return words;
}

}  // namespace

std::vector<std::string> BrowserCommands() {
  std::vector<std::string> commands;
  if (const char* browser = std::getenv("BROWSER")) {
    std::istringstream list(browser);
    for (std::string command; std::getline(list, command, ':');)
      if (!command.empty()) commands.push_back(command);
  }
  commands.insert(commands.end(), std::begin(kFallbacks), std::end(kFallbacks));
  return commands;
}

RedirectPage::RedirectPage(const std::string& url) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const char* temporary = std::getenv("TMPDIR");
  const std::string base = runtime && *runtime ? runtime : temporary && *temporary ? temporary : "/tmp";
  std::string pattern = base + "/sheenframe-design-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder in " + base);
  folder_ = pattern;
  file_ = folder_ + "/designer.html";
  const int fd = open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  const std::string page =
      "<!DOCTYPE html>\n<meta charset=\"utf-8\">\n<meta http-equiv=\"refresh\" content=\"0; url=" + url +
      "\">\n<title>Sheenframe Designer</title>\n<a href=\"" + url + "\">Sheenframe Designer</a>\n";
  const bool written = fd >= 0 && write(fd, page.data(), page.size()) == static_cast<ssize_t>(page.size());
  if (fd >= 0) close(fd);
  if (!written) {
    unlink(file_.c_str());
    rmdir(folder_.c_str());
    throw std::runtime_error("cannot write " + file_);
  }
}

RedirectPage::~RedirectPage() {
  if (file_.empty()) return;
  unlink(file_.c_str());
  rmdir(folder_.c_str());
}

RedirectPage::RedirectPage(RedirectPage&& other) noexcept
    : folder_(std::exchange(other.folder_, {})), file_(std::exchange(other.file_, {})) {}

std::optional<RedirectPage> OpenInBrowser(const std::string& url, std::ostream& err) {
  std::optional<RedirectPage> page;
  try {
    page.emplace(url);
  } catch (const std::runtime_error& e) {
    err << "sheenframe design: " << e.what() << ": open the address above in a browser\n";
    return std::nullopt;
  }
  for (const std::string& command : BrowserCommands()) {
    std::vector<std::string> words = Words(command, page->FileUrl());
    if (words.empty() || !OnPath(words[0])) continue;
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) continue;
    // Reaped when it ends, so that it leaves nothing behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return page;
  }
  err << "sheenframe design: no browser to open (set $BROWSER, or install xdg-utils): open the address above in "
         "one\n";
  return std::nullopt;
}

}  // namespace sf::app::designer
