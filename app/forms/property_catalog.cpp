#include "app/forms/property_catalog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

#include "app/forms/container_controls.h"
#include "app/forms/form_file.h"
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
  switch (p.New()) {
    case panel::NewValue::BagDefault:
    case panel::NewValue::PlatformDefault: return fileDefault;
    case panel::NewValue::AmbientDisplayName: return {{}, "the control's name on its form (Sheenframe1)"};
    case panel::NewValue::None: break;
  }
  return {{}, p.PutMember() ? "the font's" : "the control's own"};
}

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
    DescribeChecks(f, std::string(AnyValueOf(f.spelling)));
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
    DescribeChecks(f, std::string(AnyValueOf(f.spelling)));
    f.accepts += ", which the put stores as it describes";
    c.properties.push_back(std::move(f));
  }
  return c;
}

// ---------------------------------------------------------------------------
// The container's own controls and the form
// ---------------------------------------------------------------------------

// The run time's constants as the type library gives an enumeration's
// members: the library's description of them where it has one, else one
// made here, once, from the same constants.
const typelib::EnumInfo* EnumOf(const runtime::ConstantSet* set) {
  if (!set) return nullptr;
  for (const typelib::EnumInfo& e : typelib::Library().runTimeEnums)
    if (e.name == set->name) return &e;
  struct Made {
    std::vector<typelib::EnumMember> members;
    typelib::EnumInfo info;
  };
  static std::map<const runtime::ConstantSet*, Made> made;
  const auto [it, added] = made.try_emplace(set);
  if (added) {
    for (const runtime::NamedConstant& c : set->members) it->second.members.push_back({c.name, c.value});
    it->second.info = {set->name, set->help, it->second.members};
  }
  return &it->second.info;
}

// The type a form file keeps a value of the container's as.
VarType FileTypeOf(const typelib::TypeRef& type) {
  switch (type.vt) {
    case Vt::Str: return VarType::String;
    case Vt::OleColor: return VarType::Long;
    case Vt::I2: return VarType::Integer;
    default: return VarType::Object;  // the font
  }
}

// A row of the container's tables. Its colours are taken as the run time
// takes every colour, when they resolve; its constants are the values the
// form's put takes.
PropertyFacts ContainerFacts(const PropertyColumns& columns, const DefaultValue& value) {
  PropertyFacts f = Facts(columns.name, columns.type, columns.category, columns.description);
  f.persisted = true;
  f.fileType = FileTypeOf(columns.type);
  f.fileDefault = value;
  f.newValue = value;
  if (const typelib::EnumInfo* e = EnumOf(columns.constants)) {
    f.spelling.enumeration = e;
    f.typeName = e->name;
  }
  if (columns.type.vt == Vt::OleColor) f.checks.push_back(ResolvableColorCheck());
  return f;
}

// A default of Nothing is the container's font.
DefaultValue DefaultOf(const Variant& initial) {
  return initial.IsObject() && !initial.ToObject() ? DefaultValue{{}, "the container's font"}
                                                   : DefaultValue{initial, {}};
}

ClassFacts ContainerClassFacts(const ContainerClass& container) {
  ClassFacts c{container.name, container.description, true, {}, {}};
  for (const ContainerProperty& p : container.properties) {
    PropertyFacts f = ContainerFacts(p.columns, DefaultOf(p.initial()));
    DescribeChecks(f, std::string(AnyValueOf(f.spelling)));
    c.properties.push_back(std::move(f));
  }
  return c;
}

ClassFacts TheFormClass() {
  ClassFacts c{kFormClass, "The form that holds the controls.", false, {}, {}};
  for (const FormProperty& p : FormProperties()) {
    PropertyFacts f = ContainerFacts(p.columns, DefaultOf(p.initial()));
    // A form file keeps the form's values as Longs, as its get gives them.
    f.fileType = VarType::Long;
    if (p.columns.constants) f.checks.push_back(ConstantCheck(*p.columns.constants));
    DescribeChecks(f, std::string(AnyValueOf(f.spelling)));
    if (p.columns.constants) f.accepts += "; null for none";
    c.properties.push_back(std::move(f));
  }
  return c;
}

const std::vector<ClassFacts>& AllClasses() {
  static const std::vector<ClassFacts> classes = [] {
    std::vector<ClassFacts> all = {PanelClass(), GradientClassFacts()};
    for (const ContainerClass& c : ContainerClasses()) all.push_back(ContainerClassFacts(c));
    all.push_back(TheFormClass());
    return all;
  }();
  return classes;
}

// ---------------------------------------------------------------------------
// JSON
// ---------------------------------------------------------------------------

nlohmann::json DefaultToJson(const PropertyFacts& p, const DefaultValue& d) {
  nlohmann::json j = nlohmann::json::object();
  if (d.value) {
    j["value"] = ValueJson(p.spelling, *d.value);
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

const ClassFacts* FindClass(std::string_view name) {
  for (const ClassFacts& c : AllClasses())
    if (SameNoCase(c.name, name)) return &c;
  return nullptr;
}

const PropertyFacts* FindProperty(const ClassFacts& facts, std::string_view name) {
  for (const PropertyFacts& p : facts.properties)
    if (SameNoCase(p.name, name)) return &p;
  return nullptr;
}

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
  if (value.value->IsEmpty()) return "Nothing";
  return ShowValue(property.spelling, *value.value);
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
