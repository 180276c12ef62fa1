#include "platform/gdi/raster/band_painting.h"

#include "platform/gdi/raster/painters.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <variant>
#include <vector>

#include "platform/gdi/raster/paint_threads.h"

namespace sf::gdi {

namespace {

// ---------------------------------------------------------------------------
// The painters
// ---------------------------------------------------------------------------

// A box of one ink.
class FillPainter {
 public:
  explicit FillPainter(const FillCall& call)
      : columns_(ClipRun(call.left, call.right, call.clip.left, call.clip.right)),
        rows_(columns_.IsEmpty() ? ClippedRun{} : ClipRun(call.top, call.bottom, call.clip.top, call.clip.bottom)),
        ink_(call.ink) {}
  ClippedRun Rows() const { return rows_; }
  void Paint(Bitmap& bitmap, int32_t top, int32_t bottom) const {
    FillBox(bitmap, Rect{columns_.begin, top, columns_.end, bottom}, ink_);
  }

 private:
  ClippedRun columns_;
  ClippedRun rows_;
  Ink ink_;
};

class PixelPainter {
 public:
  explicit PixelPainter(const PixelCall& call) : call_(call) {}
  ClippedRun Rows() const { return {call_.y, call_.y + 1}; }
  void Paint(Bitmap& bitmap, int32_t, int32_t) const { PutPixel(bitmap, call_.x, call_.y, call_.ink); }

 private:
  PixelCall call_;
};

using Painter = std::variant<FillPainter, PixelPainter, LinePainter, LineRunPainter, RectanglePainter, RectRunPainter,
                             EllipsePainter, RingPainter>;

Painter MakePainter(const DrawCall& call) {
  return std::visit(
      [](const auto& c) -> Painter {
        using Call = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<Call, FillCall>) return FillPainter(c);
        if constexpr (std::is_same_v<Call, PixelCall>) return PixelPainter(c);
        if constexpr (std::is_same_v<Call, LineCall>) return LinePainter(c);
        if constexpr (std::is_same_v<Call, LineRunCall>) return LineRunPainter(c);
        if constexpr (std::is_same_v<Call, RectRunCall>) return RectRunPainter(c);
        if constexpr (std::is_same_v<Call, RingCall>) return RingPainter(c);
        if constexpr (std::is_same_v<Call, ShapeCall>) {
          if (c.kind == ShapeKind::Rectangle) return RectanglePainter(c);
          return EllipsePainter(c);
        }
      },
      call);
}

ClippedRun RowsOf(const Painter& p, int32_t height) {
  const ClippedRun rows = std::visit([](const auto& painter) { return painter.Rows(); }, p);
  return ClipRun(rows.begin, rows.end, 0, height);
}

// ---------------------------------------------------------------------------
// The bands
// ---------------------------------------------------------------------------

int32_t gBandRows = 0;  // tests' choice of band height, 0 for none

int32_t BandHeight(const Bitmap& bitmap) {
  if (gBandRows > 0) return gBandRows;
  const size_t rowBytes =
      bitmap.IsMono() ? static_cast<size_t>(bitmap.monoStride) : size_t{4} * static_cast<size_t>(bitmap.width);
  return static_cast<int32_t>(std::clamp<size_t>(kBandBytes / rowBytes, 1, static_cast<size_t>(bitmap.height)));
}

// The painters that reach the band, in the order of their calls: those
// already active and those whose rows begin above the band's end.
void Activate(std::span<const uint32_t> byFirstRow, std::span<const ClippedRun> rows, int32_t bandEnd, size_t* next,
              std::vector<uint32_t>* active) {
  const size_t first = *next;
  while (*next < byFirstRow.size() && rows[byFirstRow[*next]].begin < bandEnd) ++*next;
  if (*next == first) return;
  const size_t middle = active->size();
  active->insert(active->end(), byFirstRow.begin() + static_cast<ptrdiff_t>(first),
                 byFirstRow.begin() + static_cast<ptrdiff_t>(*next));
  std::sort(active->begin() + static_cast<ptrdiff_t>(middle), active->end());
  std::inplace_merge(active->begin(), active->begin() + static_cast<ptrdiff_t>(middle), active->end());
}

// The working lists of a batch, kept from one batch to the next so that
// carrying out a few calls allocates nothing.
struct Lists {
  std::vector<Painter> painters;
  // The painters of a batch painted on several threads, made by them.
  std::vector<std::optional<Painter>> made;
  std::vector<ClippedRun> rows;
  std::vector<uint32_t> byFirstRow;
  std::vector<uint32_t> active;

