// The panel's registration as a control: beside the Control key that every
// control class gets, its toolbox picture and its OLE status bits.
#pragma once

#include <cstdint>
#include <string_view>

namespace sf::server {

// The OLEMISC bits of the panel, as MiscStatus\1 records them.
uint32_t PanelMiscStatus();

// Writes ToolboxBitmap32 and MiscStatus (with MiscStatus\1) under the
// panel's class key; false when an entry cannot be written.
bool RegisterPanelControl(std::string_view classKey, std::string_view serverPath);

}  // namespace sf::server
