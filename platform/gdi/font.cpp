// The public font calls: creating logical fonts, metrics, extents, TextOutA.
#include "platform/gdi/font.h"

#include <cstring>

#include "platform/base/numerics.h"
#include "platform/gdi/font_face.h"

namespace sf {

using namespace gdi;

namespace {

// The text of a call that takes (text, count): none for a negative count or
// a null text with characters to read, as GDI refuses both.
std::optional<std::string_view> TextArgument(const char* text, int count) {
  if (count < 0 || (!text && count > 0)) return std::nullopt;
  return std::string_view(text ? text : "", static_cast<size_t>(count));
}

}  // namespace

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
  if (!lf) return {};
  auto font = std::make_unique<Font>();
  // The name need not be terminated within its 32 bytes.
  font->faceName.assign(lf->lfFaceName, strnlen(lf->lfFaceName, LF_FACESIZE));
  font->height = lf->lfHeight;
  font->weight = lf->lfWeight;
  font->italic = lf->lfItalic != 0;
  font->underline = lf->lfUnderline != 0;
  font->strikeOut = lf->lfStrikeOut != 0;
  return HFONT{Handles().Insert(std::move(font))};
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, const char* faceName) {
  LOGFONTA lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = italic != 0;
  lf.lfUnderline = underline != 0;
  lf.lfStrikeOut = strikeOut != 0;
  lf.lfCharSet = static_cast<uint8_t>(charSet);
  lf.lfOutPrecision = static_cast<uint8_t>(outPrecision);
  lf.lfClipPrecision = static_cast<uint8_t>(clipPrecision);
  lf.lfQuality = static_cast<uint8_t>(quality);
  lf.lfPitchAndFamily = static_cast<uint8_t>(pitchAndFamily);
  if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* tm) {
  const DeviceContext* dc = FindDC(hdc);
  const std::optional<DcText> text = TextStateOf(hdc);
  if (!dc || !text || !tm) return 0;
  const Font* font = FindFont(dc->font);
  const FaceMetrics& m = text->face->Metrics();
  *tm = TEXTMETRICA{};
  tm->tmHeight = m.height;
  tm->tmAscent = m.ascent;
  tm->tmDescent = m.descent;
  tm->tmInternalLeading = m.internalLeading;
  tm->tmExternalLeading = m.externalLeading;
  tm->tmAveCharWidth = m.aveCharWidth;
  tm->tmMaxCharWidth = m.maxCharWidth;
  tm->tmWeight = font && font->weight > 0 ? font->weight : FW_NORMAL;
  tm->tmItalic = font && font->italic;
  tm->tmUnderlined = text->underline;
  tm->tmStruckOut = text->strikeOut;
  // The family is not known from the file alone.
  tm->tmPitchAndFamily = FF_DONTCARE;
  return 1;
}

BOOL GetTextExtentPoint32A(HDC hdc, const char* text, int count, SIZE* size) {
  const std::optional<DcText> state = TextStateOf(hdc);
  const std::optional<std::string_view> bytes = TextArgument(text, count);
  if (!state || !bytes || !size) return 0;
  size->cx = PlaceRun(*state->face, *bytes, nullptr);
  size->cy = state->face->Metrics().height;
  return 1;
}

BOOL TextOutA(HDC hdc, int x, int y, const char* text, int count) {
  const std::optional<DcText> state = TextStateOf(hdc);
  const std::optional<std::string_view> bytes = TextArgument(text, count);
  if (!state || !bytes) return 0;
  std::vector<PlacedChar> chars;
  const int32_t width = PlaceRun(*state->face, *bytes, &chars);
  if (state->surface) PaintTextLine(*state, state->surface->Bounds(), x, y, chars, width);
  return 1;
}

// Rounding halves to even is symmetric, so rounding the negated size gives
// -rnd(size) without negating a 32-bit minimum.
int32_t FontHeightFromPoints(double points) { return RoundHalfEven(-points * 96 / 72); }

}  // namespace sf
