// The panel's surface as the host-event handlers see it: its scale members,
// its container and its event connection point.
#pragma once

#include "events/event_surface.h"
#include "panel/host/surface.h"

namespace sf::events {

class PanelEventSurface final : public EventSurface {
 public:
  explicit PanelEventSurface(host::Surface& surface) : surface_(surface) {}

  int16_t ScaleMode() const override { return surface_.ScaleMode(); }
  float ScaleX(float value, int16_t fromScale, int16_t toScale) const override {
    return surface_.ScaleX(value, fromScale, toScale);
  }
  float ScaleY(float value, int16_t fromScale, int16_t toScale) const override {
    return surface_.ScaleY(value, fromScale, toScale);
  }
  Ref<DispatchObject> Parent() const override { return surface_.Parent(); }
  void RaiseEvent(DISPID id, std::span<Variant> args) override { surface_.RaiseEvent(id, args); }

 private:
  host::Surface& surface_;
};

}  // namespace sf::events
