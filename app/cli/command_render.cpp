// sheenframe render FORM.json [-o FILE.png] [--design] [--strict] [--save FILE] [--force]: loads a
// form file, places and runs every control on it as a container does when it
// loads a form, writes the composed form as a PNG file and, if asked, saves
// the form as its controls write themselves.
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/cli/command.h"
#include "app/cli/command_line.h"
#include "app/cli/picture_output.h"
#include "app/cli/terminal_text.h"
#include "app/forms/form_file.h"
#include "app/forms/form_render.h"
#include "app/forms/live_form.h"
#include "app/forms/message_text.h"

namespace sf::app {

namespace {

[[noreturn]] void RefuseWarnings(std::string_view sourceName, int count) {
  throw std::runtime_error(Printable(sourceName) + " gave " + std::to_string(count) +
                           (count == 1 ? " warning" : " warnings") + ": --strict writes no picture");
}

}  // namespace

int RenderFormToPicture(const FormFile& form, std::string_view sourceName, const PictureTarget& target, bool design,
                        bool strict, std::ostream& out, std::ostream& err, const OutputOptions& output,
                        const std::string& savePath, FormSpelling spelling) {
  LiveForm live(form, design, sourceName, err);
  if (strict && live.WarningCount() > 0) RefuseWarnings(sourceName, live.WarningCount());
  WritePicture(target, live.Form().Image(), out, output);
  if (savePath.empty()) return kExitOk;
  // What the controls write now, with what the reader kept unread.
  FormFile saved = form;
  live.ResyncAll(saved.controls);
  SaveForm(savePath, saved, output, &out, spelling);
  return kExitOk;
}

int RunRender(Arguments args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> formPath;
  PictureOption output;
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
  bool strict = false;
  line.Flag("--strict", "fail on any warning (as check does), writing no picture", &strict);
  FormOutputOptions saves;
  AddFormOutputOptions(line, "then write the form file as its controls write themselves", &saves);
  OutputOptions options;
  line.Flag("--force", "replace a picture or form file that is read-only", &options.force);
  if (!line.Parse(args, out)) return kExitOk;
  // The output options are checked before the form is read, so that a bad
  // command line reads and writes nothing.
  PictureTarget target = PicturePath(output, "");
  const FormOutput save = FormOutputOf(saves);
  const std::string source = *formPath == kStandardStream ? "standard input" : *formPath;
  std::ostringstream warnings;
  const FormFile form = LoadForm(*formPath, warnings, FormReading::Saving(!save.path.empty()));
  err << warnings.str();
  const int count = CountLines(warnings.str());
  if (strict && count > 0) RefuseWarnings(source, count);
  if (target.path.empty()) target.path = DefaultPicturePath(form, *formPath);
  return RenderFormToPicture(form, source, target, design, strict, out, err, options, save.path, save.spelling);
}

}  // namespace sf::app
