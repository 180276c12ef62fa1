// Writes the files a native build makes from the type library, with the
// build machine's compiler, before it cross-compiles:
//   typelib_files idl FILE.idl      the library's IDL (what `sheenframe typelib --idl` prints)
//   typelib_files toolbox FILE.bmp  the panel's 16 x 15 toolbox picture, a 24-bit BMP
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string_view>
#include <vector>

#include "typelib/library_printer.h"
#include "typelib/type_library.h"

namespace {

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A bottom-up 24-bit BMP, rows padded to four bytes.
std::vector<uint8_t> ToolboxBmp() {
  using namespace sf::typelib;
  const uint32_t rowBytes = (kToolboxBitmapWidth * 3 + 3) / 4 * 4;
  const uint32_t pixelBytes = rowBytes * kToolboxBitmapHeight;
  std::vector<uint8_t> out{'B', 'M'};
  PutLe(out, 54 + pixelBytes, 4);
  PutLe(out, 0, 4);
  PutLe(out, 54, 4);
  PutLe(out, 40, 4);
  PutLe(out, kToolboxBitmapWidth, 4);
  PutLe(out, kToolboxBitmapHeight, 4);
  PutLe(out, 1, 2);
  PutLe(out, 24, 2);
  PutLe(out, 0, 4);
  PutLe(out, pixelBytes, 4);
  PutLe(out, 3780, 4);  // 96 pixels per inch
  PutLe(out, 3780, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  for (int y = kToolboxBitmapHeight - 1; y >= 0; --y) {
    for (int x = 0; x < kToolboxBitmapWidth; ++x) PutLe(out, ToolboxBitmap()[y * kToolboxBitmapWidth + x], 3);
    for (uint32_t pad = kToolboxBitmapWidth * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: typelib_files idl|toolbox FILE\n";
    return 2;
  }
  const std::string_view what = argv[1];
  std::ofstream file(argv[2], std::ios::binary);
  if (what == "idl") {
    sf::typelib::PrintIdl(file);
  } else if (what == "toolbox") {
    const std::vector<uint8_t> bmp = ToolboxBmp();
    file.write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
  } else {
    std::cerr << "typelib_files: unknown file kind '" << what << "'\n";
    return 2;
  }
  if (!file.flush()) {
    std::cerr << "typelib_files: cannot write " << argv[2] << '\n';
    return 1;
  }
  return 0;
}
