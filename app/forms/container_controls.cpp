#include "app/forms/container_controls.h"

#include <algorithm>

#include "platform/base/automation_error.h"
#include "platform/base/text_compare.h"
#include "platform/ole/font_object.h"
#include "platform/runtime/back_style.h"
#include "platform/runtime/resolve_color.h"

namespace sf::app {

namespace {

using runtime::ControlSite;
using runtime::SiteKind;
using typelib::Vt;

bool IsNothing(const Variant& v) { return v.IsObject() && !v.ToObject(); }

// A colour is taken only when it resolves, as every colour put of the run
// time takes it (380 otherwise), so that a label, a box or the form never
// holds one that its drawing would have to leave out.
OleColor Resolvable(const Variant& v) {
  const OleColor color = v.ToOleColor();
  runtime::ResolveColor(color);
  return color;
}

const runtime::LabelStyle& NewLabel() {
  static const runtime::LabelStyle style;
  return style;
}

const FormFile& NewForm() {
  static const FormFile form;
  return form;
}

// clang-format off
// The rows are laid out by hand, each column on its own line.
constexpr ContainerProperty kLabelProperties[] = {
    {{"Caption", {Vt::Str}, nullptr, "Appearance", "The text of the label."},
     [] { return Variant(NewLabel().caption); },
     [](const ControlSite& s) { return Variant(s.Label().caption); },
     [](ControlSite& s, const Variant& v) { s.Label().caption = v.ToString(); }},
    {{"ForeColor", {Vt::OleColor}, nullptr, "Appearance", "The colour of the text."},
     [] { return Variant(NewLabel().foreColor); },
     [](const ControlSite& s) { return Variant(s.Label().foreColor); },
     [](ControlSite& s, const Variant& v) { s.Label().foreColor = Resolvable(v); }},
    {{"BackColor", {Vt::OleColor}, nullptr, "Appearance", "The colour behind the text."},
     [] { return Variant(NewLabel().backColor); },
     [](const ControlSite& s) { return Variant(s.Label().backColor); },
     [](ControlSite& s, const Variant& v) { s.Label().backColor = Resolvable(v); }},
    // Opaque for any value but vbTransparent, as the run time paints it.
    {{"BackStyle", {Vt::I2}, &runtime::kBackStyleConstants, "Appearance",
      "vbOpaque paints the back colour; vbTransparent shows what lies beneath the label."},
     [] { return Variant(NewLabel().opaque ? runtime::vbOpaque : runtime::vbTransparent); },
     [](const ControlSite& s) { return Variant(s.Label().opaque ? runtime::vbOpaque : runtime::vbTransparent); },
     [](ControlSite& s, const Variant& v) { s.Label().opaque = v.ToInteger() != runtime::vbTransparent; }},
    {{"Font", {Vt::Font}, nullptr, "Font", "The font of the text; Nothing shows the container's."},
     [] { return Variant(nullptr); },
     [](const ControlSite& s) {
       return s.Label().font ? Variant(Ref<DispatchObject>(s.Label().font)) : Variant(nullptr);
     },
     [](ControlSite& s, const Variant& v) { s.Label().font = IsNothing(v) ? nullptr : v.ToObjectOf<FontObject>(); }},
};

constexpr ContainerProperty kBoxProperties[] = {
    {{"FillColor", {Vt::OleColor}, nullptr, "Appearance", "The colour of the rectangle."},
     [] { return Variant(kBoxFillColor); },
     [](const ControlSite& s) { return Variant(s.FillColor()); },
     [](ControlSite& s, const Variant& v) { s.SetFillColor(Resolvable(v)); }},
};

constexpr ContainerClass kContainerClasses[] = {
    {kLabelClass, "A label of the container: a caption in a font and colour, on its back colour.", SiteKind::Label,
     kLabelProperties},
    {kBoxClass, "A box of the container: a rectangle filled with one colour.", SiteKind::Box, kBoxProperties},
};

constexpr FormProperty kFormProperties[] = {
    // The form takes it as an Integer; a form file keeps it as a Long.
    {{"ScaleMode", {Vt::I2}, &runtime::kScaleModeConstants, "Scale",
      "The units in which the form gives its controls positions and sizes and panels give the mouse's "
      "coordinates; null for a container without a ScaleMode (the panel then works in twips)."},
     [] { return Variant(int32_t{*NewForm().scaleMode}); },
     [](const FormFile& f) { return f.scaleMode ? Variant(int32_t{*f.scaleMode}) : Variant::Null(); },
     [](FormFile& f, const Variant& v) {
       if (v.IsNull()) return f.scaleMode.reset();
       const int16_t mode = v.ToInteger();
       if (!runtime::kScaleModeConstants.Has(mode)) throw AutomationError(kErrInvalidPropertyValue);
       f.scaleMode = mode;
     },
     [](runtime::ContainerForm& target, const FormFile& f) {
       if (f.scaleMode)
         target.SetScaleMode(*f.scaleMode);
       else
         target.RemoveScaleModeMember();
     }},
    {{"BackColor", {Vt::OleColor}, nullptr, "Appearance", "The colour of the form behind its controls."},
     [] { return Variant(NewForm().backColor); },
     [](const FormFile& f) { return Variant(f.backColor); },
     [](FormFile& f, const Variant& v) { f.backColor = Resolvable(v); },
     [](runtime::ContainerForm& target, const FormFile& f) { target.put_BackColor(f.backColor); }},
};
// clang-format on

const ContainerProperty& Find(const ControlSite& site, std::string_view name) {
  for (const ContainerClass& c : kContainerClasses) {
    if (c.kind != site.Kind()) continue;
    for (const ContainerProperty& p : c.properties)
      if (SameNoCase(p.columns.name, name)) return p;
  }
  throw AutomationError(kErrMemberNotFound);
}

}  // namespace

std::span<const ContainerClass> ContainerClasses() { return kContainerClasses; }

const ContainerClass* FindContainerClass(std::string_view name) {
  const auto* it = std::find_if(std::begin(kContainerClasses), std::end(kContainerClasses),
                                [&](const ContainerClass& c) { return c.name == name; });
  return it == std::end(kContainerClasses) ? nullptr : it;
}

std::span<const FormProperty> FormProperties() { return kFormProperties; }

Variant GetContainerControlProperty(const ControlSite& site, std::string_view name) {
  return Find(site, name).get(site);
}

void PutContainerControlProperty(ControlSite& site, std::string_view name, const Variant& value) {
  Find(site, name).put(site, value);
}

void SaveContainerControl(const ControlSite& site, runtime::PropertyBag& bag) {
  for (const ContainerClass& c : kContainerClasses) {
    if (c.kind != site.Kind()) continue;
    for (const ContainerProperty& p : c.properties) {
      const Variant value = p.get(site);
      if (IsNothing(value)) continue;  // a label in the container's font
      bag.WriteProperty(p.columns.name, value, p.initial());
    }
  }
}

}  // namespace sf::app
