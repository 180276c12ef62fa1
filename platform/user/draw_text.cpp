// DrawTextA: formatted text in a rectangle, as labels, buttons and captions
// draw it.
//
// The text goes through three steps: prefixes ("&&" draws one ampersand, a
// single "&" is dropped and underlines the character after it, a trailing
// one draws nothing), lines (CR, LF and CRLF each end a line unless the text
// is a single line) and placement in the rectangle.
//
// - A single-line text draws CR and LF with the glyphs the font gives them,
//   the missing-glyph box when it has none, like any other character; so
//   does a tab unless tabs expand.
// - Every text has at least one line: an empty text measures zero wide and
//   one line high, and a trailing line break adds an empty line.
// - Word breaking wraps at spaces and tabs; the spaces at a break belong to
//   neither line, and a word wider than the rectangle stays whole and
//   overflows it (to be clipped).
// - Centring rounds down; vertical centring and bottom alignment apply to
//   single lines only, which then report the bottom of the drawn text
//   measured from the rectangle's top.
#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "platform/gdi/font_face.h"
#include "platform/user/user.h"

namespace sf {

namespace {

using gdi::FontFace;
using gdi::PlacedChar;

constexpr uint8_t kPrefix = '&';
constexpr uint8_t kCarriageReturn = '\r';
constexpr uint8_t kLineFeed = '\n';
constexpr uint8_t kTab = '\t';
constexpr uint8_t kSpace = ' ';
// Expanded tabs stop every eight average character widths.
constexpr int32_t kTabStopChars = 8;

struct DisplayChar {
  uint8_t byte;
  bool underline;
};
using CharSpan = std::span<const DisplayChar>;

struct LaidLine {
  std::vector<PlacedChar> chars;
  int32_t width = 0;
};

struct Layout {
  std::vector<LaidLine> lines;
  int32_t width = 0;  // of the widest line
};

bool IsBreakSpace(uint8_t byte) { return byte == kSpace || byte == kTab; }

// ---------------------------------------------------------------------------
// Prefixes and lines
// ---------------------------------------------------------------------------

std::vector<DisplayChar> ApplyPrefixes(std::string_view text, bool prefixes) {
  std::vector<DisplayChar> out;
  out.reserve(text.size());
  bool underlineNext = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    if (prefixes && byte == kPrefix) {
      if (i + 1 < text.size() && static_cast<uint8_t>(text[i + 1]) == kPrefix) {
        out.push_back({kPrefix, underlineNext});
        underlineNext = false;
        ++i;
      } else {
        underlineNext = true;
      }
      continue;
    }
    out.push_back({byte, underlineNext});
    underlineNext = false;
  }
  return out;
}

std::vector<CharSpan> SplitLines(CharSpan text, bool singleLine) {
  if (singleLine) return {text};
  std::vector<CharSpan> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t byte = text[i].byte;
    if (byte != kCarriageReturn && byte != kLineFeed) continue;
    lines.push_back(text.subspan(start, i - start));
    if (byte == kCarriageReturn && i + 1 < text.size() && text[i + 1].byte == kLineFeed) ++i;
    start = i + 1;
  }
  lines.push_back(text.subspan(start));
  return lines;
}

// ---------------------------------------------------------------------------
// Placement within a line
// ---------------------------------------------------------------------------

// Walks the pen along a line: each character moves it by its advance, and
// a tab, when tabs expand, to the next tab stop.
class PenWalk {
 public:
  PenWalk(FontFace& face, bool expandTabs)
      : face_(face), expandTabs_(expandTabs), tabStop_(std::max(1, face.Metrics().aveCharWidth * kTabStopChars)) {}

  // Whether the character is drawn (an expanded tab is not).
  bool Draws(uint8_t byte) const { return !(expandTabs_ && byte == kTab); }
  // Moves past the character and returns where it starts.
  int32_t Step(uint8_t byte) {
    const int32_t start = x_;
    if (Draws(byte))
      x_ = std::clamp(x_ + face_.Advance(byte), 0, gdi::kMaxTextExtent);
    else
      x_ = std::min((x_ / tabStop_ + 1) * tabStop_, gdi::kMaxTextExtent);
    return start;
  }
  int32_t X() const { return x_; }

 private:
  FontFace& face_;
  bool expandTabs_;
  int32_t tabStop_;
  int32_t x_ = 0;
};

LaidLine LayLine(FontFace& face, CharSpan chars, bool expandTabs) {
  LaidLine line;
  PenWalk pen(face, expandTabs);
  for (const DisplayChar& c : chars) {
    const int32_t x = pen.Step(c.byte);
    if (pen.Draws(c.byte)) line.chars.push_back({c.byte, x, c.underline});
  }
  line.width = pen.X();
  return line;
}

