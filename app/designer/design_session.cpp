#include "app/designer/design_session.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "app/designer/design_error.h"
#include "app/designer/design_rules.h"
#include "app/forms/form_limits.h"
#include "app/forms/form_render.h"
#include "app/forms/message_text.h"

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
  pictures_.Share(form);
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
  pictures_.KeepOnly({&document_});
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
  const char* label = (patch.width || patch.height) ? "Resize the form"
                      : patch.name                  ? "Rename the form"
                                                    : "Change the form's properties";
  Step before{document_, stateId_, label, ""};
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

std::vector<std::string> DesignSession::Paste(FormFile clip, const std::string& container, int32_t dx, int32_t dy) {
  if (!container.empty()) CheckContainer(*design_, Site(container));
  std::erase_if(clip.controls, [](const FormControl& c) { return !c.kept.empty(); });
  if (clip.controls.empty()) Refuse(Refusal::BadRequest, "there are no controls to paste");
  RenameForPaste(clip.controls, document_);
  std::vector<std::string> names;
  for (FormControl& c : clip.controls) {
    CheckBounds(int64_t{c.left} + dx, int64_t{c.top} + dy, c.width, c.height);
    c.left += dx;
    c.top += dy;
    names.push_back(c.name);
  }
  pictures_.Share(clip);
  FormFile document = document_;
  std::vector<FormControl>* list = &document.controls;
  if (!container.empty()) {
    const auto [holder, index] = LocateEntry(document.controls, Site(container).Name());
    list = &(*holder)[index].controls;
  }
  for (FormControl& c : clip.controls) list->push_back(std::move(c));
  CheckLimits(document);
  Step before{document_, stateId_,
              names.size() == 1 ? "Paste " + names.front() : "Paste " + std::to_string(names.size()) + " controls", ""};
  Rebuild(std::move(document));
  Remember(std::move(before));
  Changed();
  return names;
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

// The steps of one gesture make one: the first one's document stays, the
// latest label names it. Inside a group only its first change is
// remembered, under the group's label.
void DesignSession::Remember(Step before) {
  if (group_) {
    if (group_->remembered) return;
    group_->remembered = true;
    before.label = group_->label;
    before.gesture = group_->gesture;
  }
  redo_.clear();
  if (!before.gesture.empty() && !undo_.empty() && undo_.back().gesture == before.gesture) {
    if (group_) group_->replacedLabel = undo_.back().label;
    undo_.back().label = std::move(before.label);
    return;
  }
  if (group_) group_->pushed = true;
  undo_.push_back(std::move(before));
  if (undo_.size() > kHistoryDepth) undo_.erase(undo_.begin());
  KeepHistoryWithinBudget();
}

namespace {

size_t KeptText(const std::vector<FormControl>& controls) {
  size_t bytes = 0;
  for (const FormControl& c : controls) {
    bytes += c.kept.size() + KeptText(c.controls);
    for (const auto& [name, text] : c.keptProperties) bytes += name.size() + text.size();
  }
  return bytes;
}

}  // namespace

// The history's pictures that the form does not carry count against the
// form's budget beside the form's own, and its kept text against
// kMaxHistoryText: the oldest steps go until both fit.
void DesignSession::KeepHistoryWithinBudget() {
  PictureSet current;
  CollectPictures(document_, current);
  const int64_t used = CheckFormLimits(document_, sourceName_);
  for (;;) {
    PictureSet held;
    size_t text = 0;
    for (const std::vector<Step>* steps : {&undo_, &redo_})
      for (const Step& step : *steps) {
        CollectPictures(step.document, held);
        text += KeptText(step.document.controls);
      }
    std::erase_if(held, [&](const Picture* p) { return current.contains(p); });
    if ((used + PixelsOf(held) <= kMaxFormPixels && text <= kMaxHistoryText) || undo_.empty()) break;
    undo_.erase(undo_.begin());
    ++historyDropped_;
  }
  std::vector<const FormFile*> documents{&document_};
  for (const std::vector<Step>* steps : {&undo_, &redo_})
    for (const Step& step : *steps) documents.push_back(&step.document);
  pictures_.KeepOnly(documents);
}

std::string DesignSession::HistoryNote() const {
  if (historyDropped_ == 0) return {};
  return "Undo goes back fewer steps: the history let go of its " + std::to_string(historyDropped_) + " oldest step" +
         (historyDropped_ == 1 ? "" : "s") + " to keep the form and its history within the budget of " +
         std::to_string(kMaxFormPixels) + " (2^28) pixels";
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

void DesignSession::Group(const std::string& label, const std::string& gesture, const std::function<void()>& work) {
  if (group_) return work();  // a group inside another is part of it
  FormFile before = document_;
  const uint64_t beforeState = stateId_;
  group_ = OpenGroup{label, gesture, false, false, {}};
  try {
    work();
  } catch (...) {
    const OpenGroup failed = std::move(*group_);
    group_.reset();
    if (failed.remembered) {
      if (failed.pushed && !undo_.empty()) undo_.pop_back();
      if (!failed.pushed && !undo_.empty()) undo_.back().label = failed.replacedLabel;
      Rebuild(std::move(before));
      stateId_ = beforeState;
      ++revision_;
    }
    throw;
  }
  group_.reset();
}

bool DesignSession::Undo() { return Walk(undo_, redo_); }

bool DesignSession::Redo() { return Walk(redo_, undo_); }

}  // namespace sf::app::designer
