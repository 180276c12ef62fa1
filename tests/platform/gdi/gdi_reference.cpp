#include "tests/platform/gdi/gdi_reference.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_owners.h"

namespace sf::test {

namespace {

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz";
// Less one for the terminating NUL that sizeof counts: 26 letters, so 26 colours to a case.
constexpr size_t kMaxColors = sizeof kLetters - 1;

std::string Hex(uint32_t rgb) {
  char text[8];
  // The mask keeps the value to six digits, which with the NUL take seven of the eight bytes.
  std::snprintf(text, sizeof text, "%06X", rgb & 0xFFFFFF);
  return text;
}

uint32_t ParseHex(const std::string& text) {
  size_t used = 0;
  const unsigned long value = std::stoul(text, &used, 16);
  // stoul stops quietly at the first character it can't use, so the used count catches a tail such
  // as "3366C!", and the length catches short forms such as "FFF".
  if (used != text.size() || text.size() != 6) throw std::invalid_argument("not a colour: " + text);
  return static_cast<uint32_t>(value);
}

// ---------------------------------------------------------------------------
// Rows as runs of palette letters
// ---------------------------------------------------------------------------

std::string EncodeRow(const uint32_t* row, int width, const std::vector<uint32_t>& palette) {
  std::string out;
  for (int x = 0; x < width;) {
    int n = 1;
    while (x + n < width && row[x + n] == row[x]) ++n;
    // Every colour of the row must be in the palette, as nothing here handles a miss;
    // WriteReferenceFile collects the palette from the same picture. With white as a and black as
    // b, three white pixels, a black one and two white ones become "a3ba2".
    const auto index = static_cast<size_t>(std::find(palette.begin(), palette.end(), row[x]) - palette.begin());
    out += kLetters[index];
    if (n > 1) out += std::to_string(n);
    x += n;
  }
  return out;
}

void DecodeRow(const std::string& text, const std::vector<uint32_t>& palette, int width, uint32_t* row) {
  int x = 0;
  for (size_t i = 0; i < text.size();) {
    // A character that is no letter yields index 26, past the end of any palette of up to 26
    // colours, so one check refuses both it and a letter with no colour.
    const char* at = std::find(kLetters, kLetters + kMaxColors, text[i]);
    const auto index = static_cast<size_t>(at - kLetters);
    if (index >= palette.size()) throw std::invalid_argument("a run of no colour in " + text);
    // Steps past the letter, then finds the end of its count. In "a3b" the a has the digits "3",
    // while b has none and stands for one pixel.
    size_t digits = ++i;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    const int n = digits > i ? std::stoi(text.substr(i, digits - i)) : 1;
    // Comes before the fill because row has room for only width pixels. It also refuses a count of
    // zero, which the writer never produces.
    if (n <= 0 || x + n > width) throw std::invalid_argument("a row longer than the picture: " + text);
    std::fill(row + x, row + x + n, palette[index]);
    x += n;
    i = digits;
  }
  if (x != width) throw std::invalid_argument("a row shorter than the picture: " + text);
}

// The canvas call's size, which every case starts with.
void CanvasSize(const std::vector<std::string>& calls, int* width, int* height) {
  // An empty list has no front, so it reads as an empty line and gets the same error as a wrong
  // first call.
  std::istringstream in(calls.empty() ? std::string() : calls.front());
  std::string word;
  if (!(in >> word >> *width >> *height) || word != "canvas" || *width <= 0 || *height <= 0)
    throw std::invalid_argument("a case must start with its canvas");
}

void ReadRows(std::istringstream& in, const std::vector<uint32_t>& palette, Picture* picture) {
  picture->pixels.assign(static_cast<size_t>(picture->width) * picture->height, 0);
  std::string token, previous;
  for (int y = 0; y < picture->height; ++y) {
    if (!(in >> token)) throw std::invalid_argument("fewer rows than the picture has");
    // Keeps the last row that was spelled out, so in "a4 = = b4" both repeats decode "a4" again.
    if (token != "=") previous = token;
    if (previous.empty()) throw std::invalid_argument("a first row of \"=\"");
    DecodeRow(previous, palette, picture->width, &picture->pixels[static_cast<size_t>(y) * picture->width]);
  }
  // The loop stops at the picture's height, so leftover rows would otherwise pass unnoticed.
  if (in >> token) throw std::invalid_argument("more rows than the picture has");
}

// ---------------------------------------------------------------------------
// gzip files
// ---------------------------------------------------------------------------

struct GzCloser {
  void operator()(gzFile file) const { gzclose(file); }
};
using GzFile = std::unique_ptr<std::remove_pointer_t<gzFile>, GzCloser>;

std::string ReadAll(const std::string& path) {
  GzFile file(gzopen(path.c_str(), "rb"));
  if (!file) throw std::runtime_error("cannot open " + path);
  std::string text;
  char buffer[1 << 16];
  int n = 0;
  while ((n = gzread(file.get(), buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  // gzread gives 0 at the end of the data and a negative number on failure; both end the loop, and
  // only this check tells a damaged file from a complete one.
  if (n < 0) throw std::runtime_error("cannot read " + path);
  return text;
}

// ---------------------------------------------------------------------------
// Replaying calls on this platform's GDI
// ---------------------------------------------------------------------------

// A memory canvas with the pen and brush the calls chose; what it made is
// selected out and deleted when it goes.
class Replay {
 public:
  Replay(int width, int height, uint32_t rgb) : canvas_(width, height) {
    // Selecting returns the object that was there before, so these two calls both set the starting
    // pen and brush and keep what the destructor must put back.
    firstPen_ = SelectObject(canvas_.dc(), GetStockObject(BLACK_PEN));
    firstBrush_ = SelectObject(canvas_.dc(), GetStockObject(WHITE_BRUSH));
    // One 32-bit word per pixel with no padding between rows, the layout in which Pixels reads the
    // bitmap back.
    const std::vector<uint32_t> words(static_cast<size_t>(width) * height, rgb);
    SetBitmapBits(canvas_.bitmap(), static_cast<DWORD>(words.size() * 4), words.data());
  }
  // The body runs before the members are destroyed, so the pen and brush are out of the device
  // context by the time their owners delete them.
  ~Replay() {
    SelectObject(canvas_.dc(), firstPen_);
    SelectObject(canvas_.dc(), firstBrush_);
  }
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;

  void Call(const std::string& line);

  Picture Pixels() const {
    BITMAP info{};
    GetObject(canvas_.bitmap(), sizeof info, &info);
    Picture p{info.bmWidth, info.bmHeight, {}};
    p.pixels.resize(static_cast<size_t>(p.width) * p.height);
    GetBitmapBits(canvas_.bitmap(), static_cast<LONG>(p.pixels.size() * 4), p.pixels.data());
    // The top byte of a 32-bit GDI pixel carries no colour, and Picture's equality compares whole
    // words, so it is cleared.
    for (uint32_t& word : p.pixels) word &= 0xFFFFFF;
    return p;
  }

 private:
  // COLORREF holds red in the low byte, so the outer two bytes change places: 0x3366CC becomes
  // 0xCC6633.
  static COLORREF ToColorRef(uint32_t rgb) { return Rgb{((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16 & 0xFF)}; }

  void UsePen(const std::string& what) {
    OwnedPen next(what == "null" ? HPEN{} : CreatePen(PS_SOLID, 1, ToColorRef(ParseHex(what))));
    SelectObject(canvas_.dc(), next ? HGDIOBJ(next.get()) : GetStockObject(NULL_PEN));
    // Deletes the previous pen, which must wait until the new one has been selected in its place.
    // For "null" the owner stays empty, since a stock pen isn't ours to delete. UseBrush keeps the
    // same order.
    pen_ = std::move(next);
  }
  void UseBrush(const std::string& what) {
    OwnedBrush next(what == "null" ? HBRUSH{} : CreateSolidBrush(ToColorRef(ParseHex(what))));
    SelectObject(canvas_.dc(), next ? HGDIOBJ(next.get()) : GetStockObject(NULL_BRUSH));
    brush_ = std::move(next);
  }
  // FillRect, as a rectangle of the brush alone: with the null pen a
  // rectangle leaves out its right column and bottom row.
  void Fill(int l, int t, int r, int b, uint32_t rgb) {
    // Declared before the two selections so that it is destroyed after them: the brush is out of
    // the device context before it is deleted, and the pen and brush chosen by the calls are back
    // for the next call.
    const OwnedBrush brush(CreateSolidBrush(ToColorRef(rgb)));
    const ScopedSelect pen(canvas_.dc(), GetStockObject(NULL_PEN));
    const ScopedSelect select(canvas_.dc(), brush.get());
    // The extra one makes up for the missing column and row: a fill of 2 3 5 6 draws the rectangle
    // 2 3 6 7, which covers columns 2 to 4 and rows 3 to 5, as FillRect would.
    Rectangle(canvas_.dc(), l, t, r + 1, b + 1);
  }

  MemoryCanvas canvas_;
  HGDIOBJ firstPen_{};
  HGDIOBJ firstBrush_{};
  // Declared after the canvas: deleted before it, once selected out.
  OwnedPen pen_;
  OwnedBrush brush_;
};

void Replay::Call(const std::string& line) {
  std::istringstream in(line);
  std::string call, what;
  int a = 0, b = 0, c = 0, d = 0;
  in >> call;
  const auto numbers = [&](int count) {
    int* values[] = {&a, &b, &c, &d};
    for (int i = 0; i < count; ++i)
      if (!(in >> *values[i])) throw std::invalid_argument("a call short of numbers: " + line);
  };
  if (call == "pen" && in >> what) {
    UsePen(what);
  } else if (call == "brush" && in >> what) {
    UseBrush(what);
  } else if (call == "move") {
    numbers(2);
    MoveToEx(canvas_.dc(), a, b, nullptr);
  } else if (call == "line") {
    numbers(2);
    LineTo(canvas_.dc(), a, b);
  } else if (call == "ellipse" || call == "rectangle") {
    numbers(4);
    (call == "ellipse" ? Ellipse : Rectangle)(canvas_.dc(), a, b, c, d);
  } else if (call == "patblt") {
    numbers(4);
    PatBlt(canvas_.dc(), a, b, c, d, PATCOPY);
  } else if (call == "fill") {
    numbers(4);
    if (!(in >> what)) throw std::invalid_argument("a fill with no colour: " + line);
    Fill(a, b, c, d, ParseHex(what));
  } else {
    throw std::invalid_argument("not a call: " + line);
  }
}

}  // namespace

std::vector<ReferenceCase> ReadReferenceFile(const std::string& path) {
  std::istringstream text(ReadAll(path));
  std::vector<ReferenceCase> cases;
  std::vector<uint32_t> palette;
  std::string line;
  for (int number = 1; std::getline(text, line); ++number) {
    try {
      std::istringstream in(line);
      std::string word;
      in >> word;
      if (word.empty() || word[0] == '#') continue;
      std::string rest;
      // Skips the blanks after the first word but keeps those inside the rest, so names and calls
      // arrive whole.
      std::getline(in >> std::ws, rest);
      if (word == "case") {
        cases.push_back({rest, {}, {}});
        // Letters are numbered afresh in each case. Within a case, several palette lines would add
        // up.
        palette.clear();
      } else if (cases.empty()) {
        // The branches below use cases.back(), which needs at least one case.
        throw std::invalid_argument("a line before the first case");
      } else if (word == "call") {
        cases.back().calls.push_back(rest);
      } else if (word == "palette") {
        std::istringstream colours(rest);
        for (std::string hex; colours >> hex;) palette.push_back(ParseHex(hex));
      } else if (word == "rows") {
        Picture& p = cases.back().picture;
        // The picture's size isn't stored with the rows but taken from the canvas call, so the
        // calls must come before them.
        CanvasSize(cases.back().calls, &p.width, &p.height);
        std::istringstream rows(rest);
        ReadRows(rows, palette, &p);
      } else {
        throw std::invalid_argument("an unknown line");
      }
    } catch (const std::exception& e) {
      // Puts the file and line in front of whatever the helpers threw, and turns every kind of
      // failure into a runtime_error.
      throw std::runtime_error(path + ":" + std::to_string(number) + ": " + e.what());
    }
  }
  return cases;
}

void WriteReferenceFile(const std::string& path, const std::vector<std::string>& heading,
                        const std::vector<ReferenceCase>& cases) {
  std::string text;
  for (const std::string& line : heading) text += "# " + line + "\n";
  for (const ReferenceCase& c : cases) {
    text += "case " + c.name + "\n";
    for (const std::string& call : c.calls) text += "call " + call + "\n";
    std::vector<uint32_t> palette;
    for (const uint32_t rgb : c.picture.pixels)
      if (std::find(palette.begin(), palette.end(), rgb) == palette.end()) palette.push_back(rgb);
    // Checked before any row is encoded, since EncodeRow would index past the letters.
    if (palette.size() > kMaxColors) throw std::runtime_error(c.name + " has more colours than the file can name");
    text += "palette";
    for (const uint32_t rgb : palette) text += " " + Hex(rgb);
    text += "\nrows";
    std::string previous;
    for (int y = 0; y < c.picture.height; ++y) {
      const std::string row =
          EncodeRow(&c.picture.pixels[static_cast<size_t>(y) * c.picture.width], c.picture.width, palette);
      // Comparing the text is enough because both rows use one palette. The first row can't match,
      // as previous starts empty and a row of at least one pixel has text.
      text += " " + (row == previous ? std::string("=") : row);
      previous = row;
    }
    text += "\n";
  }
  GzFile file(gzopen(path.c_str(), "wb9"));
  if (!file || gzwrite(file.get(), text.data(), static_cast<unsigned>(text.size())) != static_cast<int>(text.size()))
    throw std::runtime_error("cannot write " + path);
}

std::map<std::string, Picture> ParseReplayOutput(std::istream& in) {
  std::map<std::string, Picture> pictures;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream head(line);
    std::string word, name;
    Picture p;
    // Skips any line that isn't a dump header, so other output between the pictures does no harm.
    if (!(head >> word >> name >> p.width >> p.height) || word != "dump") continue;
    p.pixels.reserve(static_cast<size_t>(p.width) * p.height);
    for (int y = 0; y < p.height && std::getline(in, line); ++y) {
      std::istringstream runs(line);
      for (std::string run; runs >> run;) {
        const size_t star = run.find('*');
        const uint32_t rgb = ParseHex(run.substr(0, star));
        p.pixels.insert(p.pixels.end(), std::stoul(run.substr(star + 1)), rgb);
      }
    }
    // Counts the pixels of the whole picture, not of each row, so this catches missing lines and
    // runs that don't add up in total.
    if (p.pixels.size() != static_cast<size_t>(p.width) * p.height)
      throw std::runtime_error("the dump of " + name + " is cut short");
    // A later dump of the same name replaces the earlier one.
    pictures[name] = std::move(p);
  }
  return pictures;
}

Picture ReplayCalls(const std::vector<std::string>& calls) {
  int width = 0, height = 0;
  CanvasSize(calls, &width, &height);
  std::istringstream canvas(calls.front());
  std::string word, colour;
  // CanvasSize has already checked the size; the line is read again to reach the colour behind it.
  // If that is missing, ParseHex gets an empty string and throws.
  canvas >> word >> width >> height >> colour;
  Replay replay(width, height, ParseHex(colour));
  for (size_t i = 1; i < calls.size(); ++i) replay.Call(calls[i]);
  return replay.Pixels();
}

std::string DifferenceMap(const Picture& expected, const Picture& actual, int maxWidth, int maxHeight) {
  if (expected.width != actual.width || expected.height != actual.height)
    return "the pictures differ in size: " + std::to_string(expected.width) + " x " + std::to_string(expected.height) +
           " against " + std::to_string(actual.width) + " x " + std::to_string(actual.height) + "\n";
  // The bounds start inside out, so the first differing pixel sets all four.
  int left = expected.width, top = expected.height, right = -1, bottom = -1, count = 0;
  std::string listed;
  for (int y = 0; y < expected.height; ++y)
    for (int x = 0; x < expected.width; ++x) {
      if (expected.At(x, y) == actual.At(x, y)) continue;
      // Every difference is counted, but only the first eight are listed, in row order.
      if (++count <= 8)
        listed += "  (" + std::to_string(x) + ", " + std::to_string(y) + "): expected " + Hex(expected.At(x, y)) +
                  ", got " + Hex(actual.At(x, y)) + "\n";
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  if (count == 0) return "no pixel differs\n";
  // The window around the differences, as large as allowed.
  const int x0 = std::max(0, std::min(left, (left + right - maxWidth) / 2 + 1));
  // Centres the window unless that would cut off the first difference or start above the picture.
  // With 36 rows allowed, differences in rows 40 to 50 give 28, so rows 28 to 63 are shown; if
  // they span more than the window, it starts at the first of them.
  const int y0 = std::max(0, std::min(top, (top + bottom - maxHeight) / 2 + 1));
  std::string map = std::to_string(count) + " pixels differ; columns " + std::to_string(x0) + " and on, rows " +
                    std::to_string(y0) + " and on ('x' differs):\n";
  for (int y = y0; y < std::min(expected.height, y0 + maxHeight); ++y) {
    map += "  ";
    for (int x = x0; x < std::min(expected.width, x0 + maxWidth); ++x)
      map += expected.At(x, y) == actual.At(x, y) ? '.' : 'x';
    map += '\n';
  }
  return map + listed;
}

bool WritePicturePng(const std::string& path, const Picture& picture) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info && setjmp(png_jmpbuf(png)) == 0;
  if (ok) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(picture.width) * 3);
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const uint32_t rgb = picture.At(x, y);
        // PNG wants red, green, blue in byte order, so 0x3366CC is written as 33, 66, CC.
        row[3 * x] = static_cast<png_byte>(rgb >> 16);
        row[3 * x + 1] = static_cast<png_byte>(rgb >> 8);
        row[3 * x + 2] = static_cast<png_byte>(rgb);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // fclose stands first so that the file is closed even when ok is false. Its result counts
  // because buffered bytes may fail to reach the disk only at this point.
  return std::fclose(file) == 0 && ok;
}

}  // namespace sf::test
