// GET /api/typelib: what the property browser and the toolbox know of the
// classes a form holds. For each class (the library's controls from the
// type library, the container's labels and boxes from their class
// descriptions) its properties with their type, category, help string,
// whether a person may set them, and the value a newly placed control
// holds; the enumerations with their members, the type library's and the
// run time's (MousePointerConstants, OLEDropConstants, BackStyleConstants,
// ScaleModeConstants); the events with their arguments; the form's own
// properties; and the system colours by name.
#pragma once

#include <functional>
#include <string_view>

#include "app/designer/property_json.h"

namespace sf::app::designer {

// The value of the property on a newly placed control of the class (null
// when there is none to give).
using NewValueOf = std::function<Json(std::string_view className, std::string_view property)>;

Json TypeLibraryJson(const NewValueOf& newValue);

}  // namespace sf::app::designer
