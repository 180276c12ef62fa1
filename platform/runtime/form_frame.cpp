// The window around a form's client area: the classic frame and title bar.
//
//   +--------------------------------------+  the raised window edge, then
//   | [i] Caption text                 [X] |  the frame's fill; the title
//   |--------------------------------------|  bar, and one line of button
//   |                                      |  face under it
//   |             client area              |
//   +--------------------------------------+
#include <array>

#include "platform/gdi/font.h"
#include "platform/runtime/form_classic_paint.h"
#include "platform/runtime/forms.h"
#include "platform/user/user.h"

namespace sf::runtime {

namespace {

struct FrameMetrics {
  int32_t border;    // the frame's width on every side
  int32_t titleBar;  // the bar's height, 0 for none
  int fill;          // the system colour inside the window edge
  bool showsIcon;    // tool windows have no icon
};

// Per BorderStyle: a fixed frame is 3 pixels wide and a sizing one 4; a
// title bar is 18 pixels high, a tool window's 15; under either one line
// of button face parts it from the client area.
constexpr std::array<FrameMetrics, 6> kFrames{{
    {0, 0, COLOR_BTNFACE, false},        // 0 none
    {3, 18, COLOR_BTNFACE, true},        // 1 fixed single
    {4, 18, COLOR_ACTIVEBORDER, true},   // 2 sizable
    {3, 18, COLOR_BTNFACE, true},        // 3 fixed dialog
    {3, 15, COLOR_BTNFACE, false},       // 4 fixed tool window
    {4, 15, COLOR_ACTIVEBORDER, false},  // 5 sizable tool window
}};
static_assert(kFrames.size() == vbSizableToolWindow + 1);

constexpr int32_t kSmallIcon = 16;
constexpr int32_t kStandardIcon = 32;
// The caption font: 8 points bold.
constexpr double kCaptionPoints = 8.25;

const FrameMetrics& MetricsOf(int16_t borderStyle) { return kFrames[static_cast<size_t>(borderStyle)]; }

// The icon at 16 x 16: drawn at its standard size over the bar's colour
// and halved.
void DrawSmallIcon(HDC hdc, const Picture& icon, int32_t x, int32_t y, Rgb back) {
  const MemoryCanvas canvas(kStandardIcon, kStandardIcon);
  if (!canvas.ok()) return;
  FillSolid(canvas.dc(), {0, 0, kStandardIcon, kStandardIcon}, back);
  DrawPictureAt(canvas.dc(), icon, 0, 0);
  StretchBlt(hdc, x, y, kSmallIcon, kSmallIcon, canvas.dc(), 0, 0, kStandardIcon, kStandardIcon, SRCCOPY);
}

void DrawCaptionText(HDC hdc, const std::string& caption, Rect rect, Rgb color) {
  LOGFONTA logFont;
  logFont.lfHeight = FontHeightFromPoints(kCaptionPoints);
  logFont.lfWeight = FW_BOLD;
  const std::string_view face = "MS Sans Serif";
  face.copy(logFont.lfFaceName, LF_FACESIZE - 1);
  const Owned<HFONT, &DeleteObject> font(CreateFontIndirectA(&logFont));
  const ScopedSelect select(hdc, font.get());
  const COLORREF previous = SetTextColor(hdc, color);
  const std::string ansi = Utf8ToWindows1252(caption);
  DrawTextA(hdc, ansi.data(), static_cast<int>(std::min<size_t>(ansi.size(), INT32_MAX)), &rect,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
  SetTextColor(hdc, previous);
}

}  // namespace

Size Form::FrameSize() const {
  const FrameMetrics& m = MetricsOf(borderStyle_);
  const Size client = ClientPixels();
  const int32_t titleBar = m.titleBar > 0 ? m.titleBar + 1 : 0;
  return {client.cx + 2 * m.border, client.cy + 2 * m.border + titleBar};
}

void Form::DrawTitleBar(HDC hdc, const Rect& bar) {
  const bool active = IsActive();
  const Rgb barColor = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  FillSolid(hdc, bar, barColor);
  Rect text{bar.left + 2, bar.top, bar.right - 2, bar.bottom};
  if (controlBox_) {
    // The close button: 2 pixels inside the bar, two wider than high.
    const int32_t height = bar.bottom - bar.top - 4;
    const Rect close{bar.right - 2 - (height + 2), bar.top + 2, bar.right - 2, bar.top + 2 + height};
    DrawCloseButton(hdc, close);
    text.right = close.left - 2;
    if (MetricsOf(borderStyle_).showsIcon && icon_->Type() == PICTYPE_ICON) {
      DrawSmallIcon(hdc, *icon_, bar.left + 1, bar.top + (bar.bottom - bar.top - kSmallIcon) / 2, barColor);
      text.left = bar.left + 1 + kSmallIcon + 2;
    }
  }
  DrawCaptionText(hdc, caption_, text, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
}

void Form::RenderWithFrame(HDC hdc, int32_t x, int32_t y) {
  RenderClientArea();
  const FrameMetrics& m = MetricsOf(borderStyle_);
  const Size frame = FrameSize();
  const Size client = ClientPixels();
  const int32_t clientTop = y + frame.cy - m.border - client.cy;
  if (m.border > 0) {
    const Rect outer{x, y, x + frame.cx, y + frame.cy};
    FillSolid(hdc, outer, GetSysColor(m.fill));
    DrawEdge(hdc, outer, kWindowEdge);
    if (m.titleBar > 0)
      DrawTitleBar(hdc, {x + m.border, y + m.border, x + frame.cx - m.border, y + m.border + m.titleBar});
  }
  BitBlt(hdc, x + m.border, clientTop, client.cx, client.cy, hDC(), 0, 0, SRCCOPY);
}

HBITMAP Form::RenderWithFrame() {
  Load();
  const Size frame = FrameSize();
  frameImage_ = OwnedBitmap(CreateBitmap(frame.cx, frame.cy, 1, 32, nullptr));
  if (!frameImage_) throw AutomationError(kErrOutOfMemory, "The picture of the form " + Name() + " could not be made");
  const MemoryCanvas canvas(frameImage_.get());
  if (canvas.ok()) RenderWithFrame(canvas.dc(), 0, 0);
  return frameImage_.get();
}

}  // namespace sf::runtime
