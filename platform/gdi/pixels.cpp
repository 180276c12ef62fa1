// The memory of colour bitmaps' pixels: huge pages for large ones, and
// the blocks of deleted bitmaps kept for the next ones of their size.
#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/gdi/gdi_testing.h"
#include "platform/gdi/objects.h"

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

}  // namespace sf::gdi
