// sheenframe primitives [-o FILE.png]: renders the primitives picture and
// writes it as a PNG file.
#include <ostream>
#include <stdexcept>

#include "app/command.h"
#include "app/gdi_owners.h"
#include "app/picture_output.h"
#include "app/primitives_picture.h"

namespace sf::app {

int RunPrimitives(Arguments args, std::ostream& out, std::ostream& /*err*/) {
  const std::string path = ParseOutputPath(args, "out/primitives.png");
  const Canvas canvas(kPrimitivesWidth, kPrimitivesHeight);
  if (!canvas.ok()) throw std::runtime_error("cannot create a 640 x 400 bitmap to draw in");
  PaintPrimitives(canvas.dc());
  WritePicture(path, canvas.bitmap());
  out << path << '\n';
  return kExitOk;
}

}  // namespace sf::app
