// Drawing calls held back in a batch against the same calls carried out one
// by one: seeded random streams of calls on colour, monochrome and window
// surfaces, run once batched and once with batching off, must give the same
// result from every call and the same pixels. A failing stream prints its
// seed; SHEEN_BATCH_SEED=<seed> replays that stream alone and prints its
// calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/batch.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_owners.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/paint_threads.h"
#include "platform/user/user.h"
#include "tests/platform/gdi/canvas.h"

namespace sf::test {
namespace {

// ---------------------------------------------------------------------------
// A stream's world: a few surfaces, each a DC with its pen and brush
// ---------------------------------------------------------------------------

struct Surface {
  HDC dc{};
  HBITMAP bitmap{};  // null for the window
  HWND window{};
  int width = 0;
  int height = 0;
  HGDIOBJ firstBitmap{}, firstPen{}, firstBrush{};
  HPEN pen{};      // ours, or null while a stock pen is selected
  HBRUSH brush{};  // ours, or null while a stock brush is selected
};

// What every call returned, in order, with handles as the order in which
// the stream met them (their values may differ between the two runs).
using Results = std::vector<int64_t>;

class Stream {
 public:
  Stream(uint32_t seed, bool trace) : rng_(seed), trace_(trace) {
    // The second colour surface often has the first one's size, so that
    // whole copies go between them.
    const int w = Pick(1, 48), h = Pick(1, 40);
    AddMemorySurface(w, h, 32);
    if (Chance(50)) {
      AddMemorySurface(w, h, 32);
    } else {
      AddMemorySurface(Pick(1, 48), Pick(1, 40), 32);
    }
    AddMemorySurface(Pick(1, 48), Pick(1, 40), 1);
    AddWindowSurface(Pick(1, 40), Pick(1, 32));
  }
  ~Stream() {
    for (Surface& s : surfaces_) TearDown(s);
    for (const HBITMAP b : snapshots_) DeleteObject(b);
  }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  void Run(int steps) {
    for (int i = 0; i < steps; ++i) Step();
    // Every pixel is compared, whatever clip the stream left.
    for (const Surface& s : surfaces_) {
      SelectClipRgn(s.dc, HRGN{});
      LogPixels(s);
    }
    const GdiObjectCounts counts = GdiLiveObjectCounts();
    results_.insert(results_.end(), counts.begin(), counts.end());
  }
  const Results& results() const { return results_; }

 private:
  // ---- random choices -------------------------------------------------------

  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(int percent) { return Pick(1, 100) <= percent; }
  Rgb AnyColor() {
    static constexpr uint32_t kFew[] = {0x000000, 0xFFFFFF, 0x0000FF, 0x808080, 0x7F7F7F};
    return Chance(30) ? Rgb{kFew[Pick(0, 4)]} : Rgb{static_cast<uint32_t>(Pick(0, 0xFFFFFF))};
  }
  // Mostly near the surface, sometimes far beyond it or at the ends of the
  // 32-bit range.
  int Coordinate(int extent) {
    const int kind = Pick(1, 100);
    if (kind <= 80) return Pick(-6, extent + 6);
    if (kind <= 93) return Pick(-3000, 3000);
    if (kind <= 97) return Pick(-2000000000, 2000000000);
    return Chance(50) ? INT_MIN + Pick(0, 2) : INT_MAX - Pick(0, 2);
  }
  // v + d, kept inside the 32-bit range.
  static int Near(int v, int d) { return static_cast<int>(std::clamp<int64_t>(int64_t{v} + d, INT_MIN, INT_MAX)); }
  Surface& AnySurface() { return surfaces_[static_cast<size_t>(Pick(0, static_cast<int>(surfaces_.size()) - 1))]; }

  void Say(const std::string& text) {
    if (trace_) std::printf("  %s\n", text.c_str());
  }

  // ---- results ----------------------------------------------------------------

