// The picture box's Line method and its dispatch members.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/base/automation_error.h"
#include "platform/base/text_compare.h"
#include "platform/runtime/picture_box.h"
#include "platform/runtime/resolve_color.h"

namespace sf::runtime {

namespace {

// The box whose opposite corners are the two pixels, both included, as a
// RECT (right and bottom exclusive). A corner at the very end of the 32-bit
// range loses its last column rather than overflowing; nothing drawable
// lies there.
Rect InclusiveBox(Point a, Point b) {
  // The sum is done in 64 bits because adding 1 to the largest int32_t would overflow a signed
  // int, which is undefined behaviour.
  const auto edge = [](int32_t v) {
    return static_cast<int32_t>(std::min<int64_t>(int64_t{v} + 1, std::numeric_limits<int32_t>::max()));
  };
  // The corners may come in any order, so each side takes its own minimum or maximum. Pixels (5,
  // 2) and (1, 8) give left 1, top 2, right 6, bottom 9.
  return Rect{std::min(a.x, b.x), std::min(a.y, b.y), edge(std::max(a.x, b.x)), edge(std::max(a.y, b.y))};
}

// LineTo stops short of its end point, so the pixel at to stays as it was, and equal points draw
// nothing. The pen is declared before the selection because locals are destroyed in reverse order:
// the selection has to end first, as GDI does not delete a pen that is still selected.
void DrawSegment(HDC dc, Point from, Point to, Rgb color) {
  const OwnedPen pen(CreatePen(PS_SOLID, 1, color));
  const ScopedSelect select(dc, pen.get());
  MoveToEx(dc, from.x, from.y, nullptr);
  LineTo(dc, to.x, to.y);
}

void DrawOutline(HDC dc, const Rect& box, Rgb color) {
  const OwnedPen pen(CreatePen(PS_SOLID, 1, color));
  const ScopedSelect selectPen(dc, pen.get());
  // The fill style is transparent: the inside stays as it is.
  const ScopedSelect selectBrush(dc, GetStockObject(NULL_BRUSH));
  // Rectangle leaves out the right and bottom edges it is given, so the extra 1 from InclusiveBox
  // puts the outline exactly on both corner pixels.
  Rectangle(dc, box.left, box.top, box.right, box.bottom);
}

void FillBox(HDC dc, const Rect& box, Rgb color) {
  const OwnedBrush brush(CreateSolidBrush(color));
  // FillRect also excludes right and bottom, so the same box covers both corners. It takes the
  // brush as an argument, and nothing has to be selected into dc.
  FillRect(dc, &box, brush.get());
}

// Takes final coordinates: Line adds the relative offsets in twips first, so that rounding happens
// once. Two offsets of 7 twips make 14, which is pixel 1, while rounding each alone would give 0.
Point ToPixels(float x, float y) { return Point{TwipsToPixels(x), TwipsToPixels(y)}; }

// "B", "BF" (any case) or the LineForm number; Missing for a plain line.
LineForm FormArgument(const Variant& v) {
  // Empty and, below, an empty string count as a plain line too, not only an argument left out.
  if (v.IsMissing() || v.IsEmpty()) return LineForm::Line;
  if (v.ValueType() == VarType::String) {
    const std::string s = v.ToString();
    if (s.empty()) return LineForm::Line;
    if (SameNoCase(s, "B")) return LineForm::Box;
    if (SameNoCase(s, "BF")) return LineForm::FilledBox;
    throw AutomationError(kErrInvalidProcedureCall);
  }
  const int32_t n = v.ToLong();
  // The range is checked before the cast, since a cast to the enum would accept any number. 0, 1
  // and 2 pass; 3 and -1 raise the error.
  if (n < 0 || n > static_cast<int32_t>(LineForm::FilledBox)) throw AutomationError(kErrInvalidProcedureCall);
  return static_cast<LineForm>(n);
}

// Only a Missing argument takes the fallback; an Empty one still goes through ToInteger.
int OptionalMode(const Variant& v, int fallback) { return v.IsMissing() ? fallback : v.ToInteger(); }

}  // namespace

void PictureBox::Line(float x1, float y1, float x2, float y2, OleColor color, LineForm form, uint8_t step) {
  // The colour is resolved before anything else, so a colour that raises an error leaves both the
  // image and the current position unchanged.
  const Rgb rgb = ResolveColor(color);
  if (step & kStepFirst) {
    x1 += currentX_;
    y1 += currentY_;
  }
  // This must follow the first step, because the second point is relative to the first one after
  // its own adjustment. With the current position at (100, 50) and both bits set, (10, 10) and
  // (30, 0) become (110, 60) and (140, 60).
  if (step & kStepSecond) {
    x2 += x1;
    y2 += y1;
  }
  const Point from = ToPixels(x1, y1);
  const Point to = ToPixels(x2, y2);
  const HDC dc = hDC();
  switch (form) {
    case LineForm::Line: DrawSegment(dc, from, to, rgb); break;
    case LineForm::Box: DrawOutline(dc, InclusiveBox(from, to), rgb); break;
    case LineForm::FilledBox: FillBox(dc, InclusiveBox(from, to), rgb); break;
  }
  // The position is kept in unrounded twips, so a chain of relative lines does not add up rounding
  // errors. It is set last, after the conversions and the drawing.
  currentX_ = x2;
  currentY_ = y2;
}

// Line(x1, y1, x2, y2 [, color [, form [, step]]]): color defaults to
// ForeColor, form is "B", "BF" or a LineForm number, step the LineStep bits.
void PictureBox::LineBy(std::span<Variant> args) {
  if (args.size() < 4 || args.size() > 7) throw AutomationError(kErrWrongArgumentCount);
  const Variant missing = Variant::Missing();
  // The lambda returns a reference, so missing has to be a named local that outlives every use of
  // it.
  const auto arg = [&](size_t i) -> const Variant& { return i < args.size() ? args[i].Deref() : missing; };
  const OleColor color = arg(4).IsMissing() ? foreColor_ : arg(4).ToOleColor();
  // The mask applies to the converted argument and drops bits other than the two step flags: 7
  // becomes 3, 4 becomes 0.
  const auto step = static_cast<uint8_t>(arg(6).IsMissing() ? 0 : arg(6).ToInteger() & (kStepFirst | kStepSecond));
  // All conversions finish before Line is entered, so a bad argument draws nothing. C++ leaves
  // their order open, so with several bad arguments it is not fixed which error is raised.
  Line(arg(0).ToSingle(), arg(1).ToSingle(), arg(2).ToSingle(), arg(3).ToSingle(), color, FormArgument(arg(5)), step);
}

// The fallbacks here and in ScaleYBy repeat the default arguments of ScaleX and ScaleY in the
// class, and have to change together with them.
float PictureBox::ScaleXBy(float value, const Variant& fromMode, const Variant& toMode) const {
  return ScaleX(value, OptionalMode(fromMode, vbHimetric), OptionalMode(toMode, vbTwips));
}

float PictureBox::ScaleYBy(float value, const Variant& fromMode, const Variant& toMode) const {
  return ScaleY(value, OptionalMode(fromMode, vbHimetric), OptionalMode(toMode, vbTwips));
}

// ---------------------------------------------------------------------------
// Dispatch
// ---------------------------------------------------------------------------

namespace {

// Standard ids where automation has them, our own from 1 upwards.
enum PictureBoxDispid : DISPID {
  kIdBackColor = -501,
  kIdFont = -512,
  kIdForeColor = -513,
  kIdHWnd = -515,
  kIdRefresh = -550,
  // The names below count on from here, Picture as 2 up to Line as 17. Inserting a name in the
  // middle shifts the ids after it, so a caller that kept an old id would reach another member.
  kIdHDC = 1,
  kIdPicture,
  kIdImage,
  kIdMouseIcon,
  kIdScaleMode,
  kIdScaleWidth,
  kIdScaleHeight,
  kIdWidth,
  kIdHeight,
  kIdCurrentX,
  kIdCurrentY,
  kIdVisible,
  kIdAutoRedraw,
  kIdCls,
  kIdScaleX,
  kIdScaleY,
  kIdLine,
};

}  // namespace

// The table is a local static: built on the first call and shared by all boxes. Font, Picture and
// MouseIcon list the same setter under both Put and PutRef, so an assignment of either kind ends
// in the same code. A property with only a Get entry, such as Image or hWnd, has no setter here.
const DispatchTable<PictureBox>& PictureBox::DispatchMembers() {
  using P = PictureBox;
  static const DispatchTable<PictureBox> table(
      Get<&P::get_hWnd>("hWnd", kIdHWnd), Get<&P::get_hDC>("hDC", kIdHDC),
      Get<&P::get_BackColor>("BackColor", kIdBackColor), Put<&P::put_BackColor>("BackColor", kIdBackColor),
      Get<&P::get_ForeColor>("ForeColor", kIdForeColor), Put<&P::put_ForeColor>("ForeColor", kIdForeColor),
      Get<&P::get_Font>("Font", kIdFont), PutRef<&P::putref_Font>("Font", kIdFont),
      Put<&P::putref_Font>("Font", kIdFont), Get<&P::get_Picture>("Picture", kIdPicture),
      PutRef<&P::putref_Picture>("Picture", kIdPicture), Put<&P::putref_Picture>("Picture", kIdPicture),
      Get<&P::get_Image>("Image", kIdImage), Get<&P::get_MouseIcon>("MouseIcon", kIdMouseIcon),
      PutRef<&P::putref_MouseIcon>("MouseIcon", kIdMouseIcon), Put<&P::putref_MouseIcon>("MouseIcon", kIdMouseIcon),
      Get<&P::get_ScaleMode>("ScaleMode", kIdScaleMode), Get<&P::get_ScaleWidth>("ScaleWidth", kIdScaleWidth),
      Get<&P::get_ScaleHeight>("ScaleHeight", kIdScaleHeight), Get<&P::get_Width>("Width", kIdWidth),
      Put<&P::put_Width>("Width", kIdWidth), Get<&P::get_Height>("Height", kIdHeight),
      Put<&P::put_Height>("Height", kIdHeight), Get<&P::get_CurrentX>("CurrentX", kIdCurrentX),
      Put<&P::put_CurrentX>("CurrentX", kIdCurrentX), Get<&P::get_CurrentY>("CurrentY", kIdCurrentY),
      Put<&P::put_CurrentY>("CurrentY", kIdCurrentY), Get<&P::get_Visible>("Visible", kIdVisible),
      Get<&P::get_AutoRedraw>("AutoRedraw", kIdAutoRedraw), Method<&P::Cls>("Cls", kIdCls),
      Method<&P::Refresh>("Refresh", kIdRefresh), Method<&P::ScaleXBy>("ScaleX", kIdScaleX),
      Method<&P::ScaleYBy>("ScaleY", kIdScaleY), Method<&P::LineBy>("Line", kIdLine));
  return table;
}

}  // namespace sf::runtime
