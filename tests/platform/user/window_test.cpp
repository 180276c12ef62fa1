// Windows: lifetime and stale handles, rectangles, visibility, the retained
// image through a resize, and the window and screen device contexts.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "tests/platform/user/user_fixtures.h"
#include "tests/support/pixel_assert.h"

namespace sf::test {
namespace {

constexpr Rgb kWhite{0xFFFFFF};

// A colour unique to each pixel, so that a shifted copy shows.
Rgb PatternAt(int x, int y) { return Rgb::FromChannels(10 + x * 20, 30 + y * 40, 0x5A); }

// PatternAt steps red by 20 for each column and green by 40 for each row, so pixel (3, 2) gets the
// channels 70, 110 and 0x5A. The fixed blue of 0x5A keeps a painted pixel from being mistaken for
// the white background. The largest picture painted here is 4 x 3, well before a channel would
// pass 255.
void PaintPattern(HDC dc, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) SetPixelV(dc, x, y, PatternAt(x, y));
}

TEST(CreateWindowEx, GivesAWhiteImageOfTheClientSize) {
  ScopedWindow window(HWND{}, 3, 7, 5, 4);
  ASSERT_TRUE(window.get());
  // Starts with nines so that the zero origin checked below must have been written by the call.
  RECT client{9, 9, 9, 9};
  ASSERT_NE(GetClientRect(window.get(), &client), 0);
  EXPECT_EQ(client, (Rect{0, 0, 5, 4}));
  RECT outer{};
  ASSERT_NE(GetWindowRect(window.get(), &outer), 0);
  // The window rectangle keeps the position and adds the size: right is 3 + 5 and bottom is 7 + 4.
  EXPECT_EQ(outer, (Rect{3, 7, 8, 11}));

  BITMAP bm;
  ASSERT_EQ(GetObject(GetWindowImage(window.get()), sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 5);
  EXPECT_EQ(bm.bmHeight, 4);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  // The window's DC has the window image selected, so reading pixels through it reads the retained
  // image. Column 5 is the first one past the width and reads as CLR_INVALID.
  const HDC dc = window.dc();
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), HGDIOBJ(GetWindowImage(window.get())));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_TRUE(PixelIs(dc, x, y, kWhite));
  EXPECT_TRUE(PixelIs(dc, 5, 0, CLR_INVALID));
  EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_DC));
}

TEST(CreateWindowEx, CountsAWindowADcAndABitmap) {
  const GdiObjectCounts before = GdiLiveObjectCounts();
  const HWND hwnd = CreateWindowEx(HWND{}, 0, 0, 2, 2);
  // The whole count array is compared, so a window that also created an object of some other kind
  // would fail here, not just one with a wrong count of the three kinds below.
  GdiObjectCounts expected = before;
  ++expected[static_cast<size_t>(ObjectKind::Window)];
  ++expected[static_cast<size_t>(ObjectKind::DC)];
  ++expected[static_cast<size_t>(ObjectKind::Bitmap)];
  EXPECT_EQ(GdiLiveObjectCounts(), expected);
  EXPECT_EQ(DestroyWindow(hwnd), 1);
  EXPECT_EQ(GdiLiveObjectCounts(), before);
}

// A negative side is clamped to 0, while a side above 16384 is refused. The right and bottom edges
// must also fit in an int: INT_MAX - 1 plus a width of 2 overflows and is refused, but INT_MAX - 2
// plus 2 is exactly INT_MAX and is accepted.
TEST(CreateWindowEx, SizesAreClampedOrRefused) {
  static const struct {
    const char* name;
    int x, y, cx, cy;
    bool created;
    Rect client;
  } cases[] = {
      {"ordinary", 0, 0, 3, 2, true, {0, 0, 3, 2}},
      {"negative_sizes_become_empty", 5, 5, -4, -1, true, {0, 0, 0, 0}},
      {"largest_side", 0, 0, 16384, 1, true, {0, 0, 16384, 1}},
      {"too_wide", 0, 0, 16385, 1, false, {}},
      {"too_tall", 0, 0, 1, 16385, false, {}},
      {"far_edge_leaves_the_plane", INT_MAX - 1, 0, 2, 1, false, {}},
      {"far_corner_at_the_plane_edge", INT_MAX - 2, INT_MIN, 2, 1, true, {0, 0, 2, 1}},
  };
  for (const auto& c : cases) {
    ScopedWindow window(HWND{}, c.x, c.y, c.cx, c.cy);
    EXPECT_EQ(IsWindow(window.get()) != 0, c.created) << c.name;
    // A refused window has no client rectangle to read, so the remaining checks apply to created
    // windows.
    if (!c.created) continue;
    RECT client{};
    EXPECT_NE(GetClientRect(window.get(), &client), 0) << c.name;
    EXPECT_EQ(client, c.client) << c.name;
  }
}

