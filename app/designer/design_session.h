// The designer's session: one form, as a person edits it.
//
// The session holds the form twice, kept equal: as the form file that a
// save writes (Document), and placed on a container form in design mode
// (the ambient UserMode false), whose controls were made through the
// server's class objects and hear what a designer's controls hear. Every
// change goes through the controls themselves: a property through the
// control's own put (so PropertyChanged and the repaint are the
// control's), a size through its extent (so it hears Resize); the
// document then takes what the control writes in WriteProperties.
//
// Run mode is the form of the document placed anew in user mode, as a
// designer starts a form: its controls hear the input that the person
// gives the canvas, and every event and PropertyChanged they raise is
// reported. It is made when first needed after a change.
//
// Every change is one step of the history, which Undo and Redo walk; the
// steps of one gesture (a drag that moves a control in many small moves)
// make one step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/designer/property_json.h"
#include "app/designer/run_form.h"
#include "app/designer/session_pictures.h"
#include "app/forms/container_controls.h"
#include "app/forms/form_file.h"
#include "app/forms/live_form.h"
#include "app/forms/panel_input.h"

namespace sf::app::designer {

enum class Mode : uint8_t { Design, Run };

struct NewControl {
  std::string className;
  std::string parent;  // empty: on the form
  Rect bounds;         // in the container's pixels; a side of 0 takes the control's own
  std::string name;    // empty: the next free "Sheenframe1", "Label1", ...
};

struct ControlPatch {
  // In the order given, each through the control's put.
  std::vector<std::pair<std::string, Json>> properties;
  std::optional<int32_t> left, top, width, height;
  // Moves the control into another container (empty: onto the form); left
  // and top are then in the new container's pixels.
  std::optional<std::string> parent;
  std::optional<std::string> name;
  // The control's place among its container's controls, back to front (0:
  // behind every other; beyond the last: in front of all).
  std::optional<int32_t> index;
  // Patches of the same gesture, one after another, are one step of the
  // history.
  std::string gesture;
};

// What became of one property of a patch.
struct PutOutcome {
  enum class Kind : uint8_t { Ok, Refused, Error } kind = Kind::Ok;
  int32_t number = 0;
  std::string description;
  // An error raised after the control stored the value (its repaint
  // failed): the value is the control's now, and the change is a step.
  bool stored = false;
};

struct PatchResult {
  std::vector<std::pair<std::string, PutOutcome>> properties;
  Rect bounds;  // where the control ended up
  std::string name;
};

struct FormPatch {
  std::optional<std::string> name;
  std::optional<int32_t> width, height;
  // Rows of the form's table with the values their puts take (a null
  // ScaleMode: no ScaleMode member), in the order of the request.
  std::vector<std::pair<const FormProperty*, Variant>> properties;
};

struct InputResult {
  std::string control;  // the control the input went to; empty over none
  std::vector<Json> events;
  std::optional<AutomationError> error;
};

class DesignSession {
 public:
  using EventListener = std::function<void(const Json& event)>;

  // sourceName names the form in warnings ("gallery.json", "a new form").
  // Throws FormFileError for a form that cannot be placed.
  DesignSession(FormFile form, std::string sourceName);
  ~DesignSession();
  DesignSession(const DesignSession&) = delete;
  DesignSession& operator=(const DesignSession&) = delete;

  // Hears every event and PropertyChanged, of both modes, as it happens.
  void SetEventListener(EventListener listener) { listener_ = std::move(listener); }

  // ---- The document ----
  const FormFile& Document() const { return document_; }
  const std::string& SourceName() const { return sourceName_; }
  const std::vector<std::string>& Warnings() const { return warnings_; }
  // Counts every change, undone and redone ones too: a picture of the same
  // revision is the same picture.
  uint64_t Revision() const { return revision_; }
  bool Modified() const { return stateId_ != savedStateId_; }
  // The document as it is now was saved (or came from the file).
  void MarkSaved() { savedStateId_ = stateId_; }

  // Another form, as a step of the history (PUT of the whole form).
  void Replace(FormFile form);
  // Another document: opening a file or a new form starts a new history.
  void Reset(FormFile form, std::string sourceName, bool saved);
  void PatchForm(const FormPatch& patch);

