// The Gradient object: its defaults, the normalisation of every put, Draw's
// pixels and results, the window-update lock on every way out of Draw, and
// its automation binding against the type library.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "gradient/gradient.h"
#include "platform/ole/late_bound.h"
#include "platform/user/user_owners.h"
#include "tests/support/pixel_assert.h"
#include "typelib/type_library.h"

namespace sf {
namespace {

using test::PixelIs;

// Checks what a Gradient stores for each property put, what Draw paints and returns, and that the
// same members work by name through automation. Draw takes any object with hWnd and hDc
// properties, so the tests pass it small dispatch objects that wrap a real window or hold values
// that are no handles. Target also notes which window is locked when hDc is read, which shows the
// order of steps inside Draw. The update lock and the system colours are state shared between
// tests, so Draw tests check that the lock is clear and colour tests reset the scheme.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr Rgb kBackground{0x00FF00};  // a colour no white-to-black gradient holds

// A window whose client area starts filled with kBackground, with the
// hollow brush selected so that only outlines show.
class TestWindow {
 public:
  TestWindow(int width, int height)
      : window_(CreateWindowEx(HWND{}, 0, 0, width, height)), hollow_(dc(), GetStockObject(HOLLOW_BRUSH)) {
    const RECT rc{0, 0, width, height};
    const OwnedBrush brush(CreateSolidBrush(kBackground));
    // FillRect paints with the brush it is given, so the hollow brush already selected does not
    // matter here.
    FillRect(dc(), &rc, brush.get());
  }

  HWND hwnd() const { return window_.get(); }
  HDC dc() const { return GetDC(window_.get()); }

 private:
  // Must stay declared before hollow_, whose initialiser asks for this window's device context;
  // the reverse order of destruction also ends the selection before the window goes.
  OwnedWindow window_;
  ScopedSelect hollow_;
};

// A drawing target as a picture box exposes it. Its properties are Variants,
// so that a test can hand Draw values that are no handles; reading hDc
// records which window holds the update lock at that moment.
class Target final : public Dispatchable<Target> {
 public:
  Target(Variant hwnd, Variant hdc) : hwnd_(std::move(hwnd)), hdc_(std::move(hdc)) {}
  // Automation passes handles as 32-bit integers, hence the casts.
  explicit Target(const TestWindow& w)
      : Target(static_cast<int32_t>(w.hwnd().value), static_cast<int32_t>(w.dc().value)) {}

  static const DispatchTable<Target>& DispatchMembers() {
    static const DispatchTable<Target> table(Get<&Target::get_hWnd>("hWnd", 1), Get<&Target::get_hDc>("hDc", 2));
    return table;
  }
  Variant get_hWnd() { return hwnd_; }
  // Draw reads hDc after locking the window, so the lock seen here is the one that holds during
  // drawing.
  Variant get_hDc() {
    lockedAtDraw = GetLockedWindow();
    return hdc_;
  }

  // Stays null if hDc is never read, which the test of tiny client areas relies on.
  HWND lockedAtDraw{};

 private:
  Variant hwnd_;
  Variant hdc_;
};

// A target with a window but no device context to draw into.
class WindowOnly final : public Dispatchable<WindowOnly> {
 public:
  explicit WindowOnly(HWND hwnd) : hwnd_(hwnd) {}
  // The table has no hDc, so Draw gets past the window and then fails with member not found.
  static const DispatchTable<WindowOnly>& DispatchMembers() {
    static const DispatchTable<WindowOnly> table(Get<&WindowOnly::get_hWnd>("hWnd", 1));
    return table;
  }
  int32_t get_hWnd() { return static_cast<int32_t>(hwnd_.value); }

