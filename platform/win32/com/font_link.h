// A font of the system's (IFont, a StdFont a client made) as the system's
// code holds it: a FontObject with the same attributes, kept alike in both
// directions for as long as both live. A change of the system's font (its
// IPropertyNotifySink) reaches the FontObject, which tells its observers
// (the draw area draws with it again); a put on the FontObject reaches the
// system's font. Either way the other hears of it once.
#pragma once

#include "platform/ole/font_object.h"
#include "platform/win32/windows_api.h"

namespace sf::win32 {

// The FontObject that stands for the system's font: the one made for it
// before while that lives, or a new one.
Ref<FontObject> LinkedFont(IFont* font);
// The system's font a FontObject stands for, with a reference for the
// caller, or null for one of the system's code's own.
IDispatch* PlatformFontOf(const FontObject& font);

}  // namespace sf::win32
