// A memory DC with a bitmap selected, for the run time's off-screen work
// and its hosts. The owning wrappers are the platform's own (user_owners.h).
#pragma once

#include "platform/user/user_owners.h"

namespace sf::runtime {

// A new 32-bit bitmap of its own, or a caller's bitmap borrowed for the
// canvas's lifetime. The members are in the order that tears them down
// safely: the bitmap is selected out before it is deleted.
class MemoryCanvas {
 public:
  MemoryCanvas(int width, int height)
      : dc_(CreateCompatibleDC(HDC{})),
        bitmap_(CreateBitmap(width, height, 1, 32, nullptr)),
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

}  // namespace sf::runtime