  void Clear() {
    painters.clear();
    made.clear();
    rows.clear();
    byFirstRow.clear();
    active.clear();
  }
};

// The painters' indices by first row, and in the order of the calls among
// those of one row.
void SortByFirstRow(std::span<const ClippedRun> rows, std::vector<uint32_t>* byFirstRow) {
  for (uint32_t i = 0; i < rows.size(); ++i)
    if (!rows[i].IsEmpty()) byFirstRow->push_back(i);
  std::sort(byFirstRow->begin(), byFirstRow->end(), [&rows](uint32_t a, uint32_t b) {
    return rows[a].begin != rows[b].begin ? rows[a].begin < rows[b].begin : a < b;
  });
}

// Paints rows [from, to) band by band: the painters already reaching row
// from, then each as its rows begin. paint(i, top, bottom) paints rows
// [top, bottom) of painter i.
template <class PaintOne>
void PaintBandsBetween(const Bitmap& bitmap, std::span<const ClippedRun> rows, std::span<const uint32_t> byFirstRow,
                       int32_t from, int32_t to, std::vector<uint32_t>& active, PaintOne&& paint) {
  const int32_t bandHeight = BandHeight(bitmap);
  size_t next = static_cast<size_t>(std::lower_bound(byFirstRow.begin(), byFirstRow.end(), from,
                                                     [&rows](uint32_t i, int32_t row) { return rows[i].begin < row; }) -
                                    byFirstRow.begin());
  active.clear();
  for (size_t k = 0; k < next; ++k)
    if (rows[byFirstRow[k]].end > from) active.push_back(byFirstRow[k]);
  std::sort(active.begin(), active.end());
  int32_t top = from;
  while (top < to && (next < byFirstRow.size() || !active.empty())) {
    // Rows that no call reaches are passed over.
    if (active.empty()) top = std::max(top, rows[byFirstRow[next]].begin);
    if (top >= to) break;
    const int32_t bottom = top + std::min(bandHeight, to - top);
    Activate(byFirstRow, rows, bottom, &next, &active);
    for (const uint32_t i : active) {
      const int32_t begin = std::max(top, rows[i].begin), end = std::min(bottom, rows[i].end);
      if (begin < end) paint(i, begin, end);
    }
    std::erase_if(active, [&rows, bottom](uint32_t i) { return rows[i].end <= bottom; });
    top = bottom;
  }
}

void PaintBands(Bitmap& bitmap, Lists& lists) {
  SortByFirstRow(lists.rows, &lists.byFirstRow);
  PaintBandsBetween(bitmap, lists.rows, lists.byFirstRow, 0, bitmap.height, lists.active,
                    [&](uint32_t i, int32_t top, int32_t bottom) {
                      std::visit([&](auto& p) { p.Paint(bitmap, top, bottom); }, lists.painters[i]);
                    });
}

void PaintBatch(Bitmap& bitmap, std::span<const DrawCall> calls);

// A painter given all its rows.
template <class P>
void PaintWhole(Bitmap& bitmap, P&& painter) {
  const ClippedRun rows = ClipRun(painter.Rows().begin, painter.Rows().end, 0, bitmap.height);
  if (!rows.IsEmpty()) painter.Paint(bitmap, rows.begin, rows.end);
}

// Paints each recorded call on its own, in order, and a run or a ring as
// the separate calls it stands for. That gives the same pixels and needs
// no memory. (Every rectangle of a run takes the last one's brush, since
// only the last one's inside shows.)
void PaintOneByOne(Bitmap& bitmap, std::span<const DrawCall> calls) {
  for (const DrawCall& call : calls) {
    if (const auto* run = std::get_if<LineRunCall>(&call)) {
      for (size_t k = 0; k < run->pixels.size(); ++k) {
        LineCall line = run->first;
        const auto dx = static_cast<int32_t>(k) * run->dx, dy = static_cast<int32_t>(k) * run->dy;
        line.x0 += dx, line.x1 += dx, line.y0 += dy, line.y1 += dy;
        line.ink = Ink{run->pixels[k], false};
        PaintWhole(bitmap, LinePainter(line));
      }
    } else if (const auto* rects = std::get_if<RectRunCall>(&call)) {
      for (size_t k = 0; k < rects->pens.size(); ++k) {
        ShapeCall box = rects->first;
        const auto inset = static_cast<int64_t>(k);
        box.left += inset, box.top += inset, box.right -= inset, box.bottom -= inset;
        box.pen = Ink{rects->pens[k], false};
        box.brush = rects->brush;
        PaintWhole(bitmap, RectanglePainter(box));
      }
    } else if (const auto* ring = std::get_if<RingCall>(&call)) {
      for (size_t k = 0; k < kRingEllipses; ++k) PaintWhole(bitmap, EllipsePainter(RingEllipse(*ring, k)));
    } else {
      std::visit([&bitmap](auto&& p) { PaintWhole(bitmap, p); }, MakePainter(call));
    }
  }
}

}  // namespace