  void Log(int64_t value) { results_.push_back(value); }
  void LogHandle(HGDIOBJ h) {
    if (!h) return Log(-1);
    for (size_t i = 0; i < known_.size(); ++i)
      if (known_[i] == h.value) return Log(static_cast<int64_t>(i));
    known_.push_back(h.value);
    Log(static_cast<int64_t>(known_.size()) - 1);
  }
  void LogPixels(const Surface& s) {
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) Log(GetPixel(s.dc, x, y).value);
  }

  // ---- the surfaces -------------------------------------------------------------

  void AddMemorySurface(int w, int h, int bits) {
    Surface s;
    s.width = w;
    s.height = h;
    s.dc = CreateCompatibleDC(HDC{});
    s.bitmap = CreateBitmap(w, h, 1, static_cast<UINT>(bits), nullptr);
    LogHandle(s.bitmap);
    s.firstBitmap = SelectObject(s.dc, s.bitmap);
    Adopt(s);
  }
  void AddWindowSurface(int w, int h) {
    Surface s;
    s.width = w;
    s.height = h;
    s.window = CreateWindowEx(HWND{}, 0, 0, w, h);
    s.dc = GetDC(s.window);
    Adopt(s);
  }
  void Adopt(Surface& s) {
    s.firstPen = GetCurrentObject(s.dc, OBJ_PEN);
    s.firstBrush = GetCurrentObject(s.dc, OBJ_BRUSH);
    surfaces_.push_back(s);
    NewPen(surfaces_.back());
  }
  void TearDown(Surface& s) {
    SelectObject(s.dc, s.firstPen);
    SelectObject(s.dc, s.firstBrush);
    DeleteObject(s.pen);
    DeleteObject(s.brush);
    if (s.window) {
      DestroyWindow(s.window);
      return;
    }
    SelectObject(s.dc, s.firstBitmap);
    DeleteObject(s.bitmap);
    DeleteDC(s.dc);
  }

  // ---- the steps ------------------------------------------------------------------

  void Step() {
    using Action = void (Stream::*)(Surface&);
    // Each action with its weight; drawing is most of a stream, reads and
    // changes of state come in between.
    static const std::pair<Action, int> kActions[] = {
        {&Stream::DrawLine, 18},
        {&Stream::DrawLineRun, 4},
        {&Stream::DrawShape, 14},
        {&Stream::DrawNestedShapes, 3},
        {&Stream::DrawRings, 2},
        {&Stream::Fill, 6},
        {&Stream::SetOnePixel, 6},
        {&Stream::ReadPixel, 5},
        {&Stream::Blit, 6},
        {&Stream::NewPen, 8},
        {&Stream::NewBrush, 6},
        {&Stream::ReadBits, 2},
        {&Stream::WriteBits, 1},
        {&Stream::SwapBitmap, 2},
        {&Stream::RenewDC, 1},
        {&Stream::Resize, 1},
        {&Stream::Flush, 1},
        {&Stream::Colors, 2},
        {&Stream::Text, 1},
        {&Stream::DeleteSelected, 1},
        {&Stream::Clip, 3},
        {&Stream::CopyWhole, 4},
        {&Stream::TransparentCopy, 3},
        {&Stream::Snapshot, 2},
        {&Stream::ScratchBlits, 2},
    };
    int total = 0;
    for (const auto& a : kActions) total += a.second;
    int pick = Pick(1, total);
    for (const auto& [action, weight] : kActions) {
      if ((pick -= weight) <= 0) return (this->*action)(AnySurface());
    }
  }

  void DrawLine(Surface& s) {
    const int x0 = Coordinate(s.width), y0 = Coordinate(s.height);
    // Short lines of every octant around the start, or any two points.
    const bool near = Chance(60);
    const int x1 = near ? Near(x0, Pick(-12, 12)) : Coordinate(s.width);
    const int y1 = near ? Near(y0, Pick(-12, 12)) : Coordinate(s.height);
    Say("line " + std::to_string(x0) + "," + std::to_string(y0) + " -> " + std::to_string(x1) + "," +
        std::to_string(y1));
    POINT previous{};
    Log(MoveToEx(s.dc, x0, y0, &previous));
    Log(previous.x);
    Log(LineTo(s.dc, x1, y1));
  }

