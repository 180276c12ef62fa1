#include <limits>

#include "platform/gdi/objects.h"

namespace sf::gdi {

namespace {
constexpr auto kMaxSlots = static_cast<uint32_t>(kGdiHandleCapacity);  // slot indices 1 .. 65535
constexpr uint32_t SlotOf(uint32_t handle) { return handle & 0xFFFF; }
}  // namespace

constinit HandleTable gHandleTable;

uint32_t HandleTable::Insert(std::unique_ptr<GdiObject> object) {
  if (slots_.empty()) slots_.emplace_back();  // slot 0, never used
  uint32_t slot;
  // Reuse the slot retired longest ago, so that a stale handle meets a new
  // generation only after many deletions.
  if (freeHead_ < free_.size() && (free_.size() - freeHead_ > 64 || slots_.size() > kMaxSlots)) {
    slot = free_[freeHead_++];
    if (freeHead_ > 4096 && freeHead_ * 2 > free_.size()) {
      free_.erase(free_.begin(), free_.begin() + static_cast<ptrdiff_t>(freeHead_));
      freeHead_ = 0;
    }
  } else if (slots_.size() <= kMaxSlots) {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    return 0;
  }
  Slot& s = slots_[slot];
  if (!object->stock) ++live_[static_cast<size_t>(object->kind)];
  s.object = std::move(object);
  return (static_cast<uint32_t>(s.generation) << 16) | slot;
}

void HandleTable::Erase(uint32_t handle) {
  if (!Find(handle)) return;
  Slot& s = slots_[SlotOf(handle)];
  if (!s.object->stock) --live_[static_cast<size_t>(s.object->kind)];
  s.object.reset();
  // Generation 0 never appears, so a handle can never be 0 by wrapping.
  s.generation = static_cast<uint16_t>(s.generation == std::numeric_limits<uint16_t>::max() ? 1 : s.generation + 1);
  free_.push_back(SlotOf(handle));
}

}  // namespace sf::gdi

namespace sf {

GdiObjectCounts GdiLiveObjectCounts() { return gdi::Handles().LiveCounts(); }
int GdiLiveObjectCount(ObjectKind kind) { return gdi::Handles().LiveCounts()[static_cast<size_t>(kind)]; }

}  // namespace sf
