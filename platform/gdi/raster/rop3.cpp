// The row loops of the ternary raster operations.
#include "platform/gdi/raster/rop3.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace sf::gdi {

namespace {

// The operations that have a loop of their own, by truth table.
constexpr std::array<std::pair<uint8_t, RopKind>, 9> kShortcuts{{
    {RopIndex(SRCCOPY), RopKind::SourceCopy},
    {RopIndex(SRCAND), RopKind::SourceAnd},
    {RopIndex(SRCPAINT), RopKind::SourcePaint},
    {RopIndex(SRCINVERT), RopKind::SourceInvert},
    {RopIndex(DSna), RopKind::DestAndNotSrc},
    {RopIndex(DSTINVERT), RopKind::DestInvert},
    {RopIndex(BLACKNESS), RopKind::Blackness},
    {RopIndex(WHITENESS), RopKind::Whiteness},
    {RopIndex(PATCOPY), RopKind::PatternCopy},
}};

// Each loop below is one statement over plain arrays so that it vectorises.
void AndRow(const uint32_t* src, uint32_t* dst, size_t n) {
  for (size_t i = 0; i < n; ++i) dst[i] &= src[i];
}
void OrRow(const uint32_t* src, uint32_t* dst, size_t n) {
  for (size_t i = 0; i < n; ++i) dst[i] |= src[i];
}
void XorRow(const uint32_t* src, uint32_t* dst, size_t n) {
  for (size_t i = 0; i < n; ++i) dst[i] ^= src[i];
}
void AndNotRow(const uint32_t* src, uint32_t* dst, size_t n) {
  for (size_t i = 0; i < n; ++i) dst[i] &= ~src[i];
}
void InvertRow(uint32_t* dst, size_t n) {
  for (size_t i = 0; i < n; ++i) dst[i] = ~dst[i];
}

template <class Word>
void GeneralLoop(const RopTerms& t, const Word* src, Word* dst, size_t n) {
  const Word k = static_cast<Word>(t.constant);
  const Word ks = static_cast<Word>(t.source);
  const Word kd = static_cast<Word>(t.dest);
  const Word ksd = static_cast<Word>(t.both);
  for (size_t i = 0; i < n; ++i) {
    const Word s = src[i];
    const Word d = dst[i];
    dst[i] = static_cast<Word>(k ^ (ks & s) ^ (kd & d) ^ (ksd & s & d));
  }
}

// Without a source the formula loses its source terms (they are zero).
template <class Word>
void GeneralLoopNoSource(const RopTerms& t, Word* dst, size_t n) {
  const Word k = static_cast<Word>(t.constant);
  const Word kd = static_cast<Word>(t.dest);
  for (size_t i = 0; i < n; ++i) dst[i] = static_cast<Word>(k ^ (kd & dst[i]));
}

// One end byte of a monochrome row: only the bits in mask change.
uint8_t MaskedByte(const RopTerms& t, uint8_t s, uint8_t d, uint8_t mask) {
  const auto result = static_cast<uint8_t>(t.Apply(s, d));
  return static_cast<uint8_t>((d & ~mask) | (result & mask));
}

}  // namespace

RopPlan PlanRop(uint8_t index, uint32_t pattern) {
  RopPlan plan;
  plan.index = index;
  plan.pattern = pattern;
  plan.terms = MakeRopTerms(index, pattern);
  for (const auto& [table, kind] : kShortcuts)
    if (table == index) plan.kind = kind;
  return plan;
}

void RopRowGeneral(const RopTerms& terms, bool usesSource, const uint32_t* src, uint32_t* dst, size_t count) {
  if (usesSource) {
    GeneralLoop(terms, src, dst, count);
  } else {
    GeneralLoopNoSource(terms, dst, count);
  }
}

void RopRow(const RopPlan& plan, const uint32_t* src, uint32_t* dst, size_t count) {
  switch (plan.kind) {
    case RopKind::SourceCopy:
      if (src != dst) std::memmove(dst, src, count * sizeof(uint32_t));
      return;
    case RopKind::SourceAnd: AndRow(src, dst, count); return;
    case RopKind::SourcePaint: OrRow(src, dst, count); return;
    case RopKind::SourceInvert: XorRow(src, dst, count); return;
    case RopKind::DestAndNotSrc: AndNotRow(src, dst, count); return;
    case RopKind::DestInvert: InvertRow(dst, count); return;
    case RopKind::Blackness: std::fill_n(dst, count, 0u); return;
    case RopKind::Whiteness: std::fill_n(dst, count, ~0u); return;
    case RopKind::PatternCopy: std::fill_n(dst, count, plan.pattern); return;
    case RopKind::General: break;
  }
  RopRowGeneral(plan.terms, plan.UsesSource(), src, dst, count);
}

void RopMonoRow(const RopPlan& plan, const uint8_t* src, uint8_t* dst, size_t count, uint8_t firstMask,
                uint8_t lastMask) {
  if (count == 0) return;
  const RopTerms& t = plan.terms;
  const bool usesSource = plan.UsesSource();
  auto sourceAt = [&](size_t i) { return usesSource ? src[i] : uint8_t{0}; };
  if (count == 1) {
    dst[0] = MaskedByte(t, sourceAt(0), dst[0], static_cast<uint8_t>(firstMask & lastMask));
    return;
  }
  const uint8_t first = MaskedByte(t, sourceAt(0), dst[0], firstMask);
  const uint8_t last = MaskedByte(t, sourceAt(count - 1), dst[count - 1], lastMask);
  if (usesSource) {
    GeneralLoop<uint8_t>(t, src + 1, dst + 1, count - 2);
  } else {
    GeneralLoopNoSource<uint8_t>(t, dst + 1, count - 2);
  }
  dst[0] = first;
  dst[count - 1] = last;
}

}  // namespace sf::gdi
