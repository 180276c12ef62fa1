// sheenframe render FORM.json [-o FILE.png] [--design]: loads a form file,
// places and runs every control on it as a container does when it loads a
// form, and writes the composed form as a PNG file.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/command.h"
#include "app/form_file.h"
#include "app/form_render.h"
#include "app/picture_output.h"

namespace sf::app {

namespace {

struct RenderArguments {
  std::string formPath;
  std::vector<std::string_view> outputArgs;  // -o and its file, for ParseOutputPath
  bool design = false;
};

RenderArguments ParseRenderArguments(Arguments args) {
  RenderArguments parsed;
  std::optional<std::string> form;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--design") {
      parsed.design = true;
    } else if (arg == "-o" || arg == "--output") {
      parsed.outputArgs.push_back(arg);
      if (i + 1 < args.size()) parsed.outputArgs.push_back(args[++i]);
    } else if (arg.starts_with("-") && arg != "-") {
      throw UsageError("unknown option '" + std::string(arg) + "'");
    } else if (form) {
      throw UsageError("one form file at a time: '" + *form + "' and '" + std::string(arg) + "'");
    } else {
      form = std::string(arg);
    }
  }
  if (!form || form->empty()) throw UsageError("which form file?");
  parsed.formPath = *form;
  return parsed;
}

}  // namespace

int RenderFormToPicture(const FormFile& form, std::string_view sourceName, const std::string& path, bool design,
                        std::ostream& out, std::ostream& err) {
  const FormRendering rendering(form, design, sourceName, err);
  WritePicture(path, rendering.Image());
  out << path << '\n';
  return kExitOk;
}

int RunRender(Arguments args, std::ostream& out, std::ostream& err) {
  const RenderArguments parsed = ParseRenderArguments(args);
  // The output option is checked before the form is read, so that a bad
  // command line reads and writes nothing.
  const std::string given = ParseOutputPath(parsed.outputArgs, "");
  const FormFile form = LoadForm(parsed.formPath, err);
  const std::string path = given.empty() ? DefaultPicturePath(form, parsed.formPath) : given;
  return RenderFormToPicture(form, parsed.formPath, path, parsed.design, out, err);
}

}  // namespace sf::app
