// The batch of held-back drawing calls: recording, and carrying them out.
#include "platform/gdi/batch.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/gdi/band_painting.h"
#include "platform/gdi/ellipse_rows.h"

namespace sf::gdi {

namespace {

// A run of lines keeps, while it is painted, the columns its first line
// sets in each row; the rows of all runs held back are bounded by this.
constexpr int64_t kMaxHeldRunRows = int64_t{1} << 20;

// The one batch: the bitmap whose calls are held back, the calls, and how
// many calls and rows of runs they stand for.
struct Recorder {
  Bitmap* target = nullptr;
  std::vector<DrawCall> calls;
  size_t heldCalls = 0;
  int64_t heldRunRows = 0;
  bool batching = true;
  // Sees every call (ObserveDrawing).
  DrawObserver observer = nullptr;
  void* observerContext = nullptr;
};

constinit Recorder gRecorder;

// The rows a run of count lines keeps while it is painted, at most.
int64_t RunRows(const LineCall& first, size_t count, int32_t height) {
  return std::min(std::abs(int64_t{first.y1} - first.y0) + 1, int64_t{height} + static_cast<int64_t>(count));
}

// Whether the call is a fill of every pixel of the bitmap.
bool CoversAll(const DrawCall& call, const Bitmap& bitmap) {
  const auto* fill = std::get_if<FillCall>(&call);
  return fill && !bitmap.IsMono() && fill->clip == bitmap.Bounds() && fill->left <= 0 && fill->top <= 0 &&
         fill->right >= bitmap.width && fill->bottom >= bitmap.height;
}

// Carries out the batch. The calls leave the recorder first, so that the
// pixel accessors the painting uses find nothing pending.
void CarryOut(Recorder& r) {
  Bitmap* bitmap = r.target;
  if (!bitmap) return;
  r.target = nullptr;
  bitmap->pending = false;
  r.heldCalls = 0;
  r.heldRunRows = 0;
  std::vector<DrawCall> calls;
  calls.swap(r.calls);
  // A batch that starts by filling every pixel needs nothing of what the
  // bitmap held: not cleared, nor copied out of memory it shares.
  if (CoversAll(calls.front(), *bitmap)) bitmap->PrepareToOverwrite();
  // Memory that must start cleared is cleared here, and a bitmap that
  // shares its memory takes its own, before painting threads reach it.
  static_cast<void>(bitmap->Pixels());
  PaintCalls(*bitmap, calls);
  // The storage is kept for the next batch.
  calls.clear();
  r.calls.swap(calls);
}

// Whether b is a moved by k (dx, dy).
bool MovedBy(const LineCall& a, const LineCall& b, int64_t k, int dx, int dy) {
  return b.x0 == a.x0 + k * dx && b.x1 == a.x1 + k * dx && b.y0 == a.y0 + k * dy && b.y1 == a.y1 + k * dy &&
         b.clip == a.clip;
}

// Adds the line to the run of lines the batch ends with, when it is the
// next line of that run (or the second, beside a lone line before it).
bool JoinRun(Recorder& r, const LineCall& line, int32_t height) {
  if (r.calls.empty()) return false;
  DrawCall& last = r.calls.back();
  if (auto* run = std::get_if<LineRunCall>(&last)) {
    const size_t count = run->pixels.size();
    if (!MovedBy(run->first, line, static_cast<int64_t>(count), run->dx, run->dy)) return false;
    r.heldRunRows += RunRows(run->first, count + 1, height) - RunRows(run->first, count, height);
    run->pixels.push_back(line.ink.pixel);
    return true;
  }
  const auto* lone = std::get_if<LineCall>(&last);
  if (!lone) return false;
  const int64_t dx = int64_t{line.x0} - lone->x0, dy = int64_t{line.y0} - lone->y0;
  if (std::abs(dx) + std::abs(dy) != 1 || !MovedBy(*lone, line, 1, static_cast<int>(dx), static_cast<int>(dy)))
    return false;
  LineRunCall run{*lone, static_cast<int>(dx), static_cast<int>(dy), {lone->ink.pixel, line.ink.pixel}};
  r.heldRunRows += RunRows(run.first, 2, height);
  last = std::move(run);
  return true;
}

// Whether b is a inset by k on every side, of the same kind.
bool InsetBy(const ShapeCall& a, const ShapeCall& b, int64_t k) {
  return b.left == a.left + k && b.top == a.top + k && b.right == a.right - k && b.bottom == a.bottom - k &&
         b.hasBrush == a.hasBrush && b.clip == a.clip;
}

// Adds the rectangle to the run of rectangles the batch ends with, when it
// is the next one inside (or the second, inside a lone one before it).
bool JoinRun(Recorder& r, const ShapeCall& shape) {
  if (r.calls.empty() || shape.kind != ShapeKind::Rectangle || !shape.hasPen) return false;
  DrawCall& last = r.calls.back();
  if (auto* run = std::get_if<RectRunCall>(&last)) {
    if (!InsetBy(run->first, shape, static_cast<int64_t>(run->pens.size()))) return false;
    run->pens.push_back(shape.pen.pixel);
    run->brush = shape.brush;
    return true;
  }
  const auto* lone = std::get_if<ShapeCall>(&last);
  if (!lone || lone->kind != ShapeKind::Rectangle || !lone->hasPen || !InsetBy(*lone, shape, 1)) return false;
  last = RectRunCall{*lone, {lone->pen.pixel, shape.pen.pixel}, shape.brush};
  return true;
}

// Whether shape is the k-th ellipse of the ring with the outer ellipse
// outer: a hollow ellipse of the same pen and clip in the k-th box.
bool IsRingEllipse(const ShapeCall& outer, const ShapeCall& shape, size_t k) {
  const ShapeCall e = RingEllipse(RingCall{outer}, k);
  return shape.kind == ShapeKind::Ellipse && shape.hasPen && !shape.hasBrush && shape.pen.pixel == e.pen.pixel &&
         shape.pen.white == e.pen.white && shape.clip == e.clip && shape.left == e.left && shape.top == e.top &&
         shape.right == e.right && shape.bottom == e.bottom;
}

// Makes a ring of the ellipse and the four the batch ends with, when the
// five are one.
bool JoinRing(Recorder& r, const ShapeCall& shape) {
  constexpr size_t kBefore = kRingEllipses - 1;
  if (r.calls.size() < kBefore) return false;
  const auto before = r.calls.end() - kBefore;
  const auto* outer = std::get_if<ShapeCall>(&*before);
  if (!outer || outer->right - outer->left >= kNarrowEllipseLimit || outer->bottom - outer->top >= kNarrowEllipseLimit)
    return false;
  for (size_t k = 0; k < kRingEllipses; ++k) {
    const auto* e = k < kBefore ? std::get_if<ShapeCall>(&*(before + static_cast<ptrdiff_t>(k))) : &shape;
    if (!e || !IsRingEllipse(*outer, *e, k)) return false;
  }
  const RingCall ring{*outer};
  r.calls.erase(before + 1, r.calls.end());
  r.calls.back() = ring;
  return true;
}

// Makes the bitmap the batch's, carrying out another one's calls (or a full
// batch) first, and counts the call.
void Target(Recorder& r, Bitmap& bitmap) {
  if (r.target != &bitmap || r.heldCalls >= kMaxBatchedCalls || r.heldRunRows > kMaxHeldRunRows) CarryOut(r);
  if (!r.target) {
    r.target = &bitmap;
    bitmap.pending = true;
  }
  ++r.heldCalls;
}

// Shows the call to the observer, out of the drawing calls' way.
template <class Call>
[[gnu::noinline, gnu::cold]] void Observe(const Recorder& r, const Bitmap& bitmap, const Call& call) {
  r.observer(r.observerContext, bitmap, DrawCall(call));
}

// Holds the call back, joined to the run the batch ends with where it can.
// Without the memory to hold it, what is held back is carried out and the
// call painted at once: a drawing call never fails for want of memory.
template <class Call>
void Hold(Bitmap& bitmap, const Call& call) {
  Recorder& r = gRecorder;
  if (r.observer) [[unlikely]]
    Observe(r, bitmap, call);
  // Blits held back that reach the bitmap come first.
  if (bitmap.chained) [[unlikely]]
    CarryOutBlits();
  // A pixel on a bitmap with nothing held back is set at once: painted
  // later, it would come out the same, and the next read of the bitmap
  // (as the border painters read each pixel they set) finds nothing to
  // carry out.
  if constexpr (std::is_same_v<Call, PixelCall>) {
    if (!bitmap.pending) {
      PutPixel(bitmap, call.x, call.y, call.ink);
      return;
    }
  }
  if (!r.batching) {
    const DrawCall alone = call;
    PaintCalls(bitmap, std::span(&alone, 1));
    return;
  }
  Target(r, bitmap);
  try {
    if constexpr (std::is_same_v<Call, LineCall>) {
      if (!bitmap.IsMono() && JoinRun(r, call, bitmap.height)) return;
    } else if constexpr (std::is_same_v<Call, ShapeCall>) {
      if (!bitmap.IsMono() && (JoinRun(r, call) || JoinRing(r, call))) return;
    }
    r.calls.emplace_back(call);
  } catch (const std::bad_alloc&) {
    CarryOut(r);
    const DrawCall alone = call;
    PaintCalls(bitmap, std::span(&alone, 1));
  }
}

}  // namespace

void Draw(Bitmap& bitmap, const LineCall& line) { Hold(bitmap, line); }
void Draw(Bitmap& bitmap, const ShapeCall& shape) { Hold(bitmap, shape); }
void Draw(Bitmap& bitmap, const FillCall& fill) { Hold(bitmap, fill); }
void Draw(Bitmap& bitmap, const PixelCall& pixel) { Hold(bitmap, pixel); }

void CarryOutPending(Bitmap& bitmap) {
  if (gRecorder.target == &bitmap) CarryOut(gRecorder);
}

void CarryOutAllPending() {
  CarryOut(gRecorder);
  CarryOutBlits();
}

void DiscardPending(Bitmap& bitmap) {
  Recorder& r = gRecorder;
  if (r.target != &bitmap) return;
  r.target = nullptr;
  bitmap.pending = false;
  r.heldCalls = 0;
  r.heldRunRows = 0;
  r.calls.clear();
}

void SetBatching(bool on) {
  CarryOutAllPending();
  gRecorder.batching = on;
}

bool IsBatching() { return gRecorder.batching; }

size_t PendingCallCount() { return gRecorder.heldCalls; }

void ObserveDrawing(DrawObserver observer, void* context) {
  gRecorder.observer = observer;
  gRecorder.observerContext = context;
}

}  // namespace sf::gdi

namespace sf {

BOOL GdiFlush() {
  gdi::CarryOutAllPending();
  return 1;
}

}  // namespace sf
