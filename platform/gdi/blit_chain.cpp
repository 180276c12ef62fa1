// The chain of held-back blits: holding them, and carrying them out band by
// band.
#include "platform/gdi/blit_chain.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "platform/gdi/batch.h"

namespace sf::gdi {

namespace {

// The bounds of a chain: its blits, the bitmaps they reach, and the pixels
// of deleted bitmaps it keeps for the blits that still read them.
constexpr size_t kMostHeldBlits = 32;
constexpr size_t kMostSlots = 16;
constexpr size_t kMostKeptBytes = size_t{512} << 20;
// The rows of one band, over all the chain's bitmaps together: well inside
// a core's second-level cache.
constexpr size_t kBandBytes = size_t{256} << 10;

// A bitmap the chain reads or writes.
struct Slot {
  Bitmap* bitmap = nullptr;  // null once it has gone
  size_t rowBytes = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool mono = false;
  // Its first blit in the chain sets every pixel from another bitmap, so
  // what it held before is never read.
  bool fresh = false;
  bool written = false;
  // The pixels of a bitmap that went while the chain still read them.
  bool kept = false;
  PixelBlock keptPixels;
  std::vector<uint8_t> keptBits;

  uint8_t* KeptStorage() { return mono ? keptBits.data() : reinterpret_cast<uint8_t*>(keptPixels.data()); }
};

struct HeldBlit {
  Blit blit;
  int source;  // its slot, or -1 without a source
  int destination;
};

struct Chain {
  std::vector<Slot> slots;
  std::vector<HeldBlit> blits;
  size_t keptBytes = 0;
};

constinit Chain gChain;

int SlotOf(const Chain& c, const Bitmap& bitmap) {
  for (size_t i = 0; i < c.slots.size(); ++i)
    if (c.slots[i].bitmap == &bitmap) return static_cast<int>(i);
  return -1;
}

// The bitmap's slot, made when it joins: then what is held back for it as
// drawing is carried out, and memory that must start cleared is cleared,
// unless the blit that joins it sets every pixel.
int Join(Chain& c, Bitmap& bitmap, bool overwritten) {
  if (bitmap.chained) return SlotOf(c, bitmap);
  if (overwritten) {
    if (bitmap.pending) DiscardPending(bitmap);
    bitmap.RawPixels().Overwritten();
  } else {
    static_cast<void>(std::as_const(bitmap).Storage());
  }
  bitmap.chained = true;
  Slot& s = c.slots.emplace_back();
  s.bitmap = &bitmap;
  s.rowBytes = bitmap.RowBytes();
  s.width = bitmap.width;
  s.height = bitmap.height;
  s.mono = bitmap.IsMono();
  s.fresh = overwritten;
  return static_cast<int>(c.slots.size()) - 1;
}

// ---------------------------------------------------------------------------
// What a chain leaves, worked out without its pixels
// ---------------------------------------------------------------------------

// A chain whose blits all cover the whole of bitmaps of one size does the
// same to every pixel, and every step of it works on each bit of a pixel
// on its own: a raster operation combines the bits at one place of its
// operands, a colour becomes a monochrome bit by a comparison with the key,
// and a monochrome bit a colour by choosing one of two words. So each bit
// of what a bitmap ends up with is a function of the same bit of each
// pixel the chain starts from (the memory blocks it reads before writing
// them, and the monochrome bitmaps it reads) and of the outcome of each
// comparison, taken as free: running the chain once on words of all zeros
// and all ones for every choice of those inputs gives that function for all
// 32 bits at once. When what a bitmap ends up with is, for every choice,
// one of the blocks it started from, the bitmap simply shares that block,
// and nothing is painted: a transparent copy of a picture onto the same
// picture is the picture.

constexpr size_t kMostChoiceInputs = 10;

struct Inputs {
  std::vector<const uint32_t*> blocks;  // the colour blocks read, by memory
  std::vector<int> start;               // each slot's input, -1 for a fresh one
  size_t count = 0;                     // the blocks and the monochrome inputs
  size_t comparisons = 0;
};

bool CoversWholeBitmaps(const std::vector<Slot>& slots, const std::vector<HeldBlit>& blits) {
  const Slot& first = slots.front();
  for (const Slot& s : slots)
    if (s.width != first.width || s.height != first.height) return false;
  for (const HeldBlit& h : blits) {
    const Blit& b = h.blit;
    if (b.xs.begin != 0 || b.xs.end != first.width || b.xs.offset != 0 || b.ys.begin != 0 || b.ys.end != first.height)
      return false;
  }
  return true;
}

// The chain's inputs: a colour block counts once however many slots start
// from it; each monochrome slot that is read before it is written is one,
// numbered after the blocks.
Inputs FindInputs(std::vector<Slot>& slots, const std::vector<HeldBlit>& blits) {
  Inputs in;
  in.start.assign(slots.size(), -1);
  for (size_t i = 0; i < slots.size(); ++i) {
    Slot& s = slots[i];
    if (s.fresh || s.mono) continue;
    const uint32_t* block = s.bitmap ? s.bitmap->RawPixels().data() : s.keptPixels.data();
    const auto known = std::find(in.blocks.begin(), in.blocks.end(), block);
    in.start[i] = static_cast<int>(known - in.blocks.begin());
    if (known == in.blocks.end()) in.blocks.push_back(block);
  }
  in.count = in.blocks.size();
  for (size_t i = 0; i < slots.size(); ++i)
    if (!slots[i].fresh && slots[i].mono) in.start[i] = static_cast<int>(in.count++);
  for (const HeldBlit& h : blits)
    if (h.blit.hasSource && !h.blit.srcMono && h.blit.dstMono) ++in.comparisons;
  return in;
}

// Every slot's pixel after the chain, for one choice of the inputs (bit v
// of choice for input v, then the comparisons in order).
void RunOnWords(const std::vector<HeldBlit>& blits, const Inputs& in, uint32_t choice, std::vector<uint32_t>& words) {
  for (size_t i = 0; i < words.size(); ++i) words[i] = in.start[i] >= 0 && (choice >> in.start[i]) & 1 ? ~0u : 0u;
  size_t comparison = in.count;
  for (const HeldBlit& h : blits) {
    const Blit& b = h.blit;
    uint32_t s = 0;
    if (b.hasSource) {
      s = words[static_cast<size_t>(h.source)];
      if (!b.srcMono && b.dstMono) s = (choice >> comparison++) & 1 ? ~0u : 0u;
      if (b.srcMono && !b.dstMono) s = s ? b.one : b.zero;
    }
    uint32_t& d = words[static_cast<size_t>(h.destination)];
    d = b.plan.terms.Apply(s, d);
  }
}

// Shares out what the chain leaves when it is one of its starting blocks
// for every bitmap it writes that is still there; false when it cannot.
bool ShareWhatChainLeaves(std::vector<Slot>& slots, const std::vector<HeldBlit>& blits) {
  if (!CoversWholeBitmaps(slots, blits)) return false;
  for (const Slot& s : slots)
    if (s.bitmap && s.written && s.mono) return false;
  const Inputs in = FindInputs(slots, blits);
  if (in.count + in.comparisons > kMostChoiceInputs) return false;
  // For each slot still there and written, the blocks it may end up as.
  std::vector<std::vector<bool>> candidates(slots.size(), std::vector<bool>(in.blocks.size(), true));
  std::vector<uint32_t> words(slots.size());
  for (uint32_t choice = 0; choice < (1u << (in.count + in.comparisons)); ++choice) {
    RunOnWords(blits, in, choice, words);
    for (size_t i = 0; i < slots.size(); ++i)
      for (size_t v = 0; v < in.blocks.size(); ++v)
        if (words[i] != ((choice >> v) & 1 ? ~0u : 0u)) candidates[i][v] = false;
  }
  std::vector<int> outcome(slots.size(), -1);
  for (size_t i = 0; i < slots.size(); ++i) {
    if (!slots[i].bitmap || !slots[i].written) continue;
    const auto found = std::find(candidates[i].begin(), candidates[i].end(), true);
    if (found == candidates[i].end()) return false;
    outcome[i] = static_cast<int>(found - candidates[i].begin());
  }
  // Each block is shared from a holder of it: a bitmap still there or the
  // pixels kept of one that went, all untouched so far.
  std::vector<PixelBlock> shares;
  for (const uint32_t* block : in.blocks) {
    for (Slot& s : slots) {
      PixelBlock& held = s.bitmap ? s.bitmap->RawPixels() : s.keptPixels;
      if (!s.mono && held.data() == block) {
        shares.push_back(held.Share());
        break;
      }
    }
  }
  for (size_t i = 0; i < slots.size(); ++i)
    if (outcome[i] >= 0) slots[i].bitmap->RawPixels() = shares[static_cast<size_t>(outcome[i])].Share();
  return true;
}

// ---------------------------------------------------------------------------
// Carrying out
// ---------------------------------------------------------------------------

// Where a slot's rows are while the chain runs, and where they come from
// when the band must be filled with them first.
struct SlotRows {
  Plane at;
  Plane from;
  bool fillFrom = false;
  bool scratch = false;
  std::vector<uint8_t> band;
  PixelBlock before;  // the memory a bitmap had before it took its own
};

Plane PlaneAt(uint8_t* base, const Slot& s) { return Plane{base, s.rowBytes, 0}; }

// A bitmap that is still there is written in its own memory; one that
// shares it takes memory of its own first, with the rows it had outside
// the chain's rows copied now and the others band by band. A bitmap that
// has gone is written in a band of scratch rows, filled with its kept
// pixels unless its first blit sets them all; read only, it is read where
// its pixels are kept.
SlotRows PrepareSlot(Slot& s, int32_t first, int32_t last, size_t bandRows) {
  SlotRows r;
  if (s.bitmap) {
    if (s.written && !s.mono && s.bitmap->SharesPixels()) {
      PixelBlock& pixels = s.bitmap->RawPixels();
      r.before = std::move(pixels);
      pixels = PixelBlock(r.before.size(), PixelBlock::Start::Unset);
      if (!s.fresh) {
        r.from = PlaneAt(reinterpret_cast<uint8_t*>(r.before.data()), s);
        r.fillFrom = true;
        uint8_t* to = s.bitmap->RawStorage();
        const auto rowBytes = s.rowBytes;
        const auto above = static_cast<size_t>(std::clamp(first, 0, s.height));
        const auto below = static_cast<size_t>(std::clamp(last, 0, s.height));
        std::memcpy(to, r.from.base, above * rowBytes);
        std::memcpy(to + below * rowBytes, r.from.base + below * rowBytes,
                    (static_cast<size_t>(s.height) - below) * rowBytes);
      }
    }
    r.at = PlaneAt(s.bitmap->RawStorage(), s);
    return r;
  }
  if (!s.written) {
    r.at = PlaneAt(s.KeptStorage(), s);
    return r;
  }
  r.band.resize(bandRows * s.rowBytes);
  r.at = Plane{r.band.data(), s.rowBytes, first};
  r.scratch = true;
  if (s.kept) {
    r.from = PlaneAt(s.KeptStorage(), s);
    r.fillFrom = true;
  }
  return r;
}

// Rows [top, bottom) of every slot made ready: scratch bands moved to them,
// and filled where they must be.
void PrepareBand(std::span<const Slot> slots, std::span<SlotRows> rows, int32_t top, int32_t bottom) {
  for (size_t i = 0; i < slots.size(); ++i) {
    SlotRows& r = rows[i];
    if (r.scratch) r.at.firstRow = top;
    if (!r.fillFrom) continue;
    const int32_t end = std::min(bottom, slots[i].height);
    if (end > top)
      std::memcpy(r.at.MonoRow(top), r.from.MonoRow(top), static_cast<size_t>(end - top) * slots[i].rowBytes);
  }
}

void RunChain(std::vector<Slot>& slots, const std::vector<HeldBlit>& blits) {
  if (ShareWhatChainLeaves(slots, blits)) return;
  int32_t first = blits.front().blit.ys.begin, last = blits.front().blit.ys.end;
  size_t bytesPerRow = 0;
  for (const HeldBlit& h : blits) {
    first = std::min(first, h.blit.ys.begin);
    last = std::max(last, h.blit.ys.end);
  }
  for (const Slot& s : slots) bytesPerRow += s.rowBytes;
  const auto bandRows = static_cast<int32_t>(
      std::clamp<size_t>(kBandBytes / std::max<size_t>(bytesPerRow, 1), 1, static_cast<size_t>(last - first)));
  std::vector<SlotRows> rows;
  rows.reserve(slots.size());
  for (Slot& s : slots) rows.push_back(PrepareSlot(s, first, last, static_cast<size_t>(bandRows)));
  std::vector<RowBuffers> buffers;
  buffers.reserve(blits.size());
  for (const HeldBlit& h : blits) buffers.push_back(MakeRowBuffers(h.blit));
  for (int32_t top = first; top < last; top += bandRows) {
    const int32_t bottom = std::min(top + bandRows, last);
    PrepareBand(slots, rows, top, bottom);
    for (size_t k = 0; k < blits.size(); ++k) {
      const HeldBlit& h = blits[k];
      const Plane& dst = rows[static_cast<size_t>(h.destination)].at;
      const Plane src = h.source >= 0 ? rows[static_cast<size_t>(h.source)].at : Plane{};
      const int32_t end = std::min(bottom, h.blit.ys.end);
      for (int32_t y = std::max(top, h.blit.ys.begin); y < end; ++y) BlitRow(h.blit, dst, src, y, buffers[k]);
    }
  }
}

}  // namespace

bool HoldBlit(const Blit& b) {
  if (!IsBatching() || !b.xs.IsShift() || !b.ys.IsShift() || b.ys.offset != 0 || (b.src && b.src == b.dst))
    return false;
  Chain& c = gChain;
  const size_t joining = (b.src && !b.src->chained ? size_t{1} : 0) + (b.dst->chained ? 0 : size_t{1});
  if (c.blits.size() >= kMostHeldBlits || c.slots.size() + joining > kMostSlots) CarryOutBlits();
  const int source = b.src ? Join(c, const_cast<Bitmap&>(*b.src), false) : -1;
  const int destination = Join(c, *b.dst, OverwritesAll(b));
  c.slots[static_cast<size_t>(destination)].written = true;
  c.blits.push_back(HeldBlit{b, source, destination});
  return true;
}

size_t HeldBlitCount() { return gChain.blits.size(); }

void CarryOutBlits() {
  Chain& c = gChain;
  if (c.slots.empty()) return;
  // The chain leaves first, so that nothing it reaches finds it pending.
  std::vector<Slot> slots = std::move(c.slots);
  std::vector<HeldBlit> blits = std::move(c.blits);
  c.slots.clear();
  c.blits.clear();
  c.keptBytes = 0;
  for (Slot& s : slots)
    if (s.bitmap) s.bitmap->chained = false;
  if (!blits.empty()) RunChain(slots, blits);
}

void ForgetChained(Bitmap& bitmap) {
  Chain& c = gChain;
  const int index = SlotOf(c, bitmap);
  if (index < 0) return;
  Slot& s = c.slots[static_cast<size_t>(index)];
  if (!s.fresh) {
    // Its pixels are still to be read; past the bound, the chain is carried
    // out now, while they are there.
    const size_t bytes = bitmap.StorageBytes();
    if (c.keptBytes + bytes > kMostKeptBytes) {
      CarryOutBlits();
      return;
    }
    c.keptBytes += bytes;
    s.keptPixels = std::move(bitmap.RawPixels());
    s.keptBits = std::move(bitmap.RawBits());
    s.kept = true;
  }
  s.bitmap = nullptr;
  bitmap.chained = false;
}

}  // namespace sf::gdi
