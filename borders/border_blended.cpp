// The blended borders and the bevel: every border pixel is read, made
// lighter or darker by AdjustColor and written back, one at a time, so the
// border takes on whatever lies beneath it.
#include <algorithm>
#include <limits>
#include <span>

#include "borders/border_painter.h"
#include "platform/base/numerics.h"
#include "platform/user/user.h"

namespace sf {

namespace {

// ---------------------------------------------------------------------------
// The ring-shading primitive
// ---------------------------------------------------------------------------

// The ring at inset i of a border whose outer ring lies at offset o, with
// R = W - o - 1 and B = H - o - 1 (here o = 0, i = 0, W = 7, H = 5):
//
//      T T T T T T C    top pass, first pixels:   (x, o + i), x = o + i .. R - i;
//      L . . . . . R    C, the top-right corner, is the last of them
//      L . . . . . R    top pass, second pixels:  (x, B - i), same x
//      L . . . . . R    side pass, first pixels:  (o + i, y), y = o + i + 1 .. B - i - 1
//      B B B B B B B    side pass, second pixels: (R - i, y), same y
//
// The top and bottom rows own the corners; the sides stop short of them. A
// border is a list of passes, run in order, each shading its first pixel
// before its second at every step. Where a small area makes two passes meet,
// a pixel is shaded twice, each time from its current colour.
enum class Edges { TopBottom, LeftRight };

struct RingPass {
  Edges edges;
  int64_t ring;    // i, the inset of the ring from the border's outer ring
  int32_t first;   // amount for the top or left pixel
  int32_t corner;  // amount for the top-right corner, the top pass's last first pixel
  int32_t second;  // amount for the bottom or right pixel
};

// The outer ring of a border, in pixels of the draw area, and the image the
// pixels go to. Each value is fixed for the whole painter.
struct BorderFrame {
  HDC hdc;
  Rect image;  // the DC's bitmap; shading outside it changes nothing
  int64_t W;
  int64_t H;
  int64_t o;
  int64_t R;
  int64_t B;
};

// GetPixel answers CLR_INVALID outside the image and SetPixelV ignores
// those pixels, so a pixel outside is skipped without the two calls.
void ShadePixel(const BorderFrame& frame, int64_t x, int64_t y, int32_t amount) {
  if (x < frame.image.left || x >= frame.image.right || y < frame.image.top || y >= frame.image.bottom) return;
  const int px = static_cast<int>(x);
  const int py = static_cast<int>(y);
  SetPixelV(frame.hdc, px, py, AdjustColor(GetPixel(frame.hdc, px, py), amount));
}

// Steps that lie wholly outside the image are skipped: both pixels of a step
// share the counter's coordinate. This keeps a wild offset or width from
// walking billions of pixels that nothing would change.
void ShadeRingPass(const BorderFrame& frame, const RingPass& pass) {
  const int64_t i = pass.ring;
  const bool rows = pass.edges == Edges::TopBottom;
  const int64_t first = rows ? frame.o + i : frame.o + i + 1;
  const int64_t last = rows ? frame.R - i : frame.B - i - 1;
  const int64_t lo = std::max<int64_t>(first, rows ? frame.image.left : frame.image.top);
  const int64_t hi = std::min<int64_t>(last, (rows ? frame.image.right : frame.image.bottom) - 1);
  for (int64_t c = lo; c <= hi; ++c) {
    if (rows) {
      ShadePixel(frame, c, frame.o + i, c == last ? pass.corner : pass.first);
      ShadePixel(frame, c, frame.B - i, pass.second);
    } else {
      ShadePixel(frame, frame.o + i, c, pass.first);
      ShadePixel(frame, frame.R - i, c, pass.second);
    }
  }
}

// ---------------------------------------------------------------------------
// Frames
// ---------------------------------------------------------------------------

// The pixels a DC can reach: its bitmap's, or the screen's for the screen
// DC, which draws into the screen's frame without a bitmap of its own.
Rect ImageOf(HDC hdc) {
  if (GetObjectType(hdc) != OBJ_MEMDC && GetObjectType(hdc) != OBJ_DC) return {};
  BITMAP bm;
  const HGDIOBJ bitmap = GetCurrentObject(hdc, OBJ_BITMAP);
  if (!bitmap) return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (GetObject(bitmap, sizeof bm, &bm) == 0) return {};
  return {0, 0, bm.bmWidth, bm.bmHeight};
}

// The draw area's hDC, then W and H: its scale size converted to pixels,
// halves to even.
BorderFrame FrameOf(const BorderCanvas& drawArea, int32_t offset) {
  const HDC hdc = drawArea.hDC();
  const int32_t W = RoundHalfEven(drawArea.ScaleX(drawArea.ScaleWidth(), drawArea.ScaleMode(), vbPixels));
  const int32_t H = RoundHalfEven(drawArea.ScaleY(drawArea.ScaleHeight(), drawArea.ScaleMode(), vbPixels));
  const int64_t o = offset;
  return {hdc, ImageOf(hdc), W, H, o, W - o - 1, H - o - 1};
}

void ShadeBorder(BorderCanvas& drawArea, int32_t offset, std::span<const RingPass> passes) {
  const BorderFrame frame = FrameOf(drawArea, offset);
  for (const RingPass& pass : passes) ShadeRingPass(frame, pass);
}

// ---------------------------------------------------------------------------
// The borders as data
// ---------------------------------------------------------------------------

constexpr int32_t kHi = kHighlightAmount;   // +96
constexpr int32_t kLt = kLightAmount;       // +48
constexpr int32_t kSh = kShadowAmount;      // -80
constexpr int32_t kDk = kDarkShadowAmount;  // -160
constexpr Edges kRows = Edges::TopBottom;
constexpr Edges kSides = Edges::LeftRight;

// The 3D border's four loops in their order: the rows of rings 0 and 1, then
// their sides. The top-right corner goes with the top row.
constexpr RingPass k3DRaised[] = {
    {kRows, 0, kHi, kHi, kDk},
    {kRows, 1, kLt, kLt, kSh},
    {kSides, 0, kHi, kHi, kDk},
    {kSides, 1, kLt, kLt, kSh},
};
constexpr RingPass k3DInset[] = {
    {kRows, 0, kDk, kDk, kHi},
    {kRows, 1, kSh, kSh, kLt},
    {kSides, 0, kDk, kDk, kHi},
    {kSides, 1, kSh, kSh, kLt},
};

// The flat border is the 3D border's first and third loops.
constexpr RingPass kFlatRaised[] = {k3DRaised[0], k3DRaised[2]};
constexpr RingPass kFlatInset[] = {k3DInset[0], k3DInset[2]};

// The etched border: a dark groove over a light ridge; each ring's top-right
// corner takes the colour of its bottom and right edges.
constexpr RingPass kEtched[] = {
    {kRows, 0, kDk, kHi, kHi},
    {kRows, 1, kHi, kDk, kDk},
    {kSides, 0, kDk, kDk, kHi},
    {kSides, 1, kHi, kHi, kDk},
};

// ---------------------------------------------------------------------------
// The bevel
// ---------------------------------------------------------------------------

// The insets d at which a ring can have a pixel in the image. Its pixels lie
// in rows d and H - 1 - d and columns d and W - 1 - d, so outside this range
// none of them meets the image's rows or columns.
struct InsetRange {
  int64_t lo;
  int64_t hi;
};
InsetRange ReachableInsets(const BorderFrame& f) {
  const int64_t iw = f.image.right;
  const int64_t ih = f.image.bottom;
  return {std::min({int64_t{0}, f.H - ih, f.W - iw}), std::max({ih, f.H, iw, f.W}) - 1};
}

// A missing intensity reads as 0: the bevel then changes nothing.
int64_t ReadIntensity(const std::function<int32_t()>& BevelIntensity) { return BevelIntensity ? BevelIntensity() : 0; }

// The amounts of a ring grow without bound as intensities add up; any
// amount past 255 either way already clamps every channel, so holding it
// within +-(2^31 - 1) changes no pixel and keeps its negation in range.
int32_t RingAmount(int64_t s, int64_t amount) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(s * amount, -kMax, kMax));
}

}  // namespace

