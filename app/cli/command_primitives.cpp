// sheenframe primitives [-o FILE.png]: renders the primitives picture and
// writes it as a PNG file.
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "app/cli/command.h"
#include "app/cli/command_line.h"
#include "app/cli/picture_output.h"
#include "app/cli/primitives_picture.h"
#include "platform/user/user_owners.h"

namespace sf::app {

int RunPrimitives(Arguments args, std::ostream& out, std::ostream& /*err*/) {
  PictureOption output;
  CommandLine line("primitives",
                   "Draws the platform's primitives into a 640 x 400 picture: lines in all octants, rectangles and "
                   "ellipses with null and solid brushes, a transparent blit built from raster operations, "
                   "StretchBlt up and down, FillRect with system colours, DrawIcon of a masked and an alpha icon, "
                   "and single pixels.");
  AddPictureOption(line, "the picture (default: primitives.png in the current folder)", &output);
  if (!line.Parse(args, out)) return kExitOk;
  const PictureTarget target = PicturePath(output, "primitives.png");
  const MemoryCanvas canvas(kPrimitivesWidth, kPrimitivesHeight);
  if (!canvas.ok()) throw std::runtime_error("cannot create a 640 x 400 bitmap to draw in");
  PaintPrimitives(canvas.dc());
  WritePicture(target, canvas.bitmap(), out);
  return kExitOk;
}

}  // namespace sf::app
