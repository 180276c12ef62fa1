// Owning wrappers for USER objects, beside the GDI ones.
#pragma once

#include "platform/gdi/gdi_owners.h"
#include "platform/user/user.h"

namespace sf {

using OwnedIcon = Owned<HICON, &DestroyIcon>;
using OwnedWindow = Owned<HWND, &DestroyWindow>;

// A screen DC that GetDC(0) handed out, given back with ReleaseDC(0, ...).
inline int ReleaseScreenDC(HDC dc) { return ReleaseDC(HWND{}, dc); }
using OwnedScreenDC = Owned<HDC, &ReleaseScreenDC>;

}  // namespace sf
