// The picture box: a child window of a control's surface whose drawing
// goes into a persistent image (AutoRedraw), readable back as a picture.
//
// A picture box of this run time is always hidden (Visible is False and
// the container never composes it) and always persistent: its device
// context hDC draws straight into its window's retained image. Text drawn
// on hDC paints its glyphs only, in the colour of ForeColor, with the font
// of Font; shapes drawn on it are outlines only (FillStyle transparent: hDC
// has the null brush).
//
// Its scale is twips (ScaleMode 1, fixed). Coordinates given in twips reach
// pixels as rnd(twips / 15) with halves to even, so that a coordinate
// ScaleWidth - ScaleX(n, 3, 1) lands exactly on pixel column W - n.
//
// Choices where the original run time leaves room:
// - Image gives a new snapshot each time it is read: a picture object that
//   owns a copy of the persistent image as it is at that moment. Drawing
//   afterwards leaves an Image read earlier unchanged, so a picture kept
//   from it (a rendered background) stays what it was.
// - Picture is the background picture: Cls fills the image with BackColor
//   and then draws Picture at (0, 0) at its own size (a bitmap copied, an
//   icon through DrawIcon; an empty picture or a metafile adds nothing).
//   Setting Picture (or BackColor) clears the image in the same way, as a
//   persistent picture box does.
// - Width and Height puts keep the pixels at the top-left and fill the
//   newly uncovered part with BackColor.
// - Font is held by reference: the box draws with the object it is given
//   and realises it again whenever that object reports a change.
//
// Dispatch members (names match without regard to case, so hDC and hDc are
// one member): hWnd, hDC, BackColor, ForeColor, Font, Picture, Image,
// MouseIcon, ScaleMode, ScaleWidth, ScaleHeight, Width, Height, CurrentX,
// CurrentY, Visible, AutoRedraw, Cls, Refresh, ScaleX, ScaleY and Line.
#pragma once

#include <cstdint>
#include <span>

#include "platform/base/scale_mode.h"
#include "platform/gdi/gdi.h"
#include "platform/ole/dispatch_table.h"
#include "platform/ole/font_object.h"
#include "platform/ole/picture.h"
#include "platform/runtime/runtime_api.h"
#include "platform/user/user_owners.h"

namespace sf::runtime {

// The three forms of the Line method.
enum class LineForm : uint8_t {
  Line,       // from the first point up to, not including, the second
  Box,        // (B) the outline of the box, both corners included
  FilledBox,  // (BF) the whole box, both corners included
};

// Which points of a Line are relative (Step): the first to the current
// position, the second to the first point.
enum LineStep : uint8_t { kNoStep = 0, kStepFirst = 1, kStepSecond = 2 };

class SF_RUNTIME_API PictureBox final : public Dispatchable<PictureBox> {
 public:
  static constexpr OleColor kDefaultBackColor{0x8000000F};  // button face
  static constexpr OleColor kDefaultForeColor{0x80000012};  // button text

  // A hidden child of parent (the surface's window; may be null for a box
  // of its own) at (0, 0), of the given size in twips.
  PictureBox(HWND parent, float widthTwips, float heightTwips);
  ~PictureBox() override;

  HWND hWnd() const { return window_.get(); }
  HDC hDC() const;

  OleColor get_BackColor() const { return backColor_; }
  void put_BackColor(OleColor color);
  OleColor get_ForeColor() const { return foreColor_; }
  void put_ForeColor(OleColor color);

  Ref<FontObject> get_Font() const { return font_; }
  void putref_Font(Ref<FontObject> font);

  Ref<Picture> get_Picture() const { return picture_; }
  void putref_Picture(Ref<Picture> picture);
  // A new picture holding a copy of the persistent image.
  Ref<Picture> get_Image() const;

  Ref<Picture> get_MouseIcon() const { return mouseIcon_; }
  void putref_MouseIcon(Ref<Picture> icon) { mouseIcon_ = std::move(icon); }

  int16_t get_ScaleMode() const { return vbTwips; }
  float get_ScaleWidth() const { return PixelsToTwips(PixelWidth()); }
  float get_ScaleHeight() const { return PixelsToTwips(PixelHeight()); }
  float get_Width() const { return get_ScaleWidth(); }
  void put_Width(float twips);
  float get_Height() const { return get_ScaleHeight(); }
  void put_Height(float twips);
  float get_CurrentX() const { return currentX_; }
  void put_CurrentX(float twips) { currentX_ = twips; }
  float get_CurrentY() const { return currentY_; }
  void put_CurrentY(float twips) { currentY_ = twips; }

  float ScaleX(float value, int fromMode = vbHimetric, int toMode = vbTwips) const;
  float ScaleY(float value, int fromMode = vbHimetric, int toMode = vbTwips) const;

  // Fills the image with BackColor, draws Picture, and moves the current
  // position to (0, 0).
  void Cls();
  // The box is never on screen, so there is nothing to show; the calls are
  // counted, for tests.
  void Refresh() { ++refreshCount_; }
  int RefreshCount() const { return refreshCount_; }

  // Line in all its forms, coordinates in twips, in the resolved colour,
  // one pixel wide, copied; a box is never filled unless asked (BF). Raises
  // 380 for a colour that does not resolve and 6 for a coordinate beyond
  // the 32-bit pixel range. Afterwards the current position is the second
  // point.
  void Line(float x1, float y1, float x2, float y2, OleColor color, LineForm form = LineForm::Line,
            uint8_t step = kNoStep);

  int32_t PixelWidth() const;
  int32_t PixelHeight() const;

  static const DispatchTable<PictureBox>& DispatchMembers();

 private:
  // The dispatch forms of members with optional or loosely typed arguments.
  int32_t get_hWnd() const { return static_cast<int32_t>(hWnd().value); }
  int32_t get_hDC() const { return static_cast<int32_t>(hDC().value); }
  VARIANT_BOOL get_Visible() const { return VARIANT_FALSE; }
  VARIANT_BOOL get_AutoRedraw() const { return VARIANT_TRUE; }
  float ScaleXBy(float value, const Variant& fromMode, const Variant& toMode) const;
  float ScaleYBy(float value, const Variant& fromMode, const Variant& toMode) const;
  void LineBy(std::span<Variant> args);

  void SelectFont();
  void Resize(int32_t width, int32_t height);
  void FillImage(const Rect& area);
  void DrawPicture();

  OwnedWindow window_;
  OleColor backColor_ = kDefaultBackColor;
  OleColor foreColor_ = kDefaultForeColor;
  Ref<FontObject> font_;
  uint32_t fontCookie_ = 0;
  HGDIOBJ originalFont_{};
  Ref<Picture> picture_;
  Ref<Picture> mouseIcon_;
  float currentX_ = 0;
  float currentY_ = 0;
  int refreshCount_ = 0;
};

}  // namespace sf::runtime
