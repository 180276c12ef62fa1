// GDI fonts and text output: logical fonts, their metrics, text extents and
// TextOutA, by their Windows names.
//
// Text reaches these calls as Windows-1252 bytes, as the ANSI entry points of
// GDI take it. A logical font is realised through fontconfig and FreeType at
// 96 pixels per inch; a face name that is not installed, and the classic
// Windows names ("MS Sans Serif", "Arial", "Courier New", ...), fall back to
// the DejaVu families. Glyphs are rendered with FreeType's light hinting and
// 256-level grey antialiasing, so the same font files give the same pixels on
// every run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_api.h"

namespace sf {

inline constexpr int LF_FACESIZE = 32;

inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_THIN = 100;
inline constexpr LONG FW_LIGHT = 300;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_MEDIUM = 500;
inline constexpr LONG FW_SEMIBOLD = 600;
inline constexpr LONG FW_BOLD = 700;
inline constexpr LONG FW_HEAVY = 900;

inline constexpr uint8_t ANSI_CHARSET = 0;
inline constexpr uint8_t DEFAULT_CHARSET = 1;
inline constexpr uint8_t OUT_DEFAULT_PRECIS = 0;
inline constexpr uint8_t CLIP_DEFAULT_PRECIS = 0;
inline constexpr uint8_t DEFAULT_QUALITY = 0;
inline constexpr uint8_t ANTIALIASED_QUALITY = 4;
inline constexpr uint8_t DEFAULT_PITCH = 0;
inline constexpr uint8_t FF_DONTCARE = 0x00;
inline constexpr uint8_t FF_SWISS = 0x20;

// lfHeight < 0 asks for a character (em) height of -lfHeight pixels,
// lfHeight > 0 for a cell height (ascent + descent) of lfHeight pixels and 0
// for the default GUI font's size. lfWidth, lfEscapement, lfOrientation,
// lfCharSet, the precisions, lfQuality and lfPitchAndFamily are accepted and
// not used: text is always upright, at its natural width, antialiased.
struct LOGFONTA {
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = 0;
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = 0;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};
};

struct TEXTMETRICA {
  LONG tmHeight = 0;  // tmAscent + tmDescent: the line height
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;  // tmHeight minus the em height
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
  LONG tmWeight = 0;
  LONG tmOverhang = 0;
  LONG tmDigitizedAspectX = 96;
  LONG tmDigitizedAspectY = 96;
  char tmFirstChar = 0x20;
  char tmLastChar = static_cast<char>(0xFF);
  char tmDefaultChar = 0x1F;
  char tmBreakChar = 0x20;
  uint8_t tmItalic = 0;
  uint8_t tmUnderlined = 0;
  uint8_t tmStruckOut = 0;
  uint8_t tmPitchAndFamily = 0;
  uint8_t tmCharSet = ANSI_CHARSET;
};

// A new logical font; a null handle for a null argument. The face is found
// on first use, not here.
SF_GDI_API HFONT CreateFontIndirectA(const LOGFONTA* logFont);
SF_GDI_API HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                             DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                             DWORD quality, DWORD pitchAndFamily, const char* faceName);

// The metrics of the font selected in hdc; 0 for a bad DC or null output.
SF_GDI_API BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* metrics);
// cx = the sum of the characters' advances, cy = tmHeight. No prefix or tab
// processing. 0 for a bad DC, a null string with count > 0, a negative count
// or a null output.
SF_GDI_API BOOL GetTextExtentPoint32A(HDC hdc, const char* text, int count, SIZE* size);
// Draws the characters with the top-left corner of their cell at (x, y) in
// the text colour, painting glyph coverage only (as a transparent background
// mode would), clipped to the bitmap, with the font's underline and
// strikeout. Same failures as GetTextExtentPoint32A.
SF_GDI_API BOOL TextOutA(HDC hdc, int x, int y, const char* text, int count);

// lfHeight for a size in points at 96 pixels per inch: -rnd(points * 96 / 72)
// with halves to even (8.25 -> -11, 20.25 -> -27). Raises the overflow error
// 6 for a size beyond the 32-bit range (and for NaN).
SF_GDI_API int32_t FontHeightFromPoints(double points);

// Which face a face name is drawn in, as the realisation of a font of that
// name finds it (at the normal weight, upright).
enum class FaceSource : uint8_t {
  Installed,  // a font of that family is installed
  StandIn,    // a classic Windows name, drawn in the DejaVu family of its kind
  Fallback,   // neither: drawn in DejaVu Sans instead
  Missing,    // no font file at all could be found: text draws nothing
};
struct FaceChoice {
  std::string family;  // the family drawn ("DejaVu Sans"); empty when Missing
  FaceSource source = FaceSource::Missing;
};
SF_GDI_API FaceChoice ChooseFace(std::string_view faceName);

// The Unicode character a Windows-1252 byte stands for. The five bytes the
// code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// control characters of the same value, as Windows maps them.
SF_GDI_API char32_t Windows1252ToUnicode(uint8_t byte);
// UTF-8 to Windows-1252; a character outside the code page, and each byte of
// a malformed sequence, becomes "?".
SF_GDI_API std::string Utf8ToWindows1252(std::string_view utf8);

}  // namespace sf
