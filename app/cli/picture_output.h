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

#include "app/cli/command_line.h"
#include "app/forms/form_file.h"
#include "app/forms/host_files.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png_writer.h"

namespace sf::app {

// What the picture options of the command line give, as they were given.
struct PictureOption {
  std::optional<std::string> path;
  std::optional<std::string> compression;
};

// Where a picture goes and how its file is compressed, once checked.
struct PictureTarget {
  std::string path;  // empty: no picture
  PngCompression compression = PngCompression::Fast;
};

// Declares "--png-compression fast|default|small", then "-o, --output
// FILE.png" (so that a Required() after it applies to -o).
void AddPictureOption(CommandLine& line, std::string_view help, PictureOption* option);

// The path the picture goes to: the given one ("-": standard output), or
// fallback without one, and the compression given. Throws UsageError for
// a name that does not end in ".png" or has nothing before it or names a
// folder, or a compression that is not one of the three, and
// std::runtime_error for a folder that does not exist: no command makes
// folders, so that a mistyped path fails instead of leaving a picture
// where nobody looks.
PictureTarget PicturePath(const PictureOption& given, std::string_view fallback);

// Writes the bitmap as a PNG file at the target's path (RGBA with alpha, one byte per
// pixel, as WritePng takes it) by the rules of host_files.h, and prints the
// path on a line of its own on out, as every command that writes a picture
// does; "-" writes the picture itself to out instead. Throws
// std::runtime_error (HostFileError), naming the path, when that fails.
void WritePicture(const PictureTarget& target, HBITMAP bitmap, std::ostream& out, const OutputOptions& options,
                  const uint8_t* alpha = nullptr);
void WritePicture(const PictureTarget& target, HBITMAP bitmap, std::ostream& out, const uint8_t* alpha = nullptr);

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
