// The coordinates that the mouse and drop events report: the run time's x
// and y, measured from the panel's top-left corner in the panel's own
// scale, converted into the container's scale when blnParentScale is set,
// else into twips.
//
// Both scale modes are read anew for each of the two conversions (the
// container's late-bound, by name, through the surface's Parent), so that
// a change of either shows at the next event. The values are lengths, not
// positions: no origin moves, and nothing is rounded. An error while
// reading a scale mode, or a scale mode the conversion does not know, goes
// to the caller as an automation error.
#pragma once

#include <cstdint>

#include "events/event_surface.h"

namespace sf::events {

// The container's ScaleMode, read by name: 91 without a container, 438 for
// a container without one.
int16_t ContainerScaleMode(const EventSurface& surface);

// X' and Y'.
float ConvertX(const EventSurface& surface, bool blnParentScale, float X);
float ConvertY(const EventSurface& surface, bool blnParentScale, float Y);

}  // namespace sf::events
