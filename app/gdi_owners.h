// The platform's owning wrappers, and the canvases the host program draws on.
#pragma once

#include "platform/user/user_owners.h"

namespace sf::app {

using sf::Owned;
using sf::OwnedBitmap;
using sf::OwnedBrush;
using sf::OwnedDC;
using sf::OwnedFont;
using sf::OwnedIcon;
using sf::OwnedPen;
using sf::ScopedSelect;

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
