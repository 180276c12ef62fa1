// Persistence: the panel's starting values for a new instance
// (InitProperties), and the exchange of its persisted properties with the
// host's property bag (WriteProperties, ReadProperties), each walking the
// property table: its rows give the keys in the order both directions
// handle them, each key's value type in the bag, its default, and the value
// of a new instance.
//
// Every step of the three entry points is guarded on its own: a failing
// step is skipped and the next one runs, and no error reaches the host.
#include "panel/sheenframe.h"
#include "platform/base/automation_error.h"

namespace sf {

// A failing step is skipped (Guarded), so that one bad value or one refusing
// platform call costs only its own property.

Variant Sheenframe::PersistedDefault(const panel::Property& property) const {
  if (const std::optional<Variant> fixed = property.BagDefault()) return *fixed;
  return Variant(surface_.AmbientFont());
}

// The values go straight into the members and platform objects, not through
// the puts: no check, no notification, and no repaint until the last step.
void Sheenframe::StoreNewValue(const panel::Property& property) {
  switch (property.New()) {
    case panel::NewValue::BagDefault: StoreProperty(property.Row(), PersistedDefault(property)); return;
    case panel::NewValue::AmbientDisplayName: StoreProperty(property.Row(), surface_.AmbientDisplayName()); return;
    case panel::NewValue::PlatformDefault:
    case panel::NewValue::None: return;
  }
}

// ---------------------------------------------------------------------------
// The three entry points
// ---------------------------------------------------------------------------

void Sheenframe::InitProperties() {
  Guarded([&] { blnInitializing = true; });
  for (const panel::Property& property : panel::Properties()) Guarded([&] { StoreNewValue(property); });
  // Each size change runs the Resize handler, which sizes the draw area and
  // raises Resize but does not repaint while blnInitializing is set.
  Guarded([&] { surface_.put_Height(510); });
  Guarded([&] { surface_.put_Width(1230); });
  Guarded([&] { ProbeParentScaleMode(); });
  Guarded([&] { blnInitializing = false; });
  Guarded([&] { RedrawAll(); });
}

// The values are stored without the puts' checks, so an out-of-range value
// that an earlier load brought in survives the next save and load. Only the
// rows that load through their puts (Enabled, MouseIcon) notify the host.
void Sheenframe::ReadProperties(host::PropertyBag& bag) {
  for (const panel::Property& property : panel::Properties()) {
    if (!property.Persisted()) continue;
    Guarded([&] {
      const Variant value =
          panel::ConvertTo(property.BagType(), bag.ReadProperty(property.BagKey(), PersistedDefault(property)));
      if (property.Row().bag.throughPut)
        ApplyPut(property, value);
      else
        StoreProperty(property.Row(), value);
    });
  }
  Guarded([&] { ProbeParentScaleMode(); });
  Guarded([&] { RedrawAll(); });
}

void Sheenframe::WriteProperties(host::PropertyBag& bag) {
  for (const panel::Property& property : panel::Properties()) {
    if (!property.Persisted()) continue;
    Guarded([&] {
      bag.WriteProperty(property.BagKey(), panel::ConvertTo(property.BagType(), PropertyValue(property.Row())),
                        PersistedDefault(property));
    });
  }
}

}  // namespace sf
