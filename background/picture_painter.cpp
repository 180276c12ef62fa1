#include "background/picture_painter.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/base/automation_error.h"
#include "platform/ole/ole_color.h"
#include "platform/ole/picture.h"
#include "platform/user/user.h"

namespace sf {

namespace {

// ---------------------------------------------------------------------------
// Owners and scoped selections
//
// Each one releases what it holds when it goes, so that no path leaks, and
// can also release it early: the painters release everything explicitly, in
// the order in which they clean up, and the destructors then find nothing
// left to do. A selection is declared after the object it selects, so that
// on an early exit it is undone before that object is deleted.
// ---------------------------------------------------------------------------

// Palettes are selected as background palettes: these memory DCs never
// claim the system palette.
constexpr BOOL kBackgroundPalette = 1;

// The screen's DC, from GetDC(0) until ReleaseDC(0, ...).
class ScreenDC {
 public:
  ScreenDC() : dc_(GetDC(HWND{})) {}
  ~ScreenDC() { Release(); }
  ScreenDC(const ScreenDC&) = delete;
  ScreenDC& operator=(const ScreenDC&) = delete;

  HDC get() const { return dc_; }
  void Release() {
    if (dc_) ReleaseDC(HWND{}, std::exchange(dc_, HDC{}));
  }

 private:
  HDC dc_;
};

// The palette of one call: the caller's, which is only borrowed, or a
// halftone palette made from the screen's DC for a caller that gave none.
class CallPalette {
 public:
  CallPalette(HPALETTE given, HDC screen) : handle_(given ? given : CreateHalftonePalette(screen)), owned_(!given) {}
  ~CallPalette() { DeleteIfCreated(); }
  CallPalette(const CallPalette&) = delete;
  CallPalette& operator=(const CallPalette&) = delete;

  HPALETTE get() const { return handle_; }
  void DeleteIfCreated() {
    if (owned_ && handle_) DeleteObject(handle_);
    owned_ = false;
  }

 private:
  HPALETTE handle_;
  bool owned_;
};

// A memory DC compatible with the screen.
class MemoryDC {
 public:
  explicit MemoryDC(HDC screen) : dc_(CreateCompatibleDC(screen)) {}
  ~MemoryDC() { Delete(); }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;

  HDC get() const { return dc_; }
  void Delete() {
    if (dc_) DeleteDC(std::exchange(dc_, HDC{}));
  }

 private:
  HDC dc_;
};

// A bitmap or brush that this call created.
template <class Handle>
class OwnedObject {
 public:
  explicit OwnedObject(Handle handle) : handle_(handle) {}
  ~OwnedObject() { Delete(); }
  OwnedObject(const OwnedObject&) = delete;
  OwnedObject& operator=(const OwnedObject&) = delete;

  Handle get() const { return handle_; }
  void Delete() {
    if (handle_) DeleteObject(std::exchange(handle_, Handle{}));
  }

 private:
  Handle handle_;
};

using OwnedBitmap = OwnedObject<HBITMAP>;
using OwnedBrush = OwnedObject<HBRUSH>;

// A bitmap selected into a DC until the DC's previous bitmap goes back.
class SelectedBitmap {
 public:
  SelectedBitmap(HDC dc, HBITMAP bitmap) : dc_(dc), previous_(SelectObject(dc, bitmap)) {}
  ~SelectedBitmap() { Restore(); }
  SelectedBitmap(const SelectedBitmap&) = delete;
  SelectedBitmap& operator=(const SelectedBitmap&) = delete;

  void Restore() {
    if (std::exchange(active_, false)) SelectObject(dc_, previous_);
  }

 private:
  HDC dc_;
  HGDIOBJ previous_;
  bool active_ = true;
};

// A palette selected into a DC and realised there, until the DC's previous
// palette is selected back and realised.
class SelectedPalette {
 public:
  SelectedPalette(HDC dc, HPALETTE palette) : dc_(dc), previous_(SelectPalette(dc, palette, kBackgroundPalette)) {
    RealizePalette(dc_);
  }
  ~SelectedPalette() { Restore(); }
  SelectedPalette(const SelectedPalette&) = delete;
  SelectedPalette& operator=(const SelectedPalette&) = delete;

  void Restore() {
    if (!std::exchange(active_, false)) return;
    SelectPalette(dc_, previous_, kBackgroundPalette);
    RealizePalette(dc_);
  }

