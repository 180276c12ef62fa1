// The text box: typing, the layout of its lines, scrolling and painting.
#include <algorithm>
#include <climits>
#include <utility>

#include "platform/base/automation_error.h"
#include "platform/gdi/font.h"
#include "platform/runtime/form_classic_paint.h"
#include "platform/runtime/form_controls.h"
#include "platform/runtime/resolve_color.h"
#include "platform/user/user_owners.h"

namespace sf::runtime {

namespace {

// The pixels between the box's inner edge and its text, on the left, top
// and right, as an edit control leaves them.
constexpr int32_t kTextMargin = 1;
// The sunken border of BorderStyle 1.
constexpr int32_t kBorderPixels = 2;

// Removes the last character of UTF-8 text; a CR LF pair counts as one.
void RemoveLastCharacter(std::string& text) {
  if (text.empty()) return;
  if (text.size() >= 2 && text.ends_with("\r\n")) {
    text.resize(text.size() - 2);
    return;
  }
  size_t end = text.size() - 1;
  // Continuation bytes are 10xxxxxx; the character starts at the byte
  // before them.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
}

int Count(const std::string& ansi) { return static_cast<int>(std::min<size_t>(ansi.size(), INT_MAX)); }

}  // namespace

// Where the parts of the box lie, in the form's client pixels, and how its
// lines fall.
struct TextBox::Layout {
  Rect inner;      // inside the border
  Rect text;       // where the lines are drawn
  Rect scrollBar;  // empty without one
  int32_t lineHeight = 1;
  int32_t lineCount = 1;
  int32_t visibleLines = 0;

  int32_t LastTopLine() const { return std::max(0, lineCount - std::max(1, visibleLines)); }
};

TextBox::TextBox(std::string name, int32_t index)
    : TextControl(std::move(name), index, 1215, 495, kWindowText, kWindowBackground) {}

void TextBox::put_Text(std::string text) {
  text_ = std::move(text);
  topLine_ = 0;
}

void TextBox::put_MultiLine(bool multiLine) {
  multiLine_ = multiLine;
  topLine_ = 0;
}

void TextBox::put_ScrollBars(int16_t scrollBars) {
  if (scrollBars < vbSBNone || scrollBars > vbBoth) throw AutomationError(kErrInvalidPropertyValue);
  scrollBars_ = scrollBars;
}

void TextBox::put_BorderStyle(int16_t borderStyle) {
  if (borderStyle < vbBSNone || borderStyle > vbFixedSingle) throw AutomationError(kErrInvalidPropertyValue);
  borderStyle_ = borderStyle;
}

void TextBox::put_Alignment(int16_t alignment) {
  if (alignment < vbLeftJustify || alignment > vbCenter) throw AutomationError(kErrInvalidPropertyValue);
  alignment_ = alignment;
}

bool TextBox::TypeText(std::string_view typed) {
  if (locked_) return false;
  std::string next = text_;
  for (size_t i = 0; i < typed.size(); ++i) {
    const char c = typed[i];
    if (c == '\b') {
      RemoveLastCharacter(next);
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < typed.size() && typed[i + 1] == '\n') ++i;
      if (multiLine_) next += "\r\n";
    } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
      next += c;
    }
  }
  if (next == text_) return false;
  text_ = std::move(next);
  ClampTopLine();
  return true;
}

