#include "app/picture_output.h"

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "app/text_values.h"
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
  // An empty folder means the current directory. With the error code, is_directory reports a
  // failed lookup as false instead of throwing.
  if (!folder.empty() && !std::filesystem::is_directory(folder, error))
    throw std::runtime_error("cannot write '" + path + "': there is no folder '" + folder.string() + "'");
}

}  // namespace

void AddPictureOption(CommandLine& line, std::string_view help, std::optional<std::string>* path) {
  line.Option("-o,--output", "FILE.png", help, path);
}

std::string PicturePath(const std::optional<std::string>& given, std::string_view fallback) {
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

void WritePicture(const std::string& path, HBITMAP bitmap, std::ostream& out, const OutputOptions& options,
                  const uint8_t* alpha) {
  WriteOutputFile(
      path, [&](std::FILE* file) { return WritePngToFile(file, bitmap, alpha); }, out, options);
  // With "-" the PNG bytes themselves went to out, and a line of text would corrupt them.
  if (path != kStandardStream) out << Printable(path) << '\n';
}

void WritePicture(const std::string& path, HBITMAP bitmap, std::ostream& out, const uint8_t* alpha) {
  WritePicture(path, bitmap, out, OutputOptions{}, alpha);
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
