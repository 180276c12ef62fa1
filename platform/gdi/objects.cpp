// Creation, selection and deletion of GDI objects, and the DC's colour state.
#include <cstring>
#include <utility>

#include "platform/gdi/batch.h"
#include "platform/gdi/objects.h"

namespace sf::gdi {

namespace {

// Makes DCs, bitmaps, pens, brushes, fonts and palettes as entries of one handle table, and hands
// callers the handles. A selection is recorded twice: the DC stores the handle, and the object's
// selectCount goes up, which is what makes DeleteObject refuse it. Bitmaps other than stock ones
// also note their DC in selectedInto. New DCs start from a shared set of stock objects, built on
// first use, so each path that replaces or drops a selection has to lower the old count and raise
// the new one in step.
constexpr int32_t kScreenWidth = 1920;
constexpr int32_t kScreenHeight = 1080;
// Larger bitmaps are refused rather than risk an allocation failure.
constexpr int64_t kMaxBitmapPixels = int64_t{1} << 28;

// The stock flag has to be set before Insert, because the table reads it there to leave the object
// out of the live counts.
template <class T>
uint32_t InsertStock(std::unique_ptr<T> o) {
  o->stock = true;
  return Handles().Insert(std::move(o));
}

// The handles stay valid once made, since DeleteObject reports success for a stock object without
// erasing it. screenFrame starts null and is filled by ScreenFrame() on first demand, so its 1920
// x 1080 pixels cost nothing until then.
struct StockObjects {
  HBRUSH whiteBrush, blackBrush, nullBrush;
  HPEN whitePen, blackPen, nullPen;
  HPALETTE defaultPalette;
  HFONT defaultFont;
  HBITMAP monoBitmap;  // the 1 x 1 bitmap of a new memory DC
  HBITMAP screenFrame{};

