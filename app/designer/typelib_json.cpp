#include "app/designer/typelib_json.h"

#include <cstdio>

#include "app/property_catalog.h"
#include "app/property_values.h"
#include "platform/runtime/run_time_constants.h"
#include "platform/user/user.h"
#include "typelib/library_printer.h"

namespace sf::app::designer {

namespace {

// The run time's enumerations that the panel's interface and the form name.
constexpr const runtime::ConstantSet* kHostEnums[] = {
    &runtime::kMousePointerConstants,
    &runtime::kOLEDropConstants,
    &runtime::kScaleModeConstants,
};

Json Members(std::span<const runtime::NamedConstant> members) {
  Json list = Json::array();
  for (const runtime::NamedConstant& m : members) list.push_back(Json{{"name", m.name}, {"value", m.value}});
  return list;
}

const typelib::CoClassInfo* LibraryClass(std::string_view name) {
  for (const typelib::CoClassInfo& c : typelib::Library().classes)
    if (c.control && c.name == name) return &c;
  return nullptr;
}

Json Events(const typelib::CoClassInfo* info) {
  Json events = Json::array();
  if (!info || !info->defaultSource) return events;
  for (const typelib::MemberInfo& e : info->defaultSource->members) {
    Json params = Json::array();
    for (const typelib::ParamInfo& p : e.params)
      params.push_back(Json{{"name", p.name}, {"type", typelib::BasicTypeName(p.type)}});
    events.push_back(Json{{"name", e.name}, {"description", e.help}, {"params", std::move(params)}});
  }
  return events;
}

Json FormProperty(std::string_view name, std::string_view type, std::string_view kind, std::string_view category,
                  std::string_view description) {
  return Json{
      {"name", name},      {"type", type},     {"kind", kind}, {"category", category}, {"description", description},
      {"readOnly", false}, {"browsable", true}};
}

Json FormProperties() {
  return Json::array({
      FormProperty("name", "String", "string", "Misc", "The form's name; render names its picture after it."),
      FormProperty("width", "Long", "integer", "Position", "The width of the form's client area, in pixels."),
      FormProperty("height", "Long", "integer", "Position", "The height of the form's client area, in pixels."),
      FormProperty("scaleMode", "ScaleModeConstants", "integer", "Scale",
                   "The unit in which the form gives its controls' positions and in which panels give the mouse's "
                   "coordinates; none: a container without a ScaleMode property."),
      FormProperty("backColor", "OLE_COLOR", "color", "Appearance", "The colour of the form behind its controls."),
  });
}

std::string Hex(Rgb rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb.value & 0xFF, (rgb.value >> 8) & 0xFF,
                (rgb.value >> 16) & 0xFF);
  return text;
}

}  // namespace

Json TypeLibraryJson() {
  Json classes = Json::array();
  for (const ClassFacts& facts : Classes()) {
    if (!facts.control) continue;
    Json c = ClassToJson(facts);
    const typelib::CoClassInfo* library = LibraryClass(facts.name);
    c["container"] = library != nullptr;
    c["events"] = Events(library);
    classes.push_back(std::move(c));
  }
  Json enums = Json::array();
  for (const runtime::ConstantSet* e : kHostEnums)
    enums.push_back(Json{{"name", e->name}, {"description", e->help}, {"members", Members(e->members)}});
  Json colors = Json::array();
  const auto& names = SystemColorNames();
  for (size_t i = 0; i < names.size(); ++i)
    colors.push_back(Json{{"index", i}, {"name", names[i]}, {"rgb", Hex(GetSysColor(static_cast<int>(i)))}});
  return Json{{"classes", classes}, {"enums", enums}, {"form", FormProperties()}, {"systemColors", colors}};
}

}  // namespace sf::app::designer
