/*
 * Stores what a designer sets on labels, picture boxes and command buttons, and turns it into
 * pixels and real colours only when the control paints. Range, coordinate and colour checks run
 * before the member is assigned, so a value they refuse leaves the old one in place. Each Paint
 * starts from PixelRect, draws the border or button edge, and puts its text or picture in the
 * rectangle that the edge leaves inside. Labels and buttons share TextControl::DrawText, while the
 * picture box composes its inside on an off-screen canvas first.
 */
#include "platform/runtime/form_controls.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/base/automation_error.h"
#include "platform/base/scale_mode.h"
#include "platform/gdi/font.h"
#include "platform/runtime/form_classic_paint.h"
#include "platform/runtime/resolve_color.h"
#include "platform/user/user.h"
#include "platform/user/user_owners.h"

namespace sf::runtime {

namespace {

// Clamps instead of wrapping: a left edge of 2147483647 plus a width of 10 stays at 2147483647.
// The sum must already be 64-bit when it gets here.
int32_t Saturated(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Both bounds are allowed values.
void CheckRange(int32_t value, int32_t low, int32_t high) {
  if (value < low || value > high) throw AutomationError(kErrInvalidPropertyValue);
}

// A coordinate must reach whole pixels within 32 bits (raises 6 if not).
float CheckedCoordinate(float twips) {
  // The pixel result is discarded. The call is made for the error it raises, and the twips are
  // kept unrounded.
  TwipsToPixels(twips);
  return twips;
}

float CheckedSize(float twips) {
  // Written so that NaN is refused as well.
  if (!(twips >= 0)) throw AutomationError(kErrInvalidPropertyValue);
  return CheckedCoordinate(twips);
}

}  // namespace

// ---------------------------------------------------------------------------
// FormControl, BoxControl, TextControl
// ---------------------------------------------------------------------------

FormControl::FormControl(std::string name, int32_t index) : name_(std::move(name)), index_(index) {}

FormControl::~FormControl() = default;

// The starting size is not checked here, so a derived class must pass one that put_Width and
// put_Height would accept.
BoxControl::BoxControl(std::string name, int32_t index, float width, float height)
    : FormControl(std::move(name), index), width_(width), height_(height) {}

void BoxControl::put_Left(float twips) { left_ = CheckedCoordinate(twips); }
void BoxControl::put_Top(float twips) { top_ = CheckedCoordinate(twips); }
void BoxControl::put_Width(float twips) { width_ = CheckedSize(twips); }
void BoxControl::put_Height(float twips) { height_ = CheckedSize(twips); }

void BoxControl::Move(float left, float top, float width, float height) {
  // All four are checked before any is stored.
  CheckedCoordinate(left);
  CheckedCoordinate(top);
  CheckedSize(width);
  CheckedSize(height);
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

// Position and size are rounded separately, then added in 64 bits because two values that fit may
// have a sum that does not. Left 7 and Width 22 give 0 and 1, so the right edge is 1, although 29
// twips taken together would round to 2.
Rect BoxControl::PixelRect() const {
  const int32_t left = TwipsToPixels(left_);
  const int32_t top = TwipsToPixels(top_);
  return {left, top, Saturated(int64_t{left} + TwipsToPixels(width_)),
          Saturated(int64_t{top} + TwipsToPixels(height_))};
}

TextControl::TextControl(std::string name, int32_t index, float width, float height, OleColor foreColor,
                         OleColor backColor)
    : BoxControl(std::move(name), index, width, height),
      font_(MakeRef<FontObject>()),
      foreColor_(foreColor),
      backColor_(backColor) {}

// Nothing is refused because DrawText uses font_ without testing it.
void TextControl::putref_Font(Ref<FontObject> font) {
  if (!font) throw AutomationError(kErrInvalidPropertyValue);
  font_ = std::move(font);
}

// Resolving only checks the colour. The unresolved value is stored, so a system colour is looked
// up again at each paint.
void TextControl::put_ForeColor(OleColor color) {
  ResolveColor(color);
  foreColor_ = color;
}

void TextControl::put_BackColor(OleColor color) {
  ResolveColor(color);
  backColor_ = color;
}

void TextControl::DrawText(HDC hdc, const std::string& text, Rect rect, UINT format) const {
  const std::string ansi = Utf8ToWindows1252(text);
  // DrawTextA takes an int count of bytes, so the length is that of the converted text, not of the
  // UTF-8.
  const int count = static_cast<int>(std::min<size_t>(ansi.size(), INT_MAX));
  const ScopedSelect font(hdc, font_->Realize());
  // Takes its own copy of the rectangle, since DrawTextA receives a pointer to it, and puts the
  // DC's text colour back after each pass.
  const auto draw = [&](Rect r, Rgb color) {
    const COLORREF previous = SetTextColor(hdc, color);
    DrawTextA(hdc, ansi.data(), count, &r, format);
    SetTextColor(hdc, previous);
  };
  if (get_Enabled()) {
    draw(rect, ResolveColor(foreColor_));
    return;
  }
  // Disabled text is embossed: a highlight one pixel down and right, the
  // grey text over it.
  draw({rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1}, GetSysColor(COLOR_BTNHIGHLIGHT));
  draw(rect, GetSysColor(COLOR_GRAYTEXT));
}

// ---------------------------------------------------------------------------
// Label
// ---------------------------------------------------------------------------

// The designer's default sizes, in twips.
Label::Label(std::string name, int32_t index)
    : TextControl(std::move(name), index, 1215, 255, kButtonText, kButtonFace) {}

void Label::put_Alignment(int16_t alignment) {
  CheckRange(alignment, vbLeftJustify, vbCenter);
  alignment_ = alignment;
}

void Label::put_BackStyle(int16_t backStyle) {
  CheckRange(backStyle, vbTransparent, vbOpaque);
  backStyle_ = backStyle;
}

void Label::put_BorderStyle(int16_t borderStyle) {
  CheckRange(borderStyle, vbBSNone, vbFixedSingle);
  borderStyle_ = borderStyle;
}

// The fill comes before the edge, which it would otherwise cover. With a border the text gets the
// box less two pixels a side: the default 81 x 17 becomes 77 x 13.
void Label::Paint(HDC hdc, const ControlPaintState&) {
  Rect box = PixelRect();
  if (backStyle_ == vbOpaque) FillSolid(hdc, box, ResolveColor(get_BackColor()));
  if (borderStyle_ == vbFixedSingle) box = DrawEdge(hdc, box, kSunkenEdge);
  UINT format = DT_WORDBREAK | AlignmentFormat(alignment_);
  if (!useMnemonic_) format |= DT_NOPREFIX;
  DrawText(hdc, caption_, box, format);
}

// ---------------------------------------------------------------------------
// FormPictureBox
// ---------------------------------------------------------------------------

FormPictureBox::FormPictureBox(std::string name, int32_t index)
    : BoxControl(std::move(name), index, 1215, 1215), picture_(LoadPicture()) {}

// Replacing Nothing with the empty picture lets ApplyAutoSize and Paint use picture_ without a
// null test.
void FormPictureBox::putref_Picture(Ref<Picture> picture) {
  picture_ = picture ? std::move(picture) : LoadPicture();
  ApplyAutoSize();
}

void FormPictureBox::put_AutoSize(bool autoSize) {
  autoSize_ = autoSize;
  ApplyAutoSize();
}

void FormPictureBox::put_BorderStyle(int16_t borderStyle) {
  CheckRange(borderStyle, vbBSNone, vbFixedSingle);
  borderStyle_ = borderStyle;
  ApplyAutoSize();
}

void FormPictureBox::put_BackColor(OleColor color) {
  ResolveColor(color);
  backColor_ = color;
}

int32_t FormPictureBox::BorderPixels() const { return borderStyle_ == vbFixedSingle ? 2 : 0; }

void FormPictureBox::ApplyAutoSize() {
  // An empty picture leaves the box as it is.
  if (!autoSize_ || picture_->Type() == PICTYPE_NONE) return;
  // The border counts on both sides: a picture 32 pixels wide in a bordered box needs 36 pixels,
  // or 540 twips.
  const int64_t border = 2 * int64_t{BorderPixels()};
  put_Width(PixelsToTwips(Saturated(picture_->PixelWidth() + border)));
  put_Height(PixelsToTwips(Saturated(picture_->PixelHeight() + border)));
}

void FormPictureBox::Paint(HDC hdc, const ControlPaintState&) {
  Rect inner = PixelRect();
  if (borderStyle_ == vbFixedSingle) inner = DrawEdge(hdc, inner, kSunkenEdge);
  // The picture is drawn into a canvas of the box's visible part, so that
  // an icon larger than the box is clipped to it.
  const Rect visible = inner.Intersect(TargetBounds(hdc));
  if (visible.IsEmpty()) return;
  const auto width = static_cast<int32_t>(visible.Width());
  const auto height = static_cast<int32_t>(visible.Height());
  const MemoryCanvas canvas(width, height);
  if (!canvas.ok()) return;
  FillSolid(canvas.dc(), {0, 0, width, height}, ResolveColor(backColor_));
  // The offset is zero or negative. If inner starts at -10 and visible at 0, the picture is drawn
  // at -10, so its hidden part falls off the canvas.
  DrawPictureAt(canvas.dc(), *picture_, inner.left - visible.left, inner.top - visible.top);
  BitBlt(hdc, visible.left, visible.top, width, height, canvas.dc(), 0, 0, SRCCOPY);
}

// ---------------------------------------------------------------------------
// CommandButton
// ---------------------------------------------------------------------------

CommandButton::CommandButton(std::string name, int32_t index)
    : TextControl(std::move(name), index, 1215, 495, kButtonText, kButtonFace) {}

// Calling an empty std::function would throw, so a button without a handler does nothing. Enabled
// is not consulted here.
void CommandButton::Click() {
  if (OnClick) OnClick();
}

// The default frame takes one more pixel a side from the face: an 81 x 33 button has a 77 x 29
// face, or 75 x 27 with the frame.
void CommandButton::Paint(HDC hdc, const ControlPaintState& state) {
  const Rect box = PixelRect();
  const Rect face = DrawPushButton(hdc, box, ResolveColor(get_BackColor()), state.enterButton == this);
  // DT_VCENTER works only together with DT_SINGLELINE, so the caption does not wrap.
  DrawText(hdc, get_Caption(), face, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The focus rectangle sits one pixel inside the face of a default button.
  if (state.formActive && state.focus == this)
    DrawFocusRect(hdc, {box.left + 4, box.top + 4, box.right - 4, box.bottom - 4});
}

}  // namespace sf::runtime
