#include "app/designer/design_session.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "app/designer/design_error.h"
#include "app/designer/design_rules.h"
#include "app/form_render.h"
#include "app/text_values.h"

namespace sf::app::designer {

namespace {

using runtime::ControlSite;

// The index of the site among the controls of its container.
size_t IndexOf(const ControlSite& site, const runtime::ContainerForm& form) {
  if (const ControlSite* container = site.Container()) {
    const auto children = container->Children();
    return static_cast<size_t>(
        std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == &site; }) -
        children.begin());
  }
  const std::vector<ControlSite*> sites = form.Sites();
  return static_cast<size_t>(std::find(sites.begin(), sites.end(), &site) - sites.begin());
}

// The entry of the document that stands for a site at that place among its
// container's sites: the entries the reader kept unread have no site.
std::vector<FormControl>::iterator LiveEntry(std::vector<FormControl>& list, size_t liveIndex) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->kept.empty() && liveIndex-- == 0) return it;
  throw std::logic_error("the designer's document lost track of its form");
}

}  // namespace

DesignSession::DesignSession(FormFile form, std::string sourceName) : sourceName_(std::move(sourceName)) {
  Load(std::move(form));
}

DesignSession::~DesignSession() {
  // The run mode's controls go before the design mode's, each while its
  // server is loaded.
  run_.reset();
  design_.reset();
}

// ---------------------------------------------------------------------------
// The document
// ---------------------------------------------------------------------------

// Places the document anew in design mode, then takes the document from
// what its controls write, so that the two are equal from here on. The old
// form stays until the new one stands.
void DesignSession::Rebuild(FormFile document) {
  std::ostringstream warnings;
  auto fresh = std::make_unique<LiveForm>(document, /*designMode=*/true, sourceName_, warnings);
  run_.reset();
  design_ = std::move(fresh);
  design_->ResyncAll(document.controls);
  document_ = std::move(document);
  warnings_ = NonEmptyLines(warnings.str());
}

// A form from outside: every control gets a name of its own, which the
// designer finds it by, and the warnings of both steps are kept.
void DesignSession::Load(FormFile form) {
  std::ostringstream renamed;
  GiveEveryControlAName(form, sourceName_, renamed);
  Rebuild(std::move(form));
  std::vector<std::string> lines = NonEmptyLines(renamed.str());
  lines.insert(lines.end(), warnings_.begin(), warnings_.end());
  warnings_ = std::move(lines);
}

void DesignSession::Replace(FormFile form) {
  Step before{document_, stateId_, "Replace the form", ""};
  Load(std::move(form));
  Remember(std::move(before));
  Changed();
}

void DesignSession::Reset(FormFile form, std::string sourceName, bool saved) {
  const std::string previous = std::exchange(sourceName_, std::move(sourceName));
  try {
    Load(std::move(form));
  } catch (...) {
    sourceName_ = previous;
    throw;
  }
  undo_.clear();
  redo_.clear();
  Changed();
  if (saved) MarkSaved();
}

void DesignSession::PatchForm(const FormPatch& patch) {
  FormFile document = document_;
  if (patch.name) document.name = *patch.name;
  if (patch.width) document.width = *patch.width;
  if (patch.height) document.height = *patch.height;
  for (const auto& [property, value] : patch.properties) property->put(document, value);
  CheckLimits(document);
  Step before{document_, stateId_, "Change the form", ""};
  Rebuild(std::move(document));
  Remember(std::move(before));
  Changed();
}

// ---------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------

ControlSite& DesignSession::Site(const std::string& name) const {
  ControlSite* site = design_->Find(name);
  if (!site) Refuse(Refusal::NotFound, "the form has no control named '" + name + "'");
  return *site;
}

FormControl& DesignSession::EntryOf(const ControlSite& site) {
  std::vector<size_t> path;
  for (const ControlSite* s = &site; s; s = s->Container()) path.push_back(IndexOf(*s, design_->Form()));
  std::vector<FormControl>* list = &document_.controls;
  FormControl* entry = nullptr;
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    entry = &*LiveEntry(*list, *it);
    list = &entry->controls;
  }
  return *entry;
}

std::vector<FormControl>& DesignSession::ListOf(const std::string& container) {
  return container.empty() ? document_.controls : EntryOf(Site(container)).controls;
}