  // ---- Controls ----
  std::string AddControl(const NewControl& request);
  Json DescribeControl(const std::string& name) const;
  PatchResult PatchControl(const std::string& name, const ControlPatch& patch);
  void RemoveControl(const std::string& name);
  // Copies of a form file's controls (with those inside them) into the
  // container (empty: the form), moved by (dx, dy), each renamed to a name
  // the form does not have yet; answers the names of the outermost ones.
  std::vector<std::string> Paste(FormFile clip, const std::string& container, int32_t dx, int32_t dy);

  // Runs work, every change it makes one step of the history under the
  // label (the steps of a gesture merging as patches of one do). When work
  // throws, the document goes back to what it was and the history with it.
  void Group(const std::string& label, const std::string& gesture, const std::function<void()>& work);

  // ---- Pictures and input ----
  // The composed form, the bytes `sheenframe render` (with --design for the
  // design mode) writes for the document.
  std::vector<uint8_t> RenderPng(Mode mode);
  // Input at form pixels, to the run mode's control under the point.
  InputResult Input(const PanelInputAction& action);
  // About on the named panel (or the form's first, or a new one): the
  // dialog's picture with its frame, as shown before the host pressed OK.
  std::vector<uint8_t> About(const std::string& control);

  // ---- History ----
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  std::string UndoLabel() const { return undo_.empty() ? std::string() : undo_.back().label; }
  std::string RedoLabel() const { return redo_.empty() ? std::string() : redo_.back().label; }
  bool Undo();
  bool Redo();

  // How many steps the history keeps.
  static constexpr size_t kHistoryDepth = 200;
  // The text the history's documents may hold beside the form's own (what
  // the reader kept unread, such as a control of an unknown class).
  static constexpr size_t kMaxHistoryText = size_t{256} << 20;
  // How many of the oldest steps the history let go of to stay within the
  // form's budget, and a sentence that says so (empty when none).
  size_t HistoryDropped() const { return historyDropped_; }
  std::string HistoryNote() const;

 private:
  struct Step {
    FormFile document;
    uint64_t stateId;
    std::string label;
    std::string gesture;
  };
  // A Group under way: its label, and what its first change remembered.
  struct OpenGroup {
    std::string label;
    std::string gesture;
    bool remembered = false;
    bool pushed = false;  // a step of its own, not merged into the last
    std::string replacedLabel;
  };

  runtime::ControlSite& Site(const std::string& name) const;
  FormControl& EntryOf(const runtime::ControlSite& site);
  std::vector<FormControl>& ListOf(const std::string& container);
  void Rebuild(FormFile document);
  void CheckLimits(const FormFile& prospect) const;
  FormFile WithNewControl(const NewControl& request, const std::string& name);
  void Load(FormFile form);
  bool Walk(std::vector<Step>& from, std::vector<Step>& to);
  void Remember(Step before);
  void KeepHistoryWithinBudget();
  void Changed();
  void Emit(const Json& event);
  RunForm& Running();
  // PatchControl's steps.
  struct PreparedPut;
  std::vector<PreparedPut> PreparePuts(const runtime::ControlSite& site, const ControlPatch& patch) const;
  void CheckPatch(runtime::ControlSite& site, const ControlPatch& patch) const;
  bool Restructure(runtime::ControlSite& site, const ControlPatch& patch);
  static std::string LabelOf(const runtime::ControlSite& site, const ControlPatch& patch);
  PutOutcome Put(runtime::ControlSite& site, const PreparedPut& put);
  bool Place(runtime::ControlSite& site, const ControlPatch& patch);
  FormFile Prospect(const runtime::ControlSite& site, const ControlPatch& patch,
                    const std::vector<PreparedPut>& puts) const;

  std::string sourceName_;
  std::vector<std::string> warnings_;
  FormFile document_;
  std::unique_ptr<LiveForm> design_;
  std::unique_ptr<RunForm> run_;
  uint64_t runRevision_ = 0;
  uint64_t revision_ = 1;
  uint64_t stateId_ = 1;
  uint64_t nextStateId_ = 2;
  uint64_t savedStateId_ = 1;
  std::vector<Step> undo_;
  std::vector<Step> redo_;
  EventListener listener_;
  // One object per distinct picture file, for every document of the
  // history; a patch's pictures come through it.
  mutable SessionPictures pictures_;
  size_t historyDropped_ = 0;
  std::vector<Json>* capture_ = nullptr;  // the events of the input being delivered
  std::optional<OpenGroup> group_;
};

}  // namespace sf::app::designer
