#include "app/container_controls.h"

#include <algorithm>

#include "app/form_file.h"
#include "platform/base/automation_error.h"
#include "platform/base/text_compare.h"
#include "platform/ole/font_object.h"
#include "platform/runtime/back_style.h"
#include "platform/runtime/control_site.h"
#include "platform/runtime/resolve_color.h"

namespace sf::app {

namespace {

using runtime::ControlSite;
using runtime::SiteKind;

// The members are plain function pointers so that the table can be constexpr. The lambdas behind
// them can capture nothing and work from their arguments and static data alone.
struct Accessor {
  std::string_view name;
  SiteKind kind;
  Variant (*get)(const ControlSite& site);
  void (*put)(ControlSite& site, const Variant& value);
  // What a new label or box holds; a saved form leaves the property out
  // while it has that value.
  Variant (*initial)();
};

bool IsNothing(const Variant& v) { return v.IsObject() && !v.ToObject(); }

// A colour is taken only when it resolves, as every colour put of the run
// time takes it (380 otherwise), so that a label or box never holds one
// that its drawing would have to leave out.
OleColor Resolvable(const Variant& v) {
  const OleColor color = v.ToOleColor();
  runtime::ResolveColor(color);
  return color;
}

// One default LabelStyle, made on the first call, supplies the initial caption and colours, so
// these follow the struct's own defaults.
const runtime::LabelStyle& NewLabel() {
  static const runtime::LabelStyle style;
  return style;
}

constexpr Accessor kAccessors[] = {
    {"Caption", SiteKind::Label, [](const ControlSite& s) { return Variant(s.Label().caption); },
     [](ControlSite& s, const Variant& v) { s.Label().caption = v.ToString(); },
     [] { return Variant(NewLabel().caption); }},
    {"ForeColor", SiteKind::Label, [](const ControlSite& s) { return Variant(s.Label().foreColor); },
     [](ControlSite& s, const Variant& v) { s.Label().foreColor = Resolvable(v); },
     [] { return Variant(NewLabel().foreColor); }},
    {"BackColor", SiteKind::Label, [](const ControlSite& s) { return Variant(s.Label().backColor); },
     [](ControlSite& s, const Variant& v) { s.Label().backColor = Resolvable(v); },
     [] { return Variant(NewLabel().backColor); }},
    {"BackStyle", SiteKind::Label,
     [](const ControlSite& s) { return Variant(s.Label().opaque ? runtime::vbOpaque : runtime::vbTransparent); },
     [](ControlSite& s, const Variant& v) { s.Label().opaque = v.ToInteger() != runtime::vbTransparent; },
     [] { return Variant(runtime::vbOpaque); }},
    {"Font", SiteKind::Label,
     [](const ControlSite& s) {
       return s.Label().font ? Variant(Ref<DispatchObject>(s.Label().font)) : Variant(nullptr);
     },
     [](ControlSite& s, const Variant& v) { s.Label().font = IsNothing(v) ? nullptr : v.ToObjectOf<FontObject>(); },
     [] { return Variant(nullptr); }},
    {"FillColor", SiteKind::Box, [](const ControlSite& s) { return Variant(s.FillColor()); },
     [](ControlSite& s, const Variant& v) { s.SetFillColor(Resolvable(v)); },
     [] { return Variant(OleColor(kBoxFillColor)); }},
};

// Name and kind must both match: "Caption" asked of a box gives null.
const Accessor* FindAccessor(SiteKind kind, std::string_view name) {
  const auto* it = std::find_if(std::begin(kAccessors), std::end(kAccessors),
                                [&](const Accessor& a) { return a.kind == kind && SameNoCase(a.name, name); });
  return it == std::end(kAccessors) ? nullptr : it;
}

// Throws before any getter or setter runs, so a wrong name leaves the site untouched.
const Accessor& Find(const ControlSite& site, std::string_view name) {
  const Accessor* a = FindAccessor(site.Kind(), name);
  if (!a) throw AutomationError(kErrMemberNotFound);
  return *a;
}

}  // namespace

Variant GetContainerControlProperty(const ControlSite& site, std::string_view name) {
  return Find(site, name).get(site);
}

void PutContainerControlProperty(ControlSite& site, std::string_view name, const Variant& value) {
  Find(site, name).put(site, value);
}

void SaveContainerControl(const ControlSite& site, runtime::PropertyBag& bag) {
  for (const Accessor& a : kAccessors) {
    if (a.kind != site.Kind()) continue;
    const Variant value = a.get(site);
    if (IsNothing(value)) continue;  // a label in the container's font
    bag.WriteProperty(a.name, value, a.initial());
  }
}

}  // namespace sf::app
