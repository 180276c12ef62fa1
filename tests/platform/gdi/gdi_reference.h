// Reference pixels of the real platform's GDI: the files under
// tests/platform/gdi/reference/ that scripts/make-gdi-references writes
// from measurements, the replay of their calls on this platform's GDI, and
// pictures of where two results differ.
//
// A case is a list of calls in the words of scripts/gdi_replay.cpp (the
// small Windows program that draws them under the reference GDI), starting
// with its canvas:
//
//   canvas W H RRGGBB        a W x H 32-bit bitmap of one colour
//   pen RRGGBB | pen null    a solid one-pixel pen, or the null pen
//   brush RRGGBB | brush null
//   move X Y, line X Y       MoveToEx, LineTo
//   ellipse L T R B, rectangle L T R B
//   patblt X Y W H           PatBlt of the brush (PATCOPY)
//   fill L T R B RRGGBB      FillRect with a brush of that colour
//
// and the pixels the calls left on the canvas.
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace sf::test {

// Pixels 0xRRGGBB, rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool operator==(const Picture&) const = default;
};

struct ReferenceCase {
  std::string name;
  std::vector<std::string> calls;
  Picture picture;
};

// A reference file: gzip-compressed text, '#' lines a heading, then one
// block per case:
//
//   case NAME
//   call CALL                (one line per call)
//   palette RRGGBB ...       (the colours the picture uses, a to z)
//   rows ROW ...             (each row as runs of palette letters, a count
//                             after the letter when it is more than one;
//                             "=" repeats the row before)
//
// Reading fails with a message naming the file and line.
std::vector<ReferenceCase> ReadReferenceFile(const std::string& path);
void WriteReferenceFile(const std::string& path, const std::vector<std::string>& heading,
                        const std::vector<ReferenceCase>& cases);

// The pictures gdi_replay prints: "dump NAME W H", then one line per row of
// runs RRGGBB*COUNT.
std::map<std::string, Picture> ParseReplayOutput(std::istream& in);

// Carries the calls out with this platform's GDI on a fresh memory bitmap
// and returns its pixels; throws std::invalid_argument for a call it does
// not know. Everything it makes is released again.
Picture ReplayCalls(const std::vector<std::string>& calls);

// Where two pictures of one size differ, as a map of at most maxWidth x
// maxHeight characters around the differences: '.' the same, 'x' differs,
// with the first few differing pixels listed below it.
std::string DifferenceMap(const Picture& expected, const Picture& actual, int maxWidth = 72, int maxHeight = 36);

// Writes the picture as a PNG (for failure messages); false when it cannot.
bool WritePicturePng(const std::string& path, const Picture& picture);

}  // namespace sf::test
