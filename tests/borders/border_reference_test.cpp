// The table-driven blended painters and bevel against plain loops written
// out one by one, on random images, sizes and offsets, including areas so
// small that loops meet and shade pixels twice. Case n seeds its own
// generator, so a failing case can be replayed alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "tests/borders/border_fixture.h"

namespace sf {
namespace {

using test::DrawArea;

void Shade(HDC hdc, int x, int y, int32_t d) { SetPixelV(hdc, x, y, AdjustColor(GetPixel(hdc, x, y), d)); }

// The 3D border's four loops (the flat border runs the first and third).
void Reference3D(HDC hdc, int W, int H, int o, bool inset, bool flat) {
  const int R = W - o - 1;
  const int B = H - o - 1;
  const int32_t hi = inset ? -160 : +96, dk = inset ? +96 : -160;
  const int32_t lt = inset ? -80 : +48, sh = inset ? +48 : -80;
  for (int x = o; x <= R; ++x) Shade(hdc, x, o, hi), Shade(hdc, x, B, dk);
  if (!flat)
    for (int x = o + 1; x <= R - 1; ++x) Shade(hdc, x, o + 1, lt), Shade(hdc, x, B - 1, sh);
  for (int y = o + 1; y <= B - 1; ++y) Shade(hdc, o, y, hi), Shade(hdc, R, y, dk);
  if (!flat)
    for (int y = o + 2; y <= B - 2; ++y) Shade(hdc, o + 1, y, lt), Shade(hdc, R - 1, y, sh);
}

void ReferenceEtched(HDC hdc, int W, int H, int o) {
  const int R = W - o - 1;
  const int B = H - o - 1;
  for (int x = o; x <= R; ++x) Shade(hdc, x, o, x == R ? +96 : -160), Shade(hdc, x, B, +96);
  for (int x = o + 1; x <= R - 1; ++x) Shade(hdc, x, o + 1, x == R - 1 ? -160 : +96), Shade(hdc, x, B - 1, -160);
  for (int y = o + 1; y <= B - 1; ++y) Shade(hdc, o, y, -160), Shade(hdc, R, y, +96);
  for (int y = o + 2; y <= B - 2; ++y) Shade(hdc, o + 1, y, +96), Shade(hdc, R - 1, y, -160);
}

// The bevel as described, with this painter's stop after the first pass
// for a negative width.
void ReferenceBevel(HDC hdc, int W, int H, const std::function<int32_t()>& intensity, int offset, int width,
                    bool inset) {
  const int s = inset ? -1 : +1;
  int amount = intensity();
  int k = width;
  while (true) {
    const int d = offset + k;
    const int f = s * amount;
    for (int x = d; x <= W - d - 1; ++x) Shade(hdc, x, d, f), Shade(hdc, x, H - d - 1, -f);
    for (int y = d + 1; y <= H - d - 2; ++y) Shade(hdc, d, y, f), Shade(hdc, W - d - 1, y, -f);
    amount += intensity();
    k -= 1;
    if (k < 0) break;
  }
}

enum Kind { kFlat, k3D, kEtched, kBevel, kKinds };

TEST(BorderReference, RandomCases) {
  constexpr int kCases = 1500;
  for (int n = 0; n < kCases; ++n) {
    std::mt19937 rng(static_cast<uint32_t>(n));
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int W = pick(1, 12);
    const int H = pick(1, 12);
    const int offset = pick(-2, 4);
    const bool inset = pick(0, 1) == 1;
    const auto kind = static_cast<Kind>(n % kKinds);
    std::vector<uint32_t> image(static_cast<size_t>(W) * H);
    for (uint32_t& p : image) p = static_cast<uint32_t>(pick(0, 0xFFFFFF));
    const auto pixel = [&](int x, int y) { return Rgb{image[static_cast<size_t>(y) * W + x]}; };
    DrawArea got(W, H, pixel);
    DrawArea expected(W, H, pixel);

    // The bevel's intensity changes from read to read, except where the
    // band reaches past the area: its inner rings are then stepped over
    // with one read standing for them all, which only a constant
    // intensity makes the same as reading it ring by ring.
    const int width = pick(-2, 7);
    const bool stepsOver = offset + width > std::max(W, H) - 1;
    std::vector<int32_t> intensities;
    intensities.reserve(20);
    for (int i = 0; i < 20; ++i) intensities.push_back(pick(-70, 70));
    if (stepsOver) intensities.assign(1, intensities[0]);
    size_t readGot = 0;
    size_t readExpected = 0;
    const auto intensityGot = [&] { return intensities[readGot++ % intensities.size()]; };
    const auto intensityExpected = [&] { return intensities[readExpected++ % intensities.size()]; };

    switch (kind) {
      case kFlat:
        DrawFlatBorderBlended(got.canvas(), offset, inset);
        Reference3D(expected.dc(), W, H, offset, inset, true);
        break;
      case k3D:
        Draw3DBorderBlended(got.canvas(), offset, inset);
        Reference3D(expected.dc(), W, H, offset, inset, false);
        break;
      case kEtched:
        DrawEtchedBorderBlended(got.canvas(), offset);
        ReferenceEtched(expected.dc(), W, H, offset);
        break;
      case kBevel:
        DrawBevelBorder(got.canvas(), intensityGot, offset, width, inset);
        ReferenceBevel(expected.dc(), W, H, intensityExpected, offset, width, inset);
        break;
      case kKinds: break;
    }
    ASSERT_EQ(got.Pixels(), expected.Pixels()) << "case " << n << ": kind " << kind << ", " << W << " x " << H
                                               << ", offset " << offset << ", inset " << inset << ", width " << width;
  }
}

}  // namespace
}  // namespace sf
