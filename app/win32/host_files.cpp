// The host's files on the real platform, by the rules of host_files.h:
// names are UTF-8 and reach the system as its wide names; an input must be
// a regular file of at most kMaxInputFileBytes; an output is written under
// a temporary name in the target's folder and moved over the target, so
// that a failed write leaves the old file as it was.
#include "app/forms/host_files.h"

#include <atomic>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>

#include "app/forms/form_limits.h"
#include "app/forms/message_text.h"
#include "platform/win32/windows_api.h"

namespace sf::app {

namespace {

[[noreturn]] void Fail(const std::string& message, const std::string& reason = "") {
  throw HostFileError(Printable(message), Printable(reason.empty() ? message : reason));
}

[[noreturn]] void Unreadable(std::string_view what, const std::string& path, const std::string& reason) {
  Fail("cannot read the " + std::string(what) + " '" + path + "': " + reason, reason);
}

std::wstring Wide(const std::string& text) {
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

// The system's text for an error code, without its line break.
std::string SystemMessage(::DWORD error) {
  wchar_t* text = nullptr;
  const ::DWORD length =
      ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length ? std::wstring(text, length) : L"error " + std::to_wstring(error);
  if (text) ::LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
    message.pop_back();
  const int n =
      ::WideCharToMultiByte(CP_UTF8, 0, message.data(), static_cast<int>(message.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, message.data(), static_cast<int>(message.size()), utf8.data(), n, nullptr, nullptr);
  return utf8;
}

const std::string kTooLarge =
    "it is larger than " + std::to_string(kMaxInputFileBytes >> 20) + " MiB, the most the host reads";

// A file handle that closes itself.
class File {
 public:
  explicit File(HANDLE handle) : handle_(handle) {}
  ~File() {
    if (ok()) ::CloseHandle(handle_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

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
  const std::wstring name = Wide(path);
  const ::DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    Unreadable(what, path, "it is a folder");
  const File file(::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.ok()) Unreadable(what, path, SystemMessage(::GetLastError()));
  if (::GetFileType(file.get()) != FILE_TYPE_DISK)
    Unreadable(what, path, "it is not a regular file (a device or a pipe); '-' reads standard input");
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size)) Unreadable(what, path, SystemMessage(::GetLastError()));
  if (static_cast<uint64_t>(size.QuadPart) > kMaxInputFileBytes) Unreadable(what, path, kTooLarge);
  std::string data(static_cast<size_t>(size.QuadPart), '\0');
  size_t done = 0;
  while (done < data.size()) {
    ::DWORD read = 0;
    if (!::ReadFile(file.get(), data.data() + done, static_cast<::DWORD>(data.size() - done), &read, nullptr))
      Unreadable(what, path, SystemMessage(::GetLastError()));
    if (read == 0) break;
    done += read;
  }
  data.resize(done);
  return data;
}

std::string OutputNameProblem(std::string_view path) {
  if (path.empty()) return "the output file has no name";
  if (path == kStandardStream) return "";
  const std::string last = std::filesystem::path(std::string(path)).filename().string();
  if (last.empty() || last == "." || last == "..") return "'" + std::string(path) + "' names a folder, not a file";
  return "";
}

void WriteOutputFile(const std::string& path, const OutputWriter& write, std::ostream& standardOutput,
                     const OutputOptions& options) {
  if (const std::string problem = OutputNameProblem(path); !problem.empty()) Fail(problem);
  if (path == kStandardStream) {
    // The file is written whole first, then copied to the stream.
    std::FILE* file = std::tmpfile();
    if (!file) Fail("cannot write to standard output");
    const bool ok = write(file) && std::fflush(file) == 0;
    std::rewind(file);
    char buffer[1 << 16];
    size_t n = 0;
    while (ok && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
      standardOutput.write(buffer, static_cast<std::streamsize>(n));
    std::fclose(file);
    if (!ok || !standardOutput.flush()) Fail("cannot write to standard output");
    return;
  }
  const std::wstring target = Wide(path);
  const ::DWORD attributes = ::GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) Fail("'" + path + "' is a folder, not a file");
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY) && !options.force)
    Fail("'" + path + "' is read-only: it is not replaced unless --force is given");
  const std::filesystem::path folder = std::filesystem::path(target).parent_path();
  std::error_code error;
  if (!folder.empty() && !std::filesystem::is_directory(folder, error))
    Fail("there is no folder '" + std::filesystem::path(folder).string() + "'");
  static std::atomic<unsigned> counter{0};
  const std::wstring temporary =
      (folder.empty() ? std::filesystem::path(L".") : folder) /
      (L".sheenframe-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(counter++) + L".tmp");
  std::FILE* file = _wfopen(temporary.c_str(), L"wbx");
  if (!file) Fail("cannot create a file in the folder of '" + path + "'");
  const bool ok = write(file) && std::fflush(file) == 0;
  const bool closed = std::fclose(file) == 0;
  if (!ok || !closed) {
    ::DeleteFileW(temporary.c_str());
    Fail("cannot write '" + path + "'");
  }
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY))
    ::SetFileAttributesW(target.c_str(), attributes & ~::DWORD{FILE_ATTRIBUTE_READONLY});
  if (!::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    const ::DWORD code = ::GetLastError();
    ::DeleteFileW(temporary.c_str());
    Fail("cannot replace '" + path + "': " + SystemMessage(code));
  }
}

std::filesystem::path FormCodeFile() {
  // The module whose code this is: the program, or a DLL that links it in.
  ::HMODULE module = nullptr;
  if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<::LPCWSTR>(&FormCodeFile), &module))
    return {};
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const ::DWORD length = ::GetModuleFileNameW(module, name.data(), static_cast<::DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) return std::filesystem::path(name.substr(0, length));
    name.resize(name.size() * 2);
  }
}

}  // namespace sf::app
