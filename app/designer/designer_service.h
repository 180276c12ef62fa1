// What the designer's HTTP API does, request by request, apart from HTTP
// itself: the server (designer_server.h) checks who asks and hands each
// request here as JSON, and answers with the reply. The session lives on
// the designer's user-interface thread, where every request runs.
//
// Replies are JSON unless they are pictures. A request that cannot be
// carried out throws DesignError (the server answers 400, 403, 404, 409 or
// 500 with {"error": message}); an automation error that a control let
// out throws AutomationError ({"error": number, "description": text}).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/designer/design_session.h"
#include "app/designer/event_stream.h"
#include "app/designer/form_folder.h"
#include "app/designer/recovery_copy.h"
#include "app/designer/ui_thread.h"

namespace sf::app::designer {

struct Reply {
  std::string body;
  std::string type = "application/json";
};

class DesignerService {
 public:
  // file: the form's path relative to the folder, empty for a new form;
  // saved: whether the form is the file's contents. Events go to stream.
  DesignerService(FormFolder folder, std::string file, FormFile form, bool saved, EventStream& stream);
  // The session goes on its own thread.
  ~DesignerService();
  DesignerService(const DesignerService&) = delete;
  DesignerService& operator=(const DesignerService&) = delete;

  // GET /api/state, /api/typelib, /api/form, /api/outline, /api/files.
  Reply State();
  Reply TypeLibrary();
  Reply FormText();
  Reply Outline();
  Reply Files();
  // PUT and PATCH /api/form, POST /api/new, /api/open, /api/save.
  Reply PutForm(const std::string& text);
  Reply PatchForm(const Json& request);
  Reply NewForm(const Json& request);
  Reply Open(const Json& request);
  Reply Save(const Json& request);
  // POST /api/discard: removes an earlier session's recovery copy.
  Reply Discard(const Json& request);
  // /api/controls
  Reply AddControl(const Json& request);
  Reply DescribeControl(const std::string& name);
  Reply PatchControl(const std::string& name, const Json& request);
  Reply DeleteControl(const std::string& name);
  // POST /api/batch, /api/paste: several controls at once, one step.
  Reply Batch(const Json& request);
  Reply Paste(const Json& request);
  // Pictures, input, history, About.
  Reply Render(const std::string& mode);
  Reply Input(const Json& request);
  Reply Undo();
  Reply Redo();
  Reply About(const Json& request);

  // The file name the form would be saved under (for Save As).
  std::string SuggestedFileName();

  // The server stops: requests not yet started are dropped, and no more
  // are taken.
  void Stopping();
  // What the stop left: the recovery copy with the unsaved document
  // (nothing when there were no unsaved changes), and whether it holds the
  // document as it is now or only as the last autosave wrote it (when the
  // session was busy beyond wait).
  struct StopOutcome {
    std::optional<std::filesystem::path> copy;
    bool current = true;
    std::string problem;  // why no copy could be written
  };
  StopOutcome Finish(std::chrono::milliseconds wait);

  // How soon after a change the recovery copy is written.
  static constexpr auto kAutosaveDelay = std::chrono::seconds(2);

 private:
  Json StateJson() const;
  Json WithState(Json reply) const;
  // Runs work on the user-interface thread, then has the recovery copy
  // follow what it changed.
  template <class Work>
  auto OnUi(Work work);
  void ScheduleAutosave();
  std::optional<std::filesystem::path> WriteRecoveryCopy();
  void LeaveDocument();
  void FindEarlierCopies();

  FormFolder folder_;
  std::string file_;
  RecoveryCopy recovery_{folder_};
  uint64_t recoveredRevision_ = 0;
  std::vector<std::string> earlierCopies_;
  std::mutex lastCopyMutex_;
  std::optional<std::filesystem::path> lastCopy_;
  std::string recoveryProblem_;
  EventStream& stream_;
  std::vector<std::string> lastWarnings_;
  std::optional<std::string> typelib_;
  // The session's picture of the last revision in design mode.
  uint64_t pictureRevision_ = 0;
  std::vector<uint8_t> picture_;
  UiThread ui_;
  std::unique_ptr<DesignSession> session_;  // made and destroyed on ui_
};

}  // namespace sf::app::designer
