// The session's work on one control: what it shows the property browser,
// the patches of its properties, position and size, input in run mode,
// and About.
#include <algorithm>

#include "app/designer/design_error.h"
#include "app/designer/design_rules.h"
#include "app/designer/design_session.h"
#include "app/forms/about_dialog.h"
#include "app/forms/container_controls.h"
#include "app/forms/form_limits.h"
#include "app/forms/property_catalog.h"
#include "app/forms/value_codec.h"
#include "platform/base/text_compare.h"
#include "platform/gdi/png_writer.h"
#include "platform/ole/font_object.h"
#include "platform/ole/late_bound.h"

namespace sf::app::designer {

namespace {

using runtime::ControlSite;
using runtime::SiteKind;

// Null for a class the type library does not have as a control; DescribeControl then turns to the
// host's catalog.
const typelib::CoClassInfo* LibraryClass(std::string_view name) {
  for (const typelib::CoClassInfo& c : typelib::Library().classes)
    if (c.control && c.name == name) return &c;
  return nullptr;
}

Json ErrorJson(const AutomationError& e) { return Json{{"error", e.Number()}, {"description", e.Description()}}; }

// A property's value for the property browser; a font whose face is not
// installed says which face draws it instead.
Json Shown(const ValueSpelling& spelling, const Variant& value) {
  Json shown{{"value", PropertyJson(spelling, value)}, {"text", ShowValue(spelling, value)}};
  if (spelling.Kind() == ValueKind::Font && value.IsObject())
    if (const Ref<FontObject> font = value.ToObjectOf<FontObject>())
      if (const std::optional<std::string> notice = FaceNotice(font->get_Name())) shown["warning"] = *notice;
  return shown;
}

Json LibraryProperties(const ControlSite& site, const typelib::InterfaceInfo& itf) {
  Json properties = Json::object();
  for (const typelib::MemberInfo& m : itf.members) {
    if (m.kind != typelib::MemberKind::PropertyGet) continue;
    try {
      properties[std::string(m.name)] = Shown(SpellingOf(m.type), GetProperty(site.Control().get(), m.name));
    } catch (const AutomationError& e) {
      properties[std::string(m.name)] = ErrorJson(e);
    }
  }
  return properties;
}

Json ContainerProperties(const ControlSite& site, const ClassFacts& facts) {
  Json properties = Json::object();
  for (const PropertyFacts& p : facts.properties)
    properties[std::string(p.name)] = Shown(p.spelling, GetContainerControlProperty(site, p.name));
  return properties;
}

// Removes the event listener's capture when the input is delivered.
class Capture {
 public:
  // slot_ is bound to the caller's pointer itself, so that the destructor can clear it even when
  // the delivery throws. It is set to null, not to an earlier value, so captures cannot be nested.
  Capture(std::vector<Json>*& slot, std::vector<Json>& into) : slot_(slot) { slot_ = &into; }
  ~Capture() { slot_ = nullptr; }
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

