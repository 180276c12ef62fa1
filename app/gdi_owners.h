// Owning wrappers for the GDI and USER objects the host program creates, and
// a scoped selection. Declare a ScopedSelect after the object it selects, so
// that the object is selected out before it is deleted.
#pragma once

#include <utility>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace sf::app {

template <class Handle, auto Release>
class Owned {
 public:
  Owned() = default;
  explicit Owned(Handle handle) : handle_(handle) {}
  ~Owned() {
    if (handle_) Release(handle_);
  }
  Owned(Owned&& other) noexcept : handle_(std::exchange(other.handle_, Handle{})) {}
  Owned& operator=(Owned&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;

  Handle get() const { return handle_; }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_{};
};

using OwnedDC = Owned<HDC, &DeleteDC>;
using OwnedBitmap = Owned<HBITMAP, &DeleteObject>;
using OwnedPen = Owned<HPEN, &DeleteObject>;
using OwnedBrush = Owned<HBRUSH, &DeleteObject>;
using OwnedFont = Owned<HFONT, &DeleteObject>;
using OwnedIcon = Owned<HICON, &DestroyIcon>;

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

// A memory DC drawing into its own bitmap: 32-bit colour, or monochrome for
// bitsPerPixel 1. The members are in the order that tears them down safely.
class Canvas {
 public:
  Canvas(int width, int height, UINT bitsPerPixel = 32)
      : dc_(CreateCompatibleDC(HDC{})),
        bitmap_(CreateBitmap(width, height, 1, bitsPerPixel, nullptr)),
        select_(dc_.get(), bitmap_.get()) {}

  HDC dc() const { return dc_.get(); }
  HBITMAP bitmap() const { return bitmap_.get(); }
  bool ok() const { return dc_ && bitmap_; }

 private:
  OwnedDC dc_;
  OwnedBitmap bitmap_;
  ScopedSelect select_;
};

// A pen or brush selected for the lifetime of the object.
class SelectedPen {
 public:
  SelectedPen(HDC dc, COLORREF color, int style = PS_SOLID)
      : pen_(CreatePen(style, 1, color)), select_(dc, pen_.get()) {}

 private:
  OwnedPen pen_;
  ScopedSelect select_;
};

class SelectedBrush {
 public:
  SelectedBrush(HDC dc, COLORREF color) : brush_(CreateSolidBrush(color)), select_(dc, brush_.get()) {}

 private:
  OwnedBrush brush_;
  ScopedSelect select_;
};

}  // namespace sf::app
