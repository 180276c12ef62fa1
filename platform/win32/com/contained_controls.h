// The controls a container placed inside the panel. A container that
// holds controls in a simple frame (OLEMISC_SIMPLEFRAME) makes their
// windows children of the frame's window: they are the objects of the
// container (IOleContainer::EnumObjects) whose window lies inside the
// panel's, in the container's order, each seen by its place in the panel
// (Left, Top, Width and Height in twips, the panel's scale).
#pragma once

#include <vector>

#include "platform/ole/dispatch_object.h"
#include "platform/win32/windows_api.h"

namespace sf::win32 {

// self is the panel's own object (left out); surface its window.
std::vector<Ref<DispatchObject>> ContainedControlsOf(IOleClientSite* site, IUnknown* self, ::HWND surface);

}  // namespace sf::win32