  // Lines each one pixel beside the one before, each with a pen of its own,
  // as a sweep of a gradient draws them.
  void DrawLineRun(Surface& s) {
    static constexpr POINT kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}};
    const POINT step = kSteps[Pick(0, 4)];
    int x0 = Coordinate(s.width), y0 = Coordinate(s.height);
    int x1 = Chance(50) ? Near(x0, Pick(-60, 60)) : Coordinate(s.width);
    int y1 = Chance(50) ? Near(y0, Pick(-60, 60)) : Coordinate(s.height);
    const int count = Pick(2, 70);
    Say("line run of " + std::to_string(count));
    const HGDIOBJ before = GetCurrentObject(s.dc, OBJ_PEN);
    for (int i = 0; i < count; ++i) {
      MoveToEx(s.dc, x0, y0, nullptr);
      const HPEN pen = CreatePen(PS_SOLID, 1, Chance(10) ? Rgb{0x123456} : AnyColor());
      SelectObject(s.dc, pen);
      Log(LineTo(s.dc, x1, y1));
      SelectObject(s.dc, before);
      Log(DeleteObject(pen));
      x0 = Near(x0, step.x), x1 = Near(x1, step.x), y0 = Near(y0, step.y), y1 = Near(y1, step.y);
    }
  }

  void DrawShape(Surface& s) {
    const int l = Coordinate(s.width), t = Coordinate(s.height);
    const bool small = Chance(60);
    const int r = small ? Near(l, Pick(-20, 20)) : Coordinate(s.width);
    const int b = small ? Near(t, Pick(-20, 20)) : Coordinate(s.height);
    const bool ellipse = Chance(50);
    Say(std::string(ellipse ? "ellipse " : "rectangle ") + std::to_string(l) + "," + std::to_string(t) + "," +
        std::to_string(r) + "," + std::to_string(b));
    Log(ellipse ? Ellipse(s.dc, l, t, r, b) : Rectangle(s.dc, l, t, r, b));
  }

  // Boxes each one pixel inside the one before, each outline with a pen of
  // its own, as rectangular and elliptical gradients draw them.
  void DrawNestedShapes(Surface& s) {
    int l = Pick(-30, s.width / 2), t = Pick(-30, s.height / 2);
    int r = s.width - Pick(-30, s.width / 2), b = s.height - Pick(-30, s.height / 2);
    const bool ellipse = Chance(50);
    const int count = Pick(2, 40);
    Say(std::string("nested ") + (ellipse ? "ellipses " : "rectangles ") + std::to_string(count));
    const HGDIOBJ before = GetCurrentObject(s.dc, OBJ_PEN);
    for (int i = 0; i < count; ++i, ++l, ++t, --r, --b) {
      const HPEN pen = CreatePen(PS_SOLID, 1, AnyColor());
      SelectObject(s.dc, pen);
      Log(ellipse ? Ellipse(s.dc, l, t, r, b) : Rectangle(s.dc, l, t, r, b));
      if (ellipse) Log(Ellipse(s.dc, l + 1, t, r, b - 1));
      SelectObject(s.dc, before);
      Log(DeleteObject(pen));
    }
  }

  // Rings of five ellipses under one pen, as elliptical gradients draw
  // them, each ring one pixel inside the one before: mostly with a hollow
  // brush, sometimes far larger than the surface, sometimes with one box a
  // pixel off the pattern.
  void DrawRings(Surface& s) {
    static constexpr int kInsets[5][4] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {1, 1, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    const int reach = Chance(20) ? 3000 : 30;
    int l = Pick(-reach, s.width / 2), t = Pick(-reach, s.height / 2);
    int r = s.width + Pick(-s.width / 2, reach), b = s.height + Pick(-s.height / 2, reach);
    const int count = Pick(1, 30);
    Say("rings " + std::to_string(count));
    const HGDIOBJ pen = GetCurrentObject(s.dc, OBJ_PEN), brush = GetCurrentObject(s.dc, OBJ_BRUSH);
    if (Chance(85)) SelectObject(s.dc, GetStockObject(HOLLOW_BRUSH));
    for (int i = 0; i < count; ++i, ++l, ++t, --r, --b) {
      const HPEN ring = CreatePen(PS_SOLID, 1, AnyColor());
      SelectObject(s.dc, ring);
      const int odd = Chance(10) ? Pick(0, 4) : -1;
      for (int k = 0; k < 5; ++k) {
        const int off = k == odd ? 1 : 0;
        Log(Ellipse(s.dc, l + kInsets[k][0] + off, t + kInsets[k][1], r - kInsets[k][2], b - kInsets[k][3]));
      }
      SelectObject(s.dc, pen);
      Log(DeleteObject(ring));
    }
    SelectObject(s.dc, brush);
  }

  void Fill(Surface& s) {
    const RECT box{Coordinate(s.width), Coordinate(s.height), Coordinate(s.width), Coordinate(s.height)};
    const int kind = Pick(1, 10);
    Say("fill");
    if (kind <= 6) {
      const HBRUSH brush = CreateSolidBrush(AnyColor());
      Log(FillRect(s.dc, &box, brush));
      DeleteObject(brush);
    } else if (kind <= 8) {
      Log(FillRect(s.dc, &box, HBRUSH{static_cast<uint32_t>(Pick(1, kSystemColorCount))}));
    } else {
      Log(FillRect(s.dc, &box, HBRUSH{GetStockObject(kind == 9 ? NULL_BRUSH : BLACK_BRUSH)}));
    }
  }

  void SetOnePixel(Surface& s) {
    Say("set pixel");
    Log(SetPixelV(s.dc, Pick(-2, s.width + 1), Pick(-2, s.height + 1), AnyColor()));
  }

  void ReadPixel(Surface& s) {
    Say("get pixel");
    Log(GetPixel(s.dc, Pick(-1, s.width), Pick(-1, s.height)).value);
  }

  void Blit(Surface& s) {
    static constexpr DWORD kRops[] = {SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, NOTSRCCOPY, PATCOPY, PATINVERT, DSna};
    Surface& from = AnySurface();
    const DWORD rop = kRops[Pick(0, 7)];
    const int x = Pick(-10, s.width), y = Pick(-10, s.height), w = Pick(-20, 40), h = Pick(-20, 40);
    const int sx = Pick(-10, from.width), sy = Pick(-10, from.height);
    Say("blit");
    if (Chance(60)) {
      Log(BitBlt(s.dc, x, y, w, h, from.dc, sx, sy, rop));
    } else {
      Log(StretchBlt(s.dc, x, y, w, h, from.dc, sx, sy, Pick(-30, 30), Pick(-30, 30), rop));
    }
  }

  // A whole copy between two surfaces, or from or to a snapshot, of the
  // same size where they have it.
  void CopyWhole(Surface& s) {
    Surface& from = AnySurface();
    Say("copy whole");
    if (!snapshots_.empty() && Chance(40)) {
      const HBITMAP snapshot = snapshots_[static_cast<size_t>(Pick(0, static_cast<int>(snapshots_.size()) - 1))];
      const MemoryCanvas source(snapshot);
      Log(BitBlt(s.dc, 0, 0, s.width, s.height, source.dc(), 0, 0, SRCCOPY));
      return;
    }
    Log(BitBlt(s.dc, 0, 0, s.width, s.height, from.dc, 0, 0, Chance(85) ? SRCCOPY : SRCPAINT));
  }

  // A copy of a surface's bitmap as the run time's snapshots make one; the
  // stream keeps a few, and lets them go at random.
  void Snapshot(Surface& s) {
    if (!s.bitmap && !s.window) return;
    if (snapshots_.size() >= 3 || (!snapshots_.empty() && Chance(30))) {
      const auto k = static_cast<size_t>(Pick(0, static_cast<int>(snapshots_.size()) - 1));
      Say("snapshot goes");
      Log(DeleteObject(snapshots_[k]));
      snapshots_.erase(snapshots_.begin() + static_cast<ptrdiff_t>(k));
      return;
    }
    Say("snapshot");
    const HBITMAP copy = gdi::CreateBitmapCopy(HBITMAP{GetCurrentObject(s.dc, OBJ_BITMAP)});
    Log(copy ? 1 : 0);
    if (copy) snapshots_.push_back(copy);
  }

  // The transparent blit's recipe with scratch bitmaps made and deleted
  // around it: over the whole surface, or a random part, with a key that
  // the source often holds.
  void TransparentCopy(Surface& s) {
    Surface& from = AnySurface();
    const bool whole = Chance(60);
    const int x = whole ? 0 : Pick(-4, s.width), y = whole ? 0 : Pick(-4, s.height);
    const int w = whole ? s.width : Pick(1, 40), h = whole ? s.height : Pick(1, 40);
    const int sx = whole ? 0 : Pick(-4, from.width), sy = whole ? 0 : Pick(-4, from.height);
    const Rgb key = Chance(70) ? GetPixel(from.dc, Pick(0, from.width - 1), Pick(0, from.height - 1)) : AnyColor();
    Say("transparent copy");
    const OwnedDC screenLike(CreateCompatibleDC(HDC{}));
    const OwnedBitmap colour(CreateBitmap(1, 1, 1, 32, nullptr));
    const ScopedSelect asColour(screenLike.get(), colour.get());
    {
      const OwnedBitmap B1(CreateCompatibleBitmap(screenLike.get(), w, h));
      const OwnedBitmap B2(CreateCompatibleBitmap(screenLike.get(), w, h));
      const OwnedBitmap Bm(CreateBitmap(w, h, 1, 1, nullptr));
      const MemoryCanvas M1(B1.get()), M2(B2.get()), M3(Bm.get());
      Log(BitBlt(M1.dc(), 0, 0, w, h, s.dc, x, y, SRCCOPY));
      SetBkColor(M2.dc(), GetBkColor(from.dc));
      SetTextColor(M2.dc(), GetTextColor(from.dc));
      Log(BitBlt(M2.dc(), 0, 0, w, h, from.dc, sx, sy, SRCCOPY));
      SetBkColor(M2.dc(), key);
      SetTextColor(M2.dc(), Rgb{0xFFFFFF});
      Log(BitBlt(M3.dc(), 0, 0, w, h, M2.dc(), 0, 0, SRCCOPY));
      SetTextColor(M2.dc(), Rgb{0x000000});
      SetBkColor(M2.dc(), Rgb{0xFFFFFF});
      Log(BitBlt(M2.dc(), 0, 0, w, h, M3.dc(), 0, 0, DSna));
      Log(BitBlt(M1.dc(), 0, 0, w, h, M3.dc(), 0, 0, SRCAND));
      Log(BitBlt(M1.dc(), 0, 0, w, h, M2.dc(), 0, 0, SRCPAINT));
      if (Chance(20)) Log(GetPixel(M1.dc(), Pick(0, w - 1), Pick(0, h - 1)).value);
      Log(BitBlt(s.dc, x, y, w, h, M1.dc(), 0, 0, SRCCOPY));
      // Sometimes a scratch bitmap outlives the surface's next reads.
      if (Chance(20)) Log(GetPixel(s.dc, Pick(0, s.width - 1), Pick(0, s.height - 1)).value);
    }
  }

  // Blits of every kind between a scratch bitmap of the surface's size and
  // the surfaces, with drawing between them, the scratch bitmap deleted at
  // the end.
  void ScratchBlits(Surface& s) {
    static constexpr DWORD kRops[] = {SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, NOTSRCCOPY, PATCOPY, DSna, 0x00B8074A};
    Say("scratch blits");
    const MemoryCanvas scratch(s.width, s.height, Chance(25) ? 1 : 32);
    const OwnedBrush brush(CreateSolidBrush(AnyColor()));
    const ScopedSelect withBrush(scratch.dc(), brush.get());
    const int count = Pick(1, 6);
    for (int i = 0; i < count; ++i) {
      Surface& other = AnySurface();
      const DWORD rop = kRops[Pick(0, 7)];
      const bool whole = Chance(50);
      const int x = whole ? 0 : Pick(-4, s.width), w = whole ? s.width : Pick(1, 30);
      const int y = whole ? 0 : Pick(-4, s.height), h = whole ? s.height : Pick(1, 30);
      if (Chance(50)) {
        Log(BitBlt(scratch.dc(), x, y, w, h, other.dc, whole ? 0 : Pick(-4, 8), whole ? 0 : Pick(-4, 8), rop));
      } else {
        Log(BitBlt(other.dc, x, y, w, h, scratch.dc(), whole ? 0 : Pick(-4, 8), whole ? 0 : Pick(-4, 8), rop));
      }
      if (Chance(15)) {
        MoveToEx(scratch.dc(), Pick(-4, s.width), Pick(-4, s.height), nullptr);
        Log(LineTo(scratch.dc(), Pick(-4, s.width), Pick(-4, s.height)));
      }
      if (Chance(10)) Log(GetPixel(scratch.dc(), Pick(0, s.width - 1), Pick(0, s.height - 1)).value);
    }
    Log(BitBlt(s.dc, 0, 0, s.width, s.height, scratch.dc(), 0, 0, Chance(70) ? SRCCOPY : SRCINVERT));
  }

  void NewPen(Surface& s) {
    const int kind = Pick(1, 10);
    HGDIOBJ pen;
    if (kind <= 7) {
      pen = CreatePen(PS_SOLID, Pick(0, 3), AnyColor());
    } else if (kind == 8) {
      pen = CreatePen(PS_NULL, 1, Rgb{0});
    } else {
      pen = GetStockObject(kind == 9 ? BLACK_PEN : NULL_PEN);
    }
    Say("pen");
    LogHandle(SelectObject(s.dc, pen));
    Log(DeleteObject(s.pen));
    s.pen = kind <= 8 ? HPEN{pen} : HPEN{};
  }

  void NewBrush(Surface& s) {
    const int kind = Pick(1, 10);
    const HGDIOBJ brush = kind <= 7 ? HGDIOBJ(CreateSolidBrush(AnyColor())) : GetStockObject(NULL_BRUSH);
    Say("brush");
    LogHandle(SelectObject(s.dc, brush));
    Log(DeleteObject(s.brush));
    s.brush = kind <= 7 ? HBRUSH{brush} : HBRUSH{};
  }

  // A pen still selected cannot be deleted.
  void DeleteSelected(Surface& s) { Log(DeleteObject(GetCurrentObject(s.dc, OBJ_PEN))); }

  void ReadBits(Surface& s) {
    if (!s.bitmap) return;
    std::vector<uint8_t> bytes(static_cast<size_t>(Pick(1, 64)));
    Say("read bits");
    Log(GetBitmapBits(s.bitmap, static_cast<LONG>(bytes.size()), bytes.data()));
    for (const uint8_t b : bytes) Log(b);
  }

  void WriteBits(Surface& s) {
    if (!s.bitmap) return;
    std::vector<uint8_t> bytes(static_cast<size_t>(Pick(1, 64)));
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(Pick(0, 255));
    Say("write bits");
    Log(SetBitmapBits(s.bitmap, static_cast<DWORD>(bytes.size()), bytes.data()));
  }

  // The bitmap goes out of its DC for the stock one, which takes a few
  // calls of its own, and comes back. Every DC shares the stock bitmap, so
  // its one pixel is set first: what earlier streams left there stays out.
  void SwapBitmap(Surface& s) {
    if (!s.bitmap) return;
    Say("swap bitmap");
    LogHandle(SelectObject(s.dc, s.firstBitmap));
    Log(SetPixelV(s.dc, 0, 0, Rgb{0}));
    Log(Ellipse(s.dc, -1, -1, 2, 2));
    Log(GetPixel(s.dc, 0, 0).value);
    LogHandle(SelectObject(s.dc, s.bitmap));
  }

  // The DC goes, the bitmap stays and goes into a new DC.
  void RenewDC(Surface& s) {
    if (!s.bitmap) return;
    Say("renew DC");
    SelectObject(s.dc, s.firstPen);
    SelectObject(s.dc, s.firstBrush);
    Log(DeleteDC(s.dc));
    s.dc = CreateCompatibleDC(HDC{});
    s.firstBitmap = SelectObject(s.dc, s.bitmap);
    s.firstPen = SelectObject(s.dc, s.pen ? HGDIOBJ(s.pen) : GetStockObject(BLACK_PEN));
    s.firstBrush = SelectObject(s.dc, s.brush ? HGDIOBJ(s.brush) : GetStockObject(WHITE_BRUSH));
  }

  // A new size keeps the window's pixels at the top-left.
  void Resize(Surface& s) {
    if (!s.window) return;
    s.width = Pick(1, 40);
    s.height = Pick(1, 32);
    Say("resize");
    Log(MoveWindow(s.window, 0, 0, s.width, s.height, 1));
  }

  void Flush(Surface&) { Log(GdiFlush()); }

  // The clip narrows, goes, or becomes a region's rectangle.
  void Clip(Surface& s) {
    const int kind = Pick(1, 10);
    Say("clip");
    if (kind <= 5) {
      Log(IntersectClipRect(s.dc, Pick(-4, s.width), Pick(-4, s.height), Pick(0, s.width + 4), Pick(0, s.height + 4)));
    } else if (kind <= 7) {
      Log(SelectClipRgn(s.dc, HRGN{}));
    } else {
      const HRGN region =
          CreateRectRgn(Pick(-4, s.width), Pick(-4, s.height), Pick(0, s.width + 4), Pick(0, s.height + 4));
      Log(SelectClipRgn(s.dc, region));
      DeleteObject(region);
    }
  }

  void Colors(Surface& s) {
    Log(SetBkColor(s.dc, AnyColor()).value);
    Log(SetTextColor(s.dc, AnyColor()).value);
  }

  void Text(Surface& s) {
    RECT box{Pick(-10, s.width), Pick(-10, s.height), Pick(0, s.width + 10), Pick(0, s.height + 10)};
    Say("text");
    Log(DrawTextA(s.dc, "Ag", -1, &box, Chance(50) ? DT_CENTER : DT_LEFT));
  }

  std::mt19937 rng_;
  bool trace_;
  std::vector<Surface> surfaces_;
  std::vector<HBITMAP> snapshots_;
  std::vector<uint32_t> known_;
  Results results_;
};

