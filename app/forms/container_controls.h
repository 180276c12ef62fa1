// The properties of the container's own controls, labels and boxes, and of
// the form itself: one table for each, modelled on the panel's property
// table, holding every fact of a property in its row. The form files'
// reading and writing, the rendering of a form, props, the schema and the
// designer's type library all read them here (the property catalog joins
// them with the checks of the run time's puts).
//
// The columns:
// - the property's name, which is also its key in a form file;
// - its type, as the type library names types, and the run time's
//   constants that name its values (BackStyle's vbOpaque, ScaleMode's
//   vbPixels), if any;
// - its category and description, for props and the designer;
// - the value of a new one, which is also what a form file that leaves it
//   out means;
// - how its value is got and put: on the run time's label or box, or on the
//   form file's form, and how the form's value reaches the run time's form.
//
// A label shows its caption in a font and colour on its BackColor or, with
// BackStyle vbTransparent, see-through; a box is a rectangle filled with
// FillColor. The container resolves their colours, and the form's, as the
// run time resolves every colour, when they are put.
#pragma once

#include <span>
#include <string_view>

#include "app/forms/form_file.h"
#include "platform/ole/variant.h"
#include "platform/runtime/container_form.h"
#include "platform/runtime/control_site.h"
#include "platform/runtime/property_bag.h"
#include "platform/runtime/run_time_constants.h"
#include "typelib/type_library.h"

namespace sf::app {

inline constexpr std::string_view kLabelClass = "Label";
inline constexpr std::string_view kBoxClass = "Box";
// The form itself, for the description of its properties.
inline constexpr std::string_view kFormClass = "Form";

// A box without a FillColor is black.
inline constexpr OleColor kBoxFillColor{0x00000000};

// What every row says of its property.
struct PropertyColumns {
  std::string_view name;
  typelib::TypeRef type;
  const runtime::ConstantSet* constants;  // or null
  std::string_view category;
  std::string_view description;
};

// A property of a label or a box.
struct ContainerProperty {
  PropertyColumns columns;
  Variant (*initial)();
  Variant (*get)(const runtime::ControlSite& site);
  // Converts as automation converts (13 for a value of the wrong type);
  // 380 for a colour that does not resolve.
  void (*put)(runtime::ControlSite& site, const Variant& value);
};

struct ContainerClass {
  std::string_view name;
  std::string_view description;
  runtime::SiteKind kind;
  std::span<const ContainerProperty> properties;
};

// Label, then Box.
std::span<const ContainerClass> ContainerClasses();
// The class of that name (exactly as written), or null.
const ContainerClass* FindContainerClass(std::string_view name);

// A property of the form. Its value is kept in the form file's form; the
// run time's form takes it when the form is made (ScaleMode null: a
// container without a ScaleMode property).
struct FormProperty {
  PropertyColumns columns;
  Variant (*initial)();
  Variant (*get)(const FormFile& form);
  // Takes the value as the form keeps it (13 for a value of the wrong type,
  // 380 for one the form's put refuses).
  void (*put)(FormFile& form, const Variant& value);
  // Gives the run time's form the value of the file's (throws the form's
  // AutomationError for one it does not take).
  void (*apply)(runtime::ContainerForm& target, const FormFile& form);
};

// ScaleMode, then BackColor.
std::span<const FormProperty> FormProperties();

// The value of the label's or box's property; 438 for a name its kind does
// not have. A label without a font of its own answers Nothing: it shows
// the container's.
Variant GetContainerControlProperty(const runtime::ControlSite& site, std::string_view name);

// Sets it, as its row puts it; 438 for a name its kind does not have. The
// form shows the change when it next composes.
void PutContainerControlProperty(runtime::ControlSite& site, std::string_view name, const Variant& value);

// Every property of the label or box that differs from its default, in the
// order of its table.
void SaveContainerControl(const runtime::ControlSite& site, runtime::PropertyBag& bag);

}  // namespace sf::app