 private:
  std::vector<Json>*& slot_;
};

}  // namespace

// A put made ready by PreparePuts and carried out by Put. When error is set, value is empty and
// Put reports the error without touching the control.
struct DesignSession::PreparedPut {
  std::string name;  // as the class spells it
  typelib::MemberKind kind = typelib::MemberKind::PropertyPut;
  Variant value;
  std::optional<AutomationError> error;  // the value could not be made
};

Json DesignSession::DescribeControl(const std::string& name) const {
  const ControlSite& site = Site(name);
  const Rect b = site.Bounds();
  const std::string container = LiveForm::ContainerName(site);
  Json j{{"name", site.Name()},
         {"class", design_->ClassOf(site)},
         {"parent", container.empty() ? Json() : Json(container)},
         {"left", b.left},
         {"top", b.top},
         {"width", b.Width()},
         {"height", b.Height()}};
  if (const typelib::CoClassInfo* info = LibraryClass(design_->ClassOf(site)))
    j["properties"] = LibraryProperties(site, *info->defaultInterface);
  else if (const ClassFacts* facts = FindClass(design_->ClassOf(site)))
    j["properties"] = ContainerProperties(site, *facts);
  return j;
}

// ---------------------------------------------------------------------------
// Patches
// ---------------------------------------------------------------------------

namespace {

// The property a patch names, as the class spells it, with how it is put.
struct PutTarget {
  const PropertyFacts* facts;
  typelib::MemberKind kind = typelib::MemberKind::PropertyPut;
};

// The site's place among the placed controls of its container.
size_t IndexAmongSiblings(const ControlSite& site) {
  if (const ControlSite* container = site.Container()) {
    const auto children = container->Children();
    for (size_t i = 0; i < children.size(); ++i)
      if (children[i].get() == &site) return i;
  }
  size_t i = 0;
  for (const runtime::ControlSite* s : site.Form().Sites()) {
    if (s == &site) return i;
    ++i;
  }
  return i;
}

// Puts the entry before the placed entry at that index (the entries the
// reader kept unread are not counted), or at the end.
void InsertAmongLive(std::vector<FormControl>& list, FormControl entry, size_t liveIndex) {
  auto it = list.begin();
  for (; it != list.end(); ++it)
    if (it->kept.empty() && liveIndex-- == 0) break;
  list.insert(it, std::move(entry));
}

// Refusing here fails the patch as a whole, not just this one put. The kind stays PropertyPut
// unless the class's default interface has a by-reference put of that name.
PutTarget TargetOf(std::string_view className, const std::string& name) {
  const ClassFacts* facts = FindClass(className);
  const PropertyFacts* property = facts ? FindProperty(*facts, name) : nullptr;
  if (!property) Refuse(Refusal::BadRequest, std::string(className) + " has no property '" + name + "'");
  if (property->readOnly)
    Refuse(Refusal::BadRequest, std::string(className) + "." + std::string(property->name) + " is read-only");
  PutTarget target{property};
  // A library control's object properties are set by reference.
  if (const typelib::CoClassInfo* info = LibraryClass(className))
    if (typelib::FindMember(*info->defaultInterface, name, typelib::MemberKind::PropertyPutRef))
      target.kind = typelib::MemberKind::PropertyPutRef;
  return target;
}

}  // namespace

// Every property named and its value made before anything changes, so that
// a malformed patch changes nothing.
std::vector<DesignSession::PreparedPut> DesignSession::PreparePuts(const ControlSite& site,
                                                                   const ControlPatch& patch) const {
  std::vector<PreparedPut> puts;
  // A picture is checked against what the form has left of its budget
  // without the pictures the patch replaces, before it is decoded; one the
  // session has already is shared.
  FormFile without = document_;
  {
    const auto [list, index] = LocateEntry(without.controls, site.Name());
    for (const auto& [name, json] : patch.properties) (*list)[index].properties.Store(name, Variant(nullptr));
  }
  const Rect bounds = site.Bounds();
  const PictureAllowance allowance{kMaxFormPixels - CheckFormLimits(without, sourceName_),
                                   std::max<int64_t>(bounds.Width(), 1) * std::max<int64_t>(bounds.Height(), 1),
                                   site.Kind() == SiteKind::UserControl};
  const PictureLoader load{[&](int64_t width, int64_t height) { SessionPictures::Admit(width, height, allowance); },
                           [&](std::span<const uint8_t> bytes) { return pictures_.Load(bytes, allowance); }};
  for (const auto& [name, json] : patch.properties) {
    const PutTarget target = TargetOf(design_->ClassOf(site), name);
    PreparedPut put{std::string(target.facts->name), target.kind, Variant(), std::nullopt};
    try {
      put.value = PropertyFromJson(target.facts->spelling, put.name, json, load);
    } catch (const AutomationError& e) {
      put.error = e;
    }
    puts.push_back(std::move(put));
  }
  return puts;
}

void DesignSession::CheckPatch(ControlSite& site, const ControlPatch& patch) const {
  // Changing only the case of a name, "panel1" to "Panel1", skips the check for a new name, yet
  // Restructure still carries it out as a rename.
  if (patch.name && !SameNoCase(*patch.name, site.Name())) CheckNewName(*design_, *patch.name);
  if (patch.parent && !patch.parent->empty()) CheckContainer(*design_, Site(*patch.parent), &site);
  // Sizes and positions the patch leaves out come from the present bounds: a width of 200 for a
  // control at 10, 20 sized 100 by 50 checks 10, 20, 200, 50.
  const Rect b = site.Bounds();
  CheckBounds(patch.left.value_or(b.left), patch.top.value_or(b.top), patch.width.value_or(b.Width()),
              patch.height.value_or(b.Height()));
}

// The document as the patch would leave it, as far as the host's limits
// look at it: the control's size and the pictures it would carry.
FormFile DesignSession::Prospect(const ControlSite& site, const ControlPatch& patch,
                                 const std::vector<PreparedPut>& puts) const {
  FormFile prospect = document_;
  FormControl& entry = *[&] {
    auto [list, index] = LocateEntry(prospect.controls, site.Name());
    return &(*list)[index];
  }();
  entry.width = patch.width.value_or(entry.width);
  entry.height = patch.height.value_or(entry.height);
  // Failed values are left out because Put will not apply them; of the rest only objects are
  // stored, pictures among them.
  for (const PreparedPut& put : puts)
    if (!put.error && put.value.IsObject()) entry.properties.Store(put.name, put.value);
  return prospect;
}

// A new name or a new container: the document changes and the form is
// placed anew from it, as a designer re-creates a control it moves into
// another container.
bool DesignSession::Restructure(ControlSite& site, const ControlPatch& patch) {
  const bool moves = patch.parent && !SameNoCase(*patch.parent, LiveForm::ContainerName(site));
  const bool renames = patch.name && *patch.name != site.Name();
  const bool reorders = patch.index && static_cast<size_t>(std::max(*patch.index, 0)) != IndexAmongSiblings(site);
  if (!moves && !renames && !reorders) return false;
  FormFile document = document_;
  auto [list, index] = LocateEntry(document.controls, site.Name());
  FormControl entry = std::move((*list)[index]);
  if (renames) entry.name = *patch.name;
  if (moves) {
    runtime::ContainerForm& form = design_->Form();
    const Point at = form.FormPosition(site);
    const Point origin = patch.parent->empty() ? Point{0, 0} : form.FormPosition(Site(*patch.parent));
    entry.left = patch.left.value_or(at.x - origin.x);
    entry.top = patch.top.value_or(at.y - origin.y);
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(index));
    if (patch.parent->empty()) {
      document.controls.push_back(std::move(entry));
    } else {
      const auto [holder, at2] = LocateEntry(document.controls, *patch.parent);
      (*holder)[at2].controls.push_back(std::move(entry));
    }
  } else if (reorders) {
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(index));
    InsertAmongLive(*list, std::move(entry), static_cast<size_t>(std::max(*patch.index, 0)));
  } else {
    (*list)[index] = std::move(entry);
  }
  Rebuild(std::move(document));
  return true;
}

