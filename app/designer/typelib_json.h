// GET /api/typelib: what the property browser and the toolbox know of the
// classes a form holds, from the host's property catalog: for each class
// that is placed on forms (the library's panel, the container's labels and
// boxes) its properties with their type, category, description, members,
// what the put accepts, the file's default and a new control's value;
// whether it holds other controls; its events with their arguments. Beside
// them the run time's enumerations that the catalog names without members
// (MousePointerConstants, OLEDropConstants) and the form's ScaleMode, the
// form's own properties, and the 31 system colours by name with the colour
// each shows now.
#pragma once

#include "app/designer/property_json.h"

namespace sf::app::designer {

Json TypeLibraryJson();

}  // namespace sf::app::designer
