// Realised faces: a font file opened with FreeType at one pixel size, its
// GDI-style metrics and its rendered glyphs.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>

#include "platform/base/numerics.h"
#include "platform/gdi/font.h"
#include "platform/gdi/font_face.h"

namespace sf::gdi {

// ---------------------------------------------------------------------------
// The FreeType library
// ---------------------------------------------------------------------------

class FreeTypeLibrary {
 public:
  FreeTypeLibrary() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  ~FreeTypeLibrary() {
    if (library_) FT_Done_FreeType(library_);
  }
  FreeTypeLibrary(const FreeTypeLibrary&) = delete;
  FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

  FT_Library get() const { return library_; }

 private:
  FT_Library library_ = nullptr;
};

namespace {

// One library for the process; every face holds a share, so the library
// outlives whichever face is destroyed last at exit.
std::shared_ptr<FreeTypeLibrary> SharedFreeType() {
  static const std::shared_ptr<FreeTypeLibrary> library = std::make_shared<FreeTypeLibrary>();
  return library;
}

// The height of a logical font that asks for none: the default GUI font's
// 8.25 points.
constexpr int32_t kDefaultLogicalHeight = -11;
// Larger fonts are drawn at this size, so that no request can make a glyph
// bitmap outgrow memory.
constexpr int32_t kMaxPixelHeight = 1024;

// Light hinting snaps only vertically and rounds advances to whole pixels,
// which keeps the shapes true and the pen positions integral. Embedded
// bitmaps are skipped so that every size is drawn from the outline.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;

int32_t NormalizedHeight(int32_t logicalHeight) {
  if (logicalHeight == 0) return kDefaultLogicalHeight;
  return std::clamp(logicalHeight, -kMaxPixelHeight, kMaxPixelHeight);
}

// A 26.6 fixed-point length in whole pixels, halves away from zero.
int32_t RoundedPixels(FT_Pos v) {
  const FT_Pos magnitude = std::min<FT_Pos>((v < 0 ? -v : v) + 32, FT_Pos{kMaxTextExtent} << 6) >> 6;
  return static_cast<int32_t>(v < 0 ? -magnitude : magnitude);
}

// The vertical metrics in font units, as GDI reads them: the Windows ascent
// and descent of the OS/2 table (the hhea values when it has none), the
// hhea line gap beyond them, and the two lines' positions.
struct DesignMetrics {
  double unitsPerEm = 2048;
  double ascent = 0;
  double descent = 0;
  double lineGap = 0;
  double averageWidth = 0;  // 0 when the font does not say
  double maxWidth = 0;
  double underlinePosition = 0;  // centre of the line, negative below the baseline
  double underlineThickness = 0;
  double strikeOutPosition = 0;  // top of the line above the baseline
  double strikeOutThickness = 0;
};

DesignMetrics ReadDesignMetrics(FT_Face face) {
  DesignMetrics m;
  if (face->units_per_EM > 0) m.unitsPerEm = face->units_per_EM;
  m.ascent = face->ascender;
  m.descent = -face->descender;
  m.maxWidth = face->max_advance_width;
  m.underlinePosition = face->underline_position;
  m.underlineThickness = face->underline_thickness > 0 ? face->underline_thickness : m.unitsPerEm / 14;
  // Without an OS/2 table the strikeout sits at about half the x-height.
  m.strikeOutPosition = m.unitsPerEm / 4 + m.underlineThickness / 2;
  m.strikeOutThickness = m.underlineThickness;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      m.ascent = os2->usWinAscent;
      m.descent = os2->usWinDescent;
    }
    m.averageWidth = std::max<FT_Short>(os2->xAvgCharWidth, 0);
    if (os2->yStrikeoutSize > 0) {
      m.strikeOutPosition = os2->yStrikeoutPosition;
      m.strikeOutThickness = os2->yStrikeoutSize;
    }
  }
  if (const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
    const double hheaHeight = static_cast<double>(hhea->Ascender) - hhea->Descender;
    m.lineGap = std::max(0.0, hhea->Line_Gap - ((m.ascent + m.descent) - hheaHeight));
  }
  if (m.ascent + m.descent <= 0) {
    m.ascent = m.unitsPerEm * 0.8;
    m.descent = m.unitsPerEm * 0.2;
  }
  return m;
}

