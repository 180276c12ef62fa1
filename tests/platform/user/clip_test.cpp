// USER's drawing calls honour the DC's clip rectangle as GDI's do.
#include <gtest/gtest.h>

#include "platform/user/user.h"
#include "tests/platform/gdi/clip_check.h"
#include "tests/platform/user/user_fixtures.h"

namespace sf::test {
namespace {

TEST(Clip, FillRectStaysInsideTheClip) {
  ExpectDrawsOnlyInsideTheClip("fill_rect", [](HDC dc) {
    const ScopedObject brush(dc, SolidBrush(Rgb{0x3366CC}));
    // Starts at x -4, so the fill also has a part left of the DC's origin to cut off.
    const RECT rect{-4, 1, 30, 15};
    FillRect(dc, &rect, HBRUSH{GetCurrentObject(dc, OBJ_BRUSH)});
  });
}

TEST(Clip, DrawIconStaysInsideTheClip) {
  const ScopedIcon icon(
      32, 32, [](int x, int y) { return Word(Rgb{static_cast<uint32_t>(x * 0x070000 + y * 0x0700)}); },
      [](int x, int y) { return (x + y) % 5 == 0; });
  ExpectDrawsOnlyInsideTheClip("draw_icon", [&](HDC dc) {
    // One icon starts above and left of the origin and one inside, so clipping is tried with
    // negative coordinates as well.
    DrawIcon(dc, -6, -9, icon.get());
    DrawIcon(dc, 9, 4, icon.get());
  });
}

TEST(Clip, DrawTextStaysInsideTheClip) {
  ExpectDrawsOnlyInsideTheClip("draw_text", [](HDC dc) {
    RECT rect{-2, 0, 24, 18};
    DrawTextA(dc, "Wrapped clipped text", -1, &rect, DT_WORDBREAK);
    // The rectangle is a single pixel and DT_NOCLIP lets the text run out of it, but the DC's own
    // clip still has to hold.
    RECT unclipped{4, 9, 5, 10};
    DrawTextA(dc, "No clip", -1, &unclipped, DT_NOCLIP);
  });
}

}  // namespace
}  // namespace sf::test
