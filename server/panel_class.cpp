#include "server/panel_class.h"

#include <string>

#include "platform/ole/registry.h"
#include "typelib/type_library.h"

namespace sf::server {

namespace {

// How a container treats the panel once placed, as OLEMISC status bits.
struct MiscStatusBit {
  uint32_t bit;
  std::string_view meaning;
};
constexpr MiscStatusBit kPanelMiscStatus[] = {
    {0x00001, "RECOMPOSEONRESIZE: the container asks it to redraw when it is resized"},
    {0x00010, "CANTLINKINSIDE: it cannot be the source of a link"},
    {0x00080, "INSIDEOUT: it is active in place whenever it shows"},
    {0x00100, "ACTIVATEWHENVISIBLE: it is active whenever it is visible"},
    {0x10000, "SIMPLEFRAME: it holds other controls of its container"},
    {0x20000, "SETCLIENTSITEFIRST: it takes its site before it is initialised"},
};

// The toolbox picture is resource 1 of the server: the type library's
// 16 x 15 panel bitmap.
constexpr std::string_view kToolboxResource = ", 1";
static_assert(typelib::kToolboxBitmapWidth == 16 && typelib::kToolboxBitmapHeight == 15);

}  // namespace

uint32_t PanelMiscStatus() {
  uint32_t status = 0;
  for (const MiscStatusBit& b : kPanelMiscStatus) status |= b.bit;
  return status;
}

bool RegisterPanelControl(std::string_view classKey, std::string_view serverPath) {
  const std::string key(classKey);
  bool ok = RegSetString(key + "\\ToolboxBitmap32", "", std::string(serverPath) + std::string(kToolboxResource)) ==
            ERROR_SUCCESS;
  // Aspect 0 (the default) says nothing beyond what aspect 1, the content,
  // says.
  ok = RegSetString(key + "\\MiscStatus", "", "0") == ERROR_SUCCESS && ok;
  ok = RegSetString(key + "\\MiscStatus\\1", "", std::to_string(PanelMiscStatus())) == ERROR_SUCCESS && ok;
  return ok;
}

}  // namespace sf::server
