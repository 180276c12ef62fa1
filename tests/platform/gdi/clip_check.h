// The differential check of the clip rectangle: a drawing made once on a
// canvas without a clip and once under each of a table of clips must give
// the same pixels inside the clip and leave the rest as it was.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "tests/platform/gdi/canvas.h"
#include "tests/support/pixel_assert.h"

namespace sf::test {

inline constexpr Rgb kClipPaper{0xFFFFFF};
inline constexpr int kClipWidth = 24;
inline constexpr int kClipHeight = 18;

// Clips that cut a drawing covering the 24 x 18 canvas on every side.
inline void ExpectDrawsOnlyInsideTheClip(const std::string& name, const std::function<void(HDC)>& draw) {
  static const struct {
    const char* name;
    Rect clip;
  } kClips[] = {
      {"inside", {3, 2, 14, 11}},    {"one_pixel", {5, 5, 6, 6}}, {"past_the_edges", {-10, 4, 100, 9}},
      {"outside", {30, 30, 40, 40}}, {"empty", {6, 6, 6, 12}},
  };
  Canvas unclipped(kClipWidth, kClipHeight, 32, kClipPaper);
  draw(unclipped.dc());
  const std::vector<uint32_t> everywhere = unclipped.Pixels();
  for (const auto& c : kClips) {
    SCOPED_TRACE(name + ", clip " + c.name);
    Canvas clipped(kClipWidth, kClipHeight, 32, kClipPaper);
    IntersectClipRect(clipped.dc(), c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
    draw(clipped.dc());
    // GetPixel reads nothing outside the clip.
    SelectClipRgn(clipped.dc(), HRGN{});
    const std::vector<uint32_t> got = clipped.Pixels();
    for (int y = 0; y < kClipHeight; ++y) {
      for (int x = 0; x < kClipWidth; ++x) {
        const size_t i = static_cast<size_t>(y) * kClipWidth + static_cast<size_t>(x);
        const uint32_t expected = c.clip.Contains(x, y) ? everywhere[i] : kClipPaper.value;
        ASSERT_EQ(got[i], expected) << "pixel (" << x << ", " << y << "); "
                                    << SaveTestPicture(clipped.dc(), "clip_" + name);
      }
    }
  }
}

}  // namespace sf::test
