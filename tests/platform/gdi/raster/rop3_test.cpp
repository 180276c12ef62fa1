// The raster operation evaluator against the truth table read bit by bit,
// and every shortcut row loop against the general formula.
#include "platform/gdi/raster/rop3.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace sf::gdi {
namespace {

// The plainest reading of a truth table: each result bit looked up from the
// three operand bits at the same position.
uint32_t TruthTableReference(uint8_t index, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t result = 0;
  for (int bit = 0; bit < 32; ++bit) {
    const uint32_t i = ((p >> bit) & 1u) << 2 | ((s >> bit) & 1u) << 1 | ((d >> bit) & 1u);
    result |= ((static_cast<uint32_t>(index) >> i) & 1u) << bit;
  }
  return result;
}

static_assert(EvaluateRop3(RopIndex(SRCCOPY), 0x12345678, 0xCAFEF00D, 0x0BADBEEF) == 0xCAFEF00D);
static_assert(EvaluateRop3(RopIndex(PATCOPY), 0x12345678, 0xCAFEF00D, 0x0BADBEEF) == 0x12345678);
static_assert(EvaluateRop3(RopIndex(DSTINVERT), 0x12345678, 0xCAFEF00D, 0x0BADBEEF) == ~0x0BADBEEFu);

TEST(Rop3, GeneralFormulaMatchesTruthTableForEveryOperation) {
  std::mt19937 rng(20240601);
  for (int index = 0; index < 256; ++index) {
    for (int trial = 0; trial < 64; ++trial) {
      const uint32_t p = rng(), s = rng(), d = rng();
      const auto op = static_cast<uint8_t>(index);
      ASSERT_EQ(EvaluateRop3(op, p, s, d), TruthTableReference(op, p, s, d))
          << "operation 0x" << std::hex << index << " p=" << p << " s=" << s << " d=" << d;
    }
  }
}

TEST(Rop3, OperandUseMatchesTruthTable) {
  for (int index = 0; index < 256; ++index) {
    const auto op = static_cast<uint8_t>(index);
    bool usesP = false, usesS = false, usesD = false;
    for (uint32_t i = 0; i < 8; ++i) {
      auto bit = [op](uint32_t k) { return (op >> k) & 1; };
      usesP |= bit(i) != bit(i ^ 4);
      usesS |= bit(i) != bit(i ^ 2);
      usesD |= bit(i) != bit(i ^ 1);
    }
    EXPECT_EQ(RopUsesPattern(op), usesP) << "operation 0x" << std::hex << index;
    EXPECT_EQ(RopUsesSource(op), usesS) << "operation 0x" << std::hex << index;
    EXPECT_EQ(RopUsesDestination(op), usesD) << "operation 0x" << std::hex << index;
  }
}

// The named codes give the boolean functions they are named for.
TEST(Rop3, NamedOperationsComputeTheirFunctions) {
  using Formula = uint32_t (*)(uint32_t p, uint32_t s, uint32_t d);
  static const struct {
    const char* name;
    DWORD rop;
    Formula formula;
  } cases[] = {
      {"SRCCOPY", SRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return s; }},
      {"SRCPAINT", SRCPAINT, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
      {"SRCAND", SRCAND, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
      {"SRCINVERT", SRCINVERT, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
      {"SRCERASE", SRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return s & ~d; }},
      {"NOTSRCCOPY", NOTSRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return ~s; }},
      {"NOTSRCERASE", NOTSRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return ~(s | d); }},
      {"MERGECOPY", MERGECOPY, [](uint32_t p, uint32_t s, uint32_t) { return p & s; }},
      {"MERGEPAINT", MERGEPAINT, [](uint32_t, uint32_t s, uint32_t d) { return ~s | d; }},
      {"PATCOPY", PATCOPY, [](uint32_t p, uint32_t, uint32_t) { return p; }},
      {"PATPAINT", PATPAINT, [](uint32_t p, uint32_t s, uint32_t d) { return p | ~s | d; }},
      {"PATINVERT", PATINVERT, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }},
      {"DSTINVERT", DSTINVERT, [](uint32_t, uint32_t, uint32_t d) { return ~d; }},
      {"BLACKNESS", BLACKNESS, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
      {"WHITENESS", WHITENESS, [](uint32_t, uint32_t, uint32_t) { return ~0u; }},
      {"DSna", DSna, [](uint32_t, uint32_t s, uint32_t d) { return d & ~s; }},
  };
  std::mt19937 rng(7);
  for (const auto& c : cases) {
    for (int trial = 0; trial < 32; ++trial) {
      const uint32_t p = rng(), s = rng(), d = rng();
      EXPECT_EQ(EvaluateRop3(RopIndex(c.rop), p, s, d), c.formula(p, s, d)) << c.name;
    }
  }
}