  StockObjects() {
    auto brush = [](bool hollow, uint32_t c) { return HBRUSH{InsertStock(std::make_unique<Brush>(hollow, Rgb{c}))}; };
    auto pen = [](int style, uint32_t c) { return HPEN{InsertStock(std::make_unique<Pen>(style, 1, Rgb{c}))}; };
    whiteBrush = brush(false, 0xFFFFFF);
    blackBrush = brush(false, 0x000000);
    nullBrush = brush(true, 0);
    whitePen = pen(PS_SOLID, 0xFFFFFF);
    blackPen = pen(PS_SOLID, 0x000000);
    nullPen = pen(PS_NULL, 0);
    auto pal = std::make_unique<Palette>();
    pal->entries = {Rgb{0}, Rgb{0xFFFFFF}};
    defaultPalette = HPALETTE{InsertStock(std::move(pal))};
    auto font = std::make_unique<Font>();
    font->faceName = "MS Sans Serif";
    font->height = -11;
    defaultFont = HFONT{InsertStock(std::move(font))};
    monoBitmap = HBITMAP{InsertStock(std::make_unique<Bitmap>(1, 1, 1))};
  }
};

// Built on the first call rather than at program start, so the order in which global objects are
// constructed does not matter.
StockObjects& Stock() {
  static StockObjects stock;
  return stock;
}

// The 64-bit parameters keep w * h from overflowing for any pair of 32-bit sizes. 16384 x 16384 is
// exactly 2^28 and passes; one more column is refused.
bool ValidBitmapSize(int64_t w, int64_t h) { return w > 0 && h > 0 && w * h <= kMaxBitmapPixels; }

HBITMAP NewBitmap(int32_t w, int32_t h, int bpp, PixelBlock::Start start = PixelBlock::Start::Zero) {
  if (!ValidBitmapSize(w, h)) return {};
  return HBITMAP{Handles().Insert(std::make_unique<Bitmap>(w, h, bpp, start))};
}

// The new DC holds one count on each of its four stock objects, which DeleteDC gives back. Its
// bitmap is left unset for the caller to fill in, along with that bitmap's own count.
HDC NewDC(DcType type) {
  StockObjects& s = Stock();
  auto dc = std::make_unique<DeviceContext>();
  dc->type = type;
  dc->pen = s.blackPen;
  dc->brush = s.whiteBrush;
  // These pointers shadow the pen and brush handles and must change together with them, as
  // swapKept in SelectObject does. They cannot dangle while selected, because DeleteObject refuses
  // an object whose selectCount is above zero and leaves stock objects in place.
  dc->penObject = FindPen(s.blackPen);
  dc->brushObject = FindBrush(s.whiteBrush);
  dc->font = s.defaultFont;
  dc->palette = s.defaultPalette;
  for (HGDIOBJ h : {HGDIOBJ(dc->pen), HGDIOBJ(dc->brush), HGDIOBJ(dc->font), HGDIOBJ(dc->palette)})
    ++Handles().Find(h.value)->selectCount;
  return HDC{Handles().Insert(std::move(dc))};
}

// A handle that no longer finds an object is passed over, so a null selection needs no check by
// the caller.
void Release(HGDIOBJ h) {
  if (GdiObject* o = Handles().Find(h.value)) --o->selectCount;
}

// Bytes per monochrome row, padded to whole 16-bit words: widths 1 to 16 take 2 bytes, and width
// 17 gives (32 / 16) * 2 = 4.
int32_t MonoStride(int32_t w) { return ((w + 15) / 16) * 2; }

}  // namespace

Bitmap::Bitmap(int32_t w, int32_t h, int bpp, PixelBlock::Start start)
    : GdiObject(ObjectKind::Bitmap),
      width(w),
      height(h),
      bitsPerPixel(bpp),
      pixels_(bpp == 1 ? PixelBlock() : PixelBlock(static_cast<size_t>(w) * static_cast<size_t>(h), start)) {
  if (bpp == 1) {
    monoStride = MonoStride(w);
    bits_.assign(static_cast<size_t>(monoStride) * static_cast<size_t>(h), 0);
  }
}

Bitmap::Bitmap(int32_t w, int32_t h, PixelBlock shared)
    : GdiObject(ObjectKind::Bitmap), width(w), height(h), bitsPerPixel(32), pixels_(std::move(shared)) {}

// What a bitmap going away still holds back can no longer be seen; blits
// held back that read it still get what they read.
Bitmap::~Bitmap() {
  if (pending) DiscardPending(*this);
  if (chained) ForgetChained(*this);
}

void Bitmap::Unshare() {
  PixelBlock own(pixels_.size(), PixelBlock::Start::Unset);
  std::memcpy(own.data(), pixels_.data(), pixels_.size() * sizeof(uint32_t));
  pixels_ = std::move(own);
}

void Bitmap::PrepareToOverwrite() {
  // Blits held back may still read the pixels about to go.
  if (chained) CarryOutBlits();
  if (pixels_.IsShared()) {
    pixels_ = PixelBlock(pixels_.size(), PixelBlock::Start::Unset);
  } else {
    pixels_.Overwritten();
  }
}

void Bitmap::ShareFrom(const Bitmap& source) {
  PixelBlock shared = source.SharePixels();
  if (pending) DiscardPending(*this);
  if (chained) CarryOutBlits();
  pixels_ = std::move(shared);
}

Font::Font() : GdiObject(ObjectKind::Font) {}
Font::~Font() = default;

Bitmap* ScreenFrame() {
  StockObjects& s = Stock();
  if (!s.screenFrame) s.screenFrame = HBITMAP{InsertStock(std::make_unique<Bitmap>(kScreenWidth, kScreenHeight, 32))};
  return FindBitmap(s.screenFrame);
}

HBITMAP CreateFilledBitmap(int32_t w, int32_t h, uint32_t pixel) {
  const HBITMAP h32 = NewBitmap(w, h, 32, PixelBlock::Start::Unset);
  if (Bitmap* b = FindBitmap(h32)) FillPixels(b->Pixels(), static_cast<size_t>(w) * static_cast<size_t>(h), pixel);
  return h32;
}

// The copy shares the pixels until either bitmap changes them (with
// batching off, for the tests that compare, it copies them at once).
HBITMAP CreateBitmapCopy(HBITMAP source) {
  const Bitmap* from = FindBitmap(source);
  if (!from || from->IsMono()) return {};
  if (IsBatching())
    return HBITMAP{Handles().Insert(std::make_unique<Bitmap>(from->width, from->height, from->SharePixels()))};
  const HBITMAP copy = NewBitmap(from->width, from->height, 32, PixelBlock::Start::Unset);
  if (Bitmap* to = FindBitmap(copy)) std::memcpy(to->Pixels(), from->Pixels(), from->StorageBytes());
  return copy;
}

// The surface goes through SetWindowDCSurface so that its count and selectedInto are set in the
// same way as on a later change of surface.
HDC CreateWindowDC(uint32_t hwnd, HBITMAP surface) {
  HDC h = NewDC(DcType::Window);
  DeviceContext* dc = FindDC(h);
  dc->window = hwnd;
  SetWindowDCSurface(h, surface);
  return h;
}

HDC CreateScreenDC() { return NewDC(DcType::Screen); }

// The old surface is let go before the new one is looked up and taken, so passing the current
// surface again leaves its count unchanged. A null or stale handle leaves the DC without a bitmap.
void SetWindowDCSurface(HDC h, HBITMAP surface) {
  DeviceContext* dc = FindDC(h);
  if (!dc) return;
  if (Bitmap* old = FindBitmap(dc->bitmap)) {
    --old->selectCount;
    old->selectedInto = {};
  }
  dc->bitmap = {};
  if (Bitmap* b = FindBitmap(surface)) {
    ++b->selectCount;
    b->selectedInto = h;
    dc->bitmap = surface;
  }
}

}  // namespace sf::gdi

