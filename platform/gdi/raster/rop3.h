// Ternary raster operations (GDI's raster back end).
//
// A raster operation combines three operands bit by bit: the pattern P (the
// destination DC's brush), the source S and the destination D. Bits 16..23 of
// the operation code are its truth table: bit i of that byte is the result
// for the operand bits with i = P << 2 | S << 1 | D. SRCCOPY's table is 0xCC,
// the bits where S is 1.
//
// Every one of the 256 operations is evaluated by the same branch-free word
// formula. Written in algebraic normal form (XOR of ANDs), any function of
// three bits is
//
//   c0 ^ c1.D ^ c2.S ^ c3.SD ^ c4.P ^ c5.PD ^ c6.PS ^ c7.PSD
//
// with each coefficient 0 or 1. The brush is solid, so P is the same word for
// a whole blit, and the formula folds into four masks computed once:
//
//   result = constant ^ (source & s) ^ (dest & d) ^ (both & s & d)
//
// which is a plain loop over 32-bit words that the compiler vectorises. The
// common operations still get loops of their own (memmove for SRCCOPY, one
// AND or OR for the mask operations); tests hold each of them to the general
// formula.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/gdi.h"

namespace sf::gdi {

// The truth-table byte of an operation code; the low word (GDI's encoding of
// how to compute it) is not read.
constexpr uint8_t RopIndex(DWORD rop) { return static_cast<uint8_t>(rop >> 16); }

// An operation reads an operand when flipping that operand's bit changes the
// result for some setting of the other two. Comparing the table with itself
// shifted by the operand's index bit tests all four settings at once.
constexpr bool RopUsesPattern(uint8_t index) { return (((index >> 4) ^ index) & 0x0F) != 0; }
constexpr bool RopUsesSource(uint8_t index) { return (((index >> 2) ^ index) & 0x33) != 0; }
constexpr bool RopUsesDestination(uint8_t index) { return (((index >> 1) ^ index) & 0x55) != 0; }

// An operation with its pattern word folded in: the four masks of
// result = constant ^ (source & s) ^ (dest & d) ^ (both & s & d).
struct RopTerms {
  uint32_t constant = 0;
  uint32_t source = 0;
  uint32_t dest = 0;
  uint32_t both = 0;

  constexpr uint32_t Apply(uint32_t s, uint32_t d) const {
    return constant ^ (source & s) ^ (dest & d) ^ (both & s & d);
  }
};

// The coefficients c0..c7 of an operation's algebraic normal form, coefficient
// k in bit k (k names its monomial the way a truth-table index names its
// operand bits: 4 = P, 2 = S, 1 = D). Found by the binary Moebius transform:
// for each operand, XOR every entry that has the operand into the entry that
// lacks it.
constexpr uint8_t AlgebraicNormalForm(uint8_t truthTable) {
  uint32_t coefficients = truthTable;
  for (uint32_t operand : {1u, 2u, 4u})
    for (uint32_t k = 0; k < 8; ++k)
      if (k & operand) coefficients ^= ((coefficients >> (k ^ operand)) & 1u) << k;
  return static_cast<uint8_t>(coefficients);
}

constexpr RopTerms MakeRopTerms(uint8_t index, uint32_t pattern) {
  const uint8_t anf = AlgebraicNormalForm(index);
  // Coefficient k as a word of all zeros or all ones.
  auto c = [anf](int k) { return 0u - ((static_cast<uint32_t>(anf) >> k) & 1u); };
  return RopTerms{c(0) ^ (c(4) & pattern), c(2) ^ (c(6) & pattern), c(1) ^ (c(5) & pattern), c(3) ^ (c(7) & pattern)};
}

// The general evaluator on one word of each operand.
constexpr uint32_t EvaluateRop3(uint8_t index, uint32_t pattern, uint32_t source, uint32_t dest) {
  return MakeRopTerms(index, pattern).Apply(source, dest);
}

// The loop a colour row runs. Every kind but General is a shortcut that gives
// exactly what the general formula gives.
enum class RopKind : uint8_t {
  General,
  SourceCopy,     // SRCCOPY: S
  SourceAnd,      // SRCAND: S & D
  SourcePaint,    // SRCPAINT: S | D
  SourceInvert,   // SRCINVERT: S ^ D
  DestAndNotSrc,  // 0x22: D & ~S, the cut-out of a transparent blit
  DestInvert,     // DSTINVERT: ~D
  Blackness,      // all zero bits
  Whiteness,      // all one bits
  PatternCopy,    // PATCOPY: P
};

// One operation prepared for one blit.
struct RopPlan {
  uint8_t index = 0;
  RopKind kind = RopKind::General;
  uint32_t pattern = 0;
  RopTerms terms{};

  bool UsesSource() const { return RopUsesSource(index); }
};

// pattern is the brush as the destination stores it: a colour word, or for a
// monochrome destination all ones (white) or all zeros.
RopPlan PlanRop(uint8_t index, uint32_t pattern);

// dst[i] = op(P, src[i], dst[i]) for count colour pixels. src is not read
// (and may be null) when the operation does not use the source. src may
// equal dst or, for SourceCopy only, overlap it.
void RopRow(const RopPlan& plan, const uint32_t* src, uint32_t* dst, size_t count);
// The same through the general formula alone: the reference that every
// shortcut of RopRow is tested against.
void RopRowGeneral(const RopTerms& terms, bool usesSource, const uint32_t* src, uint32_t* dst, size_t count);

// The same on count bytes of a monochrome row, always by the general formula.
// Only the bits set in firstMask (byte 0) and lastMask (byte count - 1; both
// masks apply when count is 1) change in the end bytes; the bytes between
// change entirely.
void RopMonoRow(const RopPlan& plan, const uint8_t* src, uint8_t* dst, size_t count, uint8_t firstMask,
                uint8_t lastMask);

}  // namespace sf::gdi