void DrawFlatBorderBlended(BorderCanvas& drawArea, int32_t offset, bool inset) {
  ShadeBorder(drawArea, offset, inset ? std::span<const RingPass>(kFlatInset) : kFlatRaised);
}

void Draw3DBorderBlended(BorderCanvas& drawArea, int32_t offset, bool inset) {
  ShadeBorder(drawArea, offset, inset ? std::span<const RingPass>(k3DInset) : k3DRaised);
}

void DrawEtchedBorderBlended(BorderCanvas& drawArea, int32_t offset) { ShadeBorder(drawArea, offset, kEtched); }

void DrawBevelBorder(BorderCanvas& drawArea, const std::function<int32_t()>& BevelIntensity, int32_t offset,
                     int32_t width, bool inset) {
  // A pass at inset d = offset + k is the ring at inset k of a border whose
  // outer ring lies at offset.
  const BorderFrame frame = FrameOf(drawArea, offset);
  const InsetRange reach = ReachableInsets(frame);
  const int64_t s = inset ? -1 : +1;
  int64_t amount = ReadIntensity(BevelIntensity);
  int64_t k = width;
  while (true) {
    const int64_t d = frame.o + k;
    if (d > reach.hi && k > 0) {
      // The inner rings of a band wider than the area shade nothing. Step
      // over them to the first ring that may, adding the intensity once for
      // every ring stepped over, so that a width of two billion costs no
      // more than one that just fills the area.
      const int64_t next = std::max<int64_t>(reach.hi - frame.o, 0);
      amount += (k - next) * ReadIntensity(BevelIntensity);
      k = next;
      continue;
    }
    // The rings only move outwards from here: once one lies wholly outside
    // the image, so does every later one.
    if (d < reach.lo) break;
    const int32_t f = RingAmount(s, amount);
    ShadeRingPass(frame, {Edges::TopBottom, k, f, f, -f});
    ShadeRingPass(frame, {Edges::LeftRight, k, f, f, -f});
    amount += ReadIntensity(BevelIntensity);
    k -= 1;
    // The pass for ring 0 is the last. A negative width has no ring 0 to
    // reach: it stops after its one pass.
    if (k < 0) break;
  }
}

}  // namespace sf
