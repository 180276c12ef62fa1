#include "app/designer/folder_token.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <system_error>

#include "app/designer/designer_server.h"

namespace sf::app::designer {

namespace fs = std::filesystem;

namespace {

constexpr size_t kTokenLength = 64;
constexpr size_t kMaxFileSize = 8192;  // the token and a long path

// FNV-1a over the path's bytes: the same name for the same folder on every
// start, whatever the build.
std::string FileNameOf(const fs::path& folder) {
  uint64_t hash = 14695981039346656037ULL;
  for (const char c : folder.string()) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name = "token-";
  for (int shift = 60; shift >= 0; shift -= 4) name += kHex[(hash >> shift) & 0xF];
  return name;
}

// Only the user may reach it: theirs, and nobody else's bits set.
bool Private(const struct stat& st) { return st.st_uid == geteuid() && (st.st_mode & 077) == 0; }

// Makes each missing folder of the path 0700; the last one must be private.
bool MakePrivateFolder(const fs::path& folder, std::ostream& notes) {
  std::error_code error;
  fs::path made;
  for (const fs::path& part : folder) {
    made /= part;
    if (mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
      notes << "cannot make " << made.string() << ": " << std::strerror(errno) << '\n';
      return false;
    }
  }
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !Private(st)) {
    notes << folder.string() << " is not a folder that only you can reach\n";
    return false;
  }
  return true;
}

bool IsToken(const std::string& text) {
  return text.size() == kTokenLength && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The kept token, when the file is private and of this folder.
std::string ReadToken(const fs::path& file, const fs::path& folder) {
  const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat st {};
  std::string text;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && Private(st) && st.st_size < static_cast<off_t>(kMaxFileSize)) {
    text.resize(static_cast<size_t>(st.st_size));
    const ssize_t n = read(fd, text.data(), text.size());
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  }
  close(fd);
  const size_t newline = text.find('\n');
  if (newline == std::string::npos) return {};
  const std::string token = text.substr(0, newline);
  const std::string path = text.substr(newline + 1);
  return IsToken(token) && path == folder.string() + "\n" ? token : std::string();
}

// Writes the file through a private temporary one and a rename, so that a
// reader never sees half a token.
bool WriteToken(const fs::path& file, const fs::path& folder, const std::string& token, std::ostream& notes) {
  const fs::path temporary = file.string() + "." + std::to_string(getpid()) + ".tmp";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    notes << "cannot write " << temporary.string() << ": " << std::strerror(errno) << '\n';
    return false;
  }
  const std::string text = token + "\n" + folder.string() + "\n";
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  if (!written || rename(temporary.c_str(), file.c_str()) != 0) {
    notes << "cannot write " << file.string() << ": " << std::strerror(errno) << '\n';
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

fs::path TokenFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && fs::path(state).is_absolute()) return fs::path(state) / "sheenframe" / "designer";
  const char* home = std::getenv("HOME");
  if (home && fs::path(home).is_absolute()) return fs::path(home) / ".local" / "state" / "sheenframe" / "designer";
  return {};
}

std::string FolderToken(const fs::path& folder, std::ostream& notes) {
  const fs::path where = TokenFolder();
  if (where.empty()) {
    notes << "no HOME to keep the token in: a page left open will not reconnect to the next start\n";
    return NewToken();
  }
  if (!MakePrivateFolder(where, notes)) return NewToken();
  const fs::path file = where / FileNameOf(folder);
  if (std::string kept = ReadToken(file, folder); !kept.empty()) return kept;
  std::string token = NewToken();
  (void)WriteToken(file, folder, token, notes);
  return token;
}

}  // namespace sf::app::designer
