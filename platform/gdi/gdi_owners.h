// Owning wrappers for GDI objects and a scoped selection: the one set of
// them that every layer uses.
//
// Declare a ScopedSelect after the object it selects, so that the object is
// selected out of the DC before its owner deletes it.
#pragma once

#include <utility>

#include "platform/gdi/gdi.h"

namespace sf {

// Frees its handle, with the call that frees that kind, when it goes.
// TryFree reports whether the handle is gone: GDI keeps an object that is
// still selected into a DC, and the owner then keeps the handle too.
template <class Handle, auto Free>
class Owned {
 public:
  Owned() = default;
  explicit Owned(Handle handle) : handle_(handle) {}
  ~Owned() { TryFree(); }
  Owned(Owned&& other) noexcept : handle_(std::exchange(other.handle_, Handle{})) {}
  Owned& operator=(Owned&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;

  Handle get() const { return handle_; }
  explicit operator bool() const { return static_cast<bool>(handle_); }
  // Gives the handle up without freeing it.
  Handle release() { return std::exchange(handle_, Handle{}); }
  bool TryFree() {
    if (handle_ && Free(handle_) != 0) handle_ = Handle{};
    return !handle_;
  }

 private:
  Handle handle_{};
};

using OwnedDC = Owned<HDC, &DeleteDC>;
using OwnedBitmap = Owned<HBITMAP, &DeleteObject>;
using OwnedPen = Owned<HPEN, &DeleteObject>;
using OwnedBrush = Owned<HBRUSH, &DeleteObject>;
using OwnedFont = Owned<HFONT, &DeleteObject>;
using OwnedPalette = Owned<HPALETTE, &DeleteObject>;

class ScopedSelect {
 public:
  ScopedSelect(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~ScopedSelect() {
    if (previous_) SelectObject(dc_, previous_);
  }
  ScopedSelect(const ScopedSelect&) = delete;
  ScopedSelect& operator=(const ScopedSelect&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace sf