TextBox::Layout TextBox::LayOut() const {
  Layout layout;
  const Rect box = PixelRect();
  const int32_t border = get_BorderStyle() == vbFixedSingle ? kBorderPixels : 0;
  layout.inner = {box.left + border, box.top + border, box.right - border, box.bottom - border};
  layout.text = layout.inner;
  if (HasVerticalScrollBar()) {
    const int32_t barLeft = std::max(layout.inner.left, layout.inner.right - kScrollBarWidth);
    layout.scrollBar = {barLeft, layout.inner.top, layout.inner.right, layout.inner.bottom};
    layout.text.right = barLeft;
  }
  layout.text = {layout.text.left + kTextMargin, layout.text.top + kTextMargin, layout.text.right - kTextMargin,
                 layout.text.bottom};

  const OwnedDC dc(CreateCompatibleDC(HDC{}));
  const ScopedSelect font(dc.get(), get_Font()->Realize());
  TEXTMETRICA metrics;
  if (GetTextMetricsA(dc.get(), &metrics)) layout.lineHeight = std::max<int32_t>(1, metrics.tmHeight);
  layout.visibleLines = static_cast<int32_t>(std::max<int64_t>(0, layout.text.Height() / layout.lineHeight));
  if (multiLine_) {
    const std::string ansi = Utf8ToWindows1252(text_);
    RECT measure{0, 0, std::max(0, static_cast<int32_t>(layout.text.Width())), 0};
    const int height = DrawTextA(dc.get(), ansi.data(), Count(ansi), &measure,
                                 DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    layout.lineCount = std::max(1, height / layout.lineHeight);
  }
  return layout;
}

int32_t TextBox::LineCount() const { return LayOut().lineCount; }

int32_t TextBox::VisibleLineCount() const { return LayOut().visibleLines; }

int32_t TextBox::TopLine() const { return std::clamp(topLine_, 0, LayOut().LastTopLine()); }

void TextBox::ScrollBy(int32_t lines) {
  const int64_t wanted = int64_t{TopLine()} + lines;
  topLine_ = static_cast<int32_t>(std::clamp<int64_t>(wanted, 0, LayOut().LastTopLine()));
}

void TextBox::ClampTopLine() { topLine_ = TopLine(); }

int32_t TextBox::ScrollBarPress(int32_t x, int32_t y) const {
  const Layout layout = LayOut();
  const Rect& bar = layout.scrollBar;
  if (!bar.Contains(x, y) || layout.LastTopLine() == 0) return 0;
  // The arrow buttons and the thumb lie where DrawVerticalScrollBar puts
  // them.
  const auto button = static_cast<int32_t>(std::min<int64_t>(bar.Width(), bar.Height() / 2));
  if (y < bar.top + button) return -1;
  if (y >= bar.bottom - button) return 1;
  const int32_t page = std::max(1, layout.visibleLines);
  const ThumbRun thumb =
      ScrollThumb(bar.top + button, bar.bottom - button,
                  {layout.lineCount, layout.visibleLines, std::clamp(topLine_, 0, layout.LastTopLine())});
  if (y < thumb.begin) return -page;
  if (y >= thumb.end) return page;
  return 0;
}

void TextBox::Paint(HDC hdc, const ControlPaintState&) {
  const Layout layout = LayOut();
  const int32_t topLine = std::clamp(topLine_, 0, layout.LastTopLine());
  if (get_BorderStyle() == vbFixedSingle) DrawEdge(hdc, PixelRect(), kSunkenEdge);
  const Rgb back = ResolveColor(get_BackColor());
  FillSolid(hdc, layout.inner, back);
  if (!layout.scrollBar.IsEmpty())
    DrawVerticalScrollBar(hdc, layout.scrollBar, {layout.lineCount, layout.visibleLines, topLine});

  // The lines are drawn into a canvas of the visible part of the text area,
  // moved up by the lines scrolled away, so that the lines above and below
  // the box are cut off at its edges.
  const Rect visible = layout.text.Intersect(TargetBounds(hdc));
  if (visible.IsEmpty()) return;
  const auto width = static_cast<int32_t>(visible.Width());
  const auto height = static_cast<int32_t>(visible.Height());
  const MemoryCanvas canvas(width, height);
  if (!canvas.ok()) return;
  FillSolid(canvas.dc(), {0, 0, width, height}, back);
  const int64_t scrolled = int64_t{topLine} * layout.lineHeight;
  const Rect lines{layout.text.left - visible.left,
                   static_cast<int32_t>(std::max<int64_t>(INT32_MIN, layout.text.top - visible.top - scrolled)),
                   layout.text.right - visible.left, layout.text.bottom - visible.top};
  const UINT format =
      DT_NOPREFIX | AlignmentFormat(alignment_) | (multiLine_ ? DT_WORDBREAK | DT_EXPANDTABS : DT_SINGLELINE);
  DrawText(canvas.dc(), text_, lines, format);
  BitBlt(hdc, visible.left, visible.top, width, height, canvas.dc(), 0, 0, SRCCOPY);
}

}  // namespace sf::runtime
