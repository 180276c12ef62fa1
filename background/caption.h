// The caption renderer: measures the panel's caption, places it by its
// alignment and cushion, and draws it with the decoration of its caption
// style (up to two copies one pixel off, in white or a lighter shade of the
// text colour, under the text itself).
#pragma once

#include <cstdint>
#include <string_view>

#include "borders/scale_space.h"
#include "platform/base/color.h"
#include "platform/gdi/gdi.h"

namespace sf {

enum sfAlignment : int32_t {
  sfaLeftTop = 0,
  sfaLeftMiddle = 1,
  sfaLeftBottom = 2,
  sfaRightTop = 3,
  sfaRightMiddle = 4,
  sfaRightBottom = 5,
  sfaCenterTop = 6,
  sfaCenterMiddle = 7,
  sfaCenterBottom = 8,
};
inline constexpr int32_t kAlignmentCount = 9;

enum sfCaptionStyle : int32_t {
  sfcStandard = 0,
  sfcInsetLight = 1,
  sfcInsetHeavy = 2,
  sfcRaisedLight = 3,
  sfcRaisedHeavy = 4,
  sfcDropShadow = 5,
};
inline constexpr int32_t kCaptionStyleCount = 6;

// The drawing object the caption goes on (the panel passes its draw area).
// Text is drawn on hDC in that device context's current font.
class CaptionTarget {
 public:
  virtual ~CaptionTarget() = default;
  virtual HDC hDC() const = 0;
  virtual OleColor get_ForeColor() const = 0;
  // Also sets the text colour that DrawTextA uses on hDC.
  virtual void put_ForeColor(OleColor New_ForeColor) = 0;
};

// What the renderer reads from the panel: the cushion in pixels, the
// panel's window (its client rectangle starts the measuring) and the
// panel's own scale members (its inner size).
struct CaptionPanel {
  int32_t AlignmentCushion;
  HWND hWnd;
  const ScaleSpace& scale;
};

// text is UTF-8; it is drawn in the Windows-1252 code page, where "&"
// underlines the next character and "&&" draws one ampersand. An alignment
// outside 0..8 places the caption as sfaCenterMiddle; a caption style
// outside 0..5 draws no copies. The target's ForeColor is the same value
// afterwards, a system colour included.
void DrawCaption(std::string_view text, CaptionTarget& target, int32_t alignment, int32_t captionStyle,
                 const CaptionPanel& panel);

}  // namespace sf
