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
#include "typelib/enumerations.h"  // sfAlignment and sfCaptionStyle

namespace sf {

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
