// The drawing calls as they come in: the observer of the calls sees each
// one as its caller made it, before GDI resolves it (a narrow ellipse stays
// an ellipse, an empty or reversed box stays, a call that draws nothing is
// still seen), with the DC's pen, brush, surface and clip of the moment;
// and PatBlt, which fills with the brush as BitBlt without a source does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_testing.h"
#include "tests/platform/gdi/canvas.h"

namespace sf::test {
namespace {

constexpr Rgb kPen{0x0000C0};
constexpr Rgb kBrush{0x40A040};
constexpr Rgb kPaper{0xFFFFFF};

// Every call the observer sees, written out with the state it came with.
class Watch {
 public:
  Watch() { gdi::ObserveCalls(&Observe, this); }
  ~Watch() { gdi::ObserveCalls(nullptr, nullptr); }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  const std::vector<std::string>& seen() const { return seen_; }

 private:
  static void Observe(void* self, const gdi::ObservedCall& call, const gdi::ObservedState& state) {
    static const char* const kNames[] = {"move", "line", "rectangle", "ellipse", "pixel", "patblt"};
    std::string text = kNames[static_cast<int>(call.kind)];
    for (const int32_t a : call.args) text += " " + std::to_string(a);
    if (call.kind == gdi::CallKind::SetPixel) text += " colour " + std::to_string(call.color.value);
    if (call.kind == gdi::CallKind::PatBlt) text += " rop " + std::to_string(call.rop);
    text += state.hasPen ? " pen " + std::to_string(state.pen.value) : " no-pen";
    text += state.hasBrush ? " brush " + std::to_string(state.brush.value) : " no-brush";
    text += " on " + std::to_string(state.surface.cx) + "x" + std::to_string(state.surface.cy);
    if (state.clipped) text += " clipped";
    static_cast<Watch*>(self)->seen_.push_back(text);
  }

