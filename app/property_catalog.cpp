#include "app/property_catalog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "app/form_file.h"
#include "app/panel_values.h"
#include "gradient/rasterizer.h"
#include "panel/panel_properties.h"
#include "platform/base/scale_mode.h"
#include "platform/base/text_compare.h"
#include "platform/runtime/back_style.h"
#include "platform/runtime/control_site.h"
#include "platform/runtime/run_time_constants.h"
#include "typelib/library_printer.h"

namespace sf::app {

namespace {

using typelib::Vt;

constexpr std::string_view kReadOnly = "nothing: it is read-only";

// What a put that refuses nothing takes.
std::string AnyValueOf(const ValueSpelling& s) {
  // The enumeration is tested before the type because an enumerated property may be declared as a
  // plain integer.
  if (s.enumeration) return "any whole number: its members, or another number, which it keeps";
  switch (s.vt) {
    case Vt::Bool: return "True or False";
    case Vt::I2:
    case Vt::I4:
    case Vt::Enum: return "any whole number";
    case Vt::R4:
    case Vt::R8: return "any number";
    case Vt::Str: return "any text";
    case Vt::OleColor: return "any colour";
    case Vt::Font: return "any font";
    case Vt::Picture: return "a bitmap or an icon, the empty picture, or Nothing";
    default: return "any value";
  }
}

PropertyFacts Facts(std::string_view name, const typelib::TypeRef& type, std::string_view category,
                    std::string_view description) {
  PropertyFacts f;
  f.name = name;
  f.type = type;
  f.spelling = SpellingOf(type);
  f.typeName = typelib::BasicTypeName(type);
  f.category = category;
  f.description = description;
  f.putType = panel::ValueTypeOf(type).value_or(panel::ValueType::Long);
  return f;
}

// What the put takes and raises, in words, from its checks.
void DescribeChecks(PropertyFacts& f, std::string_view anything) {
  f.accepts = AcceptedText(f.checks, anything, f.spelling.enumeration != nullptr);
  f.raises = RaisedText(f.checks);
}

// ---------------------------------------------------------------------------
// The panel: its property table joined with the type library
// ---------------------------------------------------------------------------

DefaultValue NewPanelValue(const panel::Property& p, const DefaultValue& fileDefault) {
  // The first two cases repeat the file default, so the caller must have settled that before
  // calling.
  switch (p.New()) {
    case panel::NewValue::BagDefault:
    case panel::NewValue::PlatformDefault: return fileDefault;
    case panel::NewValue::AmbientDisplayName: return {{}, "the control's name on its form (Sheenframe1)"};
    case panel::NewValue::None: break;
  }
  // Without a source of its own, a property that can be put is described as following the font,
  // and a read-only one as the control's own.
  return {{}, p.PutMember() ? "the font's" : "the control's own"};
}

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// out a value type added later; the Empty after it answers for values outside the enumeration.
VarType FileTypeOf(panel::ValueType type) {
  switch (type) {
    case panel::ValueType::Boolean: return VarType::Boolean;
    case panel::ValueType::Integer: return VarType::Integer;
    case panel::ValueType::Long:
    case panel::ValueType::Color: return VarType::Long;
    case panel::ValueType::Single: return VarType::Single;
    case panel::ValueType::Double: return VarType::Double;
    case panel::ValueType::String: return VarType::String;
    case panel::ValueType::Picture:
    case panel::ValueType::Font: return VarType::Object;
  }
  return VarType::Empty;
}

PropertyFacts PanelFacts(const panel::Property& p) {
  PropertyFacts f = Facts(p.Name(), p.Type(), p.Category(), p.Description());
  f.readOnly = p.PutMember() == nullptr;
  f.browsable = p.Browsable();
  f.persisted = p.Persisted();
  f.fileType = FileTypeOf(p.BagType());
  if (f.persisted)
    f.fileDefault = p.BagDefault() ? DefaultValue{p.BagDefault(), {}} : DefaultValue{{}, "the container's font"};
  f.newValue = NewPanelValue(p, f.fileDefault);
  f.putType = p.Row().type;
  f.checks = PanelPutChecks(p);
  if (f.readOnly)
    f.accepts = kReadOnly;
  else
    DescribeChecks(f, AnyValueOf(f.spelling));
  return f;
}

// The repaint that ends a put draws with every property's value; what fails
// in that drawing reaches the put, after its value is stored.
constexpr std::string_view kPanelDrawingErrors =
    "A put that repaints the panel raises what its drawing raises, after the value is stored: error 481 (Invalid "
    "picture) while Style is sfsPicture and Picture is neither a bitmap nor an icon, and error 6 (Overflow) while "
    "Style is sfsGradient and GradientAngle does not round to a Long.";

PropertyFacts& Named(ClassFacts& c, std::string_view name) {
  for (PropertyFacts& p : c.properties)
    if (p.name == name) return p;
  throw std::logic_error("the catalog has no property " + std::string(name));
}

// A new panel's gradient colours are its defaults, and when the two are the
// same (both ButtonFace), choosing the Gradient style shows no change; the
// help of Style says so, in the colours the defaults are.
void NoteSameGradientColors(ClassFacts& c) {
  const PropertyFacts& first = Named(c, "GradientColor1");
  const PropertyFacts& second = Named(c, "GradientColor2");
  if (!first.newValue.value || first.newValue.value != second.newValue.value) return;
  const std::string color = DescribeValue(first, first.newValue);
  Named(c, "Style").note = "A new panel's GradientColor1 and GradientColor2 are both " + color +
                           ", so sfsGradient shows no change until one of them is given another colour.";
}

ClassFacts PanelClass() {
  ClassFacts c{typelib::SheenframeClass().name, typelib::SheenframeClass().help, true, {}, kPanelDrawingErrors};
  for (const panel::Property& p : panel::Properties()) c.properties.push_back(PanelFacts(p));
  NoteSameGradientColors(c);
  return c;
}

// ---------------------------------------------------------------------------
// The Gradient: the type library, and the values a new one starts with
// ---------------------------------------------------------------------------

// Where a new Gradient's value of each property is, and whether its put
// rounds the value to a Long (the angle, which it keeps as whole degrees;
// RoundHalfEven raises 6 beyond a Long).
struct GradientStart {
  std::string_view name;
  Variant (*value)(const GradientFields& fields);
  bool roundsToLong = false;
};
constexpr GradientStart kGradientStarts[] = {
    {"Color1", [](const GradientFields& f) { return Variant(f.Color1); }},
    {"Color2", [](const GradientFields& f) { return Variant(f.Color2); }},
    {"Angle", [](const GradientFields& f) { return Variant(f.Angle); }, true},
    {"Repetitions", [](const GradientFields& f) { return Variant(f.Repetitions); }},
    {"GradientType", [](const GradientFields& f) { return Variant(f.GradientType); }},
    {"BlendMode", [](const GradientFields& f) { return Variant(f.BlendMode); }},
};

constexpr ValueRange kLongRange{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};

ClassFacts GradientClassFacts() {
  ClassFacts c{typelib::GradientClass().name, typelib::GradientClass().help, false, {}, {}};
  const GradientFields fresh;
  for (const typelib::MemberInfo& m : typelib::GradientInterface().members) {
    if (m.kind != typelib::MemberKind::PropertyGet) continue;
    PropertyFacts f = Facts(m.name, m.type, m.category, m.help);
    for (const GradientStart& start : kGradientStarts) {
      if (start.name != m.name) continue;
      f.newValue = {start.value(fresh), {}};
      if (start.roundsToLong) f.checks.push_back({Measure::Rounded, {kLongRange}, kErrOverflow});
    }
    DescribeChecks(f, AnyValueOf(f.spelling));
    f.accepts += ", which the put stores as it describes";
    c.properties.push_back(std::move(f));
  }
  return c;
}

// ---------------------------------------------------------------------------
// The container's own controls
// ---------------------------------------------------------------------------

// The members of one of the run time's enumerations, as the type library
// gives an enumeration's.
template <size_t N>
constexpr std::array<typelib::EnumMember, N> LibraryMembers(const runtime::NamedConstant (&members)[N]) {
  std::array<typelib::EnumMember, N> library{};
  for (size_t i = 0; i < N; ++i) library[i] = {members[i].name, members[i].value};
  return library;
}

constexpr auto kBackStyleMembers = LibraryMembers(runtime::kBackStyleMembers);
constexpr typelib::EnumInfo kBackStyle{"BackStyle", "Whether the label paints its background", kBackStyleMembers};

// The type a form file keeps a value of the container's as.
VarType FileTypeOf(const typelib::TypeRef& type) {
  // Covers just the types that the container's properties use. A property of another type needs a
  // case of its own, or it is recorded as an object.
  switch (type.vt) {
    case Vt::Str: return VarType::String;
    case Vt::OleColor: return VarType::Long;
    case Vt::I2: return VarType::Integer;
    default: return VarType::Object;  // the font
  }
}

// The container resolves the colours of its labels, boxes and form as the
// run time resolves every colour, when they are put.
PropertyFacts ContainerFacts(std::string_view name, const typelib::TypeRef& type, std::string_view category,
                             std::string_view description, const DefaultValue& value) {
  PropertyFacts f = Facts(name, type, category, description);
  f.persisted = true;
  f.fileType = FileTypeOf(type);
  f.fileDefault = value;
  f.newValue = value;
  if (type.vt == Vt::OleColor) f.checks.push_back(ResolvableColorCheck());
  DescribeChecks(f, AnyValueOf(f.spelling));
  return f;
}

ClassFacts LabelClass() {
  const runtime::LabelStyle fresh;
  ClassFacts c{
      kLabelClass, "A label of the container: a caption in a font and colour, on its back colour.", true, {}, {}};
  c.properties.push_back(
      ContainerFacts("Caption", {Vt::Str}, "Appearance", "The text of the label.", {Variant(fresh.caption), {}}));
  c.properties.push_back(ContainerFacts("ForeColor", {Vt::OleColor}, "Appearance", "The colour of the text.",
                                        {Variant(fresh.foreColor), {}}));
  c.properties.push_back(ContainerFacts("BackColor", {Vt::OleColor}, "Appearance", "The colour behind the text.",
                                        {Variant(fresh.backColor), {}}));
  PropertyFacts backStyle =
      ContainerFacts("BackStyle", {Vt::I2}, "Appearance",
                     "vbOpaque paints the back colour; vbTransparent shows "
                     "what lies beneath the label.",
                     {Variant(int16_t{fresh.opaque ? runtime::vbOpaque : runtime::vbTransparent}), {}});
  backStyle.spelling.enumeration = &kBackStyle;
  backStyle.typeName = kBackStyle.name;
  c.properties.push_back(std::move(backStyle));
  c.properties.push_back(
      ContainerFacts("Font", {Vt::Font}, "Font", "The font of the text.", {{}, "the container's font"}));
  return c;
}

ClassFacts BoxClass() {
  ClassFacts c{kBoxClass, "A box of the container: a rectangle filled with one colour.", true, {}, {}};
  c.properties.push_back(ContainerFacts("FillColor", {Vt::OleColor}, "Appearance", "The colour of the rectangle.",
                                        {Variant(OleColor(kBoxFillColor)), {}}));
  return c;
}

constexpr auto kScaleModeMembers = LibraryMembers(runtime::kScaleModeMembers);
constexpr typelib::EnumInfo kScaleMode{"ScaleMode", "The units of the form's coordinates", kScaleModeMembers};

ClassFacts TheFormClass() {
  const FormFile fresh;
  ClassFacts c{kFormClass, "The form that holds the controls.", false, {}, {}};
  PropertyFacts scaleMode = ContainerFacts(
      "ScaleMode", {Vt::I2}, "Scale",
      "The units in which the form gives its controls positions and sizes; null for a container without a "
      "ScaleMode (the panel then works in twips).",
      {Variant(*fresh.scaleMode), {}});
  // A form file writes it plainly, as a Long; the form takes it as its
  // Integer.
  scaleMode.fileType = VarType::Long;
  scaleMode.spelling.enumeration = &kScaleMode;
  scaleMode.typeName = kScaleMode.name;
  scaleMode.checks.push_back(ConstantCheck(runtime::kScaleModeConstants));
  DescribeChecks(scaleMode, AnyValueOf(scaleMode.spelling));
  scaleMode.accepts += "; null for none";
  c.properties.push_back(std::move(scaleMode));
  c.properties.push_back(ContainerFacts("BackColor", {Vt::OleColor}, "Appearance",
                                        "The colour of the form behind its controls.", {Variant(fresh.backColor), {}}));
  return c;
}

const std::vector<ClassFacts>& AllClasses() {
  // Built on the first call and constant from then on; initialisation of a local static is
  // thread-safe. The form must stay last, because FormClass takes the back of the list.
  static const std::vector<ClassFacts> classes = {PanelClass(), GradientClassFacts(), LabelClass(), BoxClass(),
                                                  TheFormClass()};
  return classes;
}

// ---------------------------------------------------------------------------
// JSON
// ---------------------------------------------------------------------------

std::string_view KindName(const ValueSpelling& s) {
  // Tested first, so that an enumerated integer such as BackStyle is reported as "enumeration" and
  // not as "integer".
  if (s.enumeration) return "enumeration";
  switch (s.vt) {
    case Vt::Bool: return "boolean";
    case Vt::I2:
    case Vt::I4:
    case Vt::Enum: return "integer";
    case Vt::R4:
    case Vt::R8: return "number";
    case Vt::Str: return "string";
    case Vt::OleColor: return "color";
    case Vt::Font: return "font";
    case Vt::Picture: return "picture";
    default: return "object";
  }
}

nlohmann::json ValueToJson(const Variant& v) {
  switch (v.Type()) {
    case VarType::Boolean: return v.ToBool();
    case VarType::Integer:
    case VarType::Long: return v.ToLong();
    case VarType::Single:
    case VarType::Double: {
      const double d = v.ToDouble();
      // JSON has no infinities or NaN, and the library would write them as null; they go out as
      // the strings "Inf", "-Inf" and "NaN" instead.
      return std::isfinite(d) ? nlohmann::json(d) : nlohmann::json(FormatNumber(d));
    }
    case VarType::String: return *v.Get<std::string>();
    // Objects and empty values have no JSON form here. DefaultToJson puts the readable text beside
    // the null.
    default: return nullptr;
  }
}

nlohmann::json DefaultToJson(const PropertyFacts& p, const DefaultValue& d) {
  nlohmann::json j = nlohmann::json::object();
  // A default carries either a value, written raw and as text, or a note in words; a reader can
  // tell the two apart by which key is present.
  if (d.value) {
    j["value"] = ValueToJson(*d.value);
    j["text"] = DescribeValue(p, d);
  } else {
    j["note"] = d.note;
  }
  return j;
}

std::string_view MeasureName(Measure measure) {
  switch (measure) {
    case Measure::Number: return "number";
    case Measure::Rounded: return "rounded";
    case Measure::Color: return "color";
    case Measure::Currency: return "currency";
    case Measure::TextLength: return "textLength";
    case Measure::Reference: return "reference";
  }
  return "number";
}

// An unbounded end is null.
nlohmann::json Bound(double v) { return std::isinf(v) ? nlohmann::json(nullptr) : nlohmann::json(v); }

nlohmann::json ChecksToJson(const PropertyFacts& p) {
  nlohmann::json checks = nlohmann::json::array();
  for (const PutCheck& c : p.checks) {
    nlohmann::json takes = nlohmann::json::array();
    for (const ValueRange& r : c.takes) takes.push_back({Bound(r.low), Bound(r.high)});
    checks.push_back({{"measure", MeasureName(c.measure)}, {"takes", takes}, {"error", c.error}});
  }
  return checks;
}

nlohmann::json PropertyToJson(const PropertyFacts& p) {
  nlohmann::json j = {{"name", p.name},           {"type", p.typeName},           {"kind", KindName(p.spelling)},
                      {"category", p.category},   {"description", p.description}, {"readOnly", p.readOnly},
                      {"browsable", p.browsable}, {"persisted", p.persisted},     {"accepts", p.accepts}};
  if (p.spelling.enumeration) {
    nlohmann::json members = nlohmann::json::array();
    for (const typelib::EnumMember& m : p.spelling.enumeration->members)
      members.push_back({{"name", m.name}, {"value", m.value}});
    j["members"] = members;
  }
  if (p.persisted) j["fileDefault"] = DefaultToJson(p, p.fileDefault);
  if (!p.readOnly) j["newValue"] = DefaultToJson(p, p.newValue);
  j["raises"] = p.raises;
  j["checks"] = ChecksToJson(p);
  if (!p.note.empty()) j["note"] = p.note;
  return j;
}

}  // namespace

std::span<const ClassFacts> Classes() { return AllClasses(); }

const ClassFacts& FormClass() { return AllClasses().back(); }

// Ignores case, as Visual Basic does with names. The pointer stays valid for the whole run; an
// unknown name gives null.
const ClassFacts* FindClass(std::string_view name) {
  for (const ClassFacts& c : AllClasses())
    if (SameNoCase(c.name, name)) return &c;
  return nullptr;
}

// The result points into facts and lives no longer than it does; null means there is no such
// property.
const PropertyFacts* FindProperty(const ClassFacts& facts, std::string_view name) {
  for (const PropertyFacts& p : facts.properties)
    if (SameNoCase(p.name, name)) return &p;
  return nullptr;
}

// Keeps the catalogue's order. The views refer to the names of facts, so facts must outlive them.
std::vector<std::string_view> PersistedNames(const ClassFacts& facts) {
  std::vector<std::string_view> names;
  for (const PropertyFacts& p : facts.properties)
    if (p.persisted) names.push_back(p.name);
  return names;
}

PutResult PredictPut(const PropertyFacts& property, const Variant& value, bool reading) {
  return app::PredictPut(property.putType, property.checks, value, reading);
}

std::string DescribeValue(const PropertyFacts& property, const DefaultValue& value) {
  if (!value.value) return std::string(value.note);
  const Variant& v = *value.value;
  if (property.spelling.enumeration && (v.Type() == VarType::Long || v.Type() == VarType::Integer)) {
    const std::optional<std::string_view> name = EnumMemberName(*property.spelling.enumeration, v.ToLong());
    // A known member prints as its name with the number in brackets, such as "vbTwips (1)"; a
    // number that no member has prints alone.
    return name ? std::string(*name) + " (" + std::to_string(v.ToLong()) + ")" : std::to_string(v.ToLong());
  }
  // Colours leave by way of ColorSpelling here, so the hex form of FormatMemberValue is not used
  // for them.
  if (property.spelling.vt == Vt::OleColor && (v.Type() == VarType::Long || v.Type() == VarType::Integer))
    return ColorSpelling(v.ToOleColor());
  // An empty variant has to be caught before FormatMemberValue, which would print the name of its
  // type.
  if (v.Type() == VarType::Empty || (v.Type() == VarType::Object && !v.ToObject())) return "Nothing";
  return FormatMemberValue(property.type, v);
}

nlohmann::json ClassToJson(const ClassFacts& facts) {
  nlohmann::json properties = nlohmann::json::array();
  for (const PropertyFacts& p : facts.properties) properties.push_back(PropertyToJson(p));
  return {{"name", facts.name},
          {"description", facts.description},
          {"control", facts.control},
          {"properties", properties},
          {"drawingErrors", facts.drawingErrors}};
}

}  // namespace sf::app
