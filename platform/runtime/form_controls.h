// The controls of the forms run time: label, text box, picture box, line
// and command button, each with the properties a designer sets.
//
// Positions and sizes are in twips, the forms' scale, measured from the
// top-left of the form's client area; they reach pixels as rnd(twips / 15)
// with halves to even (position and size each, so that a control's pixel
// size does not depend on where it stands). Strings are UTF-8 and are drawn
// in the ANSI code page. Fonts are held by reference, and every text
// control starts with a font object of its own (MS Sans Serif, 8.25 points).
//
// Every put checks its value first: a value out of range raises 380
// (invalid property value) and changes nothing; a position or size whose
// pixels do not fit 32 bits raises 6 (overflow), a negative size 380.
//
// The form paints its controls in two layers, as the classic run time does:
// first the graphical controls (labels and lines), which live on the form's
// own surface, then the windowed ones (text boxes, picture boxes, command
// buttons), each layer in the order the controls were added.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/color.h"
#include "platform/base/geometry.h"
#include "platform/gdi/gdi.h"
#include "platform/ole/font_object.h"
#include "platform/ole/picture.h"
#include "platform/runtime/back_style.h"
#include "platform/runtime/runtime_api.h"

namespace sf::runtime {

class CommandButton;
class FormControl;

// What the form tells its controls when they paint.
struct ControlPaintState {
  const FormControl* focus = nullptr;
  // The button that Enter would press: the focused button, else the
  // Default button. It wears the black default frame.
  const CommandButton* enterButton = nullptr;
  bool formActive = false;
};

// Alignment of text within its box.
inline constexpr int16_t vbLeftJustify = 0;
inline constexpr int16_t vbRightJustify = 1;
inline constexpr int16_t vbCenter = 2;

// BorderStyle of labels, text boxes and picture boxes.
inline constexpr int16_t vbBSNone = 0;
inline constexpr int16_t vbFixedSingle = 1;

// BackStyle of labels: vbTransparent or vbOpaque (back_style.h).

// ScrollBars of text boxes.
inline constexpr int16_t vbSBNone = 0;
inline constexpr int16_t vbHorizontal = 1;
inline constexpr int16_t vbVertical = 2;
inline constexpr int16_t vbBoth = 3;

// The system colours controls start with.
inline constexpr OleColor kButtonFace{0x8000000F};
inline constexpr OleColor kButtonText{0x80000012};
inline constexpr OleColor kWindowBackground{0x80000005};
inline constexpr OleColor kWindowText{0x80000008};

class SF_RUNTIME_API FormControl {
 public:
  FormControl(const FormControl&) = delete;
  FormControl& operator=(const FormControl&) = delete;
  virtual ~FormControl();

  const std::string& Name() const { return name_; }
  // The index within its control array, -1 when it is in none.
  int32_t Index() const { return index_; }

  bool get_Visible() const { return visible_; }
  void put_Visible(bool visible) { visible_ = visible; }
  bool get_Enabled() const { return enabled_; }
  void put_Enabled(bool enabled) { enabled_ = enabled; }
  // Whether a person could reach it now: visible and enabled.
  bool IsLive() const { return visible_ && enabled_; }

  // Drawn on the form's own surface, beneath every windowed control.
  virtual bool IsGraphical() const = 0;
  // Whether a click or Tab gives it the focus.
  virtual bool TakesFocus() const { return false; }
  // Paints it into hdc, whose pixels are the form's client pixels.
  virtual void Paint(HDC hdc, const ControlPaintState& state) = 0;

 protected:
  FormControl(std::string name, int32_t index);

 private:
  std::string name_;
  int32_t index_;
  bool visible_ = true;
  bool enabled_ = true;
};

// A control with a position and a size.
class SF_RUNTIME_API BoxControl : public FormControl {
 public:
  float get_Left() const { return left_; }
  void put_Left(float twips);
  float get_Top() const { return top_; }
  void put_Top(float twips);
  float get_Width() const { return width_; }
  void put_Width(float twips);
  float get_Height() const { return height_; }
  void put_Height(float twips);
  void Move(float left, float top, float width, float height);

  // Its box in the form's client pixels.
  Rect PixelRect() const;

 protected:
  BoxControl(std::string name, int32_t index, float width, float height);