std::vector<uint32_t> RandomRow(std::mt19937& rng, size_t n) {
  std::vector<uint32_t> row(n);
  for (uint32_t& w : row) w = rng();
  return row;
}

// Every operation with a loop of its own, on rows of every length up to a
// few vector widths and with a random pattern, gives the general formula's
// words. Case n uses seed n.
TEST(Rop3, ShortcutRowsMatchGeneralFormula) {
  static constexpr DWORD kShortcuts[] = {SRCCOPY,   SRCAND,    SRCPAINT,  SRCINVERT, DSna,
                                         DSTINVERT, BLACKNESS, WHITENESS, PATCOPY};
  uint32_t seed = 0;
  for (DWORD rop : kShortcuts) {
    for (size_t length = 0; length <= 70; ++length, ++seed) {
      std::mt19937 rng(seed);
      const RopPlan plan = PlanRop(RopIndex(rop), rng());
      ASSERT_NE(plan.kind, RopKind::General) << "0x" << std::hex << rop << " has no shortcut";
      const std::vector<uint32_t> src = RandomRow(rng, length);
      std::vector<uint32_t> fast = RandomRow(rng, length);
      std::vector<uint32_t> general = fast;
      RopRow(plan, src.data(), fast.data(), length);
      RopRowGeneral(plan.terms, plan.UsesSource(), src.data(), general.data(), length);
      ASSERT_EQ(fast, general) << "rop 0x" << std::hex << rop << std::dec << ", seed " << seed;
    }
  }
}

// A monochrome row changes exactly the bits its end masks and its inner
// bytes name, each by the truth table.
TEST(Rop3, MonoRowChangesOnlyMaskedBits) {
  for (uint32_t seed = 0; seed < 512; ++seed) {
    std::mt19937 rng(seed);
    const auto index = static_cast<uint8_t>(rng());
    const uint32_t pattern = (rng() & 1) ? ~0u : 0u;
    const size_t count = 1 + rng() % 6;
    const auto firstMask = static_cast<uint8_t>(rng());
    const auto lastMask = static_cast<uint8_t>(rng());
    std::vector<uint8_t> src(count), dst(count);
    for (size_t i = 0; i < count; ++i) src[i] = static_cast<uint8_t>(rng()), dst[i] = static_cast<uint8_t>(rng());
    std::vector<uint8_t> expected = dst;
    for (size_t i = 0; i < count; ++i) {
      uint8_t mask = 0xFF;
      if (i == 0) mask &= firstMask;
      if (i == count - 1) mask &= lastMask;
      const auto full = static_cast<uint8_t>(TruthTableReference(index, pattern, src[i], dst[i]));
      expected[i] = static_cast<uint8_t>((dst[i] & ~mask) | (full & mask));
    }
    RopMonoRow(PlanRop(index, pattern), src.data(), dst.data(), count, firstMask, lastMask);
    ASSERT_EQ(dst, expected) << "seed " << seed;
  }
}

}  // namespace
}  // namespace sf::gdi
