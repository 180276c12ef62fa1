// The panel's property table: one row per property of _Sheenframe, in the
// interface's order, holding every fact about the property that the panel
// acts on. The automation binding, the puts, InitProperties, ReadProperties,
// WriteProperties and the host's property listing all walk these rows; the
// type library adds each property's type, description and category, and a
// start-up check ties the two together one to one (panel_properties.h).
//
// The columns:
// - the member of _Sheenframe, which is also the property-bag key;
// - the value type: what the put takes and the get returns;
// - where the value lives: a field of the panel's stored values, or a
//   property of the draw area, the surface or the draw area's font;
// - the bag entry of a persisted property: its type in the bag, its default
//   (passed to both ReadProperty and WriteProperty), and whether loading
//   goes through the put, and so notifies the host;
// - the value of a new instance, after InitProperties;
// - the put's check: none, a range, or the range of the enumeration that
//   the type library gives as the property's type;
// - the repaint the put ends with, and when it runs;
// - whether the put recomputes the border colours.
//
// The table is pure data: it names places, it does not reach them, so that a
// host can read it without the control (the panel interprets the places).
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/base/color.h"
#include "platform/ole/font_object.h"
#include "platform/ole/picture.h"
#include "platform/ole/variant.h"

namespace sf::panel {

// The values the panel keeps in its own members. The enumerations are kept
// as 32-bit values, so a value outside its enumeration survives.
struct StoredValues {
  int32_t Alignment = 0;
  int32_t AlignmentCushion = 0;
  int32_t Appearance = 0;
  int32_t AutoSize = 0;
  int32_t BevelIntensity = 0;
  int32_t BevelWidth = 0;
  OleColor BorderColor;
  std::string Caption;
  int32_t CaptionStyle = 0;
  double GradientAngle = 0;
  int32_t GradientBlendMode = 0;
  OleColor GradientColor1;
  OleColor GradientColor2;
  double GradientRepetitions = 0;
  int32_t GradientType = 0;
  Ref<sf::Picture> Picture;
  int32_t Style = 0;
  VARIANT_BOOL UseClassicBorders = VARIANT_FALSE;
};

// ---------------------------------------------------------------------------
// The vocabulary of the columns
// ---------------------------------------------------------------------------

// The automation types of the values; Color is an OLE_COLOR, which the bag
// keeps as a Long.
enum class ValueType : uint8_t { Boolean, Integer, Long, Single, Double, String, Color, Picture, Font };

// The C++ type of each value type, as the automation binding converts to it.
template <ValueType>
struct CppValue;
template <>
struct CppValue<ValueType::Boolean> : std::type_identity<VARIANT_BOOL> {};
template <>
struct CppValue<ValueType::Integer> : std::type_identity<int16_t> {};
template <>
struct CppValue<ValueType::Long> : std::type_identity<int32_t> {};
template <>
struct CppValue<ValueType::Single> : std::type_identity<float> {};
template <>
struct CppValue<ValueType::Double> : std::type_identity<double> {};
template <>
struct CppValue<ValueType::String> : std::type_identity<std::string> {};
template <>
struct CppValue<ValueType::Color> : std::type_identity<OleColor> {};
template <>
struct CppValue<ValueType::Picture> : std::type_identity<Ref<sf::Picture>> {};
template <>
struct CppValue<ValueType::Font> : std::type_identity<Ref<FontObject>> {};
template <ValueType T>
using CppValueOf = typename CppValue<T>::type;

// Objects are put by reference (Set obj.Picture = p), everything else by
// value.
constexpr bool IsObject(ValueType type) { return type == ValueType::Picture || type == ValueType::Font; }

// Where a value lives.
enum class Place : uint8_t {
  StoredMember,  // a field of StoredValues
  DrawAreaBackColor,
  DrawAreaForeColor,
  DrawAreaFont,  // the font object itself, held by reference
  SurfaceEnabled,
  SurfaceMousePointer,
  SurfaceMouseIcon,
  SurfaceOLEDropMode,
  SurfaceHDC,             // read-only
  SurfaceHWnd,            // read-only
  DrawAreaFontAttribute,  // an attribute of the draw area's font object, by its dispatch id
};

using StoredField =
    std::variant<std::monostate, int32_t StoredValues::*, double StoredValues::*, OleColor StoredValues::*,
                 std::string StoredValues::*, Ref<sf::Picture> StoredValues::*, VARIANT_BOOL StoredValues::*>;

struct Storage {
  Place place = Place::StoredMember;
  StoredField field = {};
  DISPID fontAttribute = 0;