 private:
  HWND hwnd_;
};

// Draws and returns True or False.
bool DrawOn(Gradient& g, Ref<DispatchObject> target) { return IsTrue(g.Draw(target)); }

// The error number Draw raised, 0 for none.
int32_t DrawError(Gradient& g, Ref<DispatchObject> target) {
  // Catches automation errors alone; any other exception leaves the helper and fails the test.
  try {
    g.Draw(target);
  } catch (const AutomationError& e) {
    return e.Number();
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Defaults and puts
// ---------------------------------------------------------------------------

TEST(GradientObject, StartsWhiteToBlackAtZeroDegreesOnceNormalRgb) {
  Gradient g;
  EXPECT_EQ(g.get_Color1(), 0xFFFFFF);
  EXPECT_EQ(g.get_Color2(), 0);
  EXPECT_EQ(g.get_Angle(), 0);
  EXPECT_EQ(g.get_Repetitions(), 1);
  EXPECT_EQ(g.get_GradientType(), gtNormal);
  EXPECT_EQ(g.get_BlendMode(), gbmRGB);
}

TEST(GradientObject, ColorPutsResolveSystemColorsUpToIndex24) {
  // Another test changes the scheme, and the expected 0xC0C0C0 and 0xE1FFFF belong to the default
  // one.
  ResetSysColors();
  static const struct {
    // Unsigned, so that values with the top bit set can be written and compared as they look. That
    // bit marks a system colour and the low bits give its index: 0x80000018 is index 24.
    uint32_t put;
    uint32_t stored;
  } cases[] = {
      {0x8000000F, 0xC0C0C0},                              // button face
      {0x80000000, 0xC0C0C0},                              // index 0, the scroll bar
      {0x80000018, 0xE1FFFF},                              // index 24, the last one resolved
      {0x80000019, 0x80000019},                            // index 25 and above: stored as they came
      {0x8000001A, 0x8000001A}, {0xFFFFFFFF, 0xFFFFFFFF},  // -1
      {0x00336699, 0x00336699}, {0x7FFFFFFF, 0x7FFFFFFF},  // positive: never a system colour
  };
  for (const auto& c : cases) {
    Gradient g;
    g.put_Color1(static_cast<int32_t>(c.put));
    g.put_Color2(static_cast<int32_t>(c.put));
    EXPECT_EQ(static_cast<uint32_t>(g.get_Color1()), c.stored) << std::hex << "put 0x" << c.put;
    EXPECT_EQ(static_cast<uint32_t>(g.get_Color2()), c.stored) << std::hex << "put 0x" << c.put;
  }
}

TEST(GradientObject, ResolvedColorKeepsItsValueThroughASchemeChange) {
  ResetSysColors();
  Gradient g;
  g.put_Color1(static_cast<int32_t>(0x8000000F));
  const int index = COLOR_BTNFACE;
  const COLORREF teal{0x808000};
  SetSysColors(1, &index, &teal);
  // The index was replaced by its colour at the put, so the getter has nothing left to look up.
  EXPECT_EQ(g.get_Color1(), 0xC0C0C0);
  g.put_Color2(static_cast<int32_t>(0x8000000F));  // a put after the change sees the new colour
  EXPECT_EQ(g.get_Color2(), 0x808000);
  // Restores the scheme for the tests that follow in the same process.
  ResetSysColors();
}

TEST(GradientObject, AnglePutStoresTheRoundedAngleRemainder360) {
  static const struct {
    // Halves round to even before the remainder is taken: 359.5 becomes 360 and then 0, 2.5
    // becomes 2. The remainder keeps the sign, so -450 gives -90; 2147483647 is 5965232 * 360 +
    // 127.
    double put, stored;
  } cases[] = {
      {450, 90}, {720, 0},   {-450, -90},  {359.5, 0}, {0.5, 0},  {1.5, 2},          {-1.5, -2},
      {2.5, 2},  {12.4, 12}, {-359, -359}, {359, 359}, {-360, 0}, {2147483647, 127}, {-2147483648.0, -128},
      {-0.4, 0},
  };
  for (const auto& c : cases) {
    Gradient g;
    g.put_Angle(c.put);
    EXPECT_EQ(g.get_Angle(), c.stored) << "put " << c.put;
    // -0 equals 0 in the comparison above, so its sign needs a test of its own; -0.4 rounds to
    // such a zero.
    EXPECT_FALSE(std::signbit(g.get_Angle()) && c.stored == 0) << "put " << c.put << " gives -0";
  }
}

TEST(GradientObject, AnglePutOutside32BitsIsOverflowAndKeepsTheAngle) {
  // The limit applies to the rounded value: 2147483647.5 rounds to 2147483648, one more than a
  // 32-bit integer holds.
  for (const double bad : {1e300, -1e300, 2147483647.5, -2147483648.6, kInf, -kInf, kNaN}) {
    Gradient g;
    // A value other than the default 0, so that a failed put that reset the angle would show.
    g.put_Angle(45);
    try {
      g.put_Angle(bad);
      ADD_FAILURE() << "put " << bad << " raised nothing";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), kErrOverflow) << "put " << bad;
    }
    EXPECT_EQ(g.get_Angle(), 45) << "put " << bad;
  }
}

TEST(GradientObject, RepetitionsPutStoresTheMagnitudeWithZeroAndNaNAsOne) {
  static const struct {
    // Fractions are kept, unlike in angles: 0.25 stays 0.25. Infinity is stored too, as its
    // magnitude.
    double put, stored;
  } cases[] = {
      {-3, 3},   {0, 1},     {-0.0, 1},    {0.25, 0.25},  {2.5, 2.5},
      {kNaN, 1}, {-kNaN, 1}, {kInf, kInf}, {-kInf, kInf}, {1e300, 1e300},
  };
  for (const auto& c : cases) {
    Gradient g;
    g.put_Repetitions(c.put);
    EXPECT_EQ(g.get_Repetitions(), c.stored) << "put " << c.put;
  }
}

// The puts accept any number; for the type it is Draw that turns an unknown value into a False
// result.
TEST(GradientObject, TypeAndBlendModeAreStoredWithoutATest) {
  for (const int32_t v : {0, 1, 2, 3, 7, -1, std::numeric_limits<int32_t>::min()}) {
    Gradient g;
    g.put_GradientType(static_cast<GradType>(v));
    g.put_BlendMode(static_cast<GradBlendMode>(v));
    EXPECT_EQ(g.get_GradientType(), v);
    EXPECT_EQ(g.get_BlendMode(), v);
  }
}

TEST(GradientObject, HUEtoRGBLeavesItsInOutArgumentsAlone) {
  Gradient g;
  double fa = 255, fb = 0;
  EXPECT_EQ(g.HUEtoRGB(fa, fb, 42.4), 254);
  EXPECT_EQ(g.HUEtoRGB(fa, fb, -85), 0);
  EXPECT_EQ(fa, 255);
  EXPECT_EQ(fb, 0);
}

// ---------------------------------------------------------------------------
// Draw
// ---------------------------------------------------------------------------

TEST(GradientDraw, NewObjectDrawsWhiteToBlackFromLeftToRight) {
  const TestWindow w(100, 50);
  Gradient g;
  ASSERT_TRUE(DrawOn(g, MakeRef<Target>(w)));
  // 102 lines share 102 steps of the table, -2.5 per step: line x is
  // rnd(255 - 2.5 x) in every channel.
  static const struct {
    int x;
    // Halves go to even: column 1 is 252.5 and gives 252, column 3 is 247.5 and gives 248, column
    // 99 is 7.5 and gives 8.
    uint32_t gray;
  } columns[] = {{0, 255}, {1, 252}, {2, 250}, {3, 248}, {50, 130}, {98, 10}, {99, 8}};
  // The factor 0x010101 copies the grey into all three channels, 252 becoming 0xFCFCFC. Checking
  // all 50 rows shows that the colour depends on x alone.
  for (const auto& c : columns)
    for (int y = 0; y < 50; ++y) ASSERT_TRUE(PixelIs(w.dc(), c.x, y, Rgb{c.gray * 0x010101u})) << "column " << c.x;
  EXPECT_EQ(GetLockedWindow(), HWND{});
}

TEST(GradientDraw, HoldsTheLockOnTheTargetWindowWhileItDrawsAndReleasesIt) {
  const TestWindow w(10, 10);
  Gradient g;
  const Ref<Target> target = MakeRef<Target>(w);
  ASSERT_TRUE(DrawOn(g, target));
  // Null here would mean that hDc was read before the lock was taken, or not at all.
  EXPECT_EQ(target->lockedAtDraw, w.hwnd());
  EXPECT_EQ(GetLockedWindow(), HWND{});
}

TEST(GradientDraw, ReturnsTrueForEachOfTheThreeTypes) {
  for (const GradType type : {gtNormal, gtElliptical, gtRectangular}) {
    const TestWindow w(40, 30);
    Gradient g;
    g.put_GradientType(type);
    EXPECT_TRUE(DrawOn(g, MakeRef<Target>(w))) << "type " << type;
    // Every type reaches the centre of the area.
    EXPECT_NE(GetPixel(w.dc(), 20, 15), kBackground) << "type " << type;
    EXPECT_EQ(GetLockedWindow(), HWND{});
  }
}

TEST(GradientDraw, TypeOutsideGradTypeDrawsNothingAndReturnsFalse) {
  const TestWindow w(20, 20);
  Gradient g;
  g.put_GradientType(static_cast<GradType>(7));
  EXPECT_FALSE(DrawOn(g, MakeRef<Target>(w)));
  // Three points on the diagonal, both corners included, still hold the fill colour.
  for (const int x : {0, 10, 19}) EXPECT_TRUE(PixelIs(w.dc(), x, x, kBackground));
  EXPECT_EQ(GetLockedWindow(), HWND{});
}

TEST(GradientDraw, ClientAreaBelowTwoPixelsEitherWayDrawsNothing) {
  // One side long enough is not sufficient: 1 x 50 and 50 x 1 fail just as 1 x 1 does.
  static const struct { int width, height; } cases[] = {{1, 50}, {50, 1}, {1, 1}};
  for (const auto& c : cases) {
    const TestWindow w(c.width, c.height);
    Gradient g;
    const Ref<Target> target = MakeRef<Target>(w);
    EXPECT_FALSE(DrawOn(g, target)) << c.width << " x " << c.height;
    EXPECT_TRUE(PixelIs(w.dc(), 0, 0, kBackground));
    EXPECT_EQ(target->lockedAtDraw, HWND{}) << "hDc is read only for an area worth drawing";
    EXPECT_EQ(GetLockedWindow(), HWND{});
  }
}

TEST(GradientDraw, FailuresReleaseTheLockAndRaiseTheirOwnError) {
  const TestWindow w(20, 20);
  // Holds the lock before each Draw. One window at a time can be locked, so a null lock afterwards
  // proves that Draw released it, even where it failed before reaching a window.
  const TestWindow other(5, 5);
  // Real handles, paired with one bad value per case, so that the error comes from the value under
  // test.
  const int32_t hwnd = static_cast<int32_t>(w.hwnd().value);
  const int32_t hdc = static_cast<int32_t>(w.dc().value);
  // Not static, because the targets hold handles of windows that live only as long as this test.
  const struct {
    const char* what;
    Ref<DispatchObject> target;
    // Handles must fit 32 bits: 4294967296 is 2 to the power 32, and -3e9 lies below -2147483648,
    // so both overflow. A Gradient serves as an object without hWnd.
    int32_t error;
  } cases[] = {
      {"Nothing", nullptr, kErrObjectNotSet},
      {"no hDc", MakeRef<WindowOnly>(w.hwnd()), kErrMemberNotFound},
      {"no hWnd", MakeRef<Gradient>(), kErrMemberNotFound},
      {"hWnd text", MakeRef<Target>(Variant("window"), Variant(hdc)), kErrTypeMismatch},
      {"hDc text", MakeRef<Target>(Variant(hwnd), Variant("dc")), kErrTypeMismatch},
      {"hWnd too large", MakeRef<Target>(Variant(4294967296.0), Variant(hdc)), kErrOverflow},
      {"hDc too large", MakeRef<Target>(Variant(hwnd), Variant(-3e9)), kErrOverflow},
      {"hDc Null", MakeRef<Target>(Variant(hwnd), Variant::Null()), kErrInvalidUseOfNull},
  };
  for (const auto& c : cases) {
    // Whoever held the lock before, Draw's release clears it.
    ASSERT_NE(LockWindowUpdate(other.hwnd()), 0);
    Gradient g;
    EXPECT_EQ(DrawError(g, c.target), c.error) << c.what;
    EXPECT_EQ(GetLockedWindow(), HWND{}) << c.what;
    EXPECT_TRUE(PixelIs(w.dc(), 10, 10, kBackground)) << c.what;
  }
}

TEST(GradientDraw, AStaleWindowHandleDrawsNothing) {
  HWND stale{};
  {
    // Destroyed at the end of this block, which leaves stale naming a window that no longer
    // exists.
    const TestWindow w(5, 5);
    stale = w.hwnd();
  }
  Gradient g;
  // A dead window is not an error: Draw returns False, as it does for an area too small to draw.
  EXPECT_FALSE(DrawOn(g, MakeRef<Target>(Variant(static_cast<int32_t>(stale.value)), Variant(0))));
  EXPECT_EQ(GetLockedWindow(), HWND{});
}

// ---------------------------------------------------------------------------
// Automation
// ---------------------------------------------------------------------------

TEST(GradientDispatch, BindsEveryMemberOfTheTypeLibraryAndNothingElse) {
  const DispatchTable<Gradient>& table = Gradient::DispatchMembers();  // throws on any mismatch
  const auto& members = typelib::GradientInterface().members;
  // Equal counts rule out extra members; the loop then finds each library name in the table with
  // the same id.
  ASSERT_EQ(table.Members().size(), members.size());
  for (const typelib::MemberInfo& m : members) {
    // Starts at a value that no member should have, so a failed lookup also shows up in the id
    // check.
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(table.GetIDsOfNames(m.name, &id), S_OK) << m.name;
    EXPECT_EQ(id, m.id) << m.name;
  }
}

TEST(GradientDispatch, PropertiesByNameNormaliseAsTheirPuts) {
  const Ref<Gradient> g = MakeRef<Gradient>();
  // Names match whatever their case, as "angle" here and "REPETITIONS" below show.
  PutProperty(g.get(), "angle", 450.0);
  PutProperty(g.get(), "Repetitions", -3);
  PutProperty(g.get(), "Color1", static_cast<int32_t>(0x8000000F));
  PutProperty(g.get(), "GradientType", 7);
  EXPECT_EQ(GetProperty(g.get(), "Angle"), Variant(90.0));
  // The put passed the integer -3; it comes back as the Double 3, converted and made positive.
  EXPECT_EQ(GetProperty(g.get(), "REPETITIONS"), Variant(3.0));
  EXPECT_EQ(GetProperty(g.get(), "Color1"), Variant(0xC0C0C0));
  EXPECT_EQ(GetProperty(g.get(), "GradientType"), Variant(7));
  try {
    PutProperty(g.get(), "Angle", 1e300);
    ADD_FAILURE() << "no overflow";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), kErrOverflow);
  }
  EXPECT_EQ(GetProperty(g.get(), "Angle"), Variant(90.0));
}

TEST(GradientDispatch, DrawAndHUEtoRGBByName) {
  const TestWindow w(8, 8);
  const Ref<Gradient> g = MakeRef<Gradient>();
  EXPECT_EQ(CallMethod(g.get(), "Draw", Ref<DispatchObject>(MakeRef<Target>(w))), Variant(VARIANT_TRUE));
  Variant fa(255.0), fb(0.0);
  // Passed by reference, so a write to either argument would show in fa or fb. The result is 1530
  // * (170 - 169.9) / 255 = 0.6, rounded to 1.
  EXPECT_EQ(CallMethod(g.get(), "HUEtoRGB", Variant::ByRef(fa), Variant::ByRef(fb), 169.9), Variant(1));
  EXPECT_EQ(fa, Variant(255.0));
  EXPECT_EQ(fb, Variant(0.0));
  try {
    CallMethod(g.get(), "Draw", nullptr);
    ADD_FAILURE() << "Draw of Nothing raised nothing";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), kErrObjectNotSet);
  }
  // Covers both calls by name, the successful Draw and the one that raised.
  EXPECT_EQ(GetLockedWindow(), HWND{});
}

}  // namespace
}  // namespace sf