// With a width of 0 there is no bitmap, but the window still owns a DC. Drawing through it reports
// success and touches no pixel, so callers need no special case for an empty window.
TEST(CreateWindowEx, AnEmptyWindowHasADcThatDrawsNowhere) {
  ScopedWindow window(0, 3);
  ASSERT_TRUE(window.get());
  EXPECT_FALSE(GetWindowImage(window.get()));
  const HDC dc = window.dc();
  ASSERT_TRUE(dc);
  const RECT all{0, 0, 10, 10};
  EXPECT_EQ(FillRect(dc, &all, HBRUSH{GetStockObject(BLACK_BRUSH)}), 1);
  EXPECT_TRUE(PixelIs(dc, 0, 0, CLR_INVALID));
}

TEST(CreateWindowEx, RefusesAParentThatIsNotAWindow) {
  const HWND stale = CreateWindowEx(HWND{}, 0, 0, 1, 1);
  DestroyWindow(stale);
  // The brush is a live object, unlike the stale window, so its refusal shows that the kind of a
  // handle is checked as well as its existence.
  const HBRUSH brush = CreateSolidBrush(Rgb{0});
  EXPECT_FALSE(CreateWindowEx(stale, 0, 0, 1, 1));
  EXPECT_FALSE(CreateWindowEx(HWND{brush.value}, 0, 0, 1, 1)) << "a brush handle is no window";
  DeleteObject(brush);
}

TEST(DestroyWindow, StaleHandleFailsEveryCall) {
  const HWND hwnd = CreateWindowEx(HWND{}, 1, 2, 3, 4);
  // The DC is fetched while the window lives, so that the checks below can tell whether it was
  // destroyed too.
  const HDC dc = GetDC(hwnd);
  ASSERT_EQ(DestroyWindow(hwnd), 1);

  EXPECT_EQ(IsWindow(hwnd), 0);
  EXPECT_EQ(DestroyWindow(hwnd), 0);
  EXPECT_EQ(MoveWindow(hwnd, 0, 0, 5, 5, 1), 0);
  EXPECT_EQ(ShowWindow(hwnd, 1), 0);
  EXPECT_EQ(IsWindowVisible(hwnd), 0);
  EXPECT_FALSE(GetParent(hwnd));
  // Calls that fail must leave the caller's rectangle alone. The sevens would be lost if either
  // one wrote to it before checking the handle.
  RECT untouched{7, 7, 7, 7};
  EXPECT_EQ(GetClientRect(hwnd, &untouched), 0);
  EXPECT_EQ(GetWindowRect(hwnd, &untouched), 0);
  EXPECT_EQ(untouched, (Rect{7, 7, 7, 7}));
  EXPECT_FALSE(GetDC(hwnd));
  EXPECT_EQ(ReleaseDC(hwnd, dc), 0);
  EXPECT_FALSE(GetWindowImage(hwnd));
  EXPECT_EQ(LockWindowUpdate(hwnd), 0);
  // The refused lock in the line above must not have recorded the stale handle as the locked
  // window.
  EXPECT_FALSE(GetLockedWindow());
  // The window's own DC went with it.
  EXPECT_EQ(GetObjectType(dc), 0u);
  EXPECT_TRUE(PixelIs(dc, 0, 0, CLR_INVALID));
}

// Builds a parent with two children and a grandchild below the first. Destroying the parent has to
// reach the grandchild through the child, not just the direct children.
TEST(DestroyWindow, TakesTheChildrenWithIt) {
  const HWND parent = CreateWindowEx(HWND{}, 0, 0, 10, 10);
  const HWND child = CreateWindowEx(parent, 1, 1, 5, 5);
  const HWND grandchild = CreateWindowEx(child, 1, 1, 2, 2);
  const HWND sibling = CreateWindowEx(parent, 6, 6, 2, 2);
  ASSERT_TRUE(grandchild && sibling);
  EXPECT_EQ(GetParent(grandchild), child);
  EXPECT_EQ(GetParent(child), parent);
  EXPECT_FALSE(GetParent(parent));

  // A child destroyed first leaves its parent's family consistent.
  ASSERT_EQ(DestroyWindow(sibling), 1);
  // The sibling is already gone here, so a leftover link to it in the parent would be followed
  // during this call.
  ASSERT_EQ(DestroyWindow(parent), 1);
  for (HWND h : {parent, child, grandchild, sibling}) EXPECT_EQ(IsWindow(h), 0);
}