// ---------------------------------------------------------------------------
// Running streams both ways
// ---------------------------------------------------------------------------

// Batched, a stream is painted in bands of a few rows (its seed says how
// many), so that every painter resumes from band to band, or call by call as
// a batch is painted without the memory for its working lists.
Results RunStream(uint32_t seed, int steps, bool batched, bool trace = false) {
  gdi::SetBatching(batched);
  gdi::SetBandRows(batched ? static_cast<int32_t>(seed % 8) - 1 : 0);
  Results results;
  {
    Stream stream(seed, trace);
    stream.Run(steps);
    results = stream.results();
  }
  gdi::SetBatching(true);
  gdi::SetBandRows(0);
  return results;
}

// Batched and painted on several threads (its seed says how many), each
// taking stretches of a few rows, however little the batch holds.
Results RunStreamOnThreads(uint32_t seed, int steps) {
  gdi::SetPaintThreads(2 + static_cast<int>(seed % 4), 1);
  gdi::SetBandRows(1 + static_cast<int32_t>(seed % 3));
  Results results;
  {
    Stream stream(seed, false);
    stream.Run(steps);
    results = stream.results();
  }
  gdi::SetPaintThreads(0);
  gdi::SetBandRows(0);
  return results;
}

// The first place where the two runs part, or -1.
int64_t FirstDifference(const Results& a, const Results& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) return static_cast<int64_t>(i);
  return a.size() == b.size() ? -1 : static_cast<int64_t>(std::min(a.size(), b.size()));
}

