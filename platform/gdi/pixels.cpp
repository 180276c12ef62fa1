// Single pixels, and the solid runs that every shape is made of.
#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>

#include "platform/gdi/batch.h"

namespace sf::gdi {

namespace {

// ---------------------------------------------------------------------------
// Pixel memory
// ---------------------------------------------------------------------------

// The size of a huge page; smaller blocks take the heap's memory.
constexpr size_t kHugePage = size_t{2} << 20;
// Blocks below this go back to the heap, which keeps small ones itself.
constexpr size_t kKeptLeast = size_t{64} << 10;
// What the blocks kept for reuse may hold: a few scratch frames of the
// largest screens, and never more.
constexpr size_t kKeptMostBlocks = 8;
constexpr size_t kKeptMostBytes = size_t{256} << 20;

size_t HugePages(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

// Fresh, zeroed pages from the system, starting on a huge page's boundary
// and advised to huge pages.
void* MapHugePages(size_t bytes) {
  const size_t size = HugePages(bytes);
  void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  // The first huge page boundary in the mapping, and what lies before and
  // after the block given back.
  auto* start = static_cast<char*>(mapped);
  const size_t before = (kHugePage - reinterpret_cast<uintptr_t>(start) % kHugePage) % kHugePage;
  char* aligned = start + before;
  if (before > 0) munmap(start, before);
  if (kHugePage > before) munmap(aligned + size, kHugePage - before);
  // Only advice: without huge pages the memory is as good, only slower.
  madvise(aligned, size, MADV_HUGEPAGE);
  return aligned;
}

// Memory from the system: zeroed pages for a large block, the heap's (with
// calloc, which clears only what it does not get fresh) for a small one.
void* AllocateFresh(size_t bytes, bool zero) {
  if (bytes >= kHugePage) return MapHugePages(bytes);
  void* p = zero ? std::calloc(bytes, 1) : std::malloc(bytes);
  if (!p) throw std::bad_alloc();
  return p;
}

void ReleaseToSystem(void* p, size_t bytes) noexcept {
  if (bytes >= kHugePage) {
    munmap(p, HugePages(bytes));
  } else {
    std::free(p);
  }
}

// The blocks kept for reuse, oldest first. A kept block is poisoned for
// AddressSanitizer, so that a pixel read through a deleted bitmap is still
// caught.
struct KeptBlocks {
  struct Block {
    void* p;
    size_t bytes;
  };
  std::array<Block, kKeptMostBlocks> blocks{};
  size_t count = 0;
  size_t bytes = 0;

  void* Take(size_t wanted) {
    for (size_t i = count; i-- > 0;) {
      if (blocks[i].bytes != wanted) continue;
      void* p = blocks[i].p;
      std::copy(blocks.begin() + static_cast<ptrdiff_t>(i) + 1, blocks.begin() + static_cast<ptrdiff_t>(count),
                blocks.begin() + static_cast<ptrdiff_t>(i));
      --count;
      bytes -= wanted;
      ASAN_UNPOISON_MEMORY_REGION(p, wanted);
      return p;
    }
    return nullptr;
  }
  // Keeps the block, letting the oldest ones go to stay within the bounds.
  void Keep(void* p, size_t size) noexcept {
    while (count > 0 && (count == kKeptMostBlocks || bytes + size > kKeptMostBytes)) {
      ReleaseToSystem(blocks[0].p, blocks[0].bytes);
      bytes -= blocks[0].bytes;
      std::copy(blocks.begin() + 1, blocks.begin() + static_cast<ptrdiff_t>(count), blocks.begin());
      --count;
    }
    ASAN_POISON_MEMORY_REGION(p, size);
    blocks[count++] = {p, size};
    bytes += size;
  }
  void ReleaseAll() noexcept {
    for (size_t i = 0; i < count; ++i) {
      ASAN_UNPOISON_MEMORY_REGION(blocks[i].p, blocks[i].bytes);
      ReleaseToSystem(blocks[i].p, blocks[i].bytes);
    }
    count = 0;
    bytes = 0;
  }
};

constinit KeptBlocks gKept;

}  // namespace

PixelBlock::PixelBlock(size_t count, Start start) {
  const size_t bytes = count * sizeof(uint32_t);
  void* p = bytes >= kKeptLeast ? gKept.Take(bytes) : nullptr;
  const bool uncleared = p && start == Start::Zero;
  if (!p) p = AllocateFresh(bytes, start == Start::Zero);
  memory_ = new (std::nothrow) Memory{static_cast<uint32_t*>(p), count, 1, uncleared};
  if (!memory_) {
    ReleaseToSystem(p, bytes);
    throw std::bad_alloc();
  }
}

PixelBlock PixelBlock::Share() const {
  PixelBlock other;
  other.memory_ = memory_;
  if (memory_) ++memory_->holders;
  return other;
}

void PixelBlock::Clear() {
  std::memset(memory_->data, 0, memory_->count * sizeof(uint32_t));
  memory_->uncleared = false;
}

void PixelBlock::Release() noexcept {
  if (!memory_ || --memory_->holders > 0) {
    memory_ = nullptr;
    return;
  }
  const size_t bytes = memory_->count * sizeof(uint32_t);
  if (bytes >= kKeptLeast && bytes <= kKeptMostBytes) {
    gKept.Keep(memory_->data, bytes);
  } else {
    ReleaseToSystem(memory_->data, bytes);
  }
  delete memory_;
  memory_ = nullptr;
}

size_t KeptPixelBlockCount() { return gKept.count; }
void ReleaseKeptPixelBlocks() { gKept.ReleaseAll(); }

namespace {

// The bits x0 <= x < x1 of one byte of a monochrome row, most significant
// bit first (x0 and x1 count from the byte's first pixel, 0 <= x0 < x1 <= 8).
constexpr uint8_t ByteMask(int32_t x0, int32_t x1) { return static_cast<uint8_t>((0xFFu >> x0) & ~(0xFFu >> x1)); }

void ApplyMask(uint8_t& byte, uint8_t mask, bool white) {
  byte = white ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
}

void FillMonoRow(Bitmap& bitmap, int32_t y, int32_t x0, int32_t x1, bool white) {
  uint8_t* row = bitmap.MonoRow(y);
  const int32_t firstByte = x0 >> 3;
  const int32_t lastByte = (x1 - 1) >> 3;
  if (firstByte == lastByte) {
    ApplyMask(row[firstByte], ByteMask(x0 & 7, ((x1 - 1) & 7) + 1), white);
    return;
  }
  ApplyMask(row[firstByte], ByteMask(x0 & 7, 8), white);
  std::memset(row + firstByte + 1, white ? 0xFF : 0x00, static_cast<size_t>(lastByte - firstByte - 1));
  ApplyMask(row[lastByte], ByteMask(0, ((x1 - 1) & 7) + 1), white);
}

}  // namespace

// A long run goes through the C library's wide-character fill, which stores
// whole cache lines without reading them first (as memset does) and so
// keeps its speed when a shape walks its rows upwards; a plain loop, faster
// for short runs, would fetch every line it is about to overwrite.
void FillPixels(uint32_t* p, size_t n, uint32_t pixel) {
  constexpr size_t kLongRun = 256;
  if constexpr (sizeof(wchar_t) == sizeof(uint32_t)) {
    if (n >= kLongRun) {
      std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(pixel), n);
      return;
    }
  }
  std::fill(p, p + n, pixel);
}

void FillRow(Bitmap& bitmap, int32_t y, int32_t x0, int32_t x1, Ink ink) {
  if (bitmap.IsMono()) {
    FillMonoRow(bitmap, y, x0, x1, ink.white);
    return;
  }
  FillPixels(bitmap.Row(y) + x0, static_cast<size_t>(x1 - x0), ink.pixel);
}

void FillColumn(Bitmap& bitmap, int32_t x, int32_t y0, int32_t y1, Ink ink) {
  if (bitmap.IsMono()) {
    for (int32_t y = y0; y < y1; ++y) bitmap.SetMonoBit(x, y, ink.white);
    return;
  }
  uint32_t* p = bitmap.Row(y0) + x;
  const size_t stride = static_cast<size_t>(bitmap.width);
  for (int32_t y = y0; y < y1; ++y, p += stride) *p = ink.pixel;
}

void FillBox(Bitmap& bitmap, const Rect& box, Ink ink) {
  for (int32_t y = box.top; y < box.bottom; ++y) FillRow(bitmap, y, box.left, box.right, ink);
}

void FillRowClipped(Bitmap& bitmap, const Rect& clip, int64_t y, int64_t x0, int64_t x1, Ink ink) {
  if (y < clip.top || y >= clip.bottom) return;
  const Run run = ClipRun(x0, x1, clip.left, clip.right);
  if (!run.IsEmpty()) FillRow(bitmap, static_cast<int32_t>(y), run.begin, run.end, ink);
}

void FillColumnClipped(Bitmap& bitmap, const Rect& clip, int64_t x, int64_t y0, int64_t y1, Ink ink) {
  if (x < clip.left || x >= clip.right) return;
  const Run run = ClipRun(y0, y1, clip.top, clip.bottom);
  if (!run.IsEmpty()) FillColumn(bitmap, static_cast<int32_t>(x), run.begin, run.end, ink);
}

void FillBoxClipped(Bitmap& bitmap, const Rect& clip, int64_t left, int64_t top, int64_t right, int64_t bottom,
                    Ink ink) {
  const Run columns = ClipRun(left, right, clip.left, clip.right);
  const Run rows = ClipRun(top, bottom, clip.top, clip.bottom);
  if (columns.IsEmpty() || rows.IsEmpty()) return;
  FillBox(bitmap, Rect{columns.begin, rows.begin, columns.end, rows.end}, ink);
}

}  // namespace sf::gdi

namespace sf {

using namespace gdi;

COLORREF GetPixel(HDC hdc, int x, int y) {
  const DrawTarget target = FindTarget(hdc);
  if (!target.bitmap || !target.clip.Contains(x, y)) return CLR_INVALID;
  const Bitmap& bitmap = *target.bitmap;
  if (bitmap.IsMono()) return bitmap.MonoBit(x, y) ? Rgb{0xFFFFFF} : Rgb{0x000000};
  // The top byte may hold an icon's alpha; it is not part of the colour.
  return FromPixel(bitmap.Row(y)[x] & 0xFFFFFF);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) {
  const DrawTarget target = FindTarget(hdc);
  if (!target.bitmap || !target.clip.Contains(x, y)) return 0;
  Draw(*target.bitmap, PixelCall{x, y, Ink::For(Rgb{color.value & 0xFFFFFF})});
  return 1;
}

}  // namespace sf
