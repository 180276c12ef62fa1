#include "app/forms/host_files.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>

#include "app/forms/form_limits.h"
#include "app/forms/message_text.h"

namespace sf::app {

namespace fs = std::filesystem;

namespace {

std::string SystemMessage(int error) { return std::system_category().message(error); }

[[noreturn]] void Fail(const std::string& message, const std::string& reason = "") {
  throw HostFileError(Printable(message), Printable(reason.empty() ? message : reason));
}

// An input that cannot be read: "cannot read the form 'x': it is a folder".
[[noreturn]] void Unreadable(std::string_view what, const std::string& path, const std::string& reason) {
  Fail("cannot read the " + std::string(what) + " '" + path + "': " + reason, reason);
}

// A file descriptor that closes itself.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

const std::string kTooLarge =
    "it is larger than " + std::to_string(kMaxInputFileBytes >> 20) + " MiB, the most the host reads";

std::string ReadAtMostLimit(int fd, const std::string& path, std::string_view what) {
  std::string data;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Unreadable(what, path, SystemMessage(errno));
    if (n == 0) return data;
    if (data.size() + static_cast<size_t>(n) > kMaxInputFileBytes) Unreadable(what, path, kTooLarge);
    data.append(buffer, static_cast<size_t>(n));
  }
}

std::string ReadStandardInput(std::string_view what) {
  std::string data;
  char buffer[1 << 16];
  while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
    if (data.size() + static_cast<size_t>(std::cin.gcount()) > kMaxInputFileBytes) Unreadable(what, "-", kTooLarge);
    data.append(buffer, static_cast<size_t>(std::cin.gcount()));
  }
  std::cin.clear();
  return data;
}

}  // namespace

std::string ReadInputFile(const std::string& path, std::string_view what) {
  if (path == kStandardStream) return ReadStandardInput(what);
  // Non-blocking, so that opening a pipe with no writer cannot hang.
  const Descriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) Unreadable(what, path, SystemMessage(errno));
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) Unreadable(what, path, SystemMessage(errno));
  if (S_ISDIR(st.st_mode)) Unreadable(what, path, "it is a folder");
  if (!S_ISREG(st.st_mode))
    Unreadable(what, path, "it is not a regular file (a device, a pipe or a socket); '-' reads standard input");
  if (static_cast<uint64_t>(st.st_size) > kMaxInputFileBytes) Unreadable(what, path, kTooLarge);
  fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  return ReadAtMostLimit(fd.get(), path, what);
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

std::string OutputNameProblem(std::string_view path) {
  if (path.empty()) return "the output file has no name";
  if (path == kStandardStream) return "";
  const fs::path p(path);
  const std::string last = p.filename().string();
  if (last.empty() || last == "." || last == "..") return "'" + std::string(path) + "' names a folder, not a file";
  return "";
}

namespace {

// The file a chain of symbolic links ends at (which need not exist yet).
fs::path FollowLinks(const fs::path& path) {
  fs::path at = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(at, error))) return at;
    const fs::path target = fs::read_symlink(at, error);
    if (error) Fail("cannot follow the link '" + at.string() + "': " + error.message());
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  Fail("'" + path.string() + "' is a loop of symbolic links");
}

bool MayWrite(const struct stat& st) {
  const mode_t bit = st.st_uid == geteuid() ? S_IWUSR : st.st_gid == getegid() ? S_IWGRP : S_IWOTH;
  return (st.st_mode & bit) != 0;
}

// A short name beside the target that nobody else uses: the target's own
// name might already be as long as the folder allows.
fs::path TemporaryName(const fs::path& folder, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  return folder / (".sheenframe-" + std::to_string(getpid()) + '-' + std::to_string(counter++) + '-' +
                   std::to_string(attempt) + ".tmp");
}

// A FILE that writes into a std::ostream.
std::FILE* OpenStreamFile(std::ostream& stream) {
  cookie_io_functions_t io{};
  io.write = [](void* cookie, const char* data, size_t size) -> ssize_t {
    auto& out = *static_cast<std::ostream*>(cookie);
    out.write(data, static_cast<std::streamsize>(size));
    return out ? static_cast<ssize_t>(size) : -1;
  };
  return fopencookie(&stream, "wb", io);
}

void WriteToStream(const OutputWriter& write, std::ostream& stream) {
  std::FILE* file = OpenStreamFile(stream);
  if (!file) Fail("cannot write to standard output");
  const bool ok = write(file);
  if (std::fclose(file) != 0 || !ok || !stream.flush()) Fail("cannot write to standard output");
}