void SetBandRows(int32_t rows) { gBandRows = rows; }

// A batch whose working lists cannot be had is painted call by call, so
// that carrying it out never fails, also where the caller cannot take a
// failure (selecting a bitmap out in a destructor).
// NOLINTNEXTLINE(bugprone-exception-escape): the fallback, PaintOneByOne, needs no memory.
void PaintCalls(Bitmap& bitmap, std::span<const DrawCall> calls) noexcept {
  if (gBandRows < 0) {
    PaintOneByOne(bitmap, calls);
    return;
  }
  try {
    PaintBatch(bitmap, calls);
  } catch (const std::bad_alloc&) {
    PaintOneByOne(bitmap, calls);
  }
}

namespace {

// The threads worth using for the batch: one unless the rows its calls
// reach, counted in pixels, give each thread enough work.
int ThreadsFor(const Bitmap& bitmap, std::span<const ClippedRun> rows) {
  const int most = PaintThreadCount();
  if (most <= 1) return 1;
  int64_t work = 0;
  for (const ClippedRun& r : rows) work += int64_t{r.end - r.begin} * bitmap.width;
  return static_cast<int>(std::clamp<int64_t>(work / LeastParallelWork(), 1, most));
}

// The rows a call may reach, from its figure alone, so that the work of a
// batch is known before its painters are made.
ClippedRun BoundingRows(const DrawCall& call, int32_t height) {
  const auto rows = [height](int64_t top, int64_t bottom, const Rect& clip) {
    return ClipRun(std::max<int64_t>(top, clip.top), std::min<int64_t>(bottom, clip.bottom), 0, height);
  };
  return std::visit(
      [&](const auto& c) -> ClippedRun {
        using Call = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<Call, LineCall>) {
          return rows(std::min(c.y0, c.y1), int64_t{std::max(c.y0, c.y1)} + 1, c.clip);
        } else if constexpr (std::is_same_v<Call, LineRunCall>) {
          const int64_t reach = int64_t{c.dy} * static_cast<int64_t>(c.pixels.size() - 1);
          return rows(int64_t{std::min(c.first.y0, c.first.y1)} + std::min<int64_t>(0, reach),
                      int64_t{std::max(c.first.y0, c.first.y1)} + 1 + std::max<int64_t>(0, reach), c.first.clip);
        } else if constexpr (std::is_same_v<Call, ShapeCall> || std::is_same_v<Call, FillCall>) {
          return rows(c.top, c.bottom, c.clip);
        } else if constexpr (std::is_same_v<Call, RectRunCall>) {
          return rows(c.first.top, c.first.bottom, c.first.clip);
        } else if constexpr (std::is_same_v<Call, RingCall>) {
          return rows(c.outer.top, c.outer.bottom, c.outer.clip);
        } else {
          return ClipRun(c.y, int64_t{c.y} + 1, 0, height);
        }
      },
      call);
}

