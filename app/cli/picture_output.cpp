#include "app/cli/picture_output.h"

#include <filesystem>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "app/forms/message_text.h"
#include "platform/base/text_compare.h"
#include "platform/gdi/png_writer.h"

namespace sf::app {

namespace {

bool HasPngExtension(std::string_view path) {
  constexpr std::string_view kExtension = ".png";
  return path.size() > kExtension.size() && EndsWithNoCase(path, kExtension);
}

void CheckFolder(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code error;
  if (!folder.empty() && !std::filesystem::is_directory(folder, error))
    throw std::runtime_error("cannot write '" + path + "': there is no folder '" + folder.string() + "'");
}

// The names of the compressions, from their one table: "fast|default|small"
// with the separator "|", "fast, default or small" without.
std::string CompressionChoices(std::string_view separator = {}) {
  std::string choices;
  const size_t count = std::size(kPngCompressionNames);
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) choices += !separator.empty() ? separator : i + 1 == count ? " or " : ", ";
    choices += kPngCompressionNames[i].name;
  }
  return choices;
}

PngCompression CheckedCompression(const std::optional<std::string>& given) {
  if (!given) return PngCompression::Fast;
  if (const std::optional<PngCompression> compression = PngCompressionNamed(*given)) return *compression;
  throw UsageError("--png-compression takes " + CompressionChoices() + ", not " + Quoted(*given));
}

std::string CheckedPath(const std::optional<std::string>& given, std::string_view fallback) {
  if (!given) return std::string(fallback);
  if (*given == kStandardStream || IsNullDevice(*given)) return *given;
  if (const std::string problem = OutputNameProblem(*given); !problem.empty()) throw UsageError(problem);
  const std::string name = std::filesystem::path(*given).filename().string();
  if (name.size() == 4 && HasPngExtension("x" + name))
    throw UsageError("the output file " + Quoted(*given) + " has no name before its .png");
  if (!HasPngExtension(*given)) throw UsageError("the output file " + Quoted(*given) + " must end in .png");
  CheckFolder(*given);
  return *given;
}

}  // namespace

void AddPictureOption(CommandLine& line, std::string_view help, PictureOption* option) {
  line.Option("--png-compression", CompressionChoices("|"),
              "how hard the PNG file is compressed: fast (the default), default (libpng's own settings) or small "
              "(the smallest file, slowest); the pixels are the same",
              &option->compression);
  line.Option("-o,--output", "FILE.png", help, &option->path);
}

PictureTarget PicturePath(const PictureOption& given, std::string_view fallback) {
  const PngCompression compression = CheckedCompression(given.compression);
  return {CheckedPath(given.path, fallback), compression};
}

void WritePicture(const PictureTarget& target, HBITMAP bitmap, std::ostream& out, const OutputOptions& options,
                  const uint8_t* alpha) {
  WriteOutputFile(
      target.path, [&](std::FILE* file) { return WritePngToFile(file, bitmap, alpha, target.compression); }, out,
      options);
  if (target.path != kStandardStream) out << Printable(target.path) << '\n';
}

void WritePicture(const PictureTarget& target, HBITMAP bitmap, std::ostream& out, const uint8_t* alpha) {
  WritePicture(target, bitmap, out, OutputOptions{}, alpha);
}

void AddFormOutputOptions(CommandLine& line, std::string_view help, FormOutputOptions* given) {
  line.Option("--save", "FILE",
              std::string(help) +
                  ", readably: enumeration members by name, colours as #RRGGBB or system:Name, and the schema's "
                  "$schema (- writes it to standard output)",
              &given->save);
  line.Option("--save-typed", "FILE", "write it so instead with each value typed as the controls wrote it",
              &given->saveTyped);
}

FormOutput FormOutputOf(const FormOutputOptions& given) {
  if (given.save && given.saveTyped) throw UsageError("--save and --save-typed write one file: give one");
  FormOutput save{given.save.value_or(given.saveTyped.value_or("")),
                  given.saveTyped ? FormSpelling::Typed : FormSpelling::Readable};
  if (const std::string problem = OutputNameProblem(save.path); !save.path.empty() && !problem.empty())
    throw UsageError(problem);
  return save;
}

}  // namespace sf::app
