// The drawing calls as they come in: SetPixelV and GetPixel, MoveToEx and
// LineTo, Rectangle and Ellipse, PatBlt and GdiFlush. Each finds its DC,
// shows the call as its caller made it to the observer of the calls
// (gdi_testing.h), resolves it to what it paints (the inks of the DC's pen
// and brush of the moment, the box of the bitmap it may change) and hands
// that to the raster back end (raster/batch.h), which holds it back or
// paints it.
//
// Rectangle and Ellipse take the box left <= x < right, top <= y < bottom,
// its corners given in either order. A box with no width or no height draws
// nothing. A rectangle's outline is its outermost ring of pixels, its fill
// the rest; a box one pixel wide or high is all outline, so it becomes a
// line of the pen, except that a single pixel is an outline of no length
// and draws nothing. A null pen leaves the outline out and also shrinks a
// rectangle by its right column and bottom row, so that the fill alone
// covers what the outline would have bounded on those sides; a hollow brush
// leaves the inside untouched. An ellipse's box does not shrink for a null
// pen, and an ellipse two pixels wide or high or less is drawn as the
// rectangle of its box (raster/shapes.cpp paints the others).
#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/gdi/gdi_testing.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/raster/batch.h"
#include "platform/gdi/raster/ellipse_rows.h"
#include "platform/gdi/raster/rop3.h"

