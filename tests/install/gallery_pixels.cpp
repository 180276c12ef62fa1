// A host of an installed Sheenframe, built by scripts/check-install against
// the prefix alone: loads a form file through the hosts' C++ API, renders it
// into a buffer and holds its pixels to the picture `sheenframe render`
// wrote of the same file.
//
//   gallery_pixels FORM.json RENDERED.png
#include <sheenframe/sheenframe.h>

#include <png.h>

#include <cstdio>
#include <iostream>
#include <vector>

int main(int argc, char** argv) try {
  if (argc != 3) {
    std::cerr << "usage: gallery_pixels FORM.json RENDERED.png\n";
    return 2;
  }
  const sheenframe::Image drawn = sheenframe::Form::Load(argv[1]).Render();
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, argv[2])) throw sheenframe::Error(0, "cannot read the rendered picture");
  png.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rendered(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rendered.data(), 0, nullptr))
    throw sheenframe::Error(0, "cannot decode the rendered picture");
  if (drawn.width != static_cast<int32_t>(png.width) || drawn.height != static_cast<int32_t>(png.height) ||
      drawn.rgba != rendered) {
    std::cerr << "gallery_pixels: the API drew " << drawn.width << " x " << drawn.height
              << " pixels other than render's " << png.width << " x " << png.height << '\n';
    return 1;
  }
  std::cout << "gallery_pixels: " << drawn.width << " x " << drawn.height << " pixels, the same as render's\n";
} catch (const sheenframe::Error& e) {
  std::cerr << "gallery_pixels: " << e.what() << '\n';
  return 1;
}
