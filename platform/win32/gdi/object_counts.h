// The native layer's count of the objects made through the sf:: API and
// not yet released, per kind: what GdiLiveObjectCounts reports on the real
// platform, whose own count (GetGuiResources) is per process and not kept
// by every implementation of it. Internal to platform/win32.
#pragma once

#include "platform/gdi/gdi.h"

namespace sf::win32 {

void CountCreated(ObjectKind kind, int count = 1);
void CountReleased(ObjectKind kind);
// The kind of a live GDI object of the system's, before it is deleted;
// false for what the count does not keep (stock objects, a handle that is
// no object).
bool KindOfObject(HGDIOBJ object, ObjectKind* kind);

}  // namespace sf::win32
