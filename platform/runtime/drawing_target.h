// The smallest drawing object a host can hand a renderer: a window and the
// device context to draw into, exposed by name through dispatch as hWnd and
// hDc, the way a picture box or a form exposes them.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/ole/dispatch_table.h"
#include "platform/runtime/runtime_api.h"

namespace sf::runtime {

class SF_RUNTIME_API DrawingTarget final : public Dispatchable<DrawingTarget> {
 public:
  DrawingTarget(HWND hwnd, HDC hdc) : hwnd_(hwnd), hdc_(hdc) {}

  static const DispatchTable<DrawingTarget>& DispatchMembers() {
    static const DispatchTable<DrawingTarget> table(Get<&DrawingTarget::get_hWnd>("hWnd", 1),
                                                    Get<&DrawingTarget::get_hDc>("hDc", 2));
    return table;
  }
  // Handles travel as Longs, bit for bit.
  int32_t get_hWnd() { return static_cast<int32_t>(hwnd_.value); }
  int32_t get_hDc() { return static_cast<int32_t>(hdc_.value); }

 private:
  HWND hwnd_;
  HDC hdc_;
};

}  // namespace sf::runtime