  std::vector<std::string> seen_;
};

const std::string kInks = " pen " + std::to_string(kPen.value) + " brush " + std::to_string(kBrush.value);

TEST(ObserveCalls, SeesEachCallAsItsCallerMadeIt) {
  Canvas canvas(20, 10, 32, kPaper);
  const ScopedObject pen(canvas.dc(), SolidPen(kPen));
  const ScopedObject brush(canvas.dc(), SolidBrush(kBrush));
  static const struct {
    const char* what;
    BOOL (*draw)(HDC);
    std::string seen;
  } cases[] = {
      {"a narrow ellipse, which GDI draws as a rectangle", [](HDC dc) { return Ellipse(dc, 3, 2, 5, 9); },
       "ellipse 3 2 5 9" + kInks},
      {"an empty rectangle", [](HDC dc) { return Rectangle(dc, 4, 4, 4, 8); }, "rectangle 4 4 4 8" + kInks},
      {"a 1 x 1 rectangle, which draws nothing", [](HDC dc) { return Rectangle(dc, 1, 1, 2, 2); },
       "rectangle 1 1 2 2" + kInks},
      {"a reversed box, as given", [](HDC dc) { return Ellipse(dc, 9, 8, 2, 1); }, "ellipse 9 8 2 1" + kInks},
      {"a box off the bitmap", [](HDC dc) { return Rectangle(dc, -50, -50, -40, -40); },
       "rectangle -50 -50 -40 -40" + kInks},
      {"the current position", [](HDC dc) { return MoveToEx(dc, 1, 2, nullptr); }, "move 1 2 0 0" + kInks},
      {"a line", [](HDC dc) { return LineTo(dc, 7, 3); }, "line 7 3 0 0" + kInks},
      {"a pixel", [](HDC dc) { return SetPixelV(dc, 5, 6, Rgb{0x123456}); }, "pixel 5 6 0 0 colour 1193046" + kInks},
      {"a pattern blit reaching back", [](HDC dc) { return PatBlt(dc, 8, 7, -3, 2, PATCOPY); },
       "patblt 8 7 -3 2 rop 15728673" + kInks},
  };
  for (const auto& c : cases) {
    const Watch watch;
    c.draw(canvas.dc());
    ASSERT_EQ(watch.seen(), std::vector<std::string>{c.seen + " on 20x10"}) << c.what;
  }
}

TEST(ObserveCalls, SeesTheStateOfTheMomentAndOnlyLiveDCs) {
  Canvas canvas(20, 10, 32, kPaper);
  const Watch watch;
  {
    const ScopedObject pen(canvas.dc(), NullPen());
    const ScopedSelect brush(canvas.dc(), GetStockObject(NULL_BRUSH));
    IntersectClipRect(canvas.dc(), 0, 0, 20, 10);  // the whole bitmap: not clipped
    Rectangle(canvas.dc(), 0, 0, 1, 1);
    IntersectClipRect(canvas.dc(), 2, 2, 5, 5);
    Ellipse(canvas.dc(), 0, 0, 1, 1);
    SelectClipRgn(canvas.dc(), HRGN{});
  }
  Ellipse(HDC{}, 0, 0, 4, 4);  // no DC: nothing to see
  const OwnedDC bare(CreateCompatibleDC(HDC{}));
  LineTo(bare.get(), 3, 3);  // the DC's own 1 x 1 bitmap
  EXPECT_EQ(watch.seen(), (std::vector<std::string>{"rectangle 0 0 1 1 no-pen no-brush on 20x10",
                                                    "ellipse 0 0 1 1 no-pen no-brush on 20x10 clipped",
                                                    "line 3 3 0 0 pen 0 brush 16777215 on 1x1"}));
}

// PatBlt of the brush fills the box (a negative extent reaching back from
// its origin) as BitBlt without a source does, on colour and monochrome
// bitmaps, and with the null brush as pattern 0; another operation goes
// through BitBlt; a source operation fails.
TEST(PatBlt, FillsWithTheBrushAsBitBltWithoutASourceDoes) {
  static const struct {
    int x, y, cx, cy;
    DWORD rop;
    bool nullBrush;
  } cases[] = {
      {2, 1, 5, 4, PATCOPY, false},     {9, 6, -4, -3, PATCOPY, false}, {-3, -2, 6, 5, PATCOPY, false},
      {12, 9, 5, 5, PATCOPY, false},    {3, 3, 0, 4, PATCOPY, false},   {1, 2, 6, 3, PATCOPY, true},
      {0, 0, 12, 10, PATINVERT, false}, {2, 2, 5, 5, DSTINVERT, false}, {4, 1, -3, 6, BLACKNESS, false},
  };
  for (const int bits : {32, 1}) {
    for (const auto& c : cases) {
      Canvas patBlt(14, 11, bits, Rgb{0x808080}), bitBlt(14, 11, bits, Rgb{0x808080});
      for (Canvas* canvas : {&patBlt, &bitBlt}) {
        // Green on colour, black on monochrome, over grey (white there).
        const OwnedBrush solid(CreateSolidBrush(kBrush));
        const ScopedSelect select(canvas->dc(), c.nullBrush ? GetStockObject(NULL_BRUSH) : HGDIOBJ(solid.get()));
        IntersectClipRect(canvas->dc(), 1, 0, 13, 10);
        const BOOL drawn = canvas == &patBlt ? PatBlt(canvas->dc(), c.x, c.y, c.cx, c.cy, c.rop)
                                             : BitBlt(canvas->dc(), c.x, c.y, c.cx, c.cy, HDC{}, 0, 0, c.rop);
        EXPECT_EQ(drawn, 1);
        SelectClipRgn(canvas->dc(), HRGN{});
      }
      // On colour every box but the one of no width changes what it reaches.
      if (bits == 32 && c.cx != 0) {
        ASSERT_NE(patBlt.Pixels(), Canvas(14, 11, bits, Rgb{0x808080}).Pixels()) << "case " << &c - cases;
      }
      ASSERT_EQ(patBlt.Pixels(), bitBlt.Pixels())
          << bits << "-bit, box " << c.x << ", " << c.y << ", " << c.cx << ", " << c.cy << ", rop " << c.rop;
    }
  }
  Canvas canvas(4, 4, 32, kPaper);
  EXPECT_EQ(PatBlt(canvas.dc(), 0, 0, 4, 4, SRCCOPY), 0);
  EXPECT_EQ(PatBlt(HDC{}, 0, 0, 4, 4, PATCOPY), 0);
  EXPECT_EQ(canvas.At(0, 0), kPaper);
}

// The pixels themselves: the brush's box on grey, nothing outside it.
TEST(PatBlt, PaintsExactlyTheBox) {
  Canvas canvas(6, 5, 32, Rgb{0x808080});
  const ScopedObject brush(canvas.dc(), SolidBrush(kBrush));
  EXPECT_EQ(PatBlt(canvas.dc(), 4, 1, -3, 3, PATCOPY), 1);
  EXPECT_EQ(canvas.Map({{Rgb{0x808080}, '.'}, {kBrush, 'B'}}),
            "......\n"
            ".BBB..\n"
            ".BBB..\n"
            ".BBB..\n"
            "......\n");
}

}  // namespace
}  // namespace sf::test
