// The text layer's internals: finding a logical font's file, the realised
// face with its metrics and glyph cache, and painting glyph runs.
//
// A realised face is one font file at one pixel size with its synthesis
// flags. Faces are shared: every logical font with the same file and height
// uses the same FontFace, and a small process-wide cache keeps recently used
// faces (and so their rendered glyphs) alive between fonts. The FreeType
// library lives as long as the last face that needs it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/gdi_api.h"
#include "platform/gdi/objects.h"

// FreeType's face record, kept opaque so that users of this header need not
// see FreeType's headers.
struct FT_FaceRec_;

namespace sf::gdi {

// ---------------------------------------------------------------------------
// Font files
// ---------------------------------------------------------------------------

// A font file and what FreeType has to add to it: a face that has no bold or
// italic member of its own is emboldened or slanted when its glyphs load.
struct FontFile {
  std::string path;  // empty when no font file at all could be found
  int index = 0;     // the face within a collection file
  bool embolden = false;
  bool oblique = false;
  friend bool operator==(const FontFile&, const FontFile&) = default;
};

// Bold means a weight of FW_SEMIBOLD or more.
bool IsBoldWeight(int32_t weight);

// The file for a face name, weight and slant. The name itself wins when a
// font of that family is installed; then the classic Windows names map to
// the DejaVu family of the same kind (sans, serif, mono); anything else gets
// DejaVu Sans. Results are remembered per request.
FontFile ResolveFontFile(std::string_view faceName, int32_t weight, bool italic);

// ---------------------------------------------------------------------------
// Realised faces
// ---------------------------------------------------------------------------

struct FaceMetrics {
  int32_t emPixels = 0;  // the em height, rounded
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t height = 0;  // ascent + descent, the line height
  int32_t internalLeading = 0;
  int32_t externalLeading = 0;
  int32_t aveCharWidth = 0;
  int32_t maxCharWidth = 0;
  // Rows from the top of the cell, and thicknesses, of the two lines.
  int32_t underlineTop = 0;
  int32_t underlineThickness = 1;
  int32_t strikeOutTop = 0;
  int32_t strikeOutThickness = 1;
};

// One glyph's coverage: width x rows bytes, 0 to 255, row-major, top-down.
// left and top place its top-left corner relative to the pen on the
// baseline (top counts rows above the baseline).
struct Glyph {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t rows = 0;
  int32_t advance = 0;
  std::vector<uint8_t> coverage;
};

class FreeTypeLibrary;

class FontFace {
 public:
  FontFace(FontFile file, int32_t logicalHeight);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const FontFile& File() const { return file_; }
  const FaceMetrics& Metrics() const { return metrics_; }
  // The glyph of a Windows-1252 byte; the font's missing-glyph box for a
  // character the font does not have. Rendered on first use and kept.
  SF_GDI_API const Glyph& GlyphFor(uint8_t byte);
  int32_t Advance(uint8_t byte) { return GlyphFor(byte).advance; }

 private:
  struct FaceCloser {
    void operator()(FT_FaceRec_* face) const;
  };
  void ComputeMetrics(int32_t logicalHeight);
  void ComputeMetricsWithoutFace(int32_t logicalHeight);
  Glyph RenderGlyph(uint8_t byte) const;

  // Declared first so that the face is closed before the library goes.
  std::shared_ptr<FreeTypeLibrary> library_;
  std::unique_ptr<FT_FaceRec_, FaceCloser> face_;
  FontFile file_;
  FaceMetrics metrics_;
  std::array<std::unique_ptr<Glyph>, 256> glyphs_;
};

// The realised face of a logical font (realised on first call and kept in
// the font). Never null.
SF_GDI_API FontFace& RealizeFont(Font& font);

// ---------------------------------------------------------------------------
// Painting text
// ---------------------------------------------------------------------------

// What text output needs from a DC: its font's face and lines, its surface
// (null when it has none) and its text colour.
struct DcText {
  FontFace* face = nullptr;
  Bitmap* surface = nullptr;
  Rect drawable{};  // the box of surface that drawing through the DC may change
  Rgb color{};
  bool underline = false;
  bool strikeOut = false;
};
SF_GDI_API std::optional<DcText> TextStateOf(HDC hdc);

// A character of a laid-out line: its byte, its pen offset from the line's
// start, and whether it carries the prefix underline (the "&A" of a label).
struct PlacedChar {
  uint8_t byte = 0;
  int32_t x = 0;
  bool underline = false;
};

// Widths and offsets saturate here, far beyond any bitmap, so that no
// string can overflow them.
inline constexpr int32_t kMaxTextExtent = int32_t{1} << 28;

// The bytes one after the other at their advances; returns the run's width.
SF_GDI_API int32_t PlaceRun(FontFace& face, std::string_view bytes, std::vector<PlacedChar>* placed);

// Paints one line whose cell starts at (x, top) and is width pixels wide:
// the glyphs, the font's underline and strikeout across the width, and the
// prefix underlines, all clipped to clip and to the surface.
SF_GDI_API void PaintTextLine(const DcText& text, const Rect& clip, int32_t x, int32_t top,
                              std::span<const PlacedChar> chars, int32_t width);

}  // namespace sf::gdi
