// The sf:: font calls over gdi32. Fonts are the platform's own: a face that
// is not installed is replaced by the platform's font mapper, and text is
// drawn as the platform draws it.
#include "platform/gdi/font.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/base/numerics.h"
#include "platform/win32/gdi/object_counts.h"
#include "platform/win32/windows_api.h"

namespace sf {

using win32::FromNative;
using win32::Native;

namespace {

::HDC N(HDC h) { return Native<::HDC>(h); }

// Text draws its glyphs only, whatever the DC's background mode, as the
// sf:: API promises (the run time's picture boxes draw text transparently).
class TransparentText {
 public:
  explicit TransparentText(::HDC dc) : dc_(dc), previous_(::SetBkMode(dc, TRANSPARENT)) {}
  ~TransparentText() {
    if (previous_) ::SetBkMode(dc_, previous_);
  }
  TransparentText(const TransparentText&) = delete;
  TransparentText& operator=(const TransparentText&) = delete;

 private:
  ::HDC dc_;
  int previous_;
};

}  // namespace

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
  if (!lf) return HFONT{};
  ::LOGFONTA native{};
  native.lfHeight = lf->lfHeight;
  native.lfWidth = lf->lfWidth;
  native.lfEscapement = lf->lfEscapement;
  native.lfOrientation = lf->lfOrientation;
  native.lfWeight = lf->lfWeight;
  native.lfItalic = lf->lfItalic;
  native.lfUnderline = lf->lfUnderline;
  native.lfStrikeOut = lf->lfStrikeOut;
  native.lfCharSet = lf->lfCharSet;
  native.lfOutPrecision = lf->lfOutPrecision;
  native.lfClipPrecision = lf->lfClipPrecision;
  native.lfQuality = lf->lfQuality;
  native.lfPitchAndFamily = lf->lfPitchAndFamily;
  static_assert(sizeof native.lfFaceName == sizeof lf->lfFaceName);
  std::memcpy(native.lfFaceName, lf->lfFaceName, sizeof native.lfFaceName);
  native.lfFaceName[LF_FACESIZE - 1] = '\0';
  const HFONT font = FromNative<HFONT>(::CreateFontIndirectA(&native));
  if (font) win32::CountCreated(ObjectKind::Font);
  return font;
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, const char* faceName) {
  const HFONT font =
      FromNative<HFONT>(::CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                                      charSet, outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
  if (font) win32::CountCreated(ObjectKind::Font);
  return font;
}

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* metrics) {
  if (!metrics) return 0;
  ::TEXTMETRICA native{};
  if (!::GetTextMetricsA(N(hdc), &native)) return 0;
  TEXTMETRICA& m = *metrics;
  m.tmHeight = native.tmHeight;
  m.tmAscent = native.tmAscent;
  m.tmDescent = native.tmDescent;
  m.tmInternalLeading = native.tmInternalLeading;
  m.tmExternalLeading = native.tmExternalLeading;
  m.tmAveCharWidth = native.tmAveCharWidth;
  m.tmMaxCharWidth = native.tmMaxCharWidth;
  m.tmWeight = native.tmWeight;
  m.tmOverhang = native.tmOverhang;
  m.tmDigitizedAspectX = native.tmDigitizedAspectX;
  m.tmDigitizedAspectY = native.tmDigitizedAspectY;
  m.tmFirstChar = static_cast<char>(native.tmFirstChar);
  m.tmLastChar = static_cast<char>(native.tmLastChar);
  m.tmDefaultChar = static_cast<char>(native.tmDefaultChar);
  m.tmBreakChar = static_cast<char>(native.tmBreakChar);
  m.tmItalic = native.tmItalic;
  m.tmUnderlined = native.tmUnderlined;
  m.tmStruckOut = native.tmStruckOut;
  m.tmPitchAndFamily = native.tmPitchAndFamily;
  m.tmCharSet = native.tmCharSet;
  return 1;
}

BOOL GetTextExtentPoint32A(HDC hdc, const char* text, int count, SIZE* size) {
  if (!size || count < 0 || (!text && count > 0)) return 0;
  ::SIZE native{};
  if (!::GetTextExtentPoint32A(N(hdc), count > 0 ? text : "", count, &native)) return 0;
  *size = SIZE{native.cx, native.cy};
  return 1;
}

BOOL TextOutA(HDC hdc, int x, int y, const char* text, int count) {
  if (count < 0 || (!text && count > 0)) return 0;
  const TransparentText transparent(N(hdc));
  return ::TextOutA(N(hdc), x, y, count > 0 ? text : "", count);
}

int32_t FontHeightFromPoints(double points) { return RoundHalfEven(-points * 96 / 72); }

namespace {

int CALLBACK NoteFamily(const ::LOGFONTW*, const ::TEXTMETRICW*, ::DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

std::wstring WideName(std::string_view name) {
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), wide.data(), n);
  return wide;
}

}  // namespace

// A face the platform has, one its font mapper substitutes by name (the
// classic faces of older programs), or the family the mapper draws
// instead.
FaceChoice ChooseFace(std::string_view faceName) {
  const std::wstring name = WideName(faceName);
  if (name.size() >= LF_FACESIZE) return FaceChoice{};
  ::LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  std::copy(name.begin(), name.end(), wanted.lfFaceName);
  ::HDC screen = ::GetDC(nullptr);
  bool installed = false;
  ::EnumFontFamiliesExW(screen, &wanted, &NoteFamily, reinterpret_cast<LPARAM>(&installed), 0);
  wchar_t drawn[LF_FACESIZE] = {};
  ::HFONT font = ::CreateFontIndirectW(&wanted);
  ::HGDIOBJ previous = ::SelectObject(screen, font);
  ::GetTextFaceW(screen, LF_FACESIZE, drawn);
  ::SelectObject(screen, previous);
  ::DeleteObject(font);
  ::ReleaseDC(nullptr, screen);
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, drawn, -1, nullptr, 0, nullptr, nullptr);
  std::string family(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, drawn, -1, family.data(), n, nullptr, nullptr);
  if (installed) return FaceChoice{family, FaceSource::Installed};
  ::HKEY substitutes = nullptr;
  bool substituted = false;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes", 0,
                      KEY_QUERY_VALUE, &substitutes) == ERROR_SUCCESS) {
    substituted = ::RegQueryValueExW(substitutes, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    ::RegCloseKey(substitutes);
  }
  if (family.empty()) return FaceChoice{};
  return FaceChoice{family, substituted ? FaceSource::StandIn : FaceSource::Fallback};
}

}  // namespace sf