class Replacement {
 public:
  Replacement(const fs::path& target, const struct stat* old) : target_(target) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    for (unsigned attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
      temporary_ = TemporaryName(folder, attempt);
      fd_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, old ? 0600 : 0666);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) Fail("cannot create a file in '" + folder.string() + "': " + SystemMessage(errno));
    if (old) {
      // Its owner, where the user may give it; its permission bits always.
      if (old->st_uid != geteuid() || old->st_gid != getegid()) (void)fchown(fd_, old->st_uid, old->st_gid);
      if (fchmod(fd_, old->st_mode & 0777) != 0) Fail("cannot set the permissions of '" + target.string() + "'");
    }
  }
  ~Replacement() {
    if (file_) std::fclose(file_);
    if (fd_ >= 0) close(fd_);
    if (!committed_) unlink(temporary_.c_str());
  }
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  void Write(const OutputWriter& write) {
    file_ = fdopen(fd_, "wb");
    if (!file_) Fail("cannot write '" + target_.string() + "': " + SystemMessage(errno));
    fd_ = -1;
    const bool ok = write(file_) && std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
    const int error = errno;
    const bool closed = std::fclose(std::exchange(file_, nullptr)) == 0;
    if (!ok || !closed) Fail("cannot write '" + target_.string() + "': " + SystemMessage(error));
  }

  void Commit() {
    if (rename(temporary_.c_str(), target_.c_str()) != 0)
      Fail("cannot replace '" + target_.string() + "': " + SystemMessage(errno));
    committed_ = true;
  }

 private:
  fs::path target_;
  fs::path temporary_;
  int fd_ = -1;
  std::FILE* file_ = nullptr;
  bool committed_ = false;
};

}  // namespace

namespace {

bool IsNullDeviceStat(const struct stat& st) {
  struct stat null {};
  return S_ISCHR(st.st_mode) && stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) && st.st_rdev == null.st_rdev;
}

void WriteToNullDevice(const std::string& path, const OutputWriter& write) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) Fail("cannot write to '" + path + "': " + SystemMessage(errno));
  const bool written = write(file);
  if (std::fclose(file) != 0 || !written) Fail("cannot write to '" + path + "'");
}

}  // namespace

bool IsNullDevice(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && IsNullDeviceStat(st);
}

void WriteOutputFile(const std::string& path, const OutputWriter& write, std::ostream& standardOutput,
                     const OutputOptions& options) {
  if (const std::string problem = OutputNameProblem(path); !problem.empty()) Fail(problem);
  if (path == kStandardStream) return WriteToStream(write, standardOutput);
  // What the name ends at decides (stat follows links); the file replaced
  // is then the one the links name.
  struct stat st {};
  const bool exists = stat(path.c_str(), &st) == 0;
  const fs::path target = exists && !S_ISREG(st.st_mode) ? fs::path(path) : FollowLinks(path);
  if (exists && S_ISDIR(st.st_mode)) Fail("'" + path + "' is a folder, not a file");
  // The null device takes what is written and keeps nothing: written to as
  // it is, it is what a person asks for who wants the rest of a command's
  // work and not its file.
  if (exists && IsNullDeviceStat(st)) return WriteToNullDevice(path, write);
  if (exists && !S_ISREG(st.st_mode))
    Fail("'" + path + "' is not a regular file (a device, a pipe or a socket): nothing is written to it; '-' " +
         "writes to standard output");
  if (exists && !MayWrite(st) && !options.force)
    Fail("'" + path + "' is read-only: it is not replaced unless --force is given");
  // No folder is made: a mistyped path fails rather than writing where
  // nobody looks.
  std::error_code error;
  if (!exists && !target.parent_path().empty() && !fs::is_directory(target.parent_path(), error))
    Fail("there is no folder '" + target.parent_path().string() + "'");
  Replacement replacement(target, exists ? &st : nullptr);
  replacement.Write(write);
  replacement.Commit();
}

std::filesystem::path FormCodeFile() {
  // The loader may name the program as it was started, so the program is
  // found by its own link.
  Dl_info info{};
  std::error_code error;
  std::filesystem::path code;
  if (dladdr(reinterpret_cast<void*>(&FormCodeFile), &info) != 0 && info.dli_fname &&
      std::filesystem::path(info.dli_fname).is_absolute())
    code = std::filesystem::canonical(info.dli_fname, error);
  if (code.empty() || error) code = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : code;
}

}  // namespace sf::app
