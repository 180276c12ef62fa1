// The line control: solid lines of any width through GDI's LineTo, and
// dashed and dotted lines one pixel wide.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/base/automation_error.h"
#include "platform/base/numerics.h"
#include "platform/base/scale_mode.h"
#include "platform/runtime/form_classic_paint.h"
#include "platform/runtime/form_controls.h"
#include "platform/runtime/resolve_color.h"
#include "platform/user/user_owners.h"

namespace sf::runtime {

namespace {

inline constexpr int16_t vbBSTransparent = 0;
inline constexpr int16_t kMaxBorderWidth = 8192;

// The dash patterns of BorderStyle 2 to 5 in pixels, alternately drawn and
// left out, starting at the line's first point; the lengths are the ones
// GDI's cosmetic styled pens use.
struct DashPattern {
  std::array<int32_t, 6> runs;
  size_t count;
};
constexpr std::array<DashPattern, 4> kDashPatterns{{
    {{18, 6}, 2},             // 2 dash
    {{3, 3}, 2},              // 3 dot
    {{9, 6, 3, 6}, 4},        // 4 dash-dot
    {{9, 3, 3, 3, 3, 3}, 6},  // 5 dash-dot-dot
}};
constexpr int16_t kFirstDashedStyle = 2;
static_assert(kDashPatterns.size() == vbBSInsideSolid - kFirstDashedStyle);

// Whether the pattern draws the pixel `step` steps from the first point.
bool PatternDraws(const DashPattern& pattern, int64_t step) {
  int64_t period = 0;
  for (size_t i = 0; i < pattern.count; ++i) period += pattern.runs[i];
  int64_t at = step % period;
  for (size_t i = 0; i < pattern.count; ++i) {
    if (at < pattern.runs[i]) return i % 2 == 0;
    at -= pattern.runs[i];
  }
  return false;
}

// How far the k-th of a wide line's one-pixel lines lies from the line
// itself: 0, +1, -1, +2, -2, ...
int32_t StrokeOffset(int32_t k) { return k % 2 == 1 ? (k + 1) / 2 : -(k / 2); }

void DrawSolid(HDC hdc, Point a, Point b, int32_t width, Rgb color) {
  const OwnedPen pen(CreatePen(PS_SOLID, 1, color));
  const ScopedSelect select(hdc, pen.get());
  // The strokes stack across the longer axis, so that they touch.
  const bool xMajor = std::abs(int64_t{b.x} - a.x) >= std::abs(int64_t{b.y} - a.y);
  for (int32_t k = 0; k < width; ++k) {
    const int32_t dx = xMajor ? 0 : StrokeOffset(k);
    const int32_t dy = xMajor ? StrokeOffset(k) : 0;
    MoveToEx(hdc, a.x + dx, a.y + dy, nullptr);
    LineTo(hdc, b.x + dx, b.y + dy);
  }
}

// One axis of the walk: the coordinate after i steps is start + sign * i.
struct WalkAxis {
  int64_t start;
  int64_t sign;
};

// The dashed line sets the pixels LineTo would set, those the pattern
// draws: pixel i of L is i steps along the major axis and
// floor((2 i S + L - t) / (2 L)) along the minor one, S being the minor
// extent and t 1 when the minor axis runs towards larger coordinates, 0
// otherwise, so that exact halves go to the smaller coordinate. Only the
// steps whose major coordinate lies in the bitmap are walked; SetPixelV
// leaves out the rest.
void DrawDashed(HDC hdc, Point a, Point b, const DashPattern& pattern, Rgb color) {
  const int64_t dx = int64_t{b.x} - a.x;
  const int64_t dy = int64_t{b.y} - a.y;
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const int64_t length = std::max(std::abs(dx), std::abs(dy));
  const int64_t minorLength = std::min(std::abs(dx), std::abs(dy));
  const WalkAxis major = xMajor ? WalkAxis{a.x, dx < 0 ? -1 : 1} : WalkAxis{a.y, dy < 0 ? -1 : 1};
  const WalkAxis minor = xMajor ? WalkAxis{a.y, dy < 0 ? -1 : 1} : WalkAxis{a.x, dx < 0 ? -1 : 1};
  const Rect bounds = TargetBounds(hdc);
  const int64_t limit = xMajor ? bounds.right : bounds.bottom;
  // The steps whose major coordinate lies in [0, limit).
  const int64_t first = major.sign > 0 ? -major.start : major.start - limit + 1;
  const int64_t end = major.sign > 0 ? limit - major.start : major.start + 1;
  const int64_t rounding = minor.sign > 0 ? length - 1 : length;
  for (int64_t i = std::max<int64_t>(0, first); i < std::min(length, end); ++i) {
    if (!PatternDraws(pattern, i)) continue;
    const auto m = static_cast<int64_t>(MulAddDiv(2 * static_cast<uint64_t>(i), static_cast<uint64_t>(minorLength),
                                                  static_cast<uint64_t>(rounding), 2 * static_cast<uint64_t>(length)));
    const int64_t u = major.start + major.sign * i;
    const int64_t v = minor.start + minor.sign * m;
    SetPixelV(hdc, static_cast<int>(xMajor ? u : v), static_cast<int>(xMajor ? v : u), color);
  }
}

float CheckedCoordinate(float twips) {
  TwipsToPixels(twips);  // raises 6 beyond the 32-bit pixel range
  return twips;
}

}  // namespace

Line::Line(std::string name, int32_t index) : FormControl(std::move(name), index) {}

void Line::put_X1(float twips) { x1_ = CheckedCoordinate(twips); }
void Line::put_Y1(float twips) { y1_ = CheckedCoordinate(twips); }
void Line::put_X2(float twips) { x2_ = CheckedCoordinate(twips); }
void Line::put_Y2(float twips) { y2_ = CheckedCoordinate(twips); }

void Line::put_BorderColor(OleColor color) {
  ResolveColor(color);
  borderColor_ = color;
}

void Line::put_BorderWidth(int16_t width) {
  if (width < 1 || width > kMaxBorderWidth) throw AutomationError(kErrInvalidPropertyValue);
  borderWidth_ = width;
}

void Line::put_BorderStyle(int16_t style) {
  if (style < vbBSTransparent || style > vbBSInsideSolid) throw AutomationError(kErrInvalidPropertyValue);
  borderStyle_ = style;
}

void Line::Paint(HDC hdc, const ControlPaintState&) {
  if (borderStyle_ == vbBSTransparent) return;
  const Point a{TwipsToPixels(x1_), TwipsToPixels(y1_)};
  const Point b{TwipsToPixels(x2_), TwipsToPixels(y2_)};
  const Rgb color = ResolveColor(borderColor_);
  const bool dashed = borderStyle_ >= kFirstDashedStyle && borderStyle_ < vbBSInsideSolid;
  if (dashed && borderWidth_ == 1) {
    DrawDashed(hdc, a, b, kDashPatterns[static_cast<size_t>(borderStyle_ - kFirstDashedStyle)], color);
    return;
  }
  DrawSolid(hdc, a, b, borderWidth_, color);
}

}  // namespace sf::runtime
