// What every command that writes a picture shares: its -o option, the
// checks of the path, the writing of the PNG file and the line that names
// it on standard output; and what those that save a form file share, their
// --save and --save-typed options.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "app/form_file.h"
#include "app/host_files.h"
#include "platform/gdi/gdi.h"

namespace sf::app {

// Declares "-o, --output FILE.png".
void AddPictureOption(CommandLine& line, std::string_view help, std::optional<std::string>* path);

// The path the picture goes to: the given one ("-": standard output), or
// fallback without one. Throws UsageError for a name that does not end in
// ".png" or has nothing before it or names a folder, and
// std::runtime_error for a folder that does not exist: no command makes
// folders, so that a mistyped path fails instead of leaving a picture
// where nobody looks.
std::string PicturePath(const std::optional<std::string>& given, std::string_view fallback);

// Writes the bitmap as a PNG file at path (RGBA with alpha, one byte per
// pixel, as WritePng takes it) by the rules of host_files.h, and prints the
// path on a line of its own on out, as every command that writes a picture
// does; "-" writes the picture itself to out instead. Throws
// std::runtime_error (HostFileError), naming the path, when that fails.
void WritePicture(const std::string& path, HBITMAP bitmap, std::ostream& out, const OutputOptions& options,
                  const uint8_t* alpha = nullptr);
void WritePicture(const std::string& path, HBITMAP bitmap, std::ostream& out, const uint8_t* alpha = nullptr);

// Where a form file is saved and how (empty: no save).
struct FormOutput {
  std::string path;
  FormSpelling spelling = FormSpelling::Readable;
};

// The --save FILE and --save-typed FILE options; help says what --save
// writes.
struct FormOutputOptions {
  std::optional<std::string> save;
  std::optional<std::string> saveTyped;
};
void AddFormOutputOptions(CommandLine& line, std::string_view help, FormOutputOptions* given);
// The save they ask for. Throws UsageError for both at once and for a name
// that names a folder.
FormOutput FormOutputOf(const FormOutputOptions& given);

}  // namespace sf::app
