// The system-wide window-update lock: at most one window holds it.
#include "platform/user/window_objects.h"

namespace sf {

namespace {

HWND& LockedWindow() {
  static HWND locked{};
  return locked;
}

}  // namespace

namespace gdi {

void ReleaseLockOf(HWND hwnd) {
  if (LockedWindow() == hwnd) LockedWindow() = {};
}

}  // namespace gdi

BOOL LockWindowUpdate(HWND hwnd) {
  if (!hwnd) {
    LockedWindow() = {};
    return 1;
  }
  if (!gdi::FindWindowObject(hwnd)) return 0;
  // Locking the window that already holds the lock changes nothing and
  // succeeds; any other window has to wait for the release.
  if (LockedWindow() && LockedWindow() != hwnd) return 0;
  LockedWindow() = hwnd;
  return 1;
}

HWND GetLockedWindow() { return LockedWindow(); }

}  // namespace sf
