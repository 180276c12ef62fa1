// The files the host reads and writes, with the rules that keep a hostile
// or careless name from hanging the host, filling its memory or damaging
// what it replaces.
//
// Reading (forms, pictures): "-" is standard input; any other name must be
// a regular file (never a folder, a device or a pipe, which could block or
// never end), read whole up to kMaxInputFileBytes.
//
// Writing (pictures, forms): "-" is standard output; any other name is
// written under a temporary name in the target's folder and renamed over
// it, so a failed write leaves the old file as it was. Besides:
// - a symbolic link is followed, and the file it points to is replaced;
// - a target that is not a regular file (a folder, a device, a pipe,
//   /proc/self/fd/1) is refused: "-" is the way to standard output;
// - a file whose permission bits do not let the user write it is refused
//   unless force is given;
// - the replaced file's permission bits are kept (and its owner, where
//   the user may give it);
// - of a file with several hard links, the name given gets the new file
//   and the other names keep the old one, as with any save by renaming;
// - the temporary name is short, so a target name as long as its folder
//   allows works.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace sf::app {

inline constexpr std::string_view kStandardStream = "-";

// A file that cannot be read or written; the message names it and why.
class HostFileError : public std::runtime_error {
 public:
  // reason: the message without the file ("it is a folder"), for a caller
  // that names the file its own way.
  HostFileError(const std::string& message, std::string reason)
      : std::runtime_error(message), reason_(std::move(reason)) {}
  const std::string& Reason() const { return reason_; }

 private:
  std::string reason_;
};

// The whole file, or standard input (std::cin) for "-". what names the
// kind of file in messages ("form", "picture").
std::string ReadInputFile(const std::string& path, std::string_view what);

// Writes one output. write puts the contents into the open file and says
// whether that worked.
using OutputWriter = std::function<bool(std::FILE* file)>;

struct OutputOptions {
  bool force = false;  // replace a file that the user may not write
};

// Writes to the file at path, in a folder that must exist, by the rules
// above, or to standardOutput for "-". Throws HostFileError.
void WriteOutputFile(const std::string& path, const OutputWriter& write, std::ostream& standardOutput,
                     const OutputOptions& options = {});

// Why the name cannot be an output file ("'out/' names a folder, not a
// file"), or empty when it can. Used to refuse a bad name on the command
// line before anything runs.
std::string OutputNameProblem(std::string_view path);

// Whether the path is the null device (/dev/null, or a link to it), which
// takes an output and keeps nothing: it is written to as it is.
bool IsNullDevice(const std::string& path);

// The file that holds the code of the form model: the program, or the
// library for hosts that links it in. Empty when the system cannot say.
std::filesystem::path FormCodeFile();

}  // namespace sf::app