// Makes the painters on the threads, thread k making every threads-th one
// from the k-th on (making a ring's painter costs: it works out where its
// ellipses turn), then lists the rows each painter reaches.
void MakePaintersInParallel(const Bitmap& bitmap, std::span<const DrawCall> calls, Lists& lists, int threads) {
  lists.made.resize(calls.size());
  std::atomic<bool> failed{false};
  RunOnPaintThreads(threads, [&](int k) {
    try {
      for (size_t i = static_cast<size_t>(k); i < calls.size(); i += static_cast<size_t>(threads))
        lists.made[i].emplace(MakePainter(calls[i]));
    } catch (const std::bad_alloc&) {
      failed = true;
    }
  });
  if (failed) throw std::bad_alloc();
  lists.rows.clear();
  for (const std::optional<Painter>& painter : lists.made) lists.rows.push_back(RowsOf(*painter, bitmap.height));
}

// Each thread takes stretches of rows in turn, from the top down, and
// paints each with every call that reaches it, in order, through copies
// of the painters of its own (a painter keeps what it has worked out from
// one band to the next, and seeks to a stretch further down). The
// painters made first stay as they are, for the copies.
void PaintInParallel(Bitmap& bitmap, std::span<const DrawCall> calls, Lists& lists, int threads) {
  MakePaintersInParallel(bitmap, calls, lists, threads);
  SortByFirstRow(lists.rows, &lists.byFirstRow);
  if (lists.byFirstRow.empty()) return;
  int32_t first = bitmap.height, last = 0;
  for (const uint32_t i : lists.byFirstRow) {
    first = std::min(first, lists.rows[i].begin);
    last = std::max(last, lists.rows[i].end);
  }
  constexpr int32_t kStretchesPerThread = 2;
  const int32_t stretch = std::max(
      BandHeight(bitmap), (last - first + threads * kStretchesPerThread - 1) / (threads * kStretchesPerThread));
  std::atomic<int32_t> nextStretch{0};
  std::atomic<bool> failed{false};
  RunOnPaintThreads(threads, [&](int) {
    try {
      std::vector<std::optional<Painter>> own(lists.made.size());
      std::vector<uint32_t> active;
      for (;;) {
        const int64_t from = first + int64_t{nextStretch.fetch_add(1)} * stretch;
        if (from >= last) break;
        const auto to = static_cast<int32_t>(std::min<int64_t>(from + stretch, last));
        PaintBandsBetween(bitmap, lists.rows, lists.byFirstRow, static_cast<int32_t>(from), to, active,
                          [&](uint32_t i, int32_t top, int32_t bottom) {
                            if (!own[i]) own[i].emplace(*lists.made[i]);
                            std::visit([&](auto& p) { p.Paint(bitmap, top, bottom); }, *own[i]);
                          });
      }
    } catch (const std::bad_alloc&) {
      failed = true;
    }
  });
  // What the threads painted is painted again call by call, which gives
  // the same pixels: every call only sets pixels.
  if (failed) throw std::bad_alloc();
}

void PaintBatch(Bitmap& bitmap, std::span<const DrawCall> calls) {
  static Lists lists;
  lists.Clear();
  for (const DrawCall& call : calls) lists.rows.push_back(BoundingRows(call, bitmap.height));
  if (const int threads = ThreadsFor(bitmap, lists.rows); threads > 1) {
    PaintInParallel(bitmap, calls, lists, threads);
    lists.Clear();
    return;
  }
  // One call needs no bands: it paints all its rows.
  if (calls.size() == 1) {
    lists.Clear();
    Painter painter = MakePainter(calls[0]);
    const ClippedRun rows = RowsOf(painter, bitmap.height);
    if (!rows.IsEmpty()) std::visit([&](auto& p) { p.Paint(bitmap, rows.begin, rows.end); }, painter);
    return;
  }
  lists.rows.clear();
  for (const DrawCall& call : calls) {
    lists.painters.push_back(MakePainter(call));
    lists.rows.push_back(RowsOf(lists.painters.back(), bitmap.height));
  }
  PaintBands(bitmap, lists);
  lists.Clear();
}

}  // namespace

}  // namespace sf::gdi
