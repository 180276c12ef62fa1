#include "server/server_classes.h"

#include <array>

#include "gradient/gradient.h"
#include "panel/sheenframe.h"
#include "platform/base/text_compare.h"
#include "server/panel_class.h"

namespace sf::server {

namespace {

// The Gradient row leaves registerExtras null, which RegisterServer tests before it calls.
constexpr std::array kServerClasses = {
    ServerClass{&typelib::GradientClass, &CreateServerObject<Gradient>},
    ServerClass{&typelib::SheenframeClass, &CreateServerObject<Sheenframe>, &RegisterPanelControl},
};

}  // namespace

std::span<const ServerClass> ServerClasses() { return kServerClasses; }

const ServerClass* FindServerClass(std::string_view clsid) {
  for (const ServerClass& c : kServerClasses)
    if (SameGuid(c.info().clsid, clsid)) return &c;
  return nullptr;
}

std::string ProgIdOf(const typelib::CoClassInfo& info) {
  return std::string(typelib::Library().name) + "." + std::string(info.name);
}

std::string VersionedProgIdOf(const typelib::CoClassInfo& info) {
  return ProgIdOf(info) + "." + std::to_string(typelib::Library().majorVersion);
}

}  // namespace sf::server