// The em height in pixels that gives the requested character or cell height.
double EmPixelsFor(const DesignMetrics& m, int32_t height) {
  if (height < 0) return -static_cast<double>(height);
  return height * m.unitsPerEm / (m.ascent + m.descent);
}

// The vertical metrics at a pixel size. A cell-height request gets exactly
// that cell, the descent taking up the rounding.
void ScaleVertical(const DesignMetrics& m, int32_t height, double em, FaceMetrics* out) {
  const double scale = em / m.unitsPerEm;
  out->emPixels = std::max(1, RoundHalfEven(em));
  out->ascent = RoundHalfEven(m.ascent * scale);
  out->descent = height < 0 ? RoundHalfEven(m.descent * scale) : std::max(0, height - out->ascent);
  out->height = out->ascent + out->descent;
  out->internalLeading = std::max(0, out->height - out->emPixels);
  out->externalLeading = RoundHalfEven(m.lineGap * scale);
  out->maxCharWidth = RoundHalfEven(m.maxWidth * scale);

  out->underlineThickness = std::max(1, RoundHalfEven(m.underlineThickness * scale));
  const int32_t underline = out->ascent + RoundHalfEven(-m.underlinePosition * scale) - out->underlineThickness / 2;
  out->underlineTop = std::clamp(underline, out->ascent, std::max(out->ascent, out->height - out->underlineThickness));
  out->strikeOutThickness = std::max(1, RoundHalfEven(m.strikeOutThickness * scale));
  out->strikeOutTop =
      std::clamp(out->ascent - RoundHalfEven(m.strikeOutPosition * scale), 0, std::max(0, out->ascent - 1));
}

