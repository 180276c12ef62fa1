#include "app/designer/typelib_json.h"

#include <array>
#include <cstdio>

#include "app/form_file.h"
#include "platform/user/user.h"

namespace sf::app::designer {

namespace {

using typelib::Vt;

struct HostEnum {
  std::string_view name;
  std::string_view help;
  std::span<const typelib::EnumMember> members;
};

// The run time's enumerations that the library's interfaces and the
// container's controls use.
constexpr typelib::EnumMember kMousePointers[] = {
    {"vbDefault", 0},     {"vbArrow", 1},      {"vbCrosshair", 2}, {"vbIbeam", 3},           {"vbIconPointer", 4},
    {"vbSizePointer", 5}, {"vbSizeNESW", 6},   {"vbSizeNS", 7},    {"vbSizeNWSE", 8},        {"vbSizeWE", 9},
    {"vbUpArrow", 10},    {"vbHourglass", 11}, {"vbNoDrop", 12},   {"vbArrowHourglass", 13}, {"vbArrowQuestion", 14},
    {"vbSizeAll", 15},    {"vbCustom", 99},
};
constexpr typelib::EnumMember kOleDropModes[] = {{"vbOLEDropNone", 0}, {"vbOLEDropManual", 1}};
constexpr typelib::EnumMember kBackStyles[] = {{"vbTransparent", 0}, {"vbOpaque", 1}};
constexpr typelib::EnumMember kScaleModes[] = {
    {"vbUser", 0},       {"vbTwips", 1},  {"vbPoints", 2},      {"vbPixels", 3},
    {"vbCharacters", 4}, {"vbInches", 5}, {"vbMillimeters", 6}, {"vbCentimeters", 7},
};
constexpr HostEnum kHostEnums[] = {
    {"MousePointerConstants", "Mouse pointer shape", kMousePointers},
    {"OLEDropConstants", "How a control takes part in OLE drag and drop", kOleDropModes},
    {kBackStyleEnum, "Whether a control is opaque", kBackStyles},
    {"ScaleModeConstants", "Unit of a container's coordinates", kScaleModes},
};

struct TypeName {
  Vt vt;
  std::string_view kind;  // what the page edits it as
  std::string_view name;  // as the type library prints it
};
constexpr std::array<TypeName, 13> kTypeNames = {{
    {Vt::Void, "void", "Void"},
    {Vt::Bool, "boolean", "Boolean"},
    {Vt::I2, "integer", "Integer"},
    {Vt::I4, "long", "Long"},
    {Vt::R4, "single", "Single"},
    {Vt::R8, "double", "Double"},
    {Vt::Str, "string", "String"},
    {Vt::OleColor, "color", "OLE_COLOR"},
    {Vt::Object, "object", "Object"},
    {Vt::Picture, "picture", "Picture"},
    {Vt::Font, "font", "Font"},
    {Vt::Enum, "enum", ""},
    {Vt::DataObject, "object", "DataObject"},
}};

Json TypeJson(const typelib::TypeRef& type) {
  for (const TypeName& t : kTypeNames)
    if (t.vt == type.vt) return Json{{"kind", t.kind}, {"name", type.vt == Vt::Enum ? type.name : t.name}};
  return Json{{"kind", "object"}, {"name", "?"}};
}

Json Members(std::span<const typelib::EnumMember> members) {
  Json list = Json::array();
  for (const typelib::EnumMember& m : members) list.push_back(Json{{"name", m.name}, {"value", m.value}});
  return list;
}

Json Property(std::string_view className, std::string_view name, const typelib::TypeRef& type,
              std::string_view category, std::string_view help, bool settable, bool browsable,
              const NewValueOf& newValue) {
  return Json{{"name", name},
              {"type", TypeJson(type)},
              {"category", category.empty() ? "Misc" : category},
              {"help", help},
              {"settable", settable},
              {"browsable", browsable},
              {"new", settable ? newValue(className, name) : Json()}};
}

Json LibraryClass(const typelib::CoClassInfo& c, const NewValueOf& newValue) {
  const typelib::InterfaceInfo& itf = *c.defaultInterface;
  Json properties = Json::array();
  Json methods = Json::array();
  for (const typelib::MemberInfo& m : itf.members) {
    if (m.kind == typelib::MemberKind::Method) methods.push_back(Json{{"name", m.name}, {"help", m.help}});
    if (m.kind != typelib::MemberKind::PropertyGet) continue;
    const bool settable = typelib::FindMember(itf, m.name, typelib::MemberKind::PropertyPut) ||
                          typelib::FindMember(itf, m.name, typelib::MemberKind::PropertyPutRef);
    properties.push_back(Property(c.name, m.name, m.type, m.category, m.help, settable, m.browsable, newValue));
  }
  Json events = Json::array();
  if (c.defaultSource)
    for (const typelib::MemberInfo& e : c.defaultSource->members) {
      Json params = Json::array();
      for (const typelib::ParamInfo& p : e.params) params.push_back(Json{{"name", p.name}, {"type", TypeJson(p.type)}});
      events.push_back(Json{{"name", e.name}, {"help", e.help}, {"params", std::move(params)}});
    }
  return Json{{"name", c.name},           {"help", c.help},     {"container", true},
              {"properties", properties}, {"methods", methods}, {"events", events}};
}

Json ContainerClass(const ContainerControlClass& c, const NewValueOf& newValue) {
  Json properties = Json::array();
  for (const ContainerProperty& p : c.properties)
    properties.push_back(Property(c.name, p.name, p.type, p.category, p.help, true, true, newValue));
  return Json{{"name", c.name},           {"help", c.help},           {"container", false},
              {"properties", properties}, {"methods", Json::array()}, {"events", Json::array()}};
}

Json FormProperties() {
  const auto property = [](std::string_view name, typelib::TypeRef type, std::string_view category,
                           std::string_view help) {
    return Json{{"name", name}, {"type", TypeJson(type)}, {"category", category},
                {"help", help}, {"settable", true},       {"browsable", true}};
  };
  return Json::array({
      property("name", {Vt::Str}, "Misc", "The form's name; render writes its picture under it."),
      property("width", {Vt::I4}, "Position", "The width of the form's client area, in pixels."),
      property("height", {Vt::I4}, "Position", "The height of the form's client area, in pixels."),
      property("scaleMode", {Vt::Enum, "ScaleModeConstants"}, "Scale",
               "The unit in which the form reports its controls' positions and in which panels convert mouse "
               "coordinates; none: a container without a ScaleMode property."),
      property("backColor", {Vt::OleColor}, "Appearance", "The colour of the form behind its controls."),
  });
}

std::string Hex(Rgb rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb.value & 0xFF, (rgb.value >> 8) & 0xFF,
                (rgb.value >> 16) & 0xFF);
  return text;
}

}  // namespace

Json TypeLibraryJson(const NewValueOf& newValue) {
  Json classes = Json::array();
  for (const typelib::CoClassInfo& c : typelib::Library().classes)
    if (c.control) classes.push_back(LibraryClass(c, newValue));
  for (const ContainerControlClass& c : kContainerControlClasses) classes.push_back(ContainerClass(c, newValue));
  Json enums = Json::array();
  for (const typelib::EnumInfo& e : typelib::Library().enums)
    enums.push_back(Json{{"name", e.name}, {"help", e.help}, {"members", Members(e.members)}});
  for (const HostEnum& e : kHostEnums)
    enums.push_back(Json{{"name", e.name}, {"help", e.help}, {"members", Members(e.members)}});
  Json colors = Json::array();
  for (const SystemColorName& c : SystemColorNames())
    colors.push_back(Json{{"index", c.index}, {"name", c.name}, {"rgb", Hex(GetSysColor(c.index))}});
  return Json{{"classes", classes}, {"enums", enums}, {"form", FormProperties()}, {"systemColors", colors}};
}

}  // namespace sf::app::designer
