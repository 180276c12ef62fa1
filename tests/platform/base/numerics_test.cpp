#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/base/automation_error.h"
#include "platform/base/numerics.h"
#include "tests/support/error_number.h"

namespace sf {
namespace {

// The range applies to the rounded value: 2147483647.4 is above the largest int32_t but rounds
// down into it, and the tie -2147483648.5 goes to the even -2147483648.
TEST(Numerics, RoundHalfEven) {
  static const struct {
    double in;
    int32_t out;
  } cases[] = {
      // clang-format off
      {42.5, 42}, {43.5, 44}, {2.5, 2}, {3.5, 4}, {1.5, 2}, {-1.5, -2}, {-2.5, -2}, {0.5, 0},
      {-0.5, 0},  {12.4, 12}, {12.6, 13}, {2147483647.4, 2147483647}, {-2147483648.5, -2147483648},
      // clang-format on
  };
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << "rnd(" << c.in << ")";
}

TEST(Numerics, CheckedLongKeepsWhatFitsAndRaisesSixForTheRest) {
  for (const int64_t v : {int64_t{0}, int64_t{-1}, int64_t{INT32_MAX}, int64_t{INT32_MIN}})
    EXPECT_EQ(CheckedLong(v), v);
  for (const int64_t v : {int64_t{INT32_MAX} + 1, int64_t{INT32_MIN} - 1, INT64_MAX})
    EXPECT_EQ(test::ErrorOf([v] { CheckedLong(v); }), kErrOverflow) << v;
}

TEST(Numerics, OverflowIsError6) {
  const double inf = std::numeric_limits<double>::infinity();
  // 2147483647.5 ties between an odd and an even neighbour, and the even one, 2147483648, no
  // longer fits.
  for (double v : {2147483647.5, -2147483649.0, 9223372036854775808.0, -9223372036854775808.0, 1e300, -1e300, inf, -inf,
                   std::nan("")}) {
    try {
      RoundHalfEven(v);
      ADD_FAILURE() << "rnd(" << v << ") did not overflow";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), 6);
      EXPECT_EQ(e.Description(), "Overflow");
    }
  }
  EXPECT_THROW(RoundHalfEvenToInt16(32767.5), AutomationError);
  EXPECT_EQ(RoundHalfEvenToInt16(-32768.4), -32768);
  EXPECT_THROW(FloorToLong(2147483648.0), AutomationError);
  EXPECT_EQ(FloorToLong(-0.5), -1);
}

TEST(Numerics, RemainderTakesTheDividendsSign) {
  // In C++ INT32_MIN % -1 is undefined, because the quotient does not fit, so the last row pins
  // that case to 0.
  static const struct {
    int32_t a, b, out;
  } cases[] = {{-370, 360, -10}, {370, 360, 10}, {720, 360, 0}, {-450, 360, -90}, {5, -3, 2}, {INT32_MIN, -1, 0}};
  for (const auto& c : cases) EXPECT_EQ(Rem(c.a, c.b), c.out) << c.a << " rem " << c.b;
}

TEST(AutomationErrors, StandardDescriptions) {
  EXPECT_EQ(AutomationError(481).Description(), "Invalid picture");
  EXPECT_EQ(AutomationError(13).Description(), "Type mismatch");
  EXPECT_EQ(AutomationError(31999).Description(), "Application-defined or object-defined error");
}

// The halves that the 32-bit targets use agree with 128-bit arithmetic,
// over random operands of every width whose quotient fits 64 bits.
TEST(Numerics, MulAddDivInHalvesAgreesWithWideArithmetic) {
  __extension__ using Wide = unsigned __int128;
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const uint64_t a = random() >> (random() % 64);
    const uint64_t b = random() >> (random() % 64);
    const uint64_t c = random() >> (random() % 64);
    uint64_t d = (random() >> (random() % 64)) | 1;
    const Wide sum = Wide{a} * b + c;
    if (sum / d > std::numeric_limits<uint64_t>::max()) d = static_cast<uint64_t>(sum >> 64) + 1;
    const auto expected = static_cast<uint64_t>(sum / d);
    ASSERT_EQ(detail::MulAddDivInHalves(a, b, c, d), expected) << a << " * " << b << " + " << c << " / " << d;
    ASSERT_EQ(MulAddDiv(a, b, c, d), expected);
  }
  EXPECT_EQ(detail::MulAddDivInHalves(~uint64_t{0}, ~uint64_t{0}, 0, ~uint64_t{0}), ~uint64_t{0});
}

}  // namespace
}  // namespace sf