 private:
  float left_ = 0;
  float top_ = 0;
  float width_;
  float height_;
};

// A boxed control that draws text: its font and colours.
class SF_RUNTIME_API TextControl : public BoxControl {
 public:
  Ref<FontObject> get_Font() const { return font_; }
  // Raises 380 for Nothing.
  void putref_Font(Ref<FontObject> font);
  OleColor get_ForeColor() const { return foreColor_; }
  void put_ForeColor(OleColor color);
  OleColor get_BackColor() const { return backColor_; }
  void put_BackColor(OleColor color);

 protected:
  TextControl(std::string name, int32_t index, float width, float height, OleColor foreColor, OleColor backColor);

  // Draws text (UTF-8) with DrawTextA in the control's font and colour.
  void DrawText(HDC hdc, const std::string& text, Rect rect, UINT format) const;

 private:
  Ref<FontObject> font_;
  OleColor foreColor_;
  OleColor backColor_;
};

// Text that wraps at spaces to the label's width, left, right or centre
// aligned, over an opaque back or on the form's own background.
class SF_RUNTIME_API Label final : public TextControl {
 public:
  explicit Label(std::string name, int32_t index = -1);

  const std::string& get_Caption() const { return caption_; }
  void put_Caption(std::string caption) { caption_ = std::move(caption); }
  int16_t get_Alignment() const { return alignment_; }
  void put_Alignment(int16_t alignment);
  int16_t get_BackStyle() const { return backStyle_; }
  void put_BackStyle(int16_t backStyle);
  int16_t get_BorderStyle() const { return borderStyle_; }
  void put_BorderStyle(int16_t borderStyle);
  // Whether "&" marks an access key (and "&&" draws one ampersand).
  bool get_UseMnemonic() const { return useMnemonic_; }
  void put_UseMnemonic(bool useMnemonic) { useMnemonic_ = useMnemonic; }

  bool IsGraphical() const override { return true; }
  void Paint(HDC hdc, const ControlPaintState& state) override;

 private:
  std::string caption_;
  int16_t alignment_ = vbLeftJustify;
  int16_t backStyle_ = vbOpaque;
  int16_t borderStyle_ = vbBSNone;
  bool useMnemonic_ = true;
};

// An edit box. Typing inserts at the caret, which always stands at the end
// of the text; a Locked box takes no typing at all, but still takes the
// focus and scrolls. A multi-line box wraps its text at spaces to its width
// and shows it from its first visible line (TopLine); with ScrollBars 2 or
// 3 it has a classic vertical scroll bar (a horizontal bar is not drawn: a
// wrapping box has nothing to scroll sideways).
class SF_RUNTIME_API TextBox final : public TextControl {
 public:
  explicit TextBox(std::string name, int32_t index = -1);

  const std::string& get_Text() const { return text_; }
  // Scrolls back to the first line.
  void put_Text(std::string text);
  bool get_MultiLine() const { return multiLine_; }
  void put_MultiLine(bool multiLine);
  bool get_Locked() const { return locked_; }
  void put_Locked(bool locked) { locked_ = locked; }
  int16_t get_ScrollBars() const { return scrollBars_; }
  void put_ScrollBars(int16_t scrollBars);
  int16_t get_BorderStyle() const { return borderStyle_; }
  void put_BorderStyle(int16_t borderStyle);
  int16_t get_Alignment() const { return alignment_; }
  void put_Alignment(int16_t alignment);

  // Typed characters: "\b" removes the last character, "\r" (or "\r\n")
  // starts a new line in a multi-line box and is ignored in a single-line
  // one; other control characters are ignored. Nothing changes while
  // Locked. Returns whether the text changed.
  bool TypeText(std::string_view typed);

  // The lines of the text as laid out in the box, how many whole lines it
  // shows, and the first one shown (0 .. LineCount - VisibleLineCount).
  int32_t LineCount() const;
  int32_t VisibleLineCount() const;
  int32_t TopLine() const;
  // Moves the first shown line by lines (> 0 down), within its range.
  void ScrollBy(int32_t lines);
  bool HasVerticalScrollBar() const { return multiLine_ && (scrollBars_ == vbVertical || scrollBars_ == vbBoth); }
  // What a press of the mouse at (x, y) of the form's client pixels does
  // to the scroll bar: the lines it scrolls by, -1 or 1 on an arrow, a page
  // (the visible lines) on the track above or below the thumb; 0 on the
  // thumb, outside the bar, or when there is nothing to scroll.
  int32_t ScrollBarPress(int32_t x, int32_t y) const;

  bool IsGraphical() const override { return false; }
  bool TakesFocus() const override { return true; }
  void Paint(HDC hdc, const ControlPaintState& state) override;

 private:
  struct Layout;
  Layout LayOut() const;
  void ClampTopLine();

