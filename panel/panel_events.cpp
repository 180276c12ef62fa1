// The panel's input notifications: each raises its event of __Sheenframe
// through the host-event handlers and does nothing else. The mouse and drop
// coordinates follow blnParentScale; the handlers trap nothing, so an error
// while reading a scale mode goes to the run time that delivered the
// notification, and no event is raised for it.
#include "events/host_events.h"
#include "events/panel_event_surface.h"
#include "panel/sheenframe.h"

namespace sf {

void Sheenframe::Click() {
  events::PanelEventSurface port(surface_);
  events::RaiseClick(port);
}

void Sheenframe::DblClick() {
  events::PanelEventSurface port(surface_);
  events::RaiseDblClick(port);
}

void Sheenframe::MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y) {
  events::PanelEventSurface port(surface_);
  events::RaiseMouseDown(port, blnParentScale, Button, Shift, X, Y);
}

void Sheenframe::MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y) {
  events::PanelEventSurface port(surface_);
  events::RaiseMouseMove(port, blnParentScale, Button, Shift, X, Y);
}

void Sheenframe::MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y) {
  events::PanelEventSurface port(surface_);
  events::RaiseMouseUp(port, blnParentScale, Button, Shift, X, Y);
}

void Sheenframe::OLEStartDrag(const Ref<host::DataObject>& Data, int32_t& AllowedEffects) {
  events::PanelEventSurface port(surface_);
  events::RaiseOLEStartDrag(port, Data, AllowedEffects);
}

void Sheenframe::OLESetData(const Ref<host::DataObject>& Data, int16_t& DataFormat) {
  events::PanelEventSurface port(surface_);
  events::RaiseOLESetData(port, Data, DataFormat);
}

void Sheenframe::OLEGiveFeedback(int32_t& Effect, VARIANT_BOOL& DefaultCursors) {
  events::PanelEventSurface port(surface_);
  events::RaiseOLEGiveFeedback(port, Effect, DefaultCursors);
}

void Sheenframe::OLECompleteDrag(int32_t& Effect) {
  events::PanelEventSurface port(surface_);
  events::RaiseOLECompleteDrag(port, Effect);
}

void Sheenframe::OLEDragOver(const Ref<host::DataObject>& Data, int32_t& Effect, int16_t& Button, int16_t& Shift,
                             float& X, float& Y, int16_t& State) {
  events::PanelEventSurface port(surface_);
  events::RaiseOLEDragOver(port, blnParentScale, Data, Effect, Button, Shift, X, Y, State);
}

void Sheenframe::OLEDragDrop(const Ref<host::DataObject>& Data, int32_t& Effect, int16_t& Button, int16_t& Shift,
                             float& X, float& Y) {
  events::PanelEventSurface port(surface_);
  events::RaiseOLEDragDrop(port, blnParentScale, Data, Effect, Button, Shift, X, Y);
}

}  // namespace sf