  constexpr bool ReadOnly() const { return place == Place::SurfaceHDC || place == Place::SurfaceHWnd; }
};

template <class T>
constexpr Storage Stored(T StoredValues::*field) {
  return {Place::StoredMember, field};
}
constexpr Storage At(Place place) { return {place}; }
constexpr Storage FontAttribute(DISPID id) { return {Place::DrawAreaFontAttribute, {}, id}; }

// A persisted property's entry in the property bag. The default of a number
// or boolean (true is -1) is the number; a string's is the empty string, a
// picture's Nothing, and the font's the host's ambient font.
struct BagEntry {
  bool persisted = false;
  ValueType type = ValueType::Long;
  double defaultNumber = 0;
  // Loading goes through the property's put, which notifies the host.
  bool throughPut = false;
};

constexpr BagEntry kNotPersisted{};
constexpr BagEntry Bag(ValueType type, double defaultNumber = 0) { return {true, type, defaultNumber}; }
constexpr BagEntry BagThroughPut(ValueType type, double defaultNumber = 0) { return {true, type, defaultNumber, true}; }
// An OLE_COLOR default, as the Long the bag holds.
constexpr double AsLong(uint32_t oleColor) { return static_cast<int32_t>(oleColor); }
constexpr double kTrue = -1;
constexpr double kFalse = 0;

// The value of a new instance, after InitProperties.
enum class NewValue : uint8_t {
  None,        // no value of its own: a font attribute (the font's) or a handle
  BagDefault,  // InitProperties sets the bag default
  // The draw area's or the surface's own default, which equals the bag
  // default; InitProperties leaves it alone.
  PlatformDefault,
  AmbientDisplayName,  // InitProperties sets the host's name for the instance
};

// The values a put accepts; a refused value changes nothing and raises no
// error.
enum class CheckKind : uint8_t {
  None,
  Range,      // low <= value <= high, so a NaN is refused
  EnumRange,  // the range of the property's enumeration in the type library
};

struct Check {
  CheckKind kind = CheckKind::None;
  double low = -std::numeric_limits<double>::infinity();
  double high = std::numeric_limits<double>::infinity();
};

constexpr Check kNoCheck{};
constexpr Check kEnumRange{CheckKind::EnumRange};
constexpr Check AtLeast(double low) { return {CheckKind::Range, low}; }
constexpr Check Between(double low, double high) { return {CheckKind::Range, low, high}; }

// The repaint that ends a put: RedrawFrame, RedrawAll (which also renders
// the gradient and recomputes the border colours) or the Resize handler.
enum class Redraw : uint8_t { None, Frame, All, ResizeHandler };

// When the repaint runs, judged on the values before the put stores.
enum class When : uint8_t {
  Always,
  StylePaintsBackColor,  // Style is sfsStandard, sfsPicture or sfsTransparent
  Bevelled,              // Appearance is sfaBevelRaised or sfaBevelInset
  ClassicBorders,        // UseClassicBorders is true
  GradientStyle,         // Style is sfsGradient
  PictureStyle,          // Style is sfsPicture
};

struct Repaint {
  Redraw redraw = Redraw::None;
  When when = When::Always;
};

constexpr Repaint kNoRepaint{};
constexpr Repaint kFrame{Redraw::Frame};
constexpr Repaint kAll{Redraw::All};
constexpr Repaint kResizeHandler{Redraw::ResizeHandler};
constexpr Repaint FrameWhen(When when) { return {Redraw::Frame, when}; }
constexpr Repaint AllWhen(When when) { return {Redraw::All, when}; }

struct PropertyRow {
  std::string_view name;
  ValueType type;
  Storage storage;
  BagEntry bag;
  NewValue newValue;
  Check check;
  Repaint repaint;
  bool recomputesBorderColors = false;
};

// ---------------------------------------------------------------------------
// The table
// ---------------------------------------------------------------------------

namespace table_detail {

using V = StoredValues;
using enum ValueType;
using enum NewValue;
using enum Place;
using enum When;
constexpr bool kRecomputesBorderColors = true;

// clang-format off
inline constexpr std::array<PropertyRow, 33> kPropertyRows{{
  // member               value    where it lives                     bag entry                      New value           check           repaint
  {"Alignment",           Long,    Stored(&V::Alignment),             Bag(Long, 7),                  BagDefault,         kNoCheck,       kFrame},
  {"AlignmentCushion",    Long,    Stored(&V::AlignmentCushion),      Bag(Long, 3),                  BagDefault,         AtLeast(0),     kFrame},
  {"Appearance",          Long,    Stored(&V::Appearance),            Bag(Long, 5),                  BagDefault,         kNoCheck,       kFrame},
  {"AutoSize",            Long,    Stored(&V::AutoSize),              Bag(Long, 0),                  BagDefault,         kNoCheck,       kResizeHandler},
  {"BackColor",           Color,   At(DrawAreaBackColor),             Bag(Long, AsLong(0x8000000F)), PlatformDefault,    kNoCheck,       FrameWhen(StylePaintsBackColor)},
  {"BevelIntensity",      Long,    Stored(&V::BevelIntensity),        Bag(Long, 20),                 BagDefault,         kNoCheck,       FrameWhen(Bevelled)},
  {"BevelWidth",          Long,    Stored(&V::BevelWidth),            Bag(Long, 3),                  BagDefault,         kNoCheck,       FrameWhen(Bevelled)},
  {"BorderColor",         Color,   Stored(&V::BorderColor),           Bag(Long, AsLong(0x8000000F)), BagDefault,         kNoCheck,       FrameWhen(ClassicBorders),      kRecomputesBorderColors},
  {"Caption",             String,  Stored(&V::Caption),               Bag(String),                   AmbientDisplayName, kNoCheck,       kFrame},
  {"CaptionStyle",        Long,    Stored(&V::CaptionStyle),          Bag(Long, 0),                  BagDefault,         kEnumRange,     kFrame},
  {"Enabled",             Boolean, At(SurfaceEnabled),                BagThroughPut(Boolean, kTrue), PlatformDefault,    kNoCheck,       kNoRepaint},
  {"Font",                Font,    At(DrawAreaFont),                  Bag(Font),                     BagDefault,         kNoCheck,       kFrame},
  {"FontBold",            Boolean, FontAttribute(DISPID_FONT_BOLD),   kNotPersisted,                 None,               kNoCheck,       kFrame},
  {"FontItalic",          Boolean, FontAttribute(DISPID_FONT_ITALIC), kNotPersisted,                 None,               kNoCheck,       kFrame},
  {"FontName",            String,  FontAttribute(DISPID_FONT_NAME),   kNotPersisted,                 None,               kNoCheck,       kFrame},
  {"FontSize",            Single,  FontAttribute(DISPID_FONT_SIZE),   kNotPersisted,                 None,               kNoCheck,       kFrame},
  {"FontStrikethrough",   Boolean, FontAttribute(DISPID_FONT_STRIKE), kNotPersisted,                 None,               kNoCheck,       kFrame},
  {"FontUnderline",       Boolean, FontAttribute(DISPID_FONT_UNDER),  kNotPersisted,                 None,               kNoCheck,       kFrame},
  {"ForeColor",           Color,   At(DrawAreaForeColor),             Bag(Long, AsLong(0x80000012)), PlatformDefault,    kNoCheck,       kFrame},
  {"GradientAngle",       Double,  Stored(&V::GradientAngle),         Bag(Double, 0.0),              BagDefault,         kNoCheck,       AllWhen(GradientStyle)},
  {"GradientBlendMode",   Long,    Stored(&V::GradientBlendMode),     Bag(Long, 0),                  BagDefault,         kEnumRange,     kAll},
  {"GradientColor1",      Color,   Stored(&V::GradientColor1),        Bag(Long, AsLong(0x8000000F)), BagDefault,         kNoCheck,       AllWhen(GradientStyle)},
  {"GradientColor2",      Color,   Stored(&V::GradientColor2),        Bag(Long, AsLong(0x8000000F)), BagDefault,         kNoCheck,       AllWhen(GradientStyle)},
  // 45, not the 255 of the help text, is the largest count accepted.
  {"GradientRepetitions", Double,  Stored(&V::GradientRepetitions),   Bag(Double, 1.0),              BagDefault,         Between(1, 45), kAll},
  {"GradientType",        Long,    Stored(&V::GradientType),          Bag(Long, 0),                  BagDefault,         kEnumRange,     kAll},
  {"hDc",                 Long,    At(SurfaceHDC),                    kNotPersisted,                 None,               kNoCheck,       kNoRepaint},
  {"hWnd",                Long,    At(SurfaceHWnd),                   kNotPersisted,                 None,               kNoCheck,       kNoRepaint},
  {"MouseIcon",           Picture, At(SurfaceMouseIcon),              BagThroughPut(Picture),        PlatformDefault,    kNoCheck,       kNoRepaint},
  {"MousePointer",        Integer, At(SurfaceMousePointer),           Bag(Integer, 0),               PlatformDefault,    kNoCheck,       kNoRepaint},
  {"OLEDropMode",         Integer, At(SurfaceOLEDropMode),            Bag(Integer, 0),               PlatformDefault,    kNoCheck,       kNoRepaint},
  {"Picture",             Picture, Stored(&V::Picture),               Bag(Picture),                  BagDefault,         kNoCheck,       FrameWhen(PictureStyle)},
  {"Style",               Long,    Stored(&V::Style),                 Bag(Long, 0),                  BagDefault,         kNoCheck,       kAll},
  {"UseClassicBorders",   Boolean, Stored(&V::UseClassicBorders),     Bag(Boolean, kFalse),          BagDefault,         kNoCheck,       kFrame},
}};
// clang-format on

// A stored field has the C++ type of the row's value type.
constexpr bool FieldFitsType(const PropertyRow& row) {
  if (row.storage.place != Place::StoredMember) return std::holds_alternative<std::monostate>(row.storage.field);
  switch (row.type) {
    case Boolean: return std::holds_alternative<VARIANT_BOOL V::*>(row.storage.field);
    case Long: return std::holds_alternative<int32_t V::*>(row.storage.field);
    case Double: return std::holds_alternative<double V::*>(row.storage.field);
    case String: return std::holds_alternative<std::string V::*>(row.storage.field);
    case Color: return std::holds_alternative<OleColor V::*>(row.storage.field);
    case Picture: return std::holds_alternative<Ref<sf::Picture> V::*>(row.storage.field);
    default: return false;
  }
}

// The bag keeps a colour as a Long and every other value as its own type.
constexpr bool BagFitsType(const PropertyRow& row) {
  if (!row.bag.persisted) return true;
  return row.bag.type == (row.type == Color ? Long : row.type);
}

// A read-only property has nothing to persist, check or repaint.
constexpr bool ReadOnlyRowIsInert(const PropertyRow& row) {
  return !row.storage.ReadOnly() || (!row.bag.persisted && row.check.kind == CheckKind::None &&
                                     row.repaint.redraw == Redraw::None && row.newValue == NewValue::None);
}

// Checks compare numbers.
constexpr bool CheckFitsType(const PropertyRow& row) {
  return row.check.kind == CheckKind::None || row.type == Integer || row.type == Long || row.type == Double;
}

constexpr bool EveryRow(bool (*rule)(const PropertyRow&)) {
  for (const PropertyRow& row : kPropertyRows)
    if (!rule(row)) return false;
  return true;
}

constexpr size_t PersistedCount() {
  size_t n = 0;
  for (const PropertyRow& row : kPropertyRows) n += row.bag.persisted ? 1 : 0;
  return n;
}

// ReadProperties and WriteProperties handle the keys alphabetically, which
// the interface's order already is.
constexpr bool PersistedKeysAscend() {
  std::string_view previous;
  for (const PropertyRow& row : kPropertyRows) {
    if (!row.bag.persisted) continue;
    if (!previous.empty() && !(previous < row.name)) return false;
    previous = row.name;
  }
  return true;
}

static_assert(EveryRow(FieldFitsType), "a stored field must have the row's value type");
static_assert(EveryRow(BagFitsType), "a bag entry must keep the row's value type");
static_assert(EveryRow(ReadOnlyRowIsInert), "a read-only property is neither persisted, checked nor repainted");
static_assert(EveryRow(CheckFitsType), "only numbers are checked");
static_assert(PersistedCount() == 25, "the panel persists 25 properties");
static_assert(PersistedKeysAscend(), "the bag keys come in alphabetical order");

}  // namespace table_detail

using table_detail::kPropertyRows;
inline constexpr size_t kPropertyCount = kPropertyRows.size();

}  // namespace sf::panel
