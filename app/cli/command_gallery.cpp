// sheenframe gallery [-o FILE.png]: renders the gallery form, one picture
// of every look of the panel. The form is examples/gallery.json as it was
// when the program was built, so that the command needs no files beside
// the program and the server.
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "app/cli/command.h"
#include "app/cli/command_line.h"
#include "app/cli/picture_output.h"
#include "app/embedded_files.h"
#include "app/forms/form_file.h"

namespace sf::app {

// Made by the build from examples/ (sheen_embed_files): gallery.json.
std::span<const EmbeddedFile> EmbeddedGalleryFiles();

namespace {

constexpr std::string_view kGallerySource = "gallery.json (built in)";

}  // namespace

std::string_view BuiltInGalleryForm() { return FindEmbeddedFile(EmbeddedGalleryFiles(), "gallery.json")->body; }

int RunGallery(Arguments args, std::ostream& out, std::ostream& err) {
  PictureOption output;
  CommandLine line("gallery",
                   "Renders the gallery form, which is built into the program, as render renders a form file: one "
                   "picture of every look of the panel.");
  AddPictureOption(line, "the picture (default: gallery.png in the current folder)", &output);
  if (!line.Parse(args, out)) return kExitOk;
  const PictureTarget target = PicturePath(output, "gallery.png");
  const FormFile form = FormFromJson(BuiltInGalleryForm(), kGallerySource, err);
  return RenderFormToPicture(form, kGallerySource, target, /*design=*/false, /*strict=*/false, out, err,
                             OutputOptions{});
}

}  // namespace sf::app