  std::string text_;
  bool multiLine_ = false;
  bool locked_ = false;
  int16_t scrollBars_ = vbSBNone;
  int16_t borderStyle_ = vbFixedSingle;
  int16_t alignment_ = vbLeftJustify;
  int32_t topLine_ = 0;
};

// A picture box for an image: its Picture drawn at (0, 0) inside its
// border, a bitmap at its size, an icon at the standard icon size, clipped
// to the box. With AutoSize the box takes the picture's size (plus its
// border) whenever the picture, AutoSize or the border changes.
class SF_RUNTIME_API FormPictureBox final : public BoxControl {
 public:
  explicit FormPictureBox(std::string name, int32_t index = -1);

  Ref<Picture> get_Picture() const { return picture_; }
  // Nothing stands for the empty picture.
  void putref_Picture(Ref<Picture> picture);
  bool get_AutoSize() const { return autoSize_; }
  void put_AutoSize(bool autoSize);
  int16_t get_BorderStyle() const { return borderStyle_; }
  void put_BorderStyle(int16_t borderStyle);
  OleColor get_BackColor() const { return backColor_; }
  void put_BackColor(OleColor color);

  bool IsGraphical() const override { return false; }
  void Paint(HDC hdc, const ControlPaintState& state) override;

 private:
  int32_t BorderPixels() const;
  void ApplyAutoSize();

  Ref<Picture> picture_;
  bool autoSize_ = false;
  int16_t borderStyle_ = vbFixedSingle;
  OleColor backColor_ = kButtonFace;
};

// BorderStyle of lines: 0 transparent, 1 solid, 2 dash, 3 dot, 4 dash-dot,
// 5 dash-dot-dot, 6 inside solid (solid, for a line).
inline constexpr int16_t vbBSSolid = 1;
inline constexpr int16_t vbBSInsideSolid = 6;

// A straight line from (X1, Y1) to (X2, Y2), leaving out its end point as
// GDI's lines do. A line BorderWidth pixels wide is that many one-pixel
// lines side by side, stacked across the line's longer axis: the first on
// the line itself, the next below (or right of) it, then above, and so on,
// so that an odd width is centred and an even width has its extra pixel
// below. Dashes and dots need a width of 1; a wider line draws solid.
class SF_RUNTIME_API Line final : public FormControl {
 public:
  explicit Line(std::string name, int32_t index = -1);

  float get_X1() const { return x1_; }
  void put_X1(float twips);
  float get_Y1() const { return y1_; }
  void put_Y1(float twips);
  float get_X2() const { return x2_; }
  void put_X2(float twips);
  float get_Y2() const { return y2_; }
  void put_Y2(float twips);
  OleColor get_BorderColor() const { return borderColor_; }
  void put_BorderColor(OleColor color);
  int16_t get_BorderWidth() const { return borderWidth_; }
  // 1 to 8192.
  void put_BorderWidth(int16_t width);
  int16_t get_BorderStyle() const { return borderStyle_; }
  void put_BorderStyle(int16_t style);

  bool IsGraphical() const override { return true; }
  void Paint(HDC hdc, const ControlPaintState& state) override;

 private:
  float x1_ = 0;
  float y1_ = 0;
  float x2_ = 0;
  float y2_ = 0;
  OleColor borderColor_ = kWindowText;
  int16_t borderWidth_ = 1;
  int16_t borderStyle_ = vbBSSolid;
};

// A classic push button with its caption centred. Enter presses the
// Default button (unless the focus is on another button), Escape the
// Cancel button; when several buttons claim either, the first added wins.
class SF_RUNTIME_API CommandButton final : public TextControl {
 public:
  explicit CommandButton(std::string name, int32_t index = -1);

  const std::string& get_Caption() const { return caption_; }
  void put_Caption(std::string caption) { caption_ = std::move(caption); }
  bool get_Default() const { return default_; }
  void put_Default(bool isDefault) { default_ = isDefault; }
  bool get_Cancel() const { return cancel_; }
  void put_Cancel(bool isCancel) { cancel_ = isCancel; }

  // The Click event's handler.
  std::function<void()> OnClick;
  // Runs the Click handler, as a press of the button does.
  void Click();

  bool IsGraphical() const override { return false; }
  bool TakesFocus() const override { return true; }
  void Paint(HDC hdc, const ControlPaintState& state) override;

 private:
  std::string caption_;
  bool default_ = false;
  bool cancel_ = false;
};

}  // namespace sf::runtime