// What a patch does, for Undo and Redo: the control's new name, new
// container, properties, size or position, whichever it changes first.
std::string DesignSession::LabelOf(const ControlSite& site, const ControlPatch& patch) {
  const std::string& name = site.Name();
  if (patch.properties.size() == 1) return "Set " + patch.properties.front().first + " of " + name;
  if (!patch.properties.empty()) return "Set " + std::to_string(patch.properties.size()) + " properties of " + name;
  if (patch.name && *patch.name != name) return "Rename " + name + " to " + *patch.name;
  if (patch.parent && !SameNoCase(*patch.parent, LiveForm::ContainerName(site)))
    return "Move " + name + (patch.parent->empty() ? " onto the form" : " into " + *patch.parent);
  if (patch.index) return "Reorder " + name;
  const Rect b = site.Bounds();
  if ((patch.width && *patch.width != b.Width()) || (patch.height && *patch.height != b.Height()))
    return "Resize " + name;
  return "Move " + name;
}

PutOutcome DesignSession::Put(ControlSite& site, const PreparedPut& put) {
  if (put.error) return {PutOutcome::Kind::Error, put.error->Number(), put.error->Description()};
  try {
    if (site.Kind() != SiteKind::UserControl) {
      PutContainerControlProperty(site, put.name, put.value);
      return {};
    }
    // An accepted put always reports PropertyChanged; a refused one changes
    // nothing and says nothing.
    bool heard = false;
    runtime::UserControl& surface = *site.Surface();
    const uint32_t cookie = surface.AddPropertyChangedObserver([&](std::string_view changed) {
      heard = heard || SameNoCase(changed, put.name);
      Emit(Json{{"mode", "design"}, {"control", site.Name()}, {"propertyChanged", changed}});
    });
    struct Unobserve {
      runtime::UserControl& surface;
      uint32_t cookie;
      ~Unobserve() { surface.RemovePropertyChangedObserver(cookie); }
    } unobserve{surface, cookie};
    try {
      if (put.kind == typelib::MemberKind::PropertyPutRef)
        PutPropertyRef(site.Control().get(), put.name, put.value);
      else
        PutProperty(site.Control().get(), put.name, put.value);
    } catch (const AutomationError& e) {
      // A put stores, says PropertyChanged, then repaints: an error of the
      // repaint comes after the value is the control's.
      return {PutOutcome::Kind::Error, e.Number(), e.Description(), heard};
    }
    return heard ? PutOutcome{} : PutOutcome{PutOutcome::Kind::Refused, 0, "", false};
  } catch (const AutomationError& e) {
    return {PutOutcome::Kind::Error, e.Number(), e.Description(), false};
  }
}