namespace sf::gdi {

namespace {

// ---------------------------------------------------------------------------
// The observer of the calls
// ---------------------------------------------------------------------------

struct CallWatch {
  CallObserver observer = nullptr;
  void* context = nullptr;
};

constinit CallWatch gWatch;

ObservedState StateOf(const DeviceContext& dc) {
  ObservedState state;
  state.hasPen = dc.penObject->style != PS_NULL;
  state.pen = dc.penObject->color;
  state.hasBrush = !dc.brushObject->hollow;
  state.brush = dc.brushObject->color;
  if (const Bitmap* bitmap = SurfaceOf(dc)) {
    state.surface = {bitmap->width, bitmap->height};
    state.clipped = !(DrawableBox(dc, *bitmap) == bitmap->Bounds());
  }
  return state;
}

// Shows a call on a live DC to the observer, out of the drawing calls' way.
[[gnu::noinline, gnu::cold]] void Report(HDC hdc, const ObservedCall& call) {
  if (const DeviceContext* dc = FindDC(hdc)) gWatch.observer(gWatch.context, call, StateOf(*dc));
}

inline void Observe(HDC hdc, CallKind kind, std::array<int32_t, 4> args, COLORREF color = {}, DWORD rop = 0) {
  if (gWatch.observer) [[unlikely]]
    Report(hdc, ObservedCall{kind, {args[0], args[1], args[2], args[3]}, color, rop});
}

// ---------------------------------------------------------------------------
// Rectangle and Ellipse
// ---------------------------------------------------------------------------

ShapeBox NormalizedBox(int left, int top, int right, int bottom) {
  return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// The steps both shapes share: find the target, normalise the box, skip what
// draws nothing and record the rest. An ellipse two pixels wide or high or
// less is recorded as the rectangle; a rectangle with a null pen loses its
// right column and bottom row, and with a pen a single pixel draws nothing.
BOOL RecordShape(HDC hdc, int left, int top, int right, int bottom, ShapeKind kind) {
  const DrawTarget target = FindTarget(hdc);
  if (!target.dc) return 0;
  if (!target.bitmap) return 1;
  ShapeBox box = NormalizedBox(left, top, right, bottom);
  ShapeCall call;
  call.kind = kind;
  call.clip = target.clip;
  call.hasPen = PenInk(*target.dc, &call.pen);
  call.hasBrush = BrushInk(*target.dc, &call.brush);
  if (!call.hasPen && !call.hasBrush) return 1;
  if (kind == ShapeKind::Ellipse && (box.Width() <= 2 || box.Height() <= 2)) call.kind = ShapeKind::Rectangle;
  if (call.kind == ShapeKind::Rectangle) {
    if (!call.hasPen) {
      --box.right;
      --box.bottom;
    } else if (box.Width() == 1 && box.Height() == 1) {
      return 1;
    }
  }
  if (box.IsEmpty()) return 1;
  call.left = box.left, call.top = box.top, call.right = box.right, call.bottom = box.bottom;
  Draw(*target.bitmap, call);
  return 1;
}

// The brush of the DC as the pattern of a blit: a hollow brush is pattern
// 0, as BitBlt has it.
Ink PatternInk(const DeviceContext& dc) {
  Ink ink;
  return BrushInk(dc, &ink) ? ink : Ink{};
}

}  // namespace

void ObserveCalls(CallObserver observer, void* context) { gWatch = {observer, context}; }

}  // namespace sf::gdi

namespace sf {

using namespace gdi;

COLORREF GetPixel(HDC hdc, int x, int y) {
  const DrawTarget target = FindTarget(hdc);
  if (!target.bitmap || !target.clip.Contains(x, y)) return CLR_INVALID;
  const Bitmap& bitmap = *target.bitmap;
  if (bitmap.IsMono()) return bitmap.MonoBit(x, y) ? Rgb{0xFFFFFF} : Rgb{0x000000};
  // The top byte may hold an icon's alpha; it is not part of the colour.
  return FromPixel(bitmap.Row(y)[x] & 0xFFFFFF);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) {
  Observe(hdc, CallKind::SetPixel, {x, y, 0, 0}, color);
  const DrawTarget target = FindTarget(hdc);
  if (!target.bitmap || !target.clip.Contains(x, y)) return 0;
  Draw(*target.bitmap, PixelCall{x, y, Ink::For(Rgb{color.value & 0xFFFFFF})});
  return 1;
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
  Observe(hdc, CallKind::MoveTo, {x, y, 0, 0});
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return 0;
  if (previous) *previous = dc->position;
  dc->position = Point{x, y};
  return 1;
}

BOOL LineTo(HDC hdc, int x, int y) {
  Observe(hdc, CallKind::LineTo, {x, y, 0, 0});
  const DrawTarget target = FindTarget(hdc);
  if (!target.dc) return 0;
  const Point from = target.dc->position;
  target.dc->position = Point{x, y};
  Ink ink;
  if (target.bitmap && PenInk(*target.dc, &ink)) Draw(*target.bitmap, LineCall{from.x, from.y, x, y, ink, target.clip});
  return 1;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  Observe(hdc, CallKind::Rectangle, {left, top, right, bottom});
  return RecordShape(hdc, left, top, right, bottom, ShapeKind::Rectangle);
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  Observe(hdc, CallKind::Ellipse, {left, top, right, bottom});
  return RecordShape(hdc, left, top, right, bottom, ShapeKind::Ellipse);
}

BOOL PatBlt(HDC hdc, int x, int y, int cx, int cy, DWORD rop) {
  Observe(hdc, CallKind::PatBlt, {x, y, cx, cy}, {}, rop);
  if (RopIndex(rop) != RopIndex(PATCOPY)) return BitBlt(hdc, x, y, cx, cy, HDC{}, 0, 0, rop);
  // The pattern alone: a box of the brush's ink, held back with the other
  // drawing calls. A negative extent reaches back from its origin.
  const DrawTarget target = FindTarget(hdc);
  if (!target.bitmap) return 0;
  const int64_t x1 = int64_t{x} + cx, y1 = int64_t{y} + cy;
  Draw(*target.bitmap, FillCall{std::min<int64_t>(x, x1), std::min<int64_t>(y, y1), std::max<int64_t>(x, x1),
                                std::max<int64_t>(y, y1), PatternInk(*target.dc), target.clip});
  return 1;
}

BOOL GdiFlush() {
  CarryOutAllPending();
  return 1;
}

}  // namespace sf
