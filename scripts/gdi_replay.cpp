// gdi_replay: a tiny Windows console program that replays a list of GDI
// calls read from standard input into a 32-bit DIB section of a memory DC
// and prints the pixels it asks for. It knows nothing about the cases: the
// lists come from Sheenframe's own reference tool, which also packs what
// this program prints (scripts/make-gdi-references builds and runs both).
//
// One call per line, numbers in decimal, colours as RRGGBB in hex:
//
//   canvas W H RRGGBB      a new W x H bitmap filled with the colour
//   pen RRGGBB | pen null  a new solid one-pixel pen (or the stock null pen)
//   brush RRGGBB | brush null
//   move X Y               MoveToEx
//   line X Y               LineTo
//   ellipse L T R B        Ellipse
//   rectangle L T R B      Rectangle
//   patblt X Y W H         PatBlt of the brush (PATCOPY)
//   fill L T R B RRGGBB    FillRect with a new brush of the colour
//   dump NAME              prints "dump NAME W H" and one line per row: the
//                          row's runs as RRGGBB*COUNT, separated by spaces
//
// Anything else is an error: the program says which line and stops.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

HDC dc;
HBITMAP bitmap;
HGDIOBJ firstBitmap;
HPEN pen;
HBRUSH brush;
const unsigned* bits;
int width, height;

COLORREF FromHex(unsigned rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

void NewCanvas(int w, int h, unsigned rgb) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* memory = nullptr;
  HBITMAP next = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
  SelectObject(dc, next);
  if (bitmap) DeleteObject(bitmap);
  bitmap = next;
  bits = static_cast<const unsigned*>(memory);
  width = w;
  height = h;
  RECT all{0, 0, w, h};
  HBRUSH fill = CreateSolidBrush(FromHex(rgb));
  FillRect(dc, &all, fill);
  DeleteObject(fill);
}

// Selects the new pen or brush (a stock object when it is null), then
// deletes the one it replaces, which is no longer selected.
template <class Handle>
void Replace(Handle* current, Handle next, int stock) {
  SelectObject(dc, next ? HGDIOBJ(next) : GetStockObject(stock));
  if (*current) DeleteObject(*current);
  *current = next;
}

void Dump(const char* name) {
  GdiFlush();
  std::printf("dump %s %d %d\n", name, width, height);
  for (int y = 0; y < height; ++y) {
    const unsigned* row = bits + static_cast<size_t>(y) * width;
    for (int x = 0; x < width;) {
      int n = 1;
      while (x + n < width && row[x + n] == row[x]) ++n;
      std::printf("%s%06X*%d", x ? " " : "", row[x] & 0xFFFFFF, n);
      x += n;
    }
    std::printf("\n");
  }
}

// One call; false when the line is not one.
bool Replay(const char* line) {
  char word[16] = {}, text[256] = {};
  int a = 0, b = 0, c = 0, d = 0;
  unsigned rgb = 0;
  if (std::sscanf(line, "%15s", word) != 1) return true;  // an empty line
  const std::string call = word;
  if (call == "canvas" && std::sscanf(line, "%*s %d %d %x", &a, &b, &rgb) == 3 && a > 0 && b > 0) {
    NewCanvas(a, b, rgb);
  } else if ((call == "pen" || call == "brush") && std::sscanf(line, "%*s %255s", text) == 1) {
    const bool none = std::strcmp(text, "null") == 0;
    if (!none && std::sscanf(text, "%x", &rgb) != 1) return false;
    if (call == "pen") Replace(&pen, none ? HPEN{} : CreatePen(PS_SOLID, 1, FromHex(rgb)), NULL_PEN);
    if (call == "brush") Replace(&brush, none ? HBRUSH{} : CreateSolidBrush(FromHex(rgb)), NULL_BRUSH);
  } else if (call == "move" && std::sscanf(line, "%*s %d %d", &a, &b) == 2) {
    MoveToEx(dc, a, b, nullptr);
  } else if (call == "line" && std::sscanf(line, "%*s %d %d", &a, &b) == 2) {
    LineTo(dc, a, b);
  } else if (call == "ellipse" && std::sscanf(line, "%*s %d %d %d %d", &a, &b, &c, &d) == 4) {
    Ellipse(dc, a, b, c, d);
  } else if (call == "rectangle" && std::sscanf(line, "%*s %d %d %d %d", &a, &b, &c, &d) == 4) {
    Rectangle(dc, a, b, c, d);
  } else if (call == "patblt" && std::sscanf(line, "%*s %d %d %d %d", &a, &b, &c, &d) == 4) {
    PatBlt(dc, a, b, c, d, PATCOPY);
  } else if (call == "fill" && std::sscanf(line, "%*s %d %d %d %d %x", &a, &b, &c, &d, &rgb) == 5) {
    RECT box{a, b, c, d};
    HBRUSH fill = CreateSolidBrush(FromHex(rgb));
    FillRect(dc, &box, fill);
    DeleteObject(fill);
  } else if (call == "dump" && std::sscanf(line, "%*s %255s", text) == 1 && bitmap) {
    Dump(text);
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main() {
  dc = CreateCompatibleDC(nullptr);
  firstBitmap = GetCurrentObject(dc, OBJ_BITMAP);
  char line[512];
  for (int number = 1; std::fgets(line, sizeof line, stdin); ++number) {
    if (!Replay(line)) {
      std::fprintf(stderr, "gdi_replay: line %d is no call: %s", number, line);
      return 1;
    }
  }
  SelectObject(dc, firstBitmap);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  if (bitmap) DeleteObject(bitmap);
  if (pen) DeleteObject(pen);
  if (brush) DeleteObject(brush);
  DeleteDC(dc);
  return 0;
}