// The coverage of a rendered glyph, whatever FreeType's row order and pixel
// format, as 0..255 bytes top-down.
void CopyCoverage(const FT_Bitmap& bitmap, Glyph* glyph) {
  glyph->width = static_cast<int32_t>(bitmap.width);
  glyph->rows = static_cast<int32_t>(bitmap.rows);
  glyph->coverage.assign(static_cast<size_t>(glyph->width) * static_cast<size_t>(glyph->rows), 0);
  const int pitch = std::abs(bitmap.pitch);
  const int grays = std::max(2, static_cast<int>(bitmap.num_grays));
  for (int32_t y = 0; y < glyph->rows; ++y) {
    const int32_t memoryRow = bitmap.pitch >= 0 ? y : glyph->rows - 1 - y;
    const uint8_t* src = bitmap.buffer + static_cast<ptrdiff_t>(memoryRow) * pitch;
    uint8_t* dst = glyph->coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(glyph->width);
    for (int32_t x = 0; x < glyph->width; ++x) {
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
        dst[x] = ((src[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0;
      else
        dst[x] = static_cast<uint8_t>(src[x] * 255 / (grays - 1));
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// FontFace
// ---------------------------------------------------------------------------

void FontFace::FaceCloser::operator()(FT_FaceRec_* face) const { FT_Done_Face(face); }

FontFace::FontFace(FontFile file, int32_t logicalHeight) : library_(SharedFreeType()), file_(std::move(file)) {
  const int32_t height = NormalizedHeight(logicalHeight);
  FT_Face face = nullptr;
  if (library_->get() && !file_.path.empty() &&
      FT_New_Face(library_->get(), file_.path.c_str(), file_.index, &face) == 0)
    face_.reset(face);
  if (face_) ComputeMetrics(height);
  if (!face_) ComputeMetricsWithoutFace(height);
}

FontFace::~FontFace() = default;

void FontFace::ComputeMetrics(int32_t height) {
  FT_Face face = face_.get();
  const DesignMetrics design = ReadDesignMetrics(face);
  const double em = EmPixelsFor(design, height);
  if (FT_Set_Char_Size(face, 0, std::max(1, RoundHalfEven(em * 64)), 72, 72) != 0) {
    // A face that cannot be scaled (a bitmap-only font) draws nothing.
    face_.reset();
    return;
  }
  ScaleVertical(design, height, em, &metrics_);
  const double scale = em / design.unitsPerEm;
  metrics_.aveCharWidth = design.averageWidth > 0 ? RoundHalfEven(design.averageWidth * scale) : Advance('x');
}

// Without a font file text still measures sensibly (and draws nothing).
void FontFace::ComputeMetricsWithoutFace(int32_t height) {
  const int32_t cell = height < 0 ? -height : height;
  metrics_ = FaceMetrics{};
  metrics_.emPixels = cell;
  metrics_.ascent = RoundHalfEven(cell * 0.8);
  metrics_.descent = height < 0 ? RoundHalfEven(cell * 0.2) : cell - metrics_.ascent;
  metrics_.height = metrics_.ascent + metrics_.descent;
  metrics_.internalLeading = metrics_.height - metrics_.emPixels;
  metrics_.aveCharWidth = std::max(1, RoundHalfEven(cell * 0.5));
  metrics_.maxCharWidth = metrics_.emPixels;
  metrics_.underlineTop = std::min(metrics_.ascent + 1, std::max(metrics_.ascent, metrics_.height - 1));
  metrics_.strikeOutTop = metrics_.ascent / 2;
}

const Glyph& FontFace::GlyphFor(uint8_t byte) {
  std::unique_ptr<Glyph>& slot = glyphs_[byte];
  if (!slot) slot = std::make_unique<Glyph>(RenderGlyph(byte));
  return *slot;
}

Glyph FontFace::RenderGlyph(uint8_t byte) const {
  Glyph glyph;
  if (!face_) {
    glyph.advance = metrics_.aveCharWidth;
    return glyph;
  }
  FT_Face face = face_.get();
  // Index 0 is the font's missing-glyph box.
  const FT_UInt index = FT_Get_Char_Index(face, Windows1252ToUnicode(byte));
  if (FT_Load_Glyph(face, index, kLoadFlags) != 0 && (index == 0 || FT_Load_Glyph(face, 0, kLoadFlags) != 0))
    return glyph;
  FT_GlyphSlot slot = face->glyph;
  glyph.advance = RoundedPixels(slot->advance.x);
  if (file_.oblique) FT_GlyphSlot_Oblique(slot);
  if (file_.embolden) {
    const FT_Pos before = slot->advance.x;
    FT_GlyphSlot_Embolden(slot);
    // The thickened glyph takes at least one more pixel, as GDI's simulated
    // bold does, so that bold text is always wider.
    if (glyph.advance > 0) glyph.advance += std::max(1, RoundedPixels(slot->advance.x - before));
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) return glyph;
  CopyCoverage(slot->bitmap, &glyph);
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  return glyph;
}

// ---------------------------------------------------------------------------
// The face cache
// ---------------------------------------------------------------------------

namespace {

// Keeps the most recently realised faces alive after their fonts are
// deleted, so that a font made again for every repaint finds its glyphs
// already rendered.
class FaceCache {
 public:
  std::shared_ptr<FontFace> Get(const FontFile& file, int32_t height) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.height == height && e.file == file; });
    if (it != entries_.end()) {
      // Most recently used last.
      std::rotate(it, it + 1, entries_.end());
      return entries_.back().face;
    }
    entries_.push_back({file, height, std::make_shared<FontFace>(file, height)});
    if (entries_.size() > kCapacity) entries_.erase(entries_.begin());
    return entries_.back().face;
  }

 private:
  static constexpr size_t kCapacity = 32;
  struct Entry {
    FontFile file;
    int32_t height;
    std::shared_ptr<FontFace> face;
  };
  std::vector<Entry> entries_;
};

FaceCache& Faces() {
  static FaceCache cache;
  return cache;
}

}  // namespace

FontFace& RealizeFont(Font& font) {
  if (!font.realized) {
    const FontFile file = ResolveFontFile(font.faceName, font.weight, font.italic);
    font.realized = Faces().Get(file, NormalizedHeight(font.height));
  }
  return *font.realized;
}

}  // namespace sf::gdi
