// The properties of the container's own labels and boxes, by name: how the
// form file's bag reaches a placed label or box, how a designer reads and
// sets them, and what a saved form keeps of them. Their names are
// kLabelProperties and kBoxProperties (form_file.h); their types and help
// strings are in the property catalog.
#pragma once

#include <string_view>

#include "platform/ole/variant.h"
#include "platform/runtime/control_site.h"
#include "platform/runtime/property_bag.h"

namespace sf::app {

// The value of the label's or box's property; 438 for a name its kind does
// not have. A label without a font of its own answers Nothing: it shows
// the container's.
Variant GetContainerControlProperty(const runtime::ControlSite& site, std::string_view name);

// Sets it, converting the value as automation converts it (13 for a value
// of the wrong type); 438 for a name its kind does not have, 380 for a
// colour that does not resolve. BackStyle is an Integer, opaque for any
// value but 0. The form shows the change when it next composes.
void PutContainerControlProperty(runtime::ControlSite& site, std::string_view name, const Variant& value);

// Every property of the label or box that differs from its default, in the
// order of its class description.
void SaveContainerControl(const runtime::ControlSite& site, runtime::PropertyBag& bag);

}  // namespace sf::app