void ExpectSameBothWays(uint32_t firstSeed, int streams, int steps) {
  if (const char* replay = std::getenv("SHEEN_BATCH_SEED")) {
    const auto seed = static_cast<uint32_t>(std::strtoul(replay, nullptr, 10));
    std::printf("stream %u:\n", seed);
    const int64_t at = FirstDifference(RunStream(seed, steps, true, true), RunStream(seed, steps, false));
    EXPECT_EQ(at, -1) << "stream " << seed << " parts at result " << at;
    return;
  }
  for (uint32_t seed = firstSeed; seed < firstSeed + static_cast<uint32_t>(streams); ++seed) {
    const int64_t at = FirstDifference(RunStream(seed, steps, true), RunStream(seed, steps, false));
    ASSERT_EQ(at, -1) << "stream " << seed << " gives another result batched than unbatched at result " << at
                      << "; replay it with SHEEN_BATCH_SEED=" << seed;
  }
}

// ---------------------------------------------------------------------------
// The bound on what is held back
// ---------------------------------------------------------------------------

// A million calls: pixels, and lines each beside the one before, which a
// batch may keep together.
std::vector<uint32_t> DrawAMillionCalls(bool batched, size_t* mostHeldBack) {
  gdi::SetBatching(batched);
  Canvas canvas(97, 61);
  ScopedObject pen(canvas.dc(), SolidPen(Rgb{0x3060C0}));
  *mostHeldBack = 0;
  for (int i = 0; i < 1000000; ++i) {
    if (i % 2) {
      SetPixelV(canvas.dc(), i % 97, i / 97 % 61, Rgb{static_cast<uint32_t>(i) & 0xFFFFFF});
    } else {
      MoveToEx(canvas.dc(), i % 300 - 100, 0, nullptr);
      LineTo(canvas.dc(), i % 300 - 80, 61);
    }
    *mostHeldBack = std::max(*mostHeldBack, gdi::PendingCallCount());
  }
  std::vector<uint32_t> pixels = canvas.Pixels();
  gdi::SetBatching(true);
  return pixels;
}

