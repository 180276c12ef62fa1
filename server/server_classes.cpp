#include "server/server_classes.h"

#include <array>
#include <cctype>

#include "gradient/gradient.h"
#include "panel/sheenframe.h"
#include "server/panel_class.h"

namespace sf::server {

namespace {

constexpr std::array kServerClasses = {
    ServerClass{&typelib::GradientClass, &CreateServerObject<Gradient>},
    ServerClass{&typelib::SheenframeClass, &CreateServerObject<Sheenframe>, &RegisterPanelControl},
};

std::string_view WithoutBraces(std::string_view guid) {
  if (guid.size() >= 2 && guid.front() == '{' && guid.back() == '}') return guid.substr(1, guid.size() - 2);
  return guid;
}

}  // namespace

std::span<const ServerClass> ServerClasses() { return kServerClasses; }

bool SameGuid(std::string_view a, std::string_view b) {
  a = WithoutBraces(a);
  b = WithoutBraces(b);
  if (a.size() != b.size() || a.empty()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

const ServerClass* FindServerClass(std::string_view clsid) {
  for (const ServerClass& c : kServerClasses)
    if (SameGuid(c.info().clsid, clsid)) return &c;
  return nullptr;
}

std::string ProgIdOf(const typelib::CoClassInfo& info) {
  return std::string(typelib::Library().name) + "." + std::string(info.name);
}

}  // namespace sf::server
