#include "app/designer/recovery_copy.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace sf::app::designer {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryPrefix = ".sheenframe-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::string_view kRecovered = ".recovered";

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("cannot write the recovery copy " + what + ": " + std::strerror(errno));
}

// A descriptor that closes itself.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd& operator=(Fd&&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The folder itself, never a link in its place.
Fd OpenFolder(const fs::path& folder) {
  Fd fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) Fail("in '" + folder.string() + "'");
  return fd;
}

// The text in a new 0600 file of the folder, on the disk; its name, which
// the removal of interrupted saves knows.
std::string WriteTemporary(int folder, const std::string& text) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = std::string(kTemporaryPrefix) + std::to_string(getpid()) + "-r" + std::to_string(counter++) +
                       std::string(kTemporarySuffix);
    const Fd fd(openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0 && errno == EEXIST) continue;
    if (fd.get() < 0) Fail("(a temporary file)");
    for (size_t done = 0; done < text.size();) {
      const ssize_t n = write(fd.get(), text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        const int error = errno;
        unlinkat(folder, name.c_str(), 0);
        errno = error;
        Fail("(writing it)");
      }
      done += static_cast<size_t>(n);
    }
    if (fsync(fd.get()) != 0) {
      unlinkat(folder, name.c_str(), 0);
      Fail("(writing it)");
    }
    return name;
  }
  Fail("(no free temporary name)");
}

std::string CopyName(const std::string& stem, int number) {
  return stem + std::string(kRecovered) + (number == 1 ? std::string() : '-' + std::to_string(number)) + ".json";
}

// Whether the name is a recovery copy of the stem: STEM.recovered.json or
// STEM.recovered-N.json.
bool IsCopyOf(const std::string& name, const std::string& stem) {
  const std::string head = stem + std::string(kRecovered);
  if (!name.starts_with(head) || !name.ends_with(".json")) return false;
  const std::string_view middle = std::string_view(name).substr(head.size(), name.size() - head.size() - 5);
  return middle.empty() || (middle.size() > 1 && middle[0] == '-' &&
                            std::all_of(middle.begin() + 1, middle.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

std::string StemOf(const std::string& file) {
  return file.empty() ? std::string("Untitled") : fs::path(file).stem().string();
}

// The process that wrote a temporary file, from its name; 0 for a name
// that is not one.
pid_t WriterOf(const std::string& name) {
  if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) return 0;
  pid_t pid = 0;
  size_t i = kTemporaryPrefix.size();
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && pid < 100000000; ++i) pid = pid * 10 + (name[i] - '0');
  return i < name.size() && name[i] == '-' ? pid : 0;
}

}  // namespace

fs::path RecoveryCopy::Create(const fs::path& folder, const std::string& stem, const std::string& text) {
  const Fd dir = OpenFolder(folder);
  const std::string temporary = WriteTemporary(dir.get(), text);
  for (int number = 1; number <= kMaxNumber; ++number) {
    const std::string name = CopyName(stem, number);
    // A hard link is made only where no file (nor link) has the name: an
    // earlier copy, read-only or not, is never replaced.
    if (linkat(dir.get(), temporary.c_str(), dir.get(), name.c_str(), 0) == 0) {
      unlinkat(dir.get(), temporary.c_str(), 0);
      return folder / name;
    }
    if (errno != EEXIST) break;
  }
  const int error = errno;
  unlinkat(dir.get(), temporary.c_str(), 0);
  errno = error;
  Fail("beside '" + (folder / stem).string() + "'");
}

fs::path RecoveryCopy::Write(const std::string& file, const std::string& text) {
  if (path_ && file_ == file) {
    const Fd dir = OpenFolder(path_->parent_path());
    const std::string temporary = WriteTemporary(dir.get(), text);
    if (renameat(dir.get(), temporary.c_str(), dir.get(), path_->filename().c_str()) == 0) return *path_;
    unlinkat(dir.get(), temporary.c_str(), 0);
  }
  path_ = Create(folder_.FolderOf(file), StemOf(file), text);
  file_ = file;
  return *path_;
}

std::optional<std::string> RecoveryCopy::OriginalOf(const std::string& file) {
  const fs::path path(file);
  const std::string name = path.filename().string();
  const size_t at = name.rfind(kRecovered);
  if (at == std::string::npos || at == 0 || !IsCopyOf(name, name.substr(0, at))) return std::nullopt;
  const std::string stem = name.substr(0, at);
  if (stem == "Untitled") return std::string();
  const std::string original = (path.parent_path() / (stem + ".json")).string();
  // A copy of a copy (opened and left unsaved twice) is one of the form.
  return OriginalOf(original).value_or(original);
}

void RecoveryCopy::Remove() {
  if (!path_) return;
  std::error_code ignored;
  fs::remove(*path_, ignored);
  path_.reset();
}

std::vector<fs::path> RecoveryCopy::Earlier(const FormFolder& folder, const std::string& file) {
  const fs::path where = folder.FolderOf(file);
  const std::string stem = StemOf(file);
  std::vector<std::pair<fs::file_time_type, fs::path>> found;
  std::error_code error;
  for (fs::directory_iterator it(where, error), end; !error && it != end; it.increment(error)) {
    std::error_code kind;
    if (!IsCopyOf(it->path().filename().string(), stem) || !it->is_regular_file(kind) || it->is_symlink(kind)) continue;
    found.emplace_back(it->last_write_time(kind), it->path());
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<fs::path> paths;
  paths.reserve(found.size());
  for (auto& [time, path] : found) paths.push_back(std::move(path));
  return paths;
}

int RecoveryCopy::RemoveInterruptedSaves(const FormFolder& folder) {
  int removed = 0;
  std::error_code error;
  fs::recursive_directory_iterator it(folder.Root(), fs::directory_options::skip_permission_denied, error);
  for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
    if (it.depth() >= FormFolder::kMaxDepth) it.disable_recursion_pending();
    const pid_t writer = WriterOf(it->path().filename().string());
    struct stat st {};
    if (writer <= 0 || writer == getpid() || lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != geteuid())
      continue;
    // A save under way in another running program keeps its file.
    if (kill(writer, 0) == 0 || errno != ESRCH) continue;
    if (unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace sf::app::designer