TEST(Batch, AMillionCallsAreHeldBackABoundedNumberAtATime) {
  size_t batched = 0, unbatched = 0;
  EXPECT_EQ(DrawAMillionCalls(true, &batched), DrawAMillionCalls(false, &unbatched));
  EXPECT_EQ(batched, gdi::kMaxBatchedCalls);
  EXPECT_EQ(unbatched, 0u);
}

// ---------------------------------------------------------------------------
// Streams
// ---------------------------------------------------------------------------

TEST(Batch, ShortStreamsGiveTheSameResultsAndPixelsBothWays) { ExpectSameBothWays(1, 1500, 40); }

TEST(Batch, LongStreamsGiveTheSameResultsAndPixelsBothWays) { ExpectSameBothWays(100000, 150, 400); }

// The same streams painted by several threads give the pixels of one.
TEST(Batch, StreamsGiveTheSamePixelsOnSeveralThreadsAsOnOne) {
  for (uint32_t seed = 500; seed < 650; ++seed) {
    const int64_t at = FirstDifference(RunStreamOnThreads(seed, 60), RunStream(seed, 60, true));
    ASSERT_EQ(at, -1) << "stream " << seed << " gives another result on " << 2 + seed % 4
                      << " threads than on one at result " << at;
  }
}

}  // namespace
}  // namespace sf::test
