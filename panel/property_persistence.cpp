// Persistence: the panel's starting values for a new instance
// (InitProperties), and the exchange of its 25 persisted properties with
// the host's property bag (WriteProperties, ReadProperties).
//
// One table holds the keys, in the order both directions handle them, with
// each key's value type in the bag, its default and where its value lives.
// Every step of the three entry points is guarded on its own: a failing
// step is skipped and the next one runs, and no error reaches the host.
#include <iterator>
#include <string>

#include "panel/sheenframe.h"
#include "platform/base/numerics.h"

namespace sf {

namespace {

// The value types of the bag's entries.
enum class BagType : uint8_t { Long, Integer, Double, String, Boolean, Font, Picture };

// A number's or boolean's default (true is -1); a string defaults to the
// empty string, a picture to Nothing and the font to the host's ambient
// font, whatever this holds.
struct BagDefault {
  double number = 0;
};
constexpr BagDefault Number(double value) { return {value}; }
constexpr BagDefault Color(uint32_t oleColor) { return {static_cast<double>(static_cast<int32_t>(oleColor))}; }
constexpr BagDefault kTrue{-1};
constexpr BagDefault kFalse{0};
constexpr BagDefault kNone{};

// The value as the bag's type for the key: the platform's standard
// conversions (numbers to long or integer with halves to even), and for
// objects a query for the font or picture interface. Raises what the
// conversion raises (13, 6).
Variant ConvertForBag(BagType type, const Variant& value) {
  switch (type) {
    case BagType::Long: return Variant(value.ToLong());
    case BagType::Integer: return Variant(value.ToInteger());
    case BagType::Double: return Variant(value.ToDouble());
    case BagType::String: return Variant(value.ToString());
    case BagType::Boolean: return Variant(value.ToVariantBool());
    case BagType::Font: return Variant(value.ToObjectOf<FontObject>());
    case BagType::Picture: return Variant(value.ToObjectOf<Picture>());
  }
  throw AutomationError(kErrTypeMismatch);
}

}  // namespace

struct Sheenframe::PersistedProperty {
  std::string_view key;
  BagType type;
  BagDefault defaultValue;
  // Stores a value already converted to the row's type.
  void (*read)(Sheenframe& panel, const Variant& value);
  // The current value of the same place.
  Variant (*write)(const Sheenframe& panel);
};

std::span<const Sheenframe::PersistedProperty> Sheenframe::PersistedProperties() {
  using P = Sheenframe;
  using V = const Variant&;
  // Alphabetical by key. Only Enabled and MouseIcon go through their puts
  // (and so notify the host); the rest are set directly, without checks.
  static constexpr PersistedProperty kRows[] = {
      {"Alignment", BagType::Long, Number(7), [](P& p, V v) { p.stored.Alignment = v.ToLong(); },
       [](const P& p) { return Variant(p.stored.Alignment); }},
      {"AlignmentCushion", BagType::Long, Number(3), [](P& p, V v) { p.stored.AlignmentCushion = v.ToLong(); },
       [](const P& p) { return Variant(p.stored.AlignmentCushion); }},
      {"Appearance", BagType::Long, Number(5), [](P& p, V v) { p.stored.Appearance = v.ToLong(); },
       [](const P& p) { return Variant(p.stored.Appearance); }},
      {"AutoSize", BagType::Long, Number(0), [](P& p, V v) { p.stored.AutoSize = v.ToLong(); },
       [](const P& p) { return Variant(p.stored.AutoSize); }},
      {"BackColor", BagType::Long, Color(0x8000000F),
       [](P& p, V v) { p.picDrawArea.put_BackColor(OleColor::FromLong(v.ToLong())); },
       [](const P& p) { return Variant(p.picDrawArea.get_BackColor()); }},
      {"BevelIntensity", BagType::Long, Number(20), [](P& p, V v) { p.stored.BevelIntensity = v.ToLong(); },
       [](const P& p) { return Variant(p.stored.BevelIntensity); }},
      {"BevelWidth", BagType::Long, Number(3), [](P& p, V v) { p.stored.BevelWidth = v.ToLong(); },
       [](const P& p) { return Variant(p.stored.BevelWidth); }},
      {"BorderColor", BagType::Long, Color(0x8000000F),
       [](P& p, V v) { p.stored.BorderColor = OleColor::FromLong(v.ToLong()); },
       [](const P& p) { return Variant(p.stored.BorderColor); }},
      {"Caption", BagType::String, kNone, [](P& p, V v) { p.stored.Caption = v.ToString(); },
       [](const P& p) { return Variant(p.stored.Caption); }},
      {"CaptionStyle", BagType::Long, Number(0), [](P& p, V v) { p.stored.CaptionStyle = v.ToLong(); },
       [](const P& p) { return Variant(p.stored.CaptionStyle); }},
      {"Enabled", BagType::Boolean, kTrue, [](P& p, V v) { p.put_Enabled(v.ToVariantBool()); },
       [](const P& p) { return Variant(p.surface.get_Enabled()); }},
      {"Font", BagType::Font, kNone, [](P& p, V v) { p.picDrawArea.putref_Font(v.ToObjectOf<FontObject>()); },
       [](const P& p) { return Variant(p.picDrawArea.get_Font()); }},
      {"ForeColor", BagType::Long, Color(0x80000012),
       [](P& p, V v) { p.picDrawArea.put_ForeColor(OleColor::FromLong(v.ToLong())); },
       [](const P& p) { return Variant(p.picDrawArea.get_ForeColor()); }},
      {"GradientAngle", BagType::Double, Number(0.0), [](P& p, V v) { p.stored.GradientAngle = v.ToDouble(); },
       [](const P& p) { return Variant(p.stored.GradientAngle); }},
      {"GradientBlendMode", BagType::Long, Number(0), [](P& p, V v) { p.stored.GradientBlendMode = v.ToLong(); },
       [](const P& p) { return Variant(p.stored.GradientBlendMode); }},
      {"GradientColor1", BagType::Long, Color(0x8000000F),
       [](P& p, V v) { p.stored.GradientColor1 = OleColor::FromLong(v.ToLong()); },
       [](const P& p) { return Variant(p.stored.GradientColor1); }},
      {"GradientColor2", BagType::Long, Color(0x8000000F),
       [](P& p, V v) { p.stored.GradientColor2 = OleColor::FromLong(v.ToLong()); },
       [](const P& p) { return Variant(p.stored.GradientColor2); }},
      {"GradientRepetitions", BagType::Double, Number(1.0),
       [](P& p, V v) { p.stored.GradientRepetitions = v.ToDouble(); },
       [](const P& p) { return Variant(p.stored.GradientRepetitions); }},
      {"GradientType", BagType::Long, Number(0), [](P& p, V v) { p.stored.GradientType = v.ToLong(); },
       [](const P& p) { return Variant(p.stored.GradientType); }},
      {"MouseIcon", BagType::Picture, kNone, [](P& p, V v) { p.putref_MouseIcon(v.ToObjectOf<Picture>()); },
       [](const P& p) { return Variant(p.get_MouseIcon()); }},
      {"MousePointer", BagType::Integer, Number(0), [](P& p, V v) { p.surface.put_MousePointer(v.ToInteger()); },
       [](const P& p) { return Variant(p.surface.get_MousePointer()); }},
      {"OLEDropMode", BagType::Integer, Number(0), [](P& p, V v) { p.surface.put_OLEDropMode(v.ToInteger()); },
       [](const P& p) { return Variant(p.surface.get_OLEDropMode()); }},
      {"Picture", BagType::Picture, kNone, [](P& p, V v) { p.stored.Picture = v.ToObjectOf<Picture>(); },
       [](const P& p) { return Variant(p.stored.Picture); }},
      {"Style", BagType::Long, Number(0), [](P& p, V v) { p.stored.Style = v.ToLong(); },
       [](const P& p) { return Variant(p.stored.Style); }},
      {"UseClassicBorders", BagType::Boolean, kFalse, [](P& p, V v) { p.stored.UseClassicBorders = v.ToVariantBool(); },
       [](const P& p) { return Variant(p.stored.UseClassicBorders); }},
  };
  static_assert(std::size(kRows) == 25, "the panel persists 25 properties");
  return kRows;
}

// The default that both ReadProperty and WriteProperty receive for a key.
Variant Sheenframe::PersistedDefault(const PersistedProperty& row) const {
  switch (row.type) {
    case BagType::Long: return Variant(RoundHalfEven(row.defaultValue.number));
    case BagType::Integer: return Variant(RoundHalfEvenToInt16(row.defaultValue.number));
    case BagType::Double: return Variant(row.defaultValue.number);
    case BagType::String: return Variant(std::string());
    case BagType::Boolean: return Variant(row.defaultValue.number != 0);
    case BagType::Font: return Variant(surface.AmbientFont());
    case BagType::Picture: return Variant(nullptr);
  }
  return Variant();
}

// ---------------------------------------------------------------------------
// The three entry points
// ---------------------------------------------------------------------------
//
// Each step is guarded: a failing one is skipped, so that one bad value or
// one refusing platform call costs only its own property.

// The values go straight into the members and platform objects, not through
// the puts: no check, no notification, and no repaint until the last step.
void Sheenframe::InitProperties() {
  Guarded([&] { blnInitializing = true; });
  Guarded([&] {
    stored.Alignment = sfaCenterMiddle;
    stored.AlignmentCushion = 3;
    stored.Appearance = sfaEtched;
    stored.AutoSize = sfasNone;
    stored.BevelIntensity = 20;
    stored.BevelWidth = 3;
    stored.BorderColor = OleColor{0x8000000F};
  });
  Guarded([&] { stored.Caption = surface.AmbientDisplayName(); });
  Guarded([&] { stored.CaptionStyle = sfcStandard; });
  Guarded([&] { picDrawArea.putref_Font(surface.AmbientFont()); });
  Guarded([&] {
    stored.GradientAngle = 0.0;
    stored.GradientBlendMode = gbmRGB;
    stored.GradientColor1 = OleColor{0x8000000F};
    stored.GradientColor2 = OleColor{0x8000000F};
    stored.GradientRepetitions = 1.0;
    stored.GradientType = gtNormal;
    stored.Picture = nullptr;
    stored.Style = sfsStandard;
    stored.UseClassicBorders = VARIANT_FALSE;
  });
  // Each size change runs the Resize handler, which sizes the draw area and
  // raises Resize but does not repaint while blnInitializing is set.
  Guarded([&] { surface.put_Height(510); });
  Guarded([&] { surface.put_Width(1230); });
  Guarded([&] { ProbeParentScaleMode(); });
  Guarded([&] { blnInitializing = false; });
  Guarded([&] { RedrawAll(); });
}

// The values are stored without the puts' checks, so an out-of-range value
// that an earlier load brought in survives the next save and load.
void Sheenframe::ReadProperties(host::PropertyBag& bag) {
  for (const PersistedProperty& row : PersistedProperties()) {
    Guarded([&] {
      const Variant value = bag.ReadProperty(row.key, PersistedDefault(row));
      row.read(*this, ConvertForBag(row.type, value));
    });
  }
  Guarded([&] { ProbeParentScaleMode(); });
  Guarded([&] { RedrawAll(); });
}

void Sheenframe::WriteProperties(host::PropertyBag& bag) {
  for (const PersistedProperty& row : PersistedProperties())
    Guarded([&] { bag.WriteProperty(row.key, ConvertForBag(row.type, row.write(*this)), PersistedDefault(row)); });
}

}  // namespace sf