namespace sf {

using namespace gdi;

HDC CreateCompatibleDC(HDC /*hdc*/) {
  HDC h = NewDC(DcType::Memory);
  DeviceContext* dc = FindDC(h);
  dc->bitmap = Stock().monoBitmap;
  // Only the count is raised: selectedInto stays empty because many memory DCs hold this stock
  // bitmap at once.
  ++FindBitmap(dc->bitmap)->selectCount;
  return h;
}

BOOL DeleteDC(HDC h) {
  DeviceContext* dc = FindDC(h);
  if (!dc) return 0;
  // The objects still selected stay alive; only the DC lets go of them.
  if (Bitmap* b = FindBitmap(dc->bitmap)) {
    CarryOutPending(*b);
    --b->selectCount;
    if (!b->stock) b->selectedInto = {};
  }
  Release(dc->pen);
  Release(dc->brush);
  Release(dc->font);
  Release(dc->palette);
  // Erase destroys the DeviceContext, so it must come after the last read through dc.
  Handles().Erase(h.value);
  return 1;
}

namespace {

// A memory DC's bitmap: the one it had carries out what the batch holds
// for it and is let go; a bitmap lives in one DC at a time (the stock 1 x 1
// bitmap in many).
HGDIOBJ SelectBitmap(HDC h, DeviceContext& dc, Bitmap& b, HGDIOBJ obj) {
  if (dc.type != DcType::Memory) return {};
  // This test has to precede the next one: the current bitmap has selectedInto set, so selecting
  // it again would otherwise be refused instead of being a harmless no-op.
  if (HBITMAP{obj} == dc.bitmap) return obj;
  if (!b.stock && b.selectedInto) return {};
  const HGDIOBJ previous = dc.bitmap;
  if (Bitmap* old = FindBitmap(dc.bitmap)) {
    CarryOutPending(*old);
    --old->selectCount;
    if (!old->stock) old->selectedInto = {};
  }
  dc.bitmap = HBITMAP{obj};
  ++b.selectCount;
  if (!b.stock) b.selectedInto = h;
  return previous;
}

}  // namespace

// Returns the previous object of the same kind, or null when nothing was changed because a handle
// is bad or the kind cannot be selected here. Palettes fall into the default case; they go through
// SelectPalette.
HGDIOBJ SelectObject(HDC h, HGDIOBJ obj) {
  DeviceContext* dc = FindDC(h);
  GdiObject* o = Handles().Find(obj.value);
  if (!dc || !o) return {};
  // Selecting the current object again returns early and leaves its count alone; otherwise one
  // count moves from the old object to the new.
  auto swap = [&](auto& slot) -> HGDIOBJ {
    using H = std::remove_reference_t<decltype(slot)>;
    const HGDIOBJ previous = slot;
    if (previous == obj) return previous;
    Release(previous);
    slot = H{obj};
    ++o->selectCount;
    return previous;
  };
  // Pens and brushes, selected around every line and shape, let go of the
  // object before through the DC's own pointer to it.
  auto swapKept = [&](auto& slot, auto*& kept) -> HGDIOBJ {
    using H = std::remove_reference_t<decltype(slot)>;
    const HGDIOBJ previous = slot;
    if (previous == obj) return previous;
    --kept->selectCount;
    slot = H{obj};
    // The cast relies on the switch below, which picks the slot by the object's kind, so a pen
    // reaches only penObject and a brush only brushObject.
    kept = static_cast<std::remove_reference_t<decltype(kept)>>(o);
    ++o->selectCount;
    return previous;
  };
  switch (o->kind) {
    case ObjectKind::Pen: return swapKept(dc->pen, dc->penObject);
    case ObjectKind::Brush: return swapKept(dc->brush, dc->brushObject);
    case ObjectKind::Font: return swap(dc->font);
    case ObjectKind::Bitmap: return SelectBitmap(h, *dc, *static_cast<Bitmap*>(o), obj);
    default: return {};
  }
}

HGDIOBJ GetCurrentObject(HDC h, UINT type) {
  const DeviceContext* dc = FindDC(h);
  if (!dc) return {};
  switch (type) {
    case OBJ_PEN: return dc->pen;
    case OBJ_BRUSH: return dc->brush;
    case OBJ_FONT: return dc->font;
    case OBJ_PAL: return dc->palette;
    case OBJ_BITMAP: return dc->bitmap;
    default: return {};
  }
}

HGDIOBJ GetStockObject(int index) {
  StockObjects& s = Stock();
  switch (index) {
    case WHITE_BRUSH: return s.whiteBrush;
    case BLACK_BRUSH: return s.blackBrush;
    case NULL_BRUSH: return s.nullBrush;
    case WHITE_PEN: return s.whitePen;
    case BLACK_PEN: return s.blackPen;
    case NULL_PEN: return s.nullPen;
    case DEFAULT_PALETTE: return s.defaultPalette;
    case DEFAULT_GUI_FONT: return s.defaultFont;
    default: return {};
  }
}

// A DC is refused here and has to go through DeleteDC, which first releases what it has selected.
BOOL DeleteObject(HGDIOBJ obj) {
  GdiObject* o = Handles().Find(obj.value);
  if (!o) return 0;
  switch (o->kind) {
    case ObjectKind::DC:
    case ObjectKind::Icon:
    case ObjectKind::Window:
    case ObjectKind::Count: return 0;
    default: break;
  }
  // Tested before selectCount, so a stock object gives 1 even while DCs hold it, and still stays
  // in the table.
  if (o->stock) return 1;
  if (o->selectCount > 0) return 0;
  Handles().Erase(obj.value);
  return 1;
}

DWORD GetObjectType(HGDIOBJ obj) {
  const GdiObject* o = Handles().Find(obj.value);
  if (!o) return 0;
  switch (o->kind) {
    case ObjectKind::Pen: return OBJ_PEN;
    case ObjectKind::Brush: return OBJ_BRUSH;
    case ObjectKind::Palette: return OBJ_PAL;
    case ObjectKind::Font: return OBJ_FONT;
    case ObjectKind::Bitmap: return OBJ_BITMAP;
    case ObjectKind::Region: return OBJ_REGION;
    case ObjectKind::DC: return static_cast<const DeviceContext*>(o)->type == DcType::Memory ? OBJ_MEMDC : OBJ_DC;
    default: return 0;
  }
}

// Returns the bytes written, or 0 if the buffer is smaller than the structure or the kind is
// neither bitmap nor pen. Filling a local structure and copying it puts no alignment demand on
// out.
int GetObject(HGDIOBJ obj, int size, void* out) {
  GdiObject* o = Handles().Find(obj.value);
  if (!o || !out) return 0;
  if (o->kind == ObjectKind::Bitmap && size >= static_cast<int>(sizeof(BITMAP))) {
    const auto* b = static_cast<const Bitmap*>(o);
    BITMAP bm;
    bm.bmWidth = b->width;
    bm.bmHeight = b->height;
    // Bytes per row as stored: a bitmap 17 pixels wide reports 4 when monochrome and 68 at 32
    // bits.
    bm.bmWidthBytes = b->IsMono() ? b->monoStride : b->width * 4;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<uint16_t>(b->bitsPerPixel);
    std::memcpy(out, &bm, sizeof bm);
    return sizeof bm;
  }
  if (o->kind == ObjectKind::Pen && size >= static_cast<int>(sizeof(LOGPEN))) {
    const auto* p = static_cast<const Pen*>(o);
    LOGPEN lp;
    lp.lopnStyle = static_cast<UINT>(p->style);
    lp.lopnWidth = {p->width, 0};
    lp.lopnColor = p->color;
    std::memcpy(out, &lp, sizeof lp);
    return sizeof lp;
  }
  return 0;
}

namespace {

// The background and the text colour of a DC, read and set alike: a colour
// keeps only its low three bytes, and a handle that is no DC answers
// CLR_INVALID.
COLORREF DcColor(HDC h, Rgb DeviceContext::*color) {
  const DeviceContext* dc = FindDC(h);
  return dc ? dc->*color : CLR_INVALID;
}

// The pointer to member picks the colour to replace. A value such as 0x02123456 is stored as
// 0x123456.
COLORREF SetDcColor(HDC h, Rgb DeviceContext::*color, COLORREF c) {
  DeviceContext* dc = FindDC(h);
  if (!dc) return CLR_INVALID;
  const Rgb old = dc->*color;
  dc->*color = Rgb{c.value & 0xFFFFFF};
  return old;
}

}  // namespace

COLORREF GetBkColor(HDC h) { return DcColor(h, &DeviceContext::bkColor); }
COLORREF SetBkColor(HDC h, COLORREF c) { return SetDcColor(h, &DeviceContext::bkColor, c); }
COLORREF GetTextColor(HDC h) { return DcColor(h, &DeviceContext::textColor); }
COLORREF SetTextColor(HDC h, COLORREF c) { return SetDcColor(h, &DeviceContext::textColor, c); }
int GetBkMode(HDC h) {
  const DeviceContext* dc = FindDC(h);
  return dc ? dc->bkMode : 0;
}
// An unknown mode leaves the DC unchanged and returns 0, the same answer as for a bad handle.
int SetBkMode(HDC h, int mode) {
  DeviceContext* dc = FindDC(h);
  if (!dc || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
  const int old = dc->bkMode;
  dc->bkMode = mode;
  return old;
}

HBITMAP CreateCompatibleBitmap(HDC h, int cx, int cy) {
  const DeviceContext* dc = FindDC(h);
  if (!dc) return {};
  const Bitmap* current = SurfaceOf(*dc);
  const int bpp = dc->type == DcType::Memory && current && current->IsMono() ? 1 : 32;
  // Zero sizes are caught before NewBitmap, which would refuse them, and yield a 1 x 1 monochrome
  // bitmap. Negative sizes do reach NewBitmap and give null.
  if (cx == 0 || cy == 0) return NewBitmap(1, 1, 1);
  return NewBitmap(cx, cy, bpp);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
  if (planes != 1 || (bitCount != 1 && bitCount != 32)) return {};
  // Given bits set every pixel, so the memory need not be cleared first.
  HBITMAP h =
      NewBitmap(width, height, static_cast<int>(bitCount), bits ? PixelBlock::Start::Unset : PixelBlock::Start::Zero);
  if (h && bits) {
    SetBitmapBits(h, static_cast<DWORD>(FindBitmap(h)->StorageBytes()), bits);
  }
  return h;
}

LONG GetBitmapBits(HBITMAP h, LONG size, void* out) {
  const Bitmap* b = FindBitmap(h);
  // Negative sizes must stop here: cast to size_t they would become huge, and the whole bitmap
  // would be copied into out.
  if (!b || !out || size <= 0) return 0;
  const size_t n = std::min(b->StorageBytes(), static_cast<size_t>(size));
  std::memcpy(out, b->Storage(), n);
  return static_cast<LONG>(n);
}

// Copies from the start of the storage and returns the bytes taken; a shorter input leaves the
// rest of the bitmap as it was.
LONG SetBitmapBits(HBITMAP h, DWORD size, const void* in) {
  Bitmap* b = FindBitmap(h);
  if (!b || !in) return 0;
  const size_t n = std::min(b->StorageBytes(), static_cast<size_t>(size));
  std::memcpy(b->Storage(), in, n);
  return static_cast<LONG>(n);
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style != PS_SOLID && style != PS_NULL) return {};
  return HPEN{Handles().Insert(std::make_unique<Pen>(style, width, Rgb{color.value & 0xFFFFFF}))};
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return HBRUSH{Handles().Insert(std::make_unique<Brush>(false, Rgb{color.value & 0xFFFFFF}))};
}

HPALETTE CreateHalftonePalette(HDC h) {
  if (h && !FindDC(h)) return {};
  // Blue varies fastest, so levels (r, g, b) sit at index 36 r + 6 g + b: (1, 2, 3) is entry 51.
  // Steps of 51 reach 255 at level 5. The two greys follow the 216 cube colours, 218 entries in
  // all.
  auto p = std::make_unique<Palette>();
  // The 6 x 6 x 6 colour cube plus the system's greys, as the halftone
  // palette has them.
  for (uint32_t r = 0; r < 6; ++r)
    for (uint32_t g = 0; g < 6; ++g)
      for (uint32_t b = 0; b < 6; ++b) p->entries.push_back(Rgb::FromChannels(r * 51, g * 51, b * 51));
  for (uint32_t v : {0x80u, 0xC0u}) p->entries.push_back(Rgb::FromChannels(v, v, v));
  return HPALETTE{Handles().Insert(std::move(p))};
}

// Moves the count from the old palette to the new as SelectObject does for fonts, so the selected
// palette cannot be deleted.
HPALETTE SelectPalette(HDC h, HPALETTE palette, BOOL /*forceBackground*/) {
  DeviceContext* dc = FindDC(h);
  Palette* p = FindPalette(palette);
  if (!dc || !p) return {};
  const HPALETTE previous = dc->palette;
  if (previous == palette) return previous;
  Release(previous);
  dc->palette = palette;
  ++p->selectCount;
  return previous;
}

// A bad handle answers -1 as a UINT, which keeps it apart from the 0 of a valid DC.
UINT RealizePalette(HDC h) {
  // Nothing to map on a true-colour display.
  return FindDC(h) ? 0 : static_cast<UINT>(-1);
}

}  // namespace sf