std::string DesignSession::AddControl(const NewControl& request) {
  CheckNewControlClass(request.className);
  ControlSite* container = request.parent.empty() ? nullptr : &Site(request.parent);
  if (container) CheckContainer(*design_, *container);
  CheckBounds(request.bounds.left, request.bounds.top, request.bounds.Width(), request.bounds.Height());
  std::string name = request.name;
  if (name.empty())
    name = NextFreeName(*design_, request.className);
  else
    CheckNewName(*design_, name);
  CheckLimits(WithNewControl(request, name));
  Step before{document_, stateId_, "Add " + name, ""};
  ControlSite& site = design_->Add(request.className, name, request.bounds, container);
  ListOf(LiveForm::ContainerName(site)).push_back(design_->Save(site));
  Remember(std::move(before));
  Changed();
  return name;
}

// A form within the host's limits, the same `render` checks a form file
// against; a request beyond them is a bad one.
void DesignSession::CheckLimits(const FormFile& prospect) const {
  try {
    CheckRenderExtents(prospect, sourceName_);
  } catch (const FormFileError& e) {
    Refuse(Refusal::BadRequest, e.what());
  }
}

FormFile DesignSession::WithNewControl(const NewControl& request, const std::string& name) {
  FormFile prospect = document_;
  FormControl entry;
  entry.className = request.className;
  entry.name = name;
  entry.left = request.bounds.left;
  entry.top = request.bounds.top;
  entry.width = static_cast<int32_t>(request.bounds.Width());
  entry.height = static_cast<int32_t>(request.bounds.Height());
  std::vector<FormControl>* list = &prospect.controls;
  if (!request.parent.empty()) {
    const auto [holder, index] = LocateEntry(prospect.controls, Site(request.parent).Name());
    list = &(*holder)[index].controls;
  }
  list->push_back(std::move(entry));
  return prospect;
}

void DesignSession::RemoveControl(const std::string& name) {
  ControlSite& site = Site(name);
  Step before{document_, stateId_, "Delete " + site.Name(), ""};
  std::vector<FormControl>& siblings = ListOf(LiveForm::ContainerName(site));
  const size_t index = IndexOf(site, design_->Form());
  const auto entry = LiveEntry(siblings, index);
  design_->Remove(site);
  siblings.erase(entry);
  Remember(std::move(before));
  Changed();
}

// ---------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------

RunForm& DesignSession::Running() {
  if (!run_ || runRevision_ != revision_) {
    run_.reset();
    std::ostringstream ignored;  // the design mode reported them
    run_ = std::make_unique<RunForm>(document_, sourceName_, ignored, [this](const Json& e) { Emit(e); });
    runRevision_ = revision_;
  }
  return *run_;
}

std::vector<uint8_t> DesignSession::RenderPng(Mode mode) {
  return mode == Mode::Design ? design_->Png() : Running().Form().Png();
}

void DesignSession::Emit(const Json& event) {
  if (capture_) capture_->push_back(event);
  if (listener_) listener_(event);
}

// ---------------------------------------------------------------------------
// History
// ---------------------------------------------------------------------------

// The steps of one gesture make one: the first one's document stays.
void DesignSession::Remember(Step before) {
  redo_.clear();
  if (!before.gesture.empty() && !undo_.empty() && undo_.back().gesture == before.gesture) return;
  undo_.push_back(std::move(before));
  if (undo_.size() > kHistoryDepth) undo_.erase(undo_.begin());
}

void DesignSession::Changed() {
  ++revision_;
  stateId_ = nextStateId_++;
}

// Goes back to the step's document and pushes the present one onto the
// other list. A rebuild that fails leaves both lists as they were.
bool DesignSession::Walk(std::vector<Step>& from, std::vector<Step>& to) {
  if (from.empty()) return false;
  Step present{document_, stateId_, from.back().label, ""};
  Rebuild(from.back().document);
  stateId_ = from.back().stateId;
  ++revision_;
  from.pop_back();
  to.push_back(std::move(present));
  return true;
}

bool DesignSession::Undo() { return Walk(undo_, redo_); }

bool DesignSession::Redo() { return Walk(redo_, undo_); }

}  // namespace sf::app::designer
