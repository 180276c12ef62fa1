#include "background/picture_painter.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/base/automation_error.h"
#include "platform/ole/ole_color.h"
#include "platform/ole/picture.h"
#include "platform/user/user_owners.h"

namespace sf {

namespace {

// The painters release everything explicitly, in the order in which they
// clean up; the owners' destructors then find nothing left to do, and on an
// early exit (an error) they still release what is left.

// The palette of one call: the caller's, which is only borrowed, or a
// halftone palette made from the screen's DC for a caller that gave none.
struct CallPalette {
  CallPalette(HPALETTE given, HDC screen)
      : created(given ? HPALETTE{} : CreateHalftonePalette(screen)), palette(given ? given : created.get()) {}

  OwnedPalette created;
  HPALETTE palette;
};

// ---------------------------------------------------------------------------
// Shared helpers
// ---------------------------------------------------------------------------

// A blit's rectangle as StretchBlt takes it: an origin and signed extents.
struct BlitArea {
  int32_t x, y, w, h;
};

// The key as RGB. A key that does not translate keeps the initial 0, so
// black becomes the key and the painting goes on: nothing here tests
// results.
COLORREF TranslateKey(OLE_COLOR key, HPALETTE palette) {
  COLORREF keyRGB{0};
  OleTranslateColor(key, palette, &keyRGB);
  return keyRGB;
}

// The picture's type once it is known to be a bitmap or an icon; anything
// else is refused before a single GDI object exists.
int16_t PaintableType(const Picture* picture) {
  if (!picture) throw AutomationError(kErrInvalidPicture);
  const int16_t type = picture->get_Type();
  if (type != PICTYPE_BITMAP && type != PICTYPE_ICON) throw AutomationError(kErrInvalidPicture);
  return type;
}

uint32_t HandleOf(const Picture& picture) { return static_cast<uint32_t>(picture.get_Handle()); }

void FillWithColor(HDC dc, const RECT& rect, COLORREF color) {
  const OwnedBrush brush(CreateSolidBrush(color));
  FillRect(dc, &rect, brush.get());
}

// The icon is drawn at the standard icon size at the scratch bitmap's
// top-left corner, and the stretch reads (sx, sy, sw, sh), whose extents may
// be negative (a mirrored stretch reaches back from its origin). The bitmap
// covers both, so every pixel the stretch reads at non-negative coordinates
// is the key colour or the icon; only a negative origin reaches outside it,
// and StretchBlt leaves the destination pixels that read there alone. The
// panel's size in twips would also do, but that is the caller's to know,
// and this is the least that suffices.
SIZE StretchScratchSize(const BlitArea& from) {
  const auto cover = [](int64_t least, int32_t origin, int32_t extent) {
    const int64_t far = std::max(int64_t{origin}, int64_t{origin} + extent);
    return static_cast<int32_t>(std::min<int64_t>(std::max(least, far), std::numeric_limits<int32_t>::max()));
  };
  return {cover(GetSystemMetrics(SM_CXICON), from.x, from.w), cover(GetSystemMetrics(SM_CYICON), from.y, from.h)};
}

// ---------------------------------------------------------------------------
// TransparentBlit
// ---------------------------------------------------------------------------

// With the source copy in M2 (colours as the source had them) and the
// destination copy in M1, blacks out the key pixels of the source and the
// other pixels of the destination through the mask in M3, then ORs the two.
void CombineThroughMask(HDC M1, HDC M2, HDC M3, int32_t w, int32_t h, COLORREF keyRGB) {
  SetBkColor(M2, keyRGB);
  SetTextColor(M2, Rgb{0xFFFFFF});
  BitBlt(M3, 0, 0, w, h, M2, 0, 0, SRCCOPY);
  SetTextColor(M2, Rgb{0x000000});
  SetBkColor(M2, Rgb{0xFFFFFF});
  BitBlt(M2, 0, 0, w, h, M3, 0, 0, DSna);
  // M1 keeps a new DC's colours (black text, white background), so the mask
  // expands to white at the key pixels and black elsewhere.
  BitBlt(M1, 0, 0, w, h, M3, 0, 0, SRCAND);
  BitBlt(M1, 0, 0, w, h, M2, 0, 0, SRCPAINT);
}

// ---------------------------------------------------------------------------
// PaintPicture and PaintPictureStretched, one routine per kind of picture.
// Each receives the call's memory DC M and deletes it last.
// ---------------------------------------------------------------------------

void PaintBitmapKeyed(HDC D, int32_t x, int32_t y, int32_t w, int32_t h, HBITMAP bitmap, int32_t sx, int32_t sy,
                      OLE_COLOR key, HPALETTE palette, OwnedDC& M) {
  ScopedSelect selectedBitmap(M.get(), bitmap);
  ScopedPalette selectedPalette(M.get(), palette);
  TransparentBlit(D, x, y, w, h, M.get(), sx, sy, key, palette);
  // The picture's bitmap goes back to its owner undeleted.
  selectedBitmap.Restore();
  selectedPalette.Restore();
  M.TryFree();
}

void PaintIconKeyed(HDC D, int32_t x, int32_t y, int32_t w, int32_t h, HICON icon, OLE_COLOR key, HPALETTE palette,
                    HDC screen, OwnedDC& M) {
  OwnedBitmap B(CreateCompatibleBitmap(screen, w, h));
  ScopedSelect selectedB(M.get(), B.get());
  ScopedPalette selectedPalette(M.get(), palette);
  const COLORREF keyRGB = TranslateKey(key, HPALETTE{});
  // On a background of the key colour the icon's transparent areas become
  // key pixels, which the keyed copy then leaves transparent.
  FillWithColor(M.get(), RECT{0, 0, w, h}, keyRGB);
  DrawIcon(M.get(), 0, 0, icon);
  TransparentBlit(D, x, y, w, h, M.get(), 0, 0, keyRGB, palette);
  selectedB.Restore();
  B.TryFree();
  selectedPalette.Restore();
  M.TryFree();
}

void StretchBitmap(HDC D, const BlitArea& to, HBITMAP bitmap, const BlitArea& from, HPALETTE palette, OwnedDC& M) {
  ScopedSelect selectedBitmap(M.get(), bitmap);
  ScopedPalette selectedPalette(M.get(), palette);
  // Opaque, in the destination's own stretch mode.
  StretchBlt(D, to.x, to.y, to.w, to.h, M.get(), from.x, from.y, from.w, from.h, SRCCOPY);
  selectedBitmap.Restore();
  selectedPalette.Restore();
  M.TryFree();
}

void StretchIcon(HDC D, const BlitArea& to, HICON icon, const BlitArea& from, OLE_COLOR key, HPALETTE palette,
                 HDC screen, OwnedDC& M) {
  const SIZE scratchSize = StretchScratchSize(from);
  OwnedBitmap scratch(CreateCompatibleBitmap(screen, scratchSize.cx, scratchSize.cy));
  ScopedSelect selectedScratch(M.get(), scratch.get());
  ScopedPalette selectedPalette(M.get(), palette);
  FillWithColor(M.get(), RECT{0, 0, scratchSize.cx, scratchSize.cy}, TranslateKey(key, HPALETTE{}));
  DrawIcon(M.get(), 0, 0, icon);
  StretchBlt(D, to.x, to.y, to.w, to.h, M.get(), from.x, from.y, from.w, from.h, SRCCOPY);
  selectedScratch.Restore();
  scratch.TryFree();
  selectedPalette.Restore();
  M.TryFree();
}

}  // namespace

void TransparentBlit(HDC D, int32_t x, int32_t y, int32_t w, int32_t h, HDC S, int32_t sx, int32_t sy, OLE_COLOR key,
                     HPALETTE palette) {
  OwnedScreenDC screen(GetDC(HWND{}));
  CallPalette callPalette(palette, screen.get());
  const COLORREF keyRGB = TranslateKey(key, callPalette.palette);
  // The result buffer starts as the destination's current pixels.
  OwnedBitmap B1(CreateCompatibleBitmap(screen.get(), w, h));
  OwnedDC M1(CreateCompatibleDC(screen.get()));
  ScopedSelect selectedB1(M1.get(), B1.get());
  ScopedPalette selectedPalette1(M1.get(), callPalette.palette);
  BitBlt(M1.get(), 0, 0, w, h, D, x, y, SRCCOPY);
  // The source buffer takes the source's colours, so that a monochrome
  // source keeps them in the copy.
  OwnedBitmap B2(CreateCompatibleBitmap(screen.get(), w, h));
  OwnedBitmap Bm(CreateBitmap(w, h, 1, 1, nullptr));
  OwnedDC M2(CreateCompatibleDC(screen.get()));
  ScopedSelect selectedB2(M2.get(), B2.get());
  ScopedPalette selectedPalette2(M2.get(), callPalette.palette);
  SetBkColor(M2.get(), GetBkColor(S));
  SetTextColor(M2.get(), GetTextColor(S));
  BitBlt(M2.get(), 0, 0, w, h, S, sx, sy, SRCCOPY);
  OwnedDC M3(CreateCompatibleDC(screen.get()));
  ScopedSelect selectedBm(M3.get(), Bm.get());
  CombineThroughMask(M1.get(), M2.get(), M3.get(), w, h, keyRGB);
  BitBlt(D, x, y, w, h, M1.get(), 0, 0, SRCCOPY);

  selectedB2.Restore();
  B2.TryFree();
  selectedPalette2.Restore();
  M2.TryFree();
  selectedB1.Restore();
  B1.TryFree();
  selectedPalette1.Restore();
  M1.TryFree();
  selectedBm.Restore();
  Bm.TryFree();
  M3.TryFree();
  screen.TryFree();
  callPalette.created.TryFree();
}

void PaintPicture(HDC D, int32_t x, int32_t y, int32_t w, int32_t h, const Picture* picture, int32_t sx, int32_t sy,
                  OLE_COLOR key, HPALETTE palette) {
  const int16_t type = PaintableType(picture);
  OwnedScreenDC screen(GetDC(HWND{}));
  CallPalette callPalette(palette, screen.get());
  OwnedDC M(CreateCompatibleDC(screen.get()));
  if (type == PICTYPE_BITMAP)
    PaintBitmapKeyed(D, x, y, w, h, HBITMAP{HandleOf(*picture)}, sx, sy, key, callPalette.palette, M);
  else
    PaintIconKeyed(D, x, y, w, h, HICON{HandleOf(*picture)}, key, callPalette.palette, screen.get(), M);
  screen.TryFree();
  callPalette.created.TryFree();
}

void PaintPictureStretched(HDC D, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const Picture* picture, int32_t sx,
                           int32_t sy, int32_t sw, int32_t sh, OLE_COLOR key, HPALETTE palette) {
  const int16_t type = PaintableType(picture);
  OwnedScreenDC screen(GetDC(HWND{}));
  CallPalette callPalette(palette, screen.get());
  OwnedDC M(CreateCompatibleDC(screen.get()));
  const BlitArea to{dx, dy, dw, dh};
  const BlitArea from{sx, sy, sw, sh};
  if (type == PICTYPE_BITMAP)
    StretchBitmap(D, to, HBITMAP{HandleOf(*picture)}, from, callPalette.palette, M);
  else
    StretchIcon(D, to, HICON{HandleOf(*picture)}, from, key, callPalette.palette, screen.get(), M);
  screen.TryFree();
  callPalette.created.TryFree();
}

}  // namespace sf
