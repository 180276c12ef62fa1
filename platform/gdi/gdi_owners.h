// Owning wrappers for GDI objects, scoped selections and the memory canvas:
// the one set of them that every layer uses.
//
// Declare a ScopedSelect after the object it selects, so that the object is
// selected out of the DC before its owner deletes it. Code that must release
// in an order of its own (the transparent picture painter) ends each one
// early, by TryFree and Restore, and the destructors then find nothing
// left to do.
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
  ~ScopedSelect() { Restore(); }
  ScopedSelect(const ScopedSelect&) = delete;
  ScopedSelect& operator=(const ScopedSelect&) = delete;

  // Selects the previous object back now; once only.
  void Restore() {
    if (previous_) SelectObject(dc_, std::exchange(previous_, HGDIOBJ{}));
  }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// A palette selected into a DC and realised there, until the DC's previous
// palette is selected back and realised. Palettes are selected as
// background palettes: the platform's memory DCs never claim the system
// palette.
class ScopedPalette {
 public:
  ScopedPalette(HDC dc, HPALETTE palette) : dc_(dc), previous_(SelectPalette(dc, palette, kBackground)) {
    RealizePalette(dc_);
  }
  ~ScopedPalette() { Restore(); }
  ScopedPalette(const ScopedPalette&) = delete;
  ScopedPalette& operator=(const ScopedPalette&) = delete;

  // Selects the previous palette back now and realises it; once only.
  void Restore() {
    if (!std::exchange(active_, false)) return;
    SelectPalette(dc_, previous_, kBackground);
    RealizePalette(dc_);
  }

 private:
  static constexpr BOOL kBackground = 1;

  HDC dc_;
  HPALETTE previous_;
  bool active_ = true;
};

// A pen or brush of one colour, made and selected for the lifetime of the
// object.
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

// A memory DC drawing into a bitmap: a new one of its own (32-bit colour,
// or monochrome for bitsPerPixel 1), or a caller's bitmap borrowed for the
// canvas's lifetime. The members are in the order that tears them down
// safely: the bitmap is selected out before it is deleted.
class MemoryCanvas {
 public:
  MemoryCanvas(int width, int height, UINT bitsPerPixel = 32)
      : dc_(CreateCompatibleDC(HDC{})),
        bitmap_(CreateBitmap(width, height, 1, bitsPerPixel, nullptr)),
        select_(dc_.get(), bitmap_.get()),
        selected_(bitmap_.get()) {}
  explicit MemoryCanvas(HBITMAP borrowed)
      : dc_(CreateCompatibleDC(HDC{})), select_(dc_.get(), borrowed), selected_(borrowed) {}

  HDC dc() const { return dc_.get(); }
  HBITMAP bitmap() const { return selected_; }
  // False when the DC or bitmap could not be made or the bitmap could not
  // be selected (a bitmap already selected into another DC).
  bool ok() const { return dc_ && selected_ && GetCurrentObject(dc_.get(), OBJ_BITMAP) == HGDIOBJ(selected_); }

 private:
  OwnedDC dc_;
  OwnedBitmap bitmap_;
  ScopedSelect select_;
  HBITMAP selected_;
};

}  // namespace sf
