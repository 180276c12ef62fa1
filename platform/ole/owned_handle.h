// Ownership of the GDI and USER handles that the picture and font objects
// hold (internal to platform/ole).
#pragma once

#include <utility>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace sf::ole {

// Frees its handle when it goes, with the call that frees that kind.
// TryFree reports whether the handle is gone, so that a font that is still
// selected into a device context can be kept and freed later.
template <class Handle, auto Free>
class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(Handle h) : handle_(h) {}
  ~OwnedHandle() { TryFree(); }
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, Handle{})) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;

  Handle Get() const { return handle_; }
  explicit operator bool() const { return static_cast<bool>(handle_); }
  // Gives the handle up without freeing it.
  Handle Release() { return std::exchange(handle_, Handle{}); }

  bool TryFree() {
    if (handle_ && Free(handle_) != 0) handle_ = Handle{};
    return !handle_;
  }

 private:
  Handle handle_{};
};

using OwnedBitmap = OwnedHandle<HBITMAP, &DeleteObject>;
using OwnedFont = OwnedHandle<HFONT, &DeleteObject>;
using OwnedIcon = OwnedHandle<HICON, &DestroyIcon>;

}  // namespace sf::ole
