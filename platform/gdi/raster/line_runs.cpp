// The painter of a run of lines, each one pixel beside the one before.
//
// Every line of the run is the first one moved by k steps, so the first
// line's columns in each row give all of them. Along a step across the rows
// (dx = +-1), row y holds the same columns of every line: line k sets
// [begin + k dx, end + k dx), and where lines overlap the later one wins,
// which leaves the lines' colours in order from the run's first column and
// the last line's colour over the rest. Along a step down the rows (dy =
// +-1), row y holds line k's copy of the first line's row y - k dy, for each
// k from the first line on, so that a later line wins again.
//
// A run of vertical lines stepped across paints the same columns of every
// row it reaches; its first row in a band is painted and the band's other
// rows copy it, in as large blocks as the band allows when the row is the
// bitmap's whole width (large copies store whole cache lines without
// fetching them first, as a fill does).
#include <algorithm>
#include <cstring>

#include "platform/gdi/raster/painters.h"

namespace sf::gdi {

namespace {

// The most a single copy of whole rows takes: large enough that the copy
// stores whole cache lines without fetching them, small enough that what it
// copies from stays in the cache.
constexpr size_t kCopyBlockBytes = size_t{64} << 10;

}  // namespace

LineRunPainter::LineRunPainter(const LineRunCall& call)
    : pixels_(&call.pixels), dx_(call.dx), dy_(call.dy), clip_(call.first.clip) {
  const auto reach = static_cast<int32_t>(pixels_->size() - 1);
  // The first line's pixels that some line of the run moves into the clip.
  Rect reached = clip_;
  if (dx_ > 0) reached.left -= reach;
  if (dx_ < 0) reached.right += reach;
  if (dy_ > 0) reached.top -= reach;
  if (dy_ < 0) reached.bottom += reach;
  const LineCall& l = call.first;
  CollectLineRows(l.x0, l.y0, l.x1, l.y1, reached, &first_);
  const auto rows = static_cast<int64_t>(first_.runs.size());
  const int64_t top = first_.firstRow + std::min<int64_t>(0, int64_t{dy_} * reach);
  const int64_t bottom = first_.firstRow + rows + std::max<int64_t>(0, int64_t{dy_} * reach);
  rows_ = rows ? ClipRun(top, bottom, clip_.top, clip_.bottom) : ClippedRun{};
  if (rows && dy_ == 0 && l.x0 == l.x1) {
    const int64_t x = l.x0, n = reach + 1;
    sameRows_ =
        dx_ > 0 ? ClipRun(x, x + n, clip_.left, clip_.right) : ClipRun(x - n + 1, x + 1, clip_.left, clip_.right);
  }
}

void LineRunPainter::Paint(Bitmap& bitmap, int32_t top, int32_t bottom) const {
  uint32_t* row = bitmap.Row(top);
  if (!sameRows_.IsEmpty()) {
    PaintAcross(row, top);
    CopyFirstRow(row, bitmap.width, bottom - top);
    return;
  }
  for (int32_t y = top; y < bottom; ++y, row += bitmap.width) {
    if (dy_ == 0) {
      PaintAcross(row, y);
    } else {
      PaintDown(row, y);
    }
  }
}

// Copies the columns sameRows_ of the first of count rows into the others.
void LineRunPainter::CopyFirstRow(uint32_t* first, int32_t width, int32_t count) const {
  const auto stride = static_cast<size_t>(width);
  if (sameRows_.begin == 0 && sameRows_.end == width) {
    // The rows lie one after the other: the copies double what is done up to
    // a block that stays in the first-level cache, which is then copied on.
    const size_t block = std::max<size_t>(1, kCopyBlockBytes / (stride * sizeof(uint32_t)));
    for (size_t done = 1; done < static_cast<size_t>(count);) {
      const size_t more = std::min({done, block, static_cast<size_t>(count) - done});
      std::memcpy(first + done * stride, first, more * stride * sizeof(uint32_t));
      done += more;
    }
    return;
  }
  const auto length = static_cast<size_t>(sameRows_.end - sameRows_.begin) * sizeof(uint32_t);
  for (size_t k = 1; k < static_cast<size_t>(count); ++k)
    std::memcpy(first + k * stride + sameRows_.begin, first + sameRows_.begin, length);
}

const ClippedRun* LineRunPainter::FirstLineAt(int64_t y) const {
  const int64_t i = y - first_.firstRow;
  return i >= 0 && i < static_cast<int64_t>(first_.runs.size()) ? &first_.runs[static_cast<size_t>(i)] : nullptr;
}

void LineRunPainter::PaintAcross(uint32_t* row, int32_t y) const {
  const ClippedRun* run = FirstLineAt(y);
  if (!run) return;
  const auto n = static_cast<int64_t>(pixels_->size());
  const uint32_t last = pixels_->back();
  if (dx_ > 0) {
    // Line k's first pixel, then the last line's other pixels.
    CopyColours(row, run->begin, false);
    FillClipped(row, run->begin + n, run->end + n - 1, last);
  } else {
    CopyColours(row, run->end - n, true);
    FillClipped(row, run->begin - n + 1, run->end - n, last);
  }
}

void LineRunPainter::PaintDown(uint32_t* row, int32_t y) const {
  const auto n = static_cast<int64_t>(pixels_->size());
  const int64_t firstRow = first_.firstRow, lastRow = firstRow + static_cast<int64_t>(first_.runs.size()) - 1;
  const int64_t kLow = std::max<int64_t>(0, dy_ > 0 ? y - lastRow : firstRow - y);
  const int64_t kHigh = std::min<int64_t>(n - 1, dy_ > 0 ? y - firstRow : lastRow - y);
  for (int64_t k = kLow; k <= kHigh; ++k) {
    const ClippedRun& run = first_.runs[static_cast<size_t>(y - k * dy_ - firstRow)];
    FillClipped(row, run.begin, run.end, (*pixels_)[static_cast<size_t>(k)]);
  }
}

void LineRunPainter::FillClipped(uint32_t* row, int64_t begin, int64_t end, uint32_t pixel) const {
  const ClippedRun r = ClipRun(begin, end, clip_.left, clip_.right);
  if (!r.IsEmpty()) FillPixels(row + r.begin, static_cast<size_t>(r.end - r.begin), pixel);
}

// The lines' colours in order (or reversed) from column begin on.
void LineRunPainter::CopyColours(uint32_t* row, int64_t begin, bool reversed) const {
  const auto n = static_cast<int64_t>(pixels_->size());
  const ClippedRun r = ClipRun(begin, begin + n, clip_.left, clip_.right);
  if (r.IsEmpty()) return;
  const int64_t skipped = r.begin - begin, count = r.end - r.begin;
  const uint32_t* colours = pixels_->data();
  if (!reversed) {
    std::copy(colours + skipped, colours + skipped + count, row + r.begin);
    return;
  }
  // Reversed, column begin + j takes colour n - 1 - j.
  std::reverse_copy(colours + (n - skipped - count), colours + (n - skipped), row + r.begin);
}

}  // namespace sf::gdi
