// The Variant's standard conversions, as tables of inputs and the value or
// the error number each must give, and a seeded round trip of doubles
// through their text.
#include "platform/ole/variant.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <string>

#include "platform/base/automation_error.h"
#include "tests/support/error_number.h"

namespace sf {
namespace {

using test::ErrorOf;

// An object that knows no names and answers no call, so no conversion can draw a value out of it.
// The rows that use it therefore expect a type mismatch.
class Thing final : public DispatchObject {
 public:
  HRESULT GetIDsOfNames(std::string_view, DISPID* id) override {
    *id = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID, InvokeKind, std::span<Variant>, Variant*, ExcepInfo*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
};

Variant AnObject() { return Variant(MakeRef<Thing>()); }

// Also what ErrorOf has to return when the call raises nothing, since the table check compares the
// two directly.
constexpr int32_t kOk = 0;

// A conversion's case: the input, the value it converts to and the error it
// raises (kOk for none).
template <class Expected>
struct Conversion {
  Variant in;
  // Not looked at when error is set; such rows hold a mere filler, such as 0.
  Expected expected;
  int32_t error;
};

// Each case's input converts to its expected value, or raises its error.
template <class T, class Expected, size_t N>
void ExpectConversions(const Conversion<Expected> (&cases)[N], T (Variant::*convert)() const) {
  // The error is compared first and the value only for rows that should succeed. If the call
  // raises unexpectedly, got keeps its default and the first check reports it. Describe names the
  // input, because all rows share these lines.
  for (const Conversion<Expected>& c : cases) {
    T got{};
    const int32_t error = ErrorOf([&] { got = (c.in.*convert)(); });
    EXPECT_EQ(error, c.error) << c.in.Describe();
    if (c.error == kOk) {
      EXPECT_EQ(got, c.expected) << c.in.Describe();
    }
  }
}

TEST(VariantToLong, FollowsAutomationRules) {
  // Halves round to the even neighbour, and the range is tested after rounding: 2147483646.5
  // becomes 2147483646 and fits, while 2147483647.5 becomes 2147483648 and overflows. Currency
  // counts ten-thousandths, so 25000 is 2.5 and gives 2, but -25001 is just past the half and
  // gives -3. Four hex digits read as a signed 16-bit number, so &HFFFF is -1 while &H10000 is
  // 65536. Blank text is a mismatch, although an empty Variant is 0.
  static const Conversion<int32_t> cases[] = {
      {2.5, 2, kOk},
      {3.5, 4, kOk},
      {-2.5, -2, kOk},
      {-3.5, -4, kOk},
      {2147483646.5, 2147483646, kOk},
      {2147483647.5, 0, kErrOverflow},
      {-2147483648.5, INT32_MIN, kOk},
      {-2147483649.5, 0, kErrOverflow},
      {1.5f, 2, kOk},
      {std::nan(""), 0, kErrOverflow},
      {int16_t{-5}, -5, kOk},
      {Currency{25000}, 2, kOk},
      {Currency{35000}, 4, kOk},
      {Currency{-25000}, -2, kOk},
      {Currency{-25001}, -3, kOk},
      {true, -1, kOk},
      {false, 0, kOk},
      {Variant(), 0, kOk},
      {Variant::Null(), 0, kErrInvalidUseOfNull},
      {"12", 12, kOk},
      {" 3.5", 4, kOk},
      {"2.5 ", 2, kOk},
      {"-7", -7, kOk},
      {"+7", 7, kOk},
      {"1E3", 1000, kOk},
      {"1.5d1", 15, kOk},
      {".5", 0, kOk},
      {"&H1F", 31, kOk},
      {"&hff", 255, kOk},
      {"&HFFFF", -1, kOk},
      {"&H10000", 65536, kOk},
      {"&HFFFFFFFF", -1, kOk},
      {"&H100000000", 0, kErrOverflow},
      {"&O17", 15, kOk},
      {"3000000000", 0, kErrOverflow},
      {"abc", 0, kErrTypeMismatch},
      {"", 0, kErrTypeMismatch},
      {"   ", 0, kErrTypeMismatch},
      {"1.2.3", 0, kErrTypeMismatch},
      {"1E", 0, kErrTypeMismatch},
      {"&H", 0, kErrTypeMismatch},
      {"&HG", 0, kErrTypeMismatch},
      {"inf", 0, kErrTypeMismatch},
      {"True", 0, kErrTypeMismatch},
      {AnObject(), 0, kErrTypeMismatch},
      {Variant(nullptr), 0, kErrTypeMismatch},
      {Variant::Missing(), 0, kErrTypeMismatch},
  };
  ExpectConversions(cases, &Variant::ToLong);
}

TEST(VariantToInteger, RangeIsSixteenBits) {
  // The same rounding before the range test: 32766.5 becomes 32766, 32767.5 becomes 32768 and
  // overflows, and -32768.5 comes back to -32768. &H8000 fits because its 16 bits are read as
  // signed.
  static const Conversion<int16_t> cases[] = {
      {32766.5, 32766, kOk},
      {32767.5, 0, kErrOverflow},
      {-32768.5, -32768, kOk},
      {-32769.0, 0, kErrOverflow},
      {40000, 0, kErrOverflow},
      {"&H8000", -32768, kOk},
      {"4.5", 4, kOk},
      {true, -1, kOk},
      {Currency{327675000}, 0, kErrOverflow},
  };
  ExpectConversions(cases, &Variant::ToInteger);
}

TEST(VariantToDouble, ConvertsEveryNumber) {
  // Text that reads as a number but is too large for a double, such as 1e400, is an overflow; text
  // that is no number is a mismatch. Blanks around a number are ignored.
  static const Conversion<double> cases[] = {
      {int16_t{3}, 3.0, kOk},     {Currency{82500}, 8.25, kOk}, {true, -1.0, kOk},
      {"1.5E+20", 1.5e20, kOk},   {" -0.25 ", -0.25, kOk},      {Variant(), 0.0, kOk},
      {"1e400", 0, kErrOverflow}, {"x1", 0, kErrTypeMismatch},  {AnObject(), 0, kErrTypeMismatch},
  };
  ExpectConversions(cases, &Variant::ToDouble);
}

TEST(VariantToSingle, OverflowsBeyondItsRange) {
  EXPECT_EQ(Variant(0.1).ToSingle(), 0.1f);
  // This value rounds to the largest finite single, so it must still pass; 1e39 is beyond the
  // range in either direction.
  EXPECT_EQ(Variant(3.4028234e38).ToSingle(), 3.4028234e38f);
  EXPECT_EQ(ErrorOf([] { Variant(1e39).ToSingle(); }), kErrOverflow);
  EXPECT_EQ(ErrorOf([] { Variant(-1e39).ToSingle(); }), kErrOverflow);
}

TEST(VariantToCurrency, RoundsToFourDecimalsHalfEven) {
  // The fractions are exact in binary, so the ties are real: 1.09375 times 10000 is 10937.5 and
  // goes up to the even 10938. At the upper end, 1e14 becomes 1e18 and fits 64 bits, while 1e16
  // would need 1e20.
  static const Conversion<Currency> cases[] = {
      {8.25, 82500, kOk},      {8.25f, 82500, kOk},
      {1.03125, 10312, kOk},  // 10312.5 goes to the even neighbour
      {1.09375, 10938, kOk},   {-1.03125, -10312, kOk},
      {5, 50000, kOk},         {"8.25", 82500, kOk},
      {true, -10000, kOk},     {1e14, 1000000000000000000, kOk},
      {1e16, 0, kErrOverflow}, {"abc", 0, kErrTypeMismatch},
  };
  ExpectConversions(cases, &Variant::ToCurrency);
}

TEST(VariantToBool, TestsNonZeroAndReadsTrueFalse) {
  // The test for zero comes without rounding: 0.1 and Currency{1}, which is 0.0001, are both true.
  // Text may be a number or the words True and False in any case, with blanks around them.
  static const Conversion<bool> cases[] = {
      {"True", true, kOk},
      {"false", false, kOk},
      {" TRUE ", true, kOk},
      {"1", true, kOk},
      {"0", false, kOk},
      {0.0, false, kOk},
      {0.1, true, kOk},
      {int16_t{2}, true, kOk},
      {Currency{1}, true, kOk},
      {Variant(), false, kOk},
      {"abc", false, kErrTypeMismatch},
      {Variant::Null(), false, kErrInvalidUseOfNull},
      {AnObject(), false, kErrTypeMismatch},
  };
  ExpectConversions(cases, &Variant::ToBool);
  // Any number other than zero becomes the one true value, -1, and not the number itself.
  EXPECT_EQ(Variant(int16_t{7}).ToVariantBool(), VARIANT_TRUE);
  EXPECT_EQ(static_cast<int16_t>(Variant(true).ToVariantBool()), -1);
}

TEST(VariantToString, FormatsAsAutomationDoes) {
  // Doubles stay in plain digits up to 15 places and switch to an exponent at 1E+15; singles
  // switch after seven. The exponent has a sign and at least two digits. 0.1f must print as 0.1,
  // so a single is formatted from its own precision and not widened to a double first. Minus zero
  // loses its sign. INT64_MIN has no positive counterpart in 64 bits, so its row covers formatting
  // that cannot simply negate the amount.
  static const Conversion<const char*> cases[] = {
      {2.5, "2.5", kOk},
      {0.1, "0.1", kOk},
      {100.0, "100", kOk},
      {-0.5, "-0.5", kOk},
      {-0.0, "0", kOk},
      {1e15, "1E+15", kOk},
      {123456789012345.0, "123456789012345", kOk},
      {1.5e20, "1.5E+20", kOk},
      {0.00001, "0.00001", kOk},
      {1.5e-7, "1.5E-07", kOk},
      {1e-100, "1E-100", kOk},
      {0.1f, "0.1", kOk},
      {1234567.0f, "1234567", kOk},
      {12345678.0f, "1.2345678E+07", kOk},
      {Currency{82500}, "8.25", kOk},
      {Currency{30000}, "3", kOk},
      {Currency{-5}, "-0.0005", kOk},
      {Currency{INT64_MIN}, "-922337203685477.5808", kOk},
      {true, "True", kOk},
      {false, "False", kOk},
      {int16_t{-7}, "-7", kOk},
      {INT32_MIN, "-2147483648", kOk},
      {Variant(), "", kOk},
      {"as is", "as is", kOk},
      {Variant::Null(), "", kErrInvalidUseOfNull},
      {AnObject(), "", kErrTypeMismatch},
      {Variant::Missing(), "", kErrTypeMismatch},
  };
  ExpectConversions(cases, &Variant::ToString);
}

// Every double's text reads back as the same double: case n is seed n.
TEST(VariantToString, DoublesRoundTripThroughText) {
  for (uint32_t seed = 0; seed < 2000; ++seed) {
    std::mt19937_64 random(seed);
    // Random bits, not a random number in a range, so every exponent can turn up, very small and
    // very large ones included.
    const double v = std::bit_cast<double>(random());
    // Infinities and NaNs have no text that reads back ("inf" is a mismatch above), and a NaN
    // would not equal itself anyway.
    if (!std::isfinite(v)) continue;
    const std::string text = Variant(v).ToString();
    EXPECT_EQ(Variant(text).ToDouble(), v) << "seed " << seed << ": " << text;
  }
}

TEST(VariantToObject, OnlyObjectsAreObjects) {
  const Variant object = AnObject();
  EXPECT_EQ(object.ToObject(), *object.Get<Ref<DispatchObject>>());
  // A null reference is still an object and converts to null, whereas an empty Variant is refused.
  EXPECT_EQ(Variant(nullptr).ToObject(), nullptr);
  EXPECT_EQ(ErrorOf([] { Variant().ToObject(); }), kErrTypeMismatch);
  EXPECT_EQ(ErrorOf([] { Variant(5).ToObject(); }), kErrTypeMismatch);
  EXPECT_EQ(ErrorOf([] { Variant("x").ToObject(); }), kErrTypeMismatch);
}

TEST(VariantToOleColor, TakesLongsAndUnsignedWholeNumbers) {
  // A colour uses all 32 bits, so both a negative Long and a positive whole number up to
  // 4294967295 are accepted: 2147483663 is 0x8000000F. An Integer of -1 is sign-extended to
  // 0xFFFFFFFF, and 4294967296 is one too many.
  static const Conversion<OleColor> cases[] = {
      {static_cast<int32_t>(0x8000000Fu), OleColor{0x8000000Fu}, kOk},
      {2147483663.0, OleColor{0x8000000Fu}, kOk},
      {"&HFF", OleColor{0xFFu}, kOk},
      {int16_t{-1}, OleColor{0xFFFFFFFFu}, kOk},
      {4294967296.0, OleColor{}, kErrOverflow},
      {"red", OleColor{}, kErrTypeMismatch},
  };
  ExpectConversions(cases, &Variant::ToOleColor);
  // The Variant keeps a colour as a plain Long, so its type does not tell it from a number.
  EXPECT_EQ(Variant(OleColor{0x80000012u}).Type(), VarType::Long);
}

TEST(VariantByRef, ReadsAndWritesTheReferencedVariable) {
  Variant x = 5;
  // The reference leads to x itself and holds no copy, so x has to outlive it.
  Variant ref = Variant::ByRef(x);
  EXPECT_EQ(ref.Type(), VarType::ByRef);
  // Type tells that this is a reference, ValueType the type of what it refers to.
  EXPECT_EQ(ref.ValueType(), VarType::Long);
  EXPECT_EQ(ref.ToLong(), 5);
  // Writing through Target may change the variable's type as well as its value; here a Long
  // becomes a String.
  ref.Target() = Variant("changed");
  EXPECT_EQ(x, Variant("changed"));
  // A reference to a reference refers to the variable itself.
  Variant refToRef = Variant::ByRef(ref);
  refToRef.Target() = Variant(2.5);
  EXPECT_EQ(x, Variant(2.5));
  // The address is compared, not the value: the chain is resolved to x, so the second reference
  // does not depend on the first.
  EXPECT_EQ(&refToRef.Deref(), &x);
  // Assigning to the reference itself rebinds it and leaves x alone.
  ref = Variant(1);
  EXPECT_EQ(x, Variant(2.5));
}

TEST(VariantTypes, KeepTheirKinds) {
  // The pairs that are easy to confuse are here: VARIANT_FALSE is a Boolean and not an Integer, a
  // null object is an Object and not Null, and a missing argument is an Error.
  static const struct {
    Variant in;
    VarType type;
  } cases[] = {
      {Variant(), VarType::Empty},
      {Variant::Null(), VarType::Null},
      {int16_t{1}, VarType::Integer},
      {1, VarType::Long},
      {1.0f, VarType::Single},
      {1.0, VarType::Double},
      {Currency{1}, VarType::Currency},
      {true, VarType::Boolean},
      {VARIANT_FALSE, VarType::Boolean},
      {"s", VarType::String},
      {Variant(nullptr), VarType::Object},
      {Variant::Missing(), VarType::Error},
  };
  for (const auto& c : cases) EXPECT_EQ(c.in.Type(), c.type) << c.in.Describe();
  EXPECT_TRUE(Variant::Missing().IsMissing());
  // Missing is one particular error value; holding some error is not enough.
  EXPECT_FALSE(Variant::Error(5).IsMissing());
  EXPECT_NE(Variant(int16_t{1}), Variant(1));  // same number, different types
}

TEST(VariantObject, HoldsAReference) {
  Ref<Thing> thing = MakeRef<Thing>();
  EXPECT_EQ(thing->RefCount(), 1u);
  {
    const Variant held(thing);
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy's reference is what is counted.
    const Variant copy = held;
    // One count each for thing, held and copy. The inner block ends the two Variants, and the
    // count must fall back to 1.
    EXPECT_EQ(thing->RefCount(), 3u);
  }
  EXPECT_EQ(thing->RefCount(), 1u);
}

}  // namespace
}  // namespace sf
