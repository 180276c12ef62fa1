#include "app/designer/typelib_json.h"

#include "app/forms/property_catalog.h"
#include "app/forms/value_codec.h"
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

// Null when the library has no class of exactly this name, case included, or has one that is not
// marked as a control.
const typelib::CoClassInfo* LibraryClass(std::string_view name) {
  for (const typelib::CoClassInfo& c : typelib::Library().classes)
    if (c.control && c.name == name) return &c;
  return nullptr;
}

// A null info or a class without a default source gives an empty array, so "events" is present as
// an array for every class.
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
    colors.push_back(Json{{"index", i}, {"name", names[i]}, {"rgb", HexColor(GetSysColor(static_cast<int>(i)))}});
  return Json{{"classes", classes},
              {"enums", enums},
              {"form", ClassToJson(FormClass())["properties"]},
              {"systemColors", colors}};
}

}  // namespace sf::app::designer
