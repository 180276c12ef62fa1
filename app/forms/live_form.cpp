#include "app/forms/live_form.h"

#include <algorithm>

#include "app/forms/container_controls.h"
#include "platform/base/numerics.h"
#include "platform/base/text_compare.h"
#include "platform/gdi/png_writer.h"
#include "typelib/type_library.h"

namespace sf::app {

namespace {

using runtime::ControlSite;
using runtime::SiteKind;

// The size a new label or box starts at, as a designer draws one with a
// click: a line of text, a small square.
constexpr Size kNewLabelSize{81, 17};
constexpr Size kNewBoxSize{65, 33};
// A new box in the button shadow, which shows on the default face.
constexpr OleColor kNewBoxFill{0x80000010};

const typelib::CoClassInfo* FindLibraryControl(std::string_view name) {
  for (const typelib::CoClassInfo& c : typelib::Library().classes)
    if (c.control && c.name == name) return &c;
  return nullptr;
}

ControlSite* FindIn(std::span<const std::unique_ptr<ControlSite>> sites, std::string_view name) {
  for (const auto& site : sites) {
    if (SameNoCase(site->Name(), name)) return site.get();
    if (ControlSite* inner = FindIn(site->Children(), name)) return inner;
  }
  return nullptr;
}

Rect WithSize(Rect bounds, Size size) {
  if (bounds.Width() <= 0) bounds.right = bounds.left + size.cx;
  if (bounds.Height() <= 0) bounds.bottom = bounds.top + size.cy;
  return bounds;
}

}  // namespace

LiveForm::LiveForm(const FormFile& file, bool designMode, std::string_view sourceName, std::ostream& warnings,
                   const FormRendering::SiteHook& sited)
    : rendering_(file, designMode, sourceName, warnings, [&](ControlSite& site, const FormControl& control) {
        classes_[&site] = control.className;
        if (sited) sited(site, control);
      }) {}

ControlSite* LiveForm::Find(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (ControlSite* site : Form().Sites()) {
    if (SameNoCase(site->Name(), name)) return site;
    if (ControlSite* inner = FindIn(site->Children(), name)) return inner;
  }
  return nullptr;
}

std::string_view LiveForm::ClassOf(const ControlSite& site) const {
  switch (site.Kind()) {
    case SiteKind::Label: return kLabelClass;
    case SiteKind::Box: return kBoxClass;
    default: break;
  }
  const auto it = classes_.find(&site);
  return it == classes_.end() ? std::string_view() : std::string_view(it->second);
}

std::string LiveForm::ContainerName(const ControlSite& site) {
  return site.Container() ? site.Container()->Name() : std::string();
}

FormControl LiveForm::Save(ControlSite& site) {
  FormControl control;
  control.className = std::string(ClassOf(site));
  control.name = site.Name();
  const Rect bounds = site.Bounds();
  control.left = bounds.left;
  control.top = bounds.top;
  control.width = CheckedLong(bounds.Width());
  control.height = CheckedLong(bounds.Height());
  if (site.Kind() == SiteKind::UserControl)
    Form().Save(site, control.properties);
  else
    SaveContainerControl(site, control.properties);
  for (const auto& child : site.Children()) control.controls.push_back(Save(*child));
  return control;
}

namespace {

// Entries and the sites that stand for them go in the same order, leaving
// out the entries that have none (kept unread). An entry whose control
// could not be placed is dropped, having been warned about then; a site
// without an entry gets one.
template <class Sites, class SiteOf>
void ResyncList(LiveForm& form, std::vector<FormControl>& entries, const Sites& sites, SiteOf siteOf) {
  std::vector<FormControl> result;
  size_t next = 0;
  for (FormControl& entry : entries) {
    if (!entry.kept.empty()) {
      result.push_back(std::move(entry));
    } else if (next < sites.size()) {
      form.Resync(entry, siteOf(sites[next++]));
      result.push_back(std::move(entry));
    }
  }
  for (; next < sites.size(); ++next) result.push_back(form.Save(siteOf(sites[next])));
  entries = std::move(result);
}

}  // namespace

void LiveForm::Resync(FormControl& entry, ControlSite& site) {
  FormControl saved = Save(site);
  saved.keptProperties = std::move(entry.keptProperties);
  std::vector<FormControl> children = std::move(entry.controls);
  ResyncList(*this, children, site.Children(),
             [](const std::unique_ptr<ControlSite>& c) -> ControlSite& { return *c; });
  saved.controls = std::move(children);
  entry = std::move(saved);
}

void LiveForm::ResyncAll(std::vector<FormControl>& entries) {
  ResyncList(*this, entries, Form().Sites(), [](ControlSite* c) -> ControlSite& { return *c; });
}

ControlSite& LiveForm::Add(std::string_view className, std::string name, Rect bounds, ControlSite* container) {
  runtime::ContainerForm& form = Form();
  const runtime::DeferredComposition change(form);
  if (className == kLabelClass) {
    runtime::LabelStyle style;
    style.caption = name;  // a new label shows its name, as a designer's does
    return form.AddLabel(std::move(name), std::move(style), WithSize(bounds, kNewLabelSize), container);
  }
  if (className == kBoxClass)
    return form.AddBox(std::move(name), kNewBoxFill, WithSize(bounds, kNewBoxSize), container);
  const typelib::CoClassInfo* info = FindLibraryControl(className);
  if (!info) throw std::runtime_error("no control class '" + std::string(className) + "'");
  ControlSite& site = form.Site(rendering_.Server().CreateInstance(*info), std::move(name), bounds, container);
  classes_[&site] = std::string(info->name);
  site.DeliverInitialize();
  site.DeliverInitProperties();
  const runtime::UserControl& surface = *site.Surface();
  const Rect sized = WithSize(bounds, Size{surface.PixelWidth(), surface.PixelHeight()});
  site.DeliverExtent(CheckedLong(sized.Width()), CheckedLong(sized.Height()));
  site.DeliverShow();
  return site;
}

void LiveForm::Forget(const ControlSite& site) {
  for (const auto& child : site.Children()) Forget(*child);
  classes_.erase(&site);
}

void LiveForm::Remove(ControlSite& site) {
  const runtime::DeferredComposition change(Form());
  Forget(site);
  Form().Remove(site);
}

std::pair<std::vector<FormControl>*, size_t> LocateEntry(std::vector<FormControl>& list, std::string_view name) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].kept.empty() && SameNoCase(list[i].name, name)) return {&list, i};
    if (auto inner = LocateEntry(list[i].controls, name); inner.first) return inner;
  }
  return {nullptr, 0};
}

std::vector<uint8_t> LiveForm::Png() const { return EncodePng(Form().Image()); }

}  // namespace sf::app
