// The form in run mode, as a designer starts it: the document's controls
// placed anew in user mode, with the host listening from each control's
// Initialize on to every event it raises and every PropertyChanged it
// reports. Each is handed on as JSON:
//
//   {"mode": "run", "control": "Panel1", "event": "MouseDown",
//    "args": {"Button": 1, "Shift": 0, "X": 150, "Y": 60}}
//   {"mode": "run", "control": "Panel1", "propertyChanged": "Caption"}
//
// The arguments are named and typed as the control's event interface
// describes them; an OLE data object is "DataObject".
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/designer/property_json.h"
#include "app/forms/live_form.h"

namespace sf::app::designer {

class RunForm {
 public:
  using Listener = std::function<void(const Json& event)>;

  RunForm(const FormFile& file, std::string_view sourceName, std::ostream& warnings, Listener listener);
  // Disconnects from every control before the form unloads them.
  ~RunForm();
  RunForm(const RunForm&) = delete;
  RunForm& operator=(const RunForm&) = delete;

  LiveForm& Form() { return form_; }

 private:
  class Connection;
  void Connect(runtime::ControlSite& site, const FormControl& control);

  Listener listener_;
  // Before the form, whose placing of the controls fills it.
  std::vector<std::unique_ptr<Connection>> connections_;
  LiveForm form_;
};

// An event of a control's event interface as the JSON above.
Json EventJson(std::string_view mode, std::string_view control, const typelib::InterfaceInfo& events, DISPID id,
               std::span<const Variant> args);

}  // namespace sf::app::designer