// ShowWindow returns whether the window was visible before the call, not whether the call worked.
// A window's own state and its visibility differ: the child is shown first but counts as visible
// once its parent is shown too, and hiding the parent hides it again without a call on the child.
TEST(ShowWindow, WindowsStartHiddenAndShowOnlyWithTheirAncestors) {
  ScopedWindow parent(4, 4);
  ScopedWindow child(parent.get(), 0, 0, 2, 2);
  EXPECT_EQ(IsWindowVisible(parent.get()), 0);
  EXPECT_EQ(ShowWindow(child.get(), 1), 0) << "was hidden";
  EXPECT_EQ(IsWindowVisible(child.get()), 0) << "its parent is still hidden";
  EXPECT_EQ(ShowWindow(parent.get(), 1), 0);
  EXPECT_EQ(IsWindowVisible(child.get()), 1);
  EXPECT_EQ(ShowWindow(parent.get(), 1), 1) << "was visible";
  EXPECT_EQ(ShowWindow(parent.get(), 0), 1);
  EXPECT_EQ(IsWindowVisible(parent.get()), 0);
  EXPECT_EQ(IsWindowVisible(child.get()), 0);
}

// The old image is 4 x 3, and the part common to both sizes survives. For 6 x 2, columns 0 to 3 of
// rows 0 and 1 keep the pattern, columns 4 and 5 are white, and the old row 2 is lost.
TEST(MoveWindow, KeepsTheOldPixelsTopLeftAndWhiteElsewhere) {
  static const struct {
    const char* name;
    int cx, cy;
  } cases[] = {
      {"wider_and_shorter", 6, 2}, {"narrower_and_taller", 2, 5}, {"larger", 7, 6},
      {"same_size", 4, 3},         {"one_pixel", 1, 1},
  };
  for (const auto& c : cases) {
    ScopedWindow window(HWND{}, 0, 0, 4, 3);
    const HDC dc = window.dc();
    PaintPattern(dc, 4, 3);
    ASSERT_EQ(MoveWindow(window.get(), 10, 20, c.cx, c.cy, 1), 1) << c.name;
    // Code that holds the DC across a resize relies on this. The handle stays the same, and the
    // bitmap selected into it must be the window's current image.
    EXPECT_EQ(GetDC(window.get()), dc) << c.name << ": the window keeps its DC";
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), HGDIOBJ(GetWindowImage(window.get()))) << c.name;
    RECT client{}, outer{};
    GetClientRect(window.get(), &client);
    GetWindowRect(window.get(), &outer);
    EXPECT_EQ(client, (Rect{0, 0, c.cx, c.cy})) << c.name;
    EXPECT_EQ(outer, (Rect{10, 20, 10 + c.cx, 20 + c.cy})) << c.name;
    for (int y = 0; y < c.cy; ++y)
      for (int x = 0; x < c.cx; ++x)
        EXPECT_TRUE(PixelIs(dc, x, y, x < 4 && y < 3 ? PatternAt(x, y) : kWhite)) << c.name;
    EXPECT_TRUE(PixelIs(dc, c.cx, 0, CLR_INVALID)) << c.name;
  }
}

TEST(MoveWindow, ThroughAnEmptySizeAndBackGivesWhite) {
  ScopedWindow window(3, 3);
  const HDC dc = window.dc();
  PaintPattern(dc, 3, 3);
  // The width of -5 is clamped to 0, which drops the image and its pixels. Growing again therefore
  // starts from white instead of bringing the pattern back.
  ASSERT_EQ(MoveWindow(window.get(), 0, 0, -5, 3, 0), 1);
  EXPECT_FALSE(GetWindowImage(window.get()));
  EXPECT_TRUE(PixelIs(dc, 0, 0, CLR_INVALID));
  ASSERT_EQ(MoveWindow(window.get(), 0, 0, 2, 2, 0), 1);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_TRUE(PixelIs(dc, x, y, kWhite));
}