 private:
  HDC dc_;
  HPALETTE previous_;
  bool active_ = true;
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
  OwnedBrush brush(CreateSolidBrush(color));
  FillRect(dc, &rect, brush.get());
  brush.Delete();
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
                      OLE_COLOR key, HPALETTE palette, MemoryDC& M) {
  SelectedBitmap selectedBitmap(M.get(), bitmap);
  SelectedPalette selectedPalette(M.get(), palette);
  TransparentBlit(D, x, y, w, h, M.get(), sx, sy, key, palette);
  // The picture's bitmap goes back to its owner undeleted.
  selectedBitmap.Restore();
  selectedPalette.Restore();
  M.Delete();
}

void PaintIconKeyed(HDC D, int32_t x, int32_t y, int32_t w, int32_t h, HICON icon, OLE_COLOR key, HPALETTE palette,
                    HDC screen, MemoryDC& M) {
  OwnedBitmap B(CreateCompatibleBitmap(screen, w, h));
  SelectedBitmap selectedB(M.get(), B.get());
  SelectedPalette selectedPalette(M.get(), palette);
  const COLORREF keyRGB = TranslateKey(key, HPALETTE{});
  // On a background of the key colour the icon's transparent areas become
  // key pixels, which the keyed copy then leaves transparent.
  FillWithColor(M.get(), RECT{0, 0, w, h}, keyRGB);
  DrawIcon(M.get(), 0, 0, icon);
  TransparentBlit(D, x, y, w, h, M.get(), 0, 0, keyRGB, palette);
  selectedB.Restore();
  B.Delete();
  selectedPalette.Restore();
  M.Delete();
}

void StretchBitmap(HDC D, const BlitArea& to, HBITMAP bitmap, const BlitArea& from, HPALETTE palette, MemoryDC& M) {
  SelectedBitmap selectedBitmap(M.get(), bitmap);
  SelectedPalette selectedPalette(M.get(), palette);
  // Opaque, in the destination's own stretch mode.
  StretchBlt(D, to.x, to.y, to.w, to.h, M.get(), from.x, from.y, from.w, from.h, SRCCOPY);
  selectedBitmap.Restore();
  selectedPalette.Restore();
  M.Delete();
}

void StretchIcon(HDC D, const BlitArea& to, HICON icon, const BlitArea& from, OLE_COLOR key, HPALETTE palette,
                 HDC screen, MemoryDC& M) {
  const SIZE scratchSize = StretchScratchSize(from);
  OwnedBitmap scratch(CreateCompatibleBitmap(screen, scratchSize.cx, scratchSize.cy));
  SelectedBitmap selectedScratch(M.get(), scratch.get());
  SelectedPalette selectedPalette(M.get(), palette);
  FillWithColor(M.get(), RECT{0, 0, scratchSize.cx, scratchSize.cy}, TranslateKey(key, HPALETTE{}));
  DrawIcon(M.get(), 0, 0, icon);
  StretchBlt(D, to.x, to.y, to.w, to.h, M.get(), from.x, from.y, from.w, from.h, SRCCOPY);
  selectedScratch.Restore();
  scratch.Delete();
  selectedPalette.Restore();
  M.Delete();
}

}  // namespace

void TransparentBlit(HDC D, int32_t x, int32_t y, int32_t w, int32_t h, HDC S, int32_t sx, int32_t sy, OLE_COLOR key,
                     HPALETTE palette) {
  ScreenDC screen;
  CallPalette callPalette(palette, screen.get());
  const COLORREF keyRGB = TranslateKey(key, callPalette.get());
  // The result buffer starts as the destination's current pixels.
  OwnedBitmap B1(CreateCompatibleBitmap(screen.get(), w, h));
  MemoryDC M1(screen.get());
  SelectedBitmap selectedB1(M1.get(), B1.get());
  SelectedPalette selectedPalette1(M1.get(), callPalette.get());
  BitBlt(M1.get(), 0, 0, w, h, D, x, y, SRCCOPY);
  // The source buffer takes the source's colours, so that a monochrome
  // source keeps them in the copy.
  OwnedBitmap B2(CreateCompatibleBitmap(screen.get(), w, h));
  OwnedBitmap Bm(CreateBitmap(w, h, 1, 1, nullptr));
  MemoryDC M2(screen.get());
  SelectedBitmap selectedB2(M2.get(), B2.get());
  SelectedPalette selectedPalette2(M2.get(), callPalette.get());
  SetBkColor(M2.get(), GetBkColor(S));
  SetTextColor(M2.get(), GetTextColor(S));
  BitBlt(M2.get(), 0, 0, w, h, S, sx, sy, SRCCOPY);
  MemoryDC M3(screen.get());
  SelectedBitmap selectedBm(M3.get(), Bm.get());
  CombineThroughMask(M1.get(), M2.get(), M3.get(), w, h, keyRGB);
  BitBlt(D, x, y, w, h, M1.get(), 0, 0, SRCCOPY);

  selectedB2.Restore();
  B2.Delete();
  selectedPalette2.Restore();
  M2.Delete();
  selectedB1.Restore();
  B1.Delete();
  selectedPalette1.Restore();
  M1.Delete();
  selectedBm.Restore();
  Bm.Delete();
  M3.Delete();
  screen.Release();
  callPalette.DeleteIfCreated();
}

void PaintPicture(HDC D, int32_t x, int32_t y, int32_t w, int32_t h, const Picture* picture, int32_t sx, int32_t sy,
                  OLE_COLOR key, HPALETTE palette) {
  const int16_t type = PaintableType(picture);
  ScreenDC screen;
  CallPalette callPalette(palette, screen.get());
  MemoryDC M(screen.get());
  if (type == PICTYPE_BITMAP)
    PaintBitmapKeyed(D, x, y, w, h, HBITMAP{HandleOf(*picture)}, sx, sy, key, callPalette.get(), M);
  else
    PaintIconKeyed(D, x, y, w, h, HICON{HandleOf(*picture)}, key, callPalette.get(), screen.get(), M);
  screen.Release();
  callPalette.DeleteIfCreated();
}

void PaintPictureStretched(HDC D, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const Picture* picture, int32_t sx,
                           int32_t sy, int32_t sw, int32_t sh, OLE_COLOR key, HPALETTE palette) {
  const int16_t type = PaintableType(picture);
  ScreenDC screen;
  CallPalette callPalette(palette, screen.get());
  MemoryDC M(screen.get());
  const BlitArea to{dx, dy, dw, dh};
  const BlitArea from{sx, sy, sw, sh};
  if (type == PICTYPE_BITMAP)
    StretchBitmap(D, to, HBITMAP{HandleOf(*picture)}, from, callPalette.get(), M);
  else
    StretchIcon(D, to, HICON{HandleOf(*picture)}, from, key, callPalette.get(), screen.get(), M);
  screen.Release();
  callPalette.DeleteIfCreated();
}

}  // namespace sf
