#include "app/designer/designer_service.h"

#include <algorithm>
#include <sstream>
#include <type_traits>

#include "app/designer/design_error.h"
#include "app/designer/property_json.h"
#include "app/designer/request_fields.h"
#include "app/designer/typelib_json.h"
#include "app/forms/container_controls.h"
#include "app/forms/file_names.h"
#include "app/forms/form_json_values.h"
#include "app/forms/message_text.h"
#include "app/forms/nearest_name.h"
#include "app/forms/property_catalog.h"
#include "platform/base/text_compare.h"

namespace sf::app::designer {

namespace {

// How the designer reads a form: to be saved again, its pictures found
// from the designer's folder (a file's from its own) and inside it alone.
FormReading InsideFolder(const std::filesystem::path& root) {
  FormReading reading = FormReading::Saving(true);
  reading.pictureFolder = root;
  reading.pictureRoot = root;
  return reading;
}

namespace fs = std::filesystem;

// A new form is the size of a small dialog.
constexpr int32_t kNewFormWidth = 400;
constexpr int32_t kNewFormHeight = 300;

Reply JsonReply(const Json& j) { return Reply{j.dump()}; }

std::vector<std::string> WithNote(std::vector<std::string> lines, const std::string& note) {
  if (!note.empty()) lines.push_back(note);
  return lines;
}

// Recurses through each control's own controls, so the outline nests as the form does. A control
// with kept text is left out together with its whole subtree, because the recursion starts only
// for controls that are listed.
Json OutlineOf(const std::vector<FormControl>& controls) {
  Json list = Json::array();
  for (const FormControl& c : controls)
    if (c.kept.empty())  // what the reader kept unread is not placed
      list.push_back(Json{{"name", c.name},
                          {"class", c.className},
                          {"left", c.left},
                          {"top", c.top},
                          {"width", c.width},
                          {"height", c.height},
                          {"controls", OutlineOf(c.controls)}});
  return list;
}

Json OutcomeJson(const PutOutcome& o) {
  switch (o.kind) {
    case PutOutcome::Kind::Ok: return "ok";
    case PutOutcome::Kind::Refused: return "refused";
    case PutOutcome::Kind::Error: {
      Json error{{"error", o.number}, {"description", o.description}};
      if (o.stored) error["stored"] = true;
      return error;
    }
  }
  return nullptr;
}

ControlPatch PatchOf(const Json& request) {
  ControlPatch patch;
  if (const auto properties = request.find("properties"); properties != request.end()) {
    if (!properties->is_object()) Refuse(Refusal::BadRequest, "\"properties\" must be an object of names and values");
    for (const auto& [name, value] : properties->items()) patch.properties.emplace_back(name, value);
  }
  patch.left = WholeField(request, "left");
  patch.top = WholeField(request, "top");
  patch.width = WholeField(request, "width");
  patch.height = WholeField(request, "height");
  patch.parent = NameOrNullField(request, "parent");
  patch.name = TextField(request, "name");
  patch.index = WholeField(request, "index");
  patch.gesture = TextField(request, "gesture").value_or("");
  return patch;
}

Json PatchReply(const PatchResult& r) {
  Json properties = Json::object();
  for (const auto& [property, outcome] : r.properties) properties[property] = OutcomeJson(outcome);
  return Json{{"name", r.name},
              {"left", r.bounds.left},
              {"top", r.bounds.top},
              {"width", r.bounds.Width()},
              {"height", r.bounds.Height()},
              {"properties", std::move(properties)}};
}

// The most requests one batch carries: a group of every control of a large
// form, with room to spare.
constexpr size_t kMaxBatch = 10000;

Reply PngReply(const std::vector<uint8_t>& png) { return Reply{std::string(png.begin(), png.end()), "image/png"}; }

struct InputName {
  std::string_view name;
  PanelInputAction::Kind kind;
};
// The action names that /api/input accepts. The match is exact and case-sensitive, and the refusal
// text in InputActionOf spells out the same names, so a new entry has to be added there too.
constexpr InputName kInputNames[] = {
    {"click", PanelInputAction::Kind::Click},         {"dblclick", PanelInputAction::Kind::DblClick},
    {"mousedown", PanelInputAction::Kind::MouseDown}, {"mousemove", PanelInputAction::Kind::MouseMove},
    {"mouseup", PanelInputAction::Kind::MouseUp},     {"drop", PanelInputAction::Kind::Drop},
    {"drag", PanelInputAction::Kind::Drag},
};

// Button and Shift are sets of three bits each.
constexpr int32_t kMaxBits = 7;

// Checks the whole request before the session sees it. The mode has no default here, unlike in
// ModeOf: a request without "mode" is refused, so input meant for the design view cannot reach
// running controls by omission.
PanelInputAction InputActionOf(const Json& request) {
  if (TextField(request, "mode").value_or("") != "run")
    Refuse(Refusal::BadRequest, "input goes to the form in run mode: \"mode\" must be \"run\"");
  const std::string action = TextField(request, "action").value_or("");
  const auto* it = std::find_if(std::begin(kInputNames), std::end(kInputNames),
                                [&](const InputName& n) { return n.name == action; });
  if (it == std::end(kInputNames))
    Refuse(Refusal::BadRequest, "\"action\" is click, dblclick, mousedown, mousemove, mouseup, drop or drag");
  const std::optional<int32_t> x = WholeField(request, "x");
  const std::optional<int32_t> y = WholeField(request, "y");
  if (!x || !y) Refuse(Refusal::BadRequest, "input needs the point \"x\" and \"y\" in form pixels");
  PanelInputAction a;
  a.kind = it->kind;
  a.x = *x;
  a.y = *y;
  // Without "button" the input counts as button 1, and without "shift" no key is held. An explicit
  // 0 for the button is kept, as for a mouse move with nothing pressed.
  const int32_t button = WholeField(request, "button").value_or(1);
  const int32_t shift = WholeField(request, "shift").value_or(0);
  if (button < 0 || button > kMaxBits || shift < 0 || shift > kMaxBits)
    Refuse(Refusal::BadRequest, "\"button\" and \"shift\" are 0 to 7");
  // The range check above has to come first: a larger number could change its value when narrowed
  // to 16 bits.
  a.button = static_cast<int16_t>(button);
  a.shift = static_cast<int16_t>(shift);
  a.text = TextField(request, "text").value_or("");
  // Asks whether the key is there, not whether the text is empty, so dropping an empty string is
  // allowed.
  if (a.kind == PanelInputAction::Kind::Drop && !request.contains("text"))
    Refuse(Refusal::BadRequest, "a drop needs the \"text\" it drops");
  return a;
}

// An empty mode means design, so a picture request without the parameter still works.
Mode ModeOf(const std::string& mode) {
  if (mode == "design" || mode.empty()) return Mode::Design;
  if (mode == "run") return Mode::Run;
  Refuse(Refusal::BadRequest, "mode is design or run, not '" + mode + "'");
}

// The form's properties as a control's are shown: each value as the
// codec writes it, and as props shows it; null for a ScaleMode of none.
Json FormValues(const FormFile& form) {
  Json values = Json::object();
  for (const FormProperty& p : FormProperties()) {
    const PropertyFacts& facts = *FindProperty(FormClass(), p.columns.name);
    const Variant v = p.get(form);
    values[std::string(p.columns.name)] =
        v.IsNull() ? Json{{"value", nullptr}, {"text", "none"}}
                   : Json{{"value", PropertyJson(facts.spelling, v)}, {"text", ShowValue(facts.spelling, v)}};
  }
  return values;
}

// The puts of a patch of the form's properties, each value made and tried
// on a form of its own first, so that a value the form refuses is a bad
// request that changes nothing.
std::vector<std::pair<const FormProperty*, Variant>> FormPuts(const Json& properties) {
  if (!properties.is_object()) Refuse(Refusal::BadRequest, "\"properties\" must be an object of names and values");
  std::vector<std::pair<const FormProperty*, Variant>> puts;
  for (const auto& item : properties.items()) {
    const std::string& name = item.key();
    const Json& json = item.value();
    const auto row = std::find_if(FormProperties().begin(), FormProperties().end(),
                                  [&](const FormProperty& p) { return SameNoCase(p.columns.name, name); });
    if (row == FormProperties().end()) Refuse(Refusal::BadRequest, "the form has no property '" + name + "'");
    const PropertyFacts& facts = *FindProperty(FormClass(), row->columns.name);
    const Variant value = json.is_null() ? Variant::Null() : PropertyFromJson(facts.spelling, facts.name, json);
    try {
      FormFile trial;
      row->put(trial, value);
    } catch (const AutomationError& e) {
      Refuse(Refusal::BadRequest,
             std::string(facts.name) + ": error " + std::to_string(e.Number()) + ": " + std::string(e.Description()));
    }
    puts.emplace_back(&*row, value);
  }
  return puts;
}

}  // namespace

template <class Work>
auto DesignerService::OnUi(Work work) {
  return ui_.Run([&] {
    if constexpr (std::is_void_v<std::invoke_result_t<Work>>) {
      work();
      ScheduleAutosave();
    } else {
      auto result = work();
      ScheduleAutosave();
      return result;
    }
  });
}

DesignerService::DesignerService(FormFolder folder, std::string file, FormFile form, bool saved, EventStream& stream)
    : folder_(std::move(folder)), file_(std::move(file)), stream_(stream) {
  FindEarlierCopies();
  OnUi([&] {
    session_ = std::make_unique<DesignSession>(std::move(form), file_.empty() ? "a new form" : file_);
    if (!saved) session_->Replace(session_->Document());
    session_->SetEventListener([this](const Json& event) { stream_.Publish(event.dump()); });
    lastWarnings_ = session_->Warnings();
  });
}

DesignerService::~DesignerService() {
  ui_.Last([&] { session_.reset(); }, std::chrono::hours(1));
}

// ---------------------------------------------------------------------------
// The recovery copy
// ---------------------------------------------------------------------------

void DesignerService::ScheduleAutosave() {
  if (session_ && session_->Revision() != recoveredRevision_)
    ui_.After(kAutosaveDelay, [this] { (void)WriteRecoveryCopy(); });
}

// On the user-interface thread: the unsaved document into this session's
// copy, or the copy removed once nothing is unsaved.
std::optional<fs::path> DesignerService::WriteRecoveryCopy() {
  const uint64_t revision = session_->Revision();
  if (!session_->Modified()) {
    recovery_.Remove();
  } else if (revision != recoveredRevision_ || !recovery_.Path()) {
    try {
      recovery_.Write(file_, FormToJson(session_->Document()));
      recoveryProblem_.clear();
    } catch (const std::exception& e) {
      recoveryProblem_ = e.what();
      return std::nullopt;
    }
  }
  recoveredRevision_ = revision;
  const std::lock_guard lock(lastCopyMutex_);
  lastCopy_ = recovery_.Path();
  return lastCopy_;
}

// Before another document takes the session's place: unsaved changes stay
// in their copy, which the next document's copy leaves alone.
void DesignerService::LeaveDocument() {
  if (!session_->Modified()) return recovery_.Remove();
  (void)WriteRecoveryCopy();
  recovery_.Forget();
}

// The copies of the form's file that earlier sessions left, for the page
// to offer; this session's own is not among them.
void DesignerService::FindEarlierCopies() {
  earlierCopies_.clear();
  for (const fs::path& copy : RecoveryCopy::Earlier(folder_, file_))
    if (!recovery_.Path() || copy != *recovery_.Path()) earlierCopies_.push_back(folder_.Relative(copy));
}

void DesignerService::Stopping() { ui_.Close(); }

DesignerService::StopOutcome DesignerService::Finish(std::chrono::milliseconds wait) {
  StopOutcome outcome;
  if (!ui_.Last(
          [&] {
            outcome.copy = WriteRecoveryCopy();
            outcome.problem = recoveryProblem_;
          },
          wait)) {
    outcome.current = false;
    const std::lock_guard lock(lastCopyMutex_);
    outcome.copy = lastCopy_;
  }
  return outcome;
}

// ---------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------

Json DesignerService::StateJson() const {
  const DesignSession& s = *session_;
  const FormFile& d = s.Document();
  return Json{{"file", file_.empty() ? Json() : Json(file_)},
              {"folder", folder_.Root().filename().string()},
              {"modified", s.Modified()},
              {"revision", s.Revision()},
              {"canUndo", s.CanUndo()},
              {"canRedo", s.CanRedo()},
              {"undo", s.UndoLabel()},
              {"redo", s.RedoLabel()},
              {"warnings", WithNote(lastWarnings_, s.HistoryNote())},
              {"recovery", recovery_.Path() ? Json(folder_.Relative(*recovery_.Path())) : Json()},
              {"recovered", earlierCopies_},
              {"form", {{"name", d.name}, {"width", d.width}, {"height", d.height}, {"properties", FormValues(d)}}}};
}

// Must run after the change it reports, or the page would get the old revision and undo labels.
// The reply has to be a JSON object, which is why handlers with nothing else to say pass
// Json::object().
Json DesignerService::WithState(Json reply) const {
  reply["state"] = StateJson();
  return reply;
}

Reply DesignerService::State() {
  return OnUi([&] { return JsonReply(StateJson()); });
}

Reply DesignerService::TypeLibrary() {
  return OnUi([&] {
    if (!typelib_) typelib_ = TypeLibraryJson().dump();
    return Reply{*typelib_};
  });
}

Reply DesignerService::FormText() {
  return OnUi([&] { return Reply{FormToJson(session_->Document())}; });
}

Reply DesignerService::Outline() {
  return OnUi([&] { return JsonReply(WithState(Json{{"controls", OutlineOf(session_->Document().controls)}})); });
}

// The one handler here that stays off the UI thread: it reads only folder_, which is not changed
// after construction, so a slow walk through the folder does not hold up the form.
Reply DesignerService::Files() {
  return JsonReply(Json{{"folder", folder_.Root().filename().string()}, {"files", folder_.FormFiles()}});
}

// ---------------------------------------------------------------------------
// The whole form
// ---------------------------------------------------------------------------

Reply DesignerService::PutForm(const std::string& text) {
  return OnUi([&] {
    std::ostringstream warnings;
    FormFile form;
    try {
      form = FormFromJson(text, "the request", warnings, InsideFolder(folder_.Root()));
      CheckRenderExtents(form, "the request");
    } catch (const FormFileError& e) {
      Refuse(Refusal::BadRequest, e.Report());
    }
    session_->Replace(std::move(form));
    lastWarnings_ = NonEmptyLines(warnings.str());
    lastWarnings_.insert(lastWarnings_.end(), session_->Warnings().begin(), session_->Warnings().end());
    return JsonReply(WithState(Json::object()));
  });
}

Reply DesignerService::PatchForm(const Json& request) {
  RequestObject(request);
  constexpr std::string_view kFields[] = {"name", "width", "height", "properties"};
  for (const auto& [key, value] : request.items())
    if (std::find(std::begin(kFields), std::end(kFields), key) == std::end(kFields))
      Refuse(Refusal::BadRequest, "the form has no field '" + key + "'" + DidYouMean(key, kFields) +
                                      "; its ScaleMode and BackColor go in \"properties\"");
  FormPatch patch;
  patch.name = TextField(request, "name");
  patch.width = WholeField(request, "width");
  patch.height = WholeField(request, "height");
  if (request.contains("properties")) patch.properties = FormPuts(request["properties"]);
  return OnUi([&] {
    session_->PatchForm(patch);
    return JsonReply(WithState(Json::object()));
  });
}

Reply DesignerService::NewForm(const Json& request) {
  RequestObject(request);
  FormFile form;
  form.width = WholeField(request, "width").value_or(kNewFormWidth);
  form.height = WholeField(request, "height").value_or(kNewFormHeight);
  try {
    CheckRenderExtents(form, "the new form");
  } catch (const FormFileError& e) {
    Refuse(Refusal::BadRequest, e.what());
  }
  return OnUi([&] {
    LeaveDocument();
    session_->Reset(std::move(form), "a new form", /*saved=*/true);
    file_.clear();
    FindEarlierCopies();
    lastWarnings_.clear();
    return JsonReply(WithState(Json::object()));
  });
}

// A file of the folder, or a form the page read from a file of its own
// (which has no file here until it is saved).
Reply DesignerService::Open(const Json& request) {
  RequestObject(request);
  const std::optional<std::string> path = TextField(request, "path");
  const auto uploaded = request.find("form");
  if (!path && uploaded == request.end()) Refuse(Refusal::BadRequest, "open takes a \"path\" or a \"form\"");
  const std::string name = path ? *path : TextField(request, "name").value_or("an uploaded form");
  std::ostringstream warnings;
  FormFile form;
  try {
    // Pictures named by file are found inside the designer's folder alone.
    form = path ? LoadForm(folder_.FileToOpen(*path).string(), warnings, InsideFolder(folder_.Root()))
                : FormFromJson(uploaded->dump(), name, warnings, InsideFolder(folder_.Root()));
    CheckRenderExtents(form, name);
  } catch (const FormFileError& e) {
    Refuse(Refusal::BadRequest, e.Report());
  }
  return OnUi([&] {
    LeaveDocument();
    file_ = path ? folder_.Relative(folder_.FileToOpen(*path)) : std::string();
    // A recovery copy holds unsaved changes of its form: they stay unsaved,
    // a save writes the form's own file, and the copy is this session's.
    const std::optional<std::string> original = path ? RecoveryCopy::OriginalOf(file_) : std::nullopt;
    session_->Reset(std::move(form), name, /*saved=*/path.has_value() && !original);
    if (original) {
      recovery_.Adopt(folder_.Root() / file_, *original);
      file_ = *original;
    }
    FindEarlierCopies();
    lastWarnings_ = NonEmptyLines(warnings.str());
    lastWarnings_.insert(lastWarnings_.end(), session_->Warnings().begin(), session_->Warnings().end());
    return JsonReply(WithState(Json::object()));
  });
}

Reply DesignerService::Save(const Json& request) {
  RequestObject(request);
  const std::optional<std::string> path = TextField(request, "path");
  return OnUi([&] {
    if (!path && file_.empty()) Refuse(Refusal::Conflict, "the form has no file yet: save it under a name");
    const fs::path target = folder_.FileToSave(path.value_or(file_));
    try {
      SaveForm(target.string(), session_->Document());
    } catch (const FormFileError& e) {
      Refuse(Refusal::Failed, e.what());
    }
    session_->MarkSaved();
    file_ = folder_.Relative(target);
    (void)WriteRecoveryCopy();  // nothing is unsaved: the copy goes
    FindEarlierCopies();
    return JsonReply(WithState(Json{{"saved", file_}}));
  });
}

Reply DesignerService::Discard(const Json& request) {
  RequestObject(request);
  const std::string path = TextField(request, "path").value_or("");
  return OnUi([&] {
    const fs::path file = folder_.FileToOpen(path);
    const std::string relative = folder_.Relative(file);
    if (std::find(earlierCopies_.begin(), earlierCopies_.end(), relative) == earlierCopies_.end())
      Refuse(Refusal::BadRequest,
             "'" + relative + "' is not a recovery copy of this form that an earlier session left");
    std::error_code error;
    if (!fs::remove(file, error) && error)
      Refuse(Refusal::Failed, "cannot remove '" + relative + "': " + error.message());
    FindEarlierCopies();
    return JsonReply(WithState(Json::object()));
  });
}

std::string DesignerService::SuggestedFileName() {
  return OnUi([&] {
    if (!file_.empty()) return fs::path(file_).filename().string();
    const std::string name = SafeFileName(session_->Document().name);
    return (name.empty() ? std::string("Form1") : name) + ".json";
  });
}

// ---------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------

Reply DesignerService::AddControl(const Json& request) {
  RequestObject(request);
  NewControl control;
  control.className = TextField(request, "class").value_or("");
  control.parent = NameOrNullField(request, "parent").value_or("");
  const int32_t left = WholeField(request, "left").value_or(0);
  const int32_t top = WholeField(request, "top").value_or(0);
  const int64_t width = WholeField(request, "width").value_or(0);
  const int64_t height = WholeField(request, "height").value_or(0);
  if (width < 0 || height < 0) Refuse(Refusal::BadRequest, "a control's width and height are not negative");
  control.bounds = Rect{left, top, static_cast<int32_t>(std::min<int64_t>(left + width, INT32_MAX)),
                        static_cast<int32_t>(std::min<int64_t>(top + height, INT32_MAX))};
  control.name = TextField(request, "name").value_or("");
  return OnUi([&] {
    const std::string name = session_->AddControl(control);
    return JsonReply(WithState(Json{{"name", name}}));
  });
}

Reply DesignerService::DescribeControl(const std::string& name) {
  return OnUi([&] { return JsonReply(session_->DescribeControl(name)); });
}

Reply DesignerService::PatchControl(const std::string& name, const Json& request) {
  const ControlPatch patch = PatchOf(RequestObject(request));
  return OnUi([&] { return JsonReply(WithState(PatchReply(session_->PatchControl(name, patch)))); });
}

// Patches and deletions of several controls as one step of the history:
// all of them, or (when one cannot be carried out) none.
Reply DesignerService::Batch(const Json& request) {
  RequestObject(request);
  const std::string label = TextField(request, "label").value_or("Change controls");
  const std::string gesture = TextField(request, "gesture").value_or("");
  const auto list = request.find("requests");
  if (list == request.end() || !list->is_array() || list->empty() || list->size() > kMaxBatch)
    Refuse(Refusal::BadRequest, "a batch has \"requests\": 1 to " + std::to_string(kMaxBatch) + " of them");
  struct Operation {
    bool remove;
    std::string name;
    ControlPatch patch;
  };
  std::vector<Operation> operations;
  for (const Json& item : *list) {
    RequestObject(item);
    const std::string op = TextField(item, "op").value_or("");
    if (op != "patch" && op != "delete") Refuse(Refusal::BadRequest, "a batch's \"op\" is patch or delete");
    const std::optional<std::string> name = TextField(item, "name");
    if (!name) Refuse(Refusal::BadRequest, "each request of a batch names its control");
    operations.push_back({op == "delete", *name, op == "patch" ? PatchOf(item) : ControlPatch{}});
  }
  return OnUi([&] {
    Json results = Json::array();
    session_->Group(label, gesture, [&] {
      for (Operation& o : operations) {
        if (o.remove) {
          session_->RemoveControl(o.name);
          results.push_back(Json::object());
        } else {
          o.patch.gesture.clear();
          results.push_back(PatchReply(session_->PatchControl(o.name, o.patch)));
        }
      }
    });
    return JsonReply(WithState(Json{{"results", std::move(results)}}));
  });
}

// A form file's controls pasted into a container, moved by dx and dy.
Reply DesignerService::Paste(const Json& request) {
  RequestObject(request);
  const std::string parent = NameOrNullField(request, "parent").value_or("");
  const int32_t dx = WholeField(request, "dx").value_or(0);
  const int32_t dy = WholeField(request, "dy").value_or(0);
  const auto clip = request.find("form");
  if (clip == request.end() || !clip->is_object())
    Refuse(Refusal::BadRequest, "paste takes the \"form\" file whose controls it pastes");
  std::ostringstream warnings;
  FormFile form;
  try {
    form = FormFromJson(clip->dump(), "the pasted controls", warnings, InsideFolder(folder_.Root()));
  } catch (const FormFileError& e) {
    Refuse(Refusal::BadRequest, e.what());
  }
  return OnUi([&] {
    const std::vector<std::string> names = session_->Paste(std::move(form), parent, dx, dy);
    return JsonReply(WithState(Json{{"names", names}, {"warnings", NonEmptyLines(warnings.str())}}));
  });
}

Reply DesignerService::DeleteControl(const std::string& name) {
  return OnUi([&] {
    session_->RemoveControl(name);
    return JsonReply(WithState(Json::object()));
  });
}

// ---------------------------------------------------------------------------
// Pictures, input, history, About
// ---------------------------------------------------------------------------

Reply DesignerService::Render(const std::string& mode) {
  const Mode m = ModeOf(mode);
  return OnUi([&] {
    // A page asks again for a picture it has when it cannot tell; the
    // design mode's last one is kept by its revision.
    if (m == Mode::Design && pictureRevision_ == session_->Revision()) return PngReply(picture_);
    std::vector<uint8_t> png = session_->RenderPng(m);
    if (m == Mode::Design) {
      picture_ = png;
      pictureRevision_ = session_->Revision();
    }
    return PngReply(png);
  });
}

Reply DesignerService::Input(const Json& request) {
  const PanelInputAction action = InputActionOf(RequestObject(request));
  return OnUi([&] {
    const InputResult r = session_->Input(action);
    Json reply{{"control", r.control.empty() ? Json() : Json(r.control)}, {"events", r.events}};
    if (r.error) reply["error"] = Json{{"error", r.error->Number()}, {"description", r.error->Description()}};
    return JsonReply(reply);
  });
}

Reply DesignerService::About(const Json& request) {
  const std::string control = NameOrNullField(RequestObject(request), "control").value_or("");
  return OnUi([&] { return PngReply(session_->About(control)); });
}

Reply DesignerService::Undo() {
  return OnUi([&] {
    session_->Undo();
    return JsonReply(WithState(Json::object()));
  });
}

Reply DesignerService::Redo() {
  return OnUi([&] {
    session_->Redo();
    return JsonReply(WithState(Json::object()));
  });
}

}  // namespace sf::app::designer