// A resize is refused as a whole: the position, the image handle and the pixels all stay, although
// the new position alone would have been acceptable in the first call. The second call fails
// because INT_MAX plus a width of 2 overflows.
TEST(MoveWindow, RefusedSizeLeavesTheWindowAsItWas) {
  ScopedWindow window(HWND{}, 1, 1, 3, 3);
  PaintPattern(window.dc(), 3, 3);
  const HBITMAP image = GetWindowImage(window.get());
  EXPECT_EQ(MoveWindow(window.get(), 0, 0, 16385, 2, 1), 0);
  EXPECT_EQ(MoveWindow(window.get(), INT_MAX, 0, 2, 2, 1), 0);
  RECT outer{};
  GetWindowRect(window.get(), &outer);
  EXPECT_EQ(outer, (Rect{1, 1, 4, 4}));
  EXPECT_EQ(GetWindowImage(window.get()), image);
  EXPECT_TRUE(PixelIs(window.dc(), 2, 2, PatternAt(2, 2)));
}

TEST(GetDC, TheWindowDcIsTheWindowsOwn) {
  ScopedWindow window(2, 2);
  const HDC dc = GetDC(window.get());
  EXPECT_EQ(GetDC(window.get()), dc);
  EXPECT_EQ(ReleaseDC(window.get(), dc), 1);
  // Releasing changes nothing: the DC still draws into the window.
  EXPECT_EQ(SetPixelV(dc, 1, 1, Rgb{0x123456}), 1);
  EXPECT_TRUE(PixelIs(dc, 1, 1, Rgb{0x123456}));
  // A bitmap cannot be swapped into it.
  const HBITMAP other = CreateBitmap(2, 2, 1, 32, nullptr);
  // The window's image belongs to its DC for good. Swapping in another bitmap would part what is
  // drawn from what GetWindowImage returns, so the call fails and yields null.
  EXPECT_FALSE(SelectObject(dc, other));
  DeleteObject(other);
  ScopedWindow another(2, 2);
  EXPECT_EQ(ReleaseDC(window.get(), another.dc()), 0) << "not this window's DC";
}

// A screen DC differs from a window's DC in ownership: GetDC with a null window creates a new
// object, and ReleaseDC destroys it. A missing release therefore leaks a DC, which the live count
// shows.
TEST(GetDC, EveryScreenDcIsNewAndCountedUntilReleased) {
  const int before = GdiLiveObjectCount(ObjectKind::DC);
  const HDC first = GetDC(HWND{});
  const HDC second = GetDC(HWND{});
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(GdiLiveObjectCount(ObjectKind::DC), before + 2);
  EXPECT_EQ(GetObjectType(first), static_cast<DWORD>(OBJ_DC));

  // The screen is a true-colour 1920 x 1080 surface.
  EXPECT_NE(GetPixel(first, 1919, 1079), CLR_INVALID);
  EXPECT_EQ(GetPixel(first, 1920, 0), CLR_INVALID);
  // A compatible bitmap takes its depth from the DC, which makes it a way to read the screen's
  // depth of 32 bits.
  const HBITMAP compatible = CreateCompatibleBitmap(first, 2, 2);
  BITMAP bm;
  ASSERT_NE(GetObject(compatible, sizeof bm, &bm), 0);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  DeleteObject(compatible);

  EXPECT_EQ(ReleaseDC(HWND{}, first), 1);
  EXPECT_EQ(ReleaseDC(HWND{}, first), 0) << "released twice";
  EXPECT_EQ(GdiLiveObjectCount(ObjectKind::DC), before + 1);
  EXPECT_EQ(ReleaseDC(HWND{}, second), 1);
  EXPECT_EQ(GdiLiveObjectCount(ObjectKind::DC), before);
}

// ReleaseDC with a null window accepts screen DCs. Passed a memory DC or a window's DC it returns
// 0 and leaves the object alive, which the type checks confirm.
TEST(ReleaseDC, LeavesMemoryAndWindowDcsAlone) {
  ScopedWindow window(2, 2);
  const HDC memory = CreateCompatibleDC(HDC{});
  EXPECT_EQ(ReleaseDC(HWND{}, memory), 0);
  EXPECT_EQ(GetObjectType(memory), static_cast<DWORD>(OBJ_MEMDC));
  EXPECT_EQ(ReleaseDC(HWND{}, window.dc()), 0);
  EXPECT_EQ(GetObjectType(window.dc()), static_cast<DWORD>(OBJ_DC));
  DeleteDC(memory);
}

}  // namespace
}  // namespace sf::test
