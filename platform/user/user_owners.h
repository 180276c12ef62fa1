// Owning wrappers for USER objects, beside the GDI ones.
#pragma once

#include "platform/gdi/gdi_owners.h"
#include "platform/user/user.h"

namespace sf {

using OwnedIcon = Owned<HICON, &DestroyIcon>;
using OwnedWindow = Owned<HWND, &DestroyWindow>;

}  // namespace sf
