// The painters of drawing calls (GDI's raster back end).
//
// A painter paints one call band by band: Rows() is the rows it may touch
// (inside its clip), and Paint(bitmap, top, bottom) paints rows [top,
// bottom) of them. Paint is given the painter's rows in bands from the top
// down, one band after the other without a gap, and may keep what it has
// worked out for the next band. A call drawn on its own is the same painter
// given all its rows at once, so a batch and a single call paint by the
// same rule.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <variant>

#include "platform/gdi/raster/batch.h"
#include "platform/gdi/raster/ellipse_rows.h"

namespace sf::gdi {

// The walk over a line's pixels (lines.cpp): the pixel it stands on, the
// directions of a step along the longer axis and of one across it, how many
// pixels are left, and the error term with what it gains at each step and
// loses at each step across.
struct LineWalk {
  int64_t x = 0, y = 0;
  int dx = 0, dy = 0;
  bool xMajor = false;
  int64_t count = 0;
  int64_t error = 0, up = 0, down = 0;
};

// A line (lines.cpp), walked from its top pixel down.
class LinePainter {
 public:
  explicit LinePainter(const LineCall& call);
  ClippedRun Rows() const { return rows_; }
  void Paint(Bitmap& bitmap, int32_t top, int32_t bottom);

 private:
  Ink ink_;
  ClippedRun rows_;
  // A horizontal or vertical line sets these columns in each of its rows.
  bool straight_ = false;
  ClippedRun columns_;
  LineWalk walk_;
};

// Lines each one pixel beside the one before (line_runs.cpp).
class LineRunPainter {
 public:
  explicit LineRunPainter(const LineRunCall& call);
  ClippedRun Rows() const { return rows_; }
  void Paint(Bitmap& bitmap, int32_t top, int32_t bottom) const;

 private:
  const ClippedRun* FirstLineAt(int64_t y) const;
  // Lines that step along the row, and lines that step down (or up) it.
  void PaintAcross(uint32_t* row, int32_t y) const;
  void PaintDown(uint32_t* row, int32_t y) const;
  void CopyFirstRow(uint32_t* first, int32_t width, int32_t count) const;
  void FillClipped(uint32_t* row, int64_t begin, int64_t end, uint32_t pixel) const;
  void CopyColours(uint32_t* row, int64_t begin, bool reversed) const;

  const std::vector<uint32_t>* pixels_;
  int dx_, dy_;
  Rect clip_;
  LineRows first_;
  ClippedRun rows_;
  // The columns every row shows, for vertical lines stepped along the row.
  ClippedRun sameRows_;
};

// Rectangle (rectangles.cpp).
class RectanglePainter {
 public:
  explicit RectanglePainter(const ShapeCall& call);
  ClippedRun Rows() const { return rows_; }
  void Paint(Bitmap& bitmap, int32_t top, int32_t bottom) const;

 private:
  void PaintRow(Bitmap& bitmap, int32_t y) const;

  ShapeCall call_;
  ClippedRun rows_;
};

// Rectangles each one pixel inside the one before (rectangles.cpp).
class RectRunPainter {
 public:
  explicit RectRunPainter(const RectRunCall& call);
  ClippedRun Rows() const { return rows_; }
  void Paint(Bitmap& bitmap, int32_t top, int32_t bottom) const;

 private:
  void PaintRow(uint32_t* row, int32_t y) const;

  const RectRunCall* call_;
  ClippedRun rows_;
};

// Ellipse (shapes.cpp). Each row's outline depends on the rows above and
// below, so the painter keeps three rows, which follow from row to row by a
// few sums (ellipse_rows.h). With a hollow brush, the rows whose inside
// covers every column of the clip show nothing, and are passed over.
class EllipsePainter {
 public:
  using RowSource = std::variant<EllipseRows<uint64_t>, EllipseRows<UInt128>>;

  explicit EllipsePainter(const ShapeCall& call);
  ClippedRun Rows() const { return rows_; }
  void Paint(Bitmap& bitmap, int32_t top, int32_t bottom);

 private:
  template <class Ellipse>
  void PaintStretch(Ellipse& e, Bitmap& bitmap, int32_t top, int32_t bottom);
  template <class Ellipse>
  void PaintColourRows(Ellipse& e, uint32_t* row, int32_t width, int32_t top, int32_t bottom);
  template <bool kPen, bool kBrush, class Ellipse>
  void WalkColourRows(Ellipse& e, uint32_t* row, int32_t width, int32_t top, int32_t bottom);

  ShapeCall call_;
  ClippedRun rows_;
  RowSource ellipse_;
  // These rows show nothing.
  WideSpan hidden_;
  // Rows stateRow_ - 1, stateRow_ and stateRow_ + 1 by their insets
  // (EllipseRows::ForNextInset), the ellipse's next row being stateRow_ + 2.
  int64_t stateRow_ = INT64_MIN;
  int64_t above_ = kNoRow, row_ = kNoRow, below_ = kNoRow;
};

// A ring's five ellipses (shapes.cpp), painted together: each row paints
// the union of their outlines in the pen's colour. The fifth ellipse's box
// is the third one's moved one pixel up and left, so its rows are the
// third one's, one row on and one column to the left: four ellipses give
// the rows of all five. The rows where each of the five shows nothing are
// passed over.
class RingPainter {
 public:
  explicit RingPainter(const RingCall& call);
  RingPainter(const RingPainter& other);
  RingPainter(RingPainter&&) noexcept;
  RingPainter& operator=(RingPainter&&) noexcept;
  ~RingPainter();
  ClippedRun Rows() const { return rows_; }
  void Paint(Bitmap& bitmap, int32_t top, int32_t bottom);

 private:
  struct Walk;  // the ellipses' rows, large, kept out of the painter
  void PaintStretch(Bitmap& bitmap, int32_t top, int32_t bottom);

  ClippedRun rows_;
  std::unique_ptr<Walk> walk_;
};

}  // namespace sf::gdi
