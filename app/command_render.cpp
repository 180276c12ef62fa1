// sheenframe render FORM.json [-o FILE.png] [--design] [--force]: loads a form file,
// places and runs every control on it as a container does when it loads a
// form, and writes the composed form as a PNG file.
#include <optional>
#include <ostream>
#include <string>

#include "app/command.h"
#include "app/command_line.h"
#include "app/form_file.h"
#include "app/form_render.h"
#include "app/picture_output.h"

namespace sf::app {

int RenderFormToPicture(const FormFile& form, std::string_view sourceName, const std::string& path, bool design,
                        std::ostream& out, std::ostream& err, const OutputOptions& output) {
  const FormRendering rendering(form, design, sourceName, err);
  WritePicture(path, rendering.Image(), out, output);
  return kExitOk;
}

int RunRender(Arguments args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> formPath;
  std::optional<std::string> output;
  bool design = false;
  CommandLine line("render",
                   "Loads a form file and runs it as a container runs a loaded form: every control is made through "
                   "the server's class objects, sited, and hears Initialize, ReadProperties, Resize and Show; the "
                   "form then composes what its controls show and the picture is written.");
  line.Argument("FORM.json", "the form file (- reads it from standard input)", &formPath).Required();
  AddPictureOption(line,
                   "the picture (default: the form's name with .png in the current folder, or the form file's "
                   "own name when the form's name cannot be a file name)",
                   &output);
  line.Flag("--design", "run the form in the designer (the ambient UserMode is False)", &design);
  OutputOptions options;
  line.Flag("--force", "replace a picture that is read-only", &options.force);
  if (!line.Parse(args, out)) return kExitOk;
  // The output option is checked before the form is read, so that a bad
  // command line reads and writes nothing.
  const std::string given = PicturePath(output, "");
  const FormFile form = LoadForm(*formPath, err);
  const std::string path = given.empty() ? DefaultPicturePath(form, *formPath) : given;
  return RenderFormToPicture(form, *formPath == kStandardStream ? "standard input" : *formPath, path, design, out, err,
                             options);
}

}  // namespace sf::app
