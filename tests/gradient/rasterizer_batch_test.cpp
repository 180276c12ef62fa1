// The gradient rasteriser through GDI's batch: at random sizes, angles,
// types, blend modes and repetitions it draws the same pixels and returns
// the same result whether GDI holds its calls back or carries each out at
// once. A failing case names its seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "gradient/rasterizer.h"
#include "platform/gdi/gdi_testing.h"
#include "tests/platform/gdi/canvas.h"

namespace sf {
namespace {

using test::Canvas;

struct Drawing {
  int32_t result = 0;
  std::vector<uint32_t> pixels;
  friend bool operator==(const Drawing&, const Drawing&) = default;
};

struct Case {
  int32_t width = 1, height = 1;
  GradientFields fields;
  bool hollow = true;  // the draw area's brush; a solid one fills the shapes too
};

Case RandomCase(uint32_t seed) {
  std::mt19937 rng(seed);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  static constexpr double kAngles[] = {0, 45, 90, 135, 180, 270, 315, -30, 359.5, 1e-9};
  Case c;
  c.width = pick(1, 160);
  c.height = pick(1, 120);
  c.fields.Color1 = pick(0, 0xFFFFFF);
  c.fields.Color2 = pick(0, 0xFFFFFF);
  c.fields.Angle = pick(0, 1) ? kAngles[pick(0, 9)] : std::uniform_real_distribution<double>(-720, 720)(rng);
  c.fields.GradientType = pick(0, 2);
  c.fields.BlendMode = pick(0, 1);
  c.fields.Repetitions = pick(0, 1) ? pick(1, 4) : std::uniform_real_distribution<double>(1, 45)(rng);
  c.hollow = pick(0, 3) != 0;
  return c;
}

// Batched, the drawing is painted in bands of bandRows rows (0: the
// cache-sized ones), so that every painter resumes from band to band.
Drawing Draw(const Case& c, bool batched, int32_t bandRows = 0) {
  gdi::SetBatching(batched);
  gdi::SetBandRows(bandRows);
  Canvas canvas(c.width, c.height, 32, Rgb{0x00FF00});
  Drawing d;
  {
    const HGDIOBJ brush = c.hollow ? GetStockObject(HOLLOW_BRUSH) : HGDIOBJ(CreateSolidBrush(Rgb{0x123456}));
    const HGDIOBJ old = SelectObject(canvas.dc(), brush);
    d.result = RenderGradient(canvas.dc(), c.width, c.height, c.fields);
    SelectObject(canvas.dc(), old);
    DeleteObject(brush);
  }
  d.pixels = canvas.Pixels();
  gdi::SetBatching(true);
  gdi::SetBandRows(0);
  return d;
}

TEST(RasterizerBatch, EveryKindOfGradientDrawsTheSamePixelsBatchedAndUnbatched) {
  for (uint32_t seed = 1; seed <= 800; ++seed) {
    const Case c = RandomCase(seed);
    ASSERT_EQ(Draw(c, true, static_cast<int32_t>(seed % 9)), Draw(c, false))
        << "seed " << seed << ": " << c.width << " x " << c.height << ", type " << c.fields.GradientType << ", angle "
        << c.fields.Angle << ", blend " << c.fields.BlendMode << ", repetitions " << c.fields.Repetitions
        << (c.hollow ? ", hollow brush" : ", solid brush");
  }
}

// The random gradients painted on several threads give the pixels of one,
// with stretches of a few rows, however small the gradient.
TEST(RasterizerBatch, EveryKindOfGradientDrawsTheSamePixelsOnSeveralThreadsAsOnOne) {
  for (uint32_t seed = 1; seed <= 800; seed += 2) {
    const Case c = RandomCase(seed);
    gdi::SetPaintThreads(2 + static_cast<int>(seed % 7), 1);
    const Drawing threaded = Draw(c, true, static_cast<int32_t>(seed % 5));
    gdi::SetPaintThreads(1);
    const Drawing alone = Draw(c, true);
    gdi::SetPaintThreads(0);
    ASSERT_EQ(threaded, alone) << "seed " << seed << " on " << 2 + seed % 7 << " threads";
  }
}

// Full-size gradients of each type on the default threads and on one.
TEST(RasterizerBatch, LargeGradientsDrawTheSamePixelsOnTheDefaultThreadsAsOnOne) {
  for (const int32_t type : {gtNormal, gtElliptical, gtRectangular}) {
    Case c;
    c.width = 1280;
    c.height = 720;
    c.fields.Color1 = 0xFFFFFF;
    c.fields.Color2 = 0x804020;
    c.fields.Angle = 30;
    c.fields.Repetitions = 2;
    c.fields.GradientType = type;
    gdi::SetPaintThreads(gdi::kMostPaintThreads);
    const Drawing threaded = Draw(c, true);
    gdi::SetPaintThreads(1);
    const Drawing alone = Draw(c, true);
    gdi::SetPaintThreads(0);
    EXPECT_TRUE(threaded == alone) << "type " << type;
  }
}

}  // namespace
}  // namespace sf