// The position and size last: a user control hears its new extent.
bool DesignSession::Place(ControlSite& site, const ControlPatch& patch) {
  const Rect old = site.Bounds();
  const bool moved = patch.parent.has_value();  // the new container took left and top
  const int32_t left = moved ? old.left : patch.left.value_or(old.left);
  const int32_t top = moved ? old.top : patch.top.value_or(old.top);
  const int32_t width = patch.width.value_or(static_cast<int32_t>(old.Width()));
  const int32_t height = patch.height.value_or(static_cast<int32_t>(old.Height()));
  const Rect target{left, top, left + width, top + height};
  if (target == old) return false;
  if (target.Width() == old.Width() && target.Height() == old.Height())
    site.Move(left, top);
  else
    site.SetBounds(target);
  // Reads the bounds back, since what counts is whether the site has really changed, not what was
  // asked for.
  return site.Bounds() != old;
}

PatchResult DesignSession::PatchControl(const std::string& name, const ControlPatch& patch) {
  ControlSite* site = &Site(name);
  CheckPatch(*site, patch);
  const std::vector<PreparedPut> puts = PreparePuts(*site, patch);
  CheckLimits(Prospect(*site, patch, puts));
  Step before{document_, stateId_, LabelOf(*site, patch), patch.gesture};
  bool changed = Restructure(*site, patch);
  if (changed) site = &Site(patch.name.value_or(name));
  PatchResult result;
  {
    const runtime::DeferredComposition scope(design_->Form());
    for (const PreparedPut& put : puts) {
      const PutOutcome outcome = Put(*site, put);
      changed = changed || outcome.kind == PutOutcome::Kind::Ok || outcome.stored;
      result.properties.emplace_back(put.name, outcome);
    }
    changed = Place(*site, patch) || changed;
  }
  design_->Resync(EntryOf(*site), *site);
  result.bounds = site->Bounds();
  result.name = site->Name();
  if (changed) {
    Remember(std::move(before));
    Changed();
  }
  return result;
}

// ---------------------------------------------------------------------------
// Run mode and About
// ---------------------------------------------------------------------------

// A label or a box takes no input of its own: what it covers hears it.
InputResult DesignSession::Input(const PanelInputAction& action) {
  RunForm& run = Running();
  runtime::ContainerForm& form = run.Form().Form();
  ControlSite* site = form.SiteAt(action.x, action.y);
  while (site && site->Kind() != SiteKind::UserControl) site = site->Container();
  InputResult result;
  if (!site) return result;
  result.control = site->Name();
  PanelInputAction local = action;
  // The panel gets the point relative to itself: 150, 60 on the form is 50, 20 for a panel at 100,
  // 40.
  const Point at = form.FormPosition(*site);
  local.x -= at.x;
  local.y -= at.y;
  local.dropAtPoint = true;
  const Capture capture(capture_, result.events);
  result.error = DeliverPanelInput(local, *site);
  return result;
}

std::vector<uint8_t> DesignSession::About(const std::string& control) {
  // An empty name asks for the first user control on the form or, failing that, a new one.
  ControlSite* site = control.empty() ? nullptr : &Site(control);
  if (site && site->Kind() != SiteKind::UserControl)
    Refuse(Refusal::BadRequest,
           "'" + site->Name() + "' is a " + std::string(design_->ClassOf(*site)) + ", which has no About");
  if (!site) {
    const std::vector<ControlSite*> sites = design_->Form().Sites();
    const auto first = std::find_if(sites.begin(), sites.end(),
                                    [](const ControlSite* s) { return s->Kind() == SiteKind::UserControl; });
    if (first != sites.end()) site = *first;
  }
  // Without a panel on the form, a new one on a form of its own.
  Ref<runtime::ContainerForm> scratch;
  if (!site) {
    scratch = runtime::ContainerForm::Create(120, 60);
    site = &scratch->PlaceNew(design_->Server().CreateInstance(typelib::SheenframeClass()), "Sheenframe1", Point{});
  }
  // Declared after scratch, so it runs while that reference still holds the form, also when Refuse
  // throws. When a site was found, scratch is null and nothing is unloaded.
  struct Unload {
    Ref<runtime::ContainerForm>& form;
    ~Unload() {
      if (form) form->Unload();
    }
  } unload{scratch};
  std::vector<uint8_t> png;
  // The dialog is drawn inside the callback, and only the encoded picture is kept.
  if (!CallAboutPressingOk(site->Control().get(), [&](runtime::Form& d) { png = EncodePng(d.RenderWithFrame()); }))
    Refuse(Refusal::Failed, "the panel showed no dialog");
  return png;
}

}  // namespace sf::app::designer