// Where a line that starts at chars[0] must end to fit maxWidth: at the
// last space before the first character that sticks out, or, when a word
// alone is too wide, after that word (it overflows rather than breaks).
// Returns chars.size() when everything fits.
size_t FindBreak(FontFace& face, CharSpan chars, bool expandTabs, int32_t maxWidth) {
  PenWalk pen(face, expandTabs);
  size_t firstInk = chars.size();
  for (size_t i = 0; i < chars.size(); ++i) {
    pen.Step(chars[i].byte);
    if (IsBreakSpace(chars[i].byte)) continue;
    firstInk = std::min(firstInk, i);
    if (pen.X() <= maxWidth) continue;
    for (size_t b = i; b > firstInk; --b)
      if (IsBreakSpace(chars[b - 1].byte)) return b - 1;
    size_t end = i;
    while (end < chars.size() && !IsBreakSpace(chars[end].byte)) ++end;
    return end;
  }
  return chars.size();
}

// Lays out one source line, wrapped at spaces to maxWidth. The spaces at a
// break belong to neither line.
void WrapLine(FontFace& face, CharSpan chars, bool expandTabs, int32_t maxWidth, std::vector<LaidLine>* out) {
  while (true) {
    const size_t end = FindBreak(face, chars, expandTabs, maxWidth);
    size_t lineEnd = end;
    while (lineEnd > 0 && end < chars.size() && IsBreakSpace(chars[lineEnd - 1].byte)) --lineEnd;
    out->push_back(LayLine(face, chars.subspan(0, lineEnd), expandTabs));
    size_t next = end;
    while (next < chars.size() && IsBreakSpace(chars[next].byte)) ++next;
    if (end >= chars.size() || next >= chars.size()) return;
    chars = chars.subspan(next);
  }
}

Layout LayOut(FontFace& face, std::string_view text, UINT format, int32_t maxWidth) {
  const bool singleLine = (format & DT_SINGLELINE) != 0;
  const bool wrap = !singleLine && (format & DT_WORDBREAK) != 0;
  const bool expandTabs = (format & DT_EXPANDTABS) != 0;
  const std::vector<DisplayChar> chars = ApplyPrefixes(text, (format & DT_NOPREFIX) == 0);
  Layout layout;
  for (CharSpan line : SplitLines(chars, singleLine)) {
    if (wrap)
      WrapLine(face, line, expandTabs, maxWidth, &layout.lines);
    else
      layout.lines.push_back(LayLine(face, line, expandTabs));
  }
  for (const LaidLine& line : layout.lines) layout.width = std::max(layout.width, line.width);
  return layout;
}

// ---------------------------------------------------------------------------
// Placement in the rectangle
// ---------------------------------------------------------------------------

int32_t Saturated(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Half of a length, rounded down as the centring of a cell rounds.
int64_t HalfDown(int64_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

int32_t LineLeft(const RECT& rect, int32_t width, UINT format) {
  if (format & DT_CENTER) return Saturated(rect.left + HalfDown(rect.Width() - width));
  if (format & DT_RIGHT) return Saturated(int64_t{rect.right} - width);
  return rect.left;
}

// The top of the first line; only a single line is centred or bottom-aligned.
int32_t TextTop(const RECT& rect, int32_t height, UINT format) {
  if (!(format & DT_SINGLELINE)) return rect.top;
  if (format & DT_VCENTER) return Saturated(rect.top + HalfDown(rect.Height() - height));
  if (format & DT_BOTTOM) return Saturated(int64_t{rect.bottom} - height);
  return rect.top;
}

void PaintLayout(const gdi::DcText& text, const Layout& layout, const RECT& rect, int32_t top, UINT format) {
  if (!text.surface) return;
  const Rect clip = (format & DT_NOCLIP) ? text.surface->Bounds() : rect;
  const int32_t lineHeight = text.face->Metrics().height;
  // Lines well outside the clip are skipped; a line's neighbours are still
  // painted, since accents and descenders may reach past its cell.
  int64_t y = top;
  for (const LaidLine& line : layout.lines) {
    if (y - lineHeight >= clip.bottom) break;
    if (y + 2 * int64_t{lineHeight} > clip.top)
      gdi::PaintTextLine(text, clip, LineLeft(rect, line.width, format), Saturated(y), line.chars, line.width);
    y += lineHeight;
  }
}

}  // namespace

int DrawTextA(HDC hdc, const char* text, int count, RECT* rect, UINT format) {
  const std::optional<gdi::DcText> state = gdi::TextStateOf(hdc);
  if (!state || !text || !rect) return 0;
  const std::string_view bytes(text, count < 0 ? std::strlen(text) : static_cast<size_t>(count));
  FontFace& face = *state->face;
  const Layout layout = LayOut(face, bytes, format, Saturated(rect->Width()));
  const int64_t height = static_cast<int64_t>(layout.lines.size()) * face.Metrics().height;
  if (format & DT_CALCRECT) {
    rect->right = Saturated(int64_t{rect->left} + layout.width);
    rect->bottom = Saturated(rect->top + height);
    return Saturated(height);
  }
  const int32_t top = TextTop(*rect, Saturated(height), format);
  PaintLayout(*state, layout, *rect, top, format);
  // A centred or bottom-aligned line reports where its bottom lies.
  if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)))
    return Saturated(top - int64_t{rect->top} + height);
  return Saturated(height);
}

}  // namespace sf
