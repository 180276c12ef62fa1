#include "events/coordinate_conversion.h"

#include "platform/ole/late_bound.h"

namespace sf::events {

namespace {

// Twips, the scale in which the events report when the container's is not
// used.
constexpr int16_t kTwips = 1;

// The scale to convert into. The panel's own mode is read before the
// container's, each time.
struct ConversionModes {
  int16_t from;
  int16_t to;
};

ConversionModes ModesFor(const EventSurface& surface, bool blnParentScale) {
  const int16_t panelMode = surface.ScaleMode();
  if (!blnParentScale) return {panelMode, kTwips};
  const int16_t containerMode = ContainerScaleMode(surface);
  return {panelMode, containerMode};
}

}  // namespace

int16_t ContainerScaleMode(const EventSurface& surface) {
  const Ref<DispatchObject> parent = surface.Parent();
  return GetProperty(parent.get(), "ScaleMode").ToInteger();
}

float ConvertX(const EventSurface& surface, bool blnParentScale, float X) {
  const ConversionModes modes = ModesFor(surface, blnParentScale);
  return surface.ScaleX(X, modes.from, modes.to);
}

float ConvertY(const EventSurface& surface, bool blnParentScale, float Y) {
  const ConversionModes modes = ModesFor(surface, blnParentScale);
  return surface.ScaleY(Y, modes.from, modes.to);
}

}  // namespace sf::events
