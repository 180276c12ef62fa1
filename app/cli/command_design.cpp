// sheenframe design [FORM.json] [--port N] [--host ADDRESS] [--open]: the
// designer, a local web page for building a form of panels, served until
// Ctrl-C or SIGTERM.
//
// Without FORM.json it starts a new form; with one it edits that file (a
// file that does not exist yet is a new form that Save writes there). The
// designer reaches only the form's folder (or the current one). It prints
// "Designer at URL" on standard output, the page's address with its
// token. Unsaved changes are never lost: a few seconds after each change
// and when it is stopped, it writes them beside the form as a recovery copy
// of the session's own (NAME.recovered.json, else NAME.recovered-2.json
// and so on; Untitled for a new form) and says so at the stop.
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>

#include "app/cli/command.h"
#include "app/cli/command_line.h"
#include "app/designer/browser_launch.h"
#include "app/designer/designer_server.h"
#include "app/designer/folder_token.h"
#include "app/designer/recovery_copy.h"
#include "app/forms/message_text.h"
#include "app/forms/value_text.h"
#include "platform/gdi/gdi.h"

namespace sf::app {

namespace {

namespace fs = std::filesystem;
using designer::DesignerAddress;
using designer::DesignerServer;

struct DesignOptions {
  std::string form;  // empty: a new form
  DesignerAddress address;
  bool open = false;
};

int ParsePort(const std::string& text) {
  int port = 0;
  if (!ParseWhole(text, &port) || port < 0 || port > 65535)
    throw UsageError("--port takes a port from 0 to 65535 (0: a free one), not " + Quoted(text));
  return port;
}

// Nothing when the arguments ask for help, which is then printed on out.
std::optional<DesignOptions> ParseDesignArguments(Arguments args, std::ostream& out) {
  std::optional<std::string> form, port, host;
  DesignOptions o;
  CommandLine line("design",
                   "Serves the designer, a web page for building a form of panels, on this machine until Ctrl-C or "
                   "SIGTERM, and prints its address: 'Designer at http://127.0.0.1:PORT/?token=TOKEN'. The page "
                   "reaches the form's folder (or the current one) and nothing else.");
  line.Argument("FORM.json",
                "the form to edit (a file that does not exist yet is a new form that Save writes there); "
                "without it, a new form",
                &form);
  line.Option("--port", "N",
              "the port (default " + std::to_string(designer::kDefaultDesignerPort) + "; 0 picks a free one)", &port);
  line.Option("--host", "ADDRESS", "the address to listen on (default 127.0.0.1, this machine alone)", &host);
  line.Flag("--open", "open the page in the default browser ($BROWSER, or xdg-open)", &o.open);
  line.Epilog(
      "Unsaved changes are never lost: a few seconds after each change, and when it\n"
      "stops, the designer writes them beside the form as a recovery copy of its own\n"
      "(NAME.recovered.json, or NAME.recovered-2.json and so on when that name is\n"
      "taken; Untitled for a new form) and says so at the stop; the next start on\n"
      "the form points at every copy.\n");
  if (!line.Parse(args, out)) return std::nullopt;
  o.form = form.value_or("");
  if (port) o.address.port = ParsePort(*port);
  if (host) o.address.host = *host;
  return o;
}

// The folder the designer reaches, the form's file in it, the form, and
// whether it is the file's contents.
struct StartingForm {
  fs::path folder;
  std::string file;
  FormFile form;
  bool saved = true;
};

StartingForm LoadStartingForm(const std::string& path, std::ostream& err) {
  StartingForm start;
  if (path.empty()) {
    start.folder = fs::current_path();
    start.form.width = 400;
    start.form.height = 300;
    return start;
  }
  const fs::path file = fs::absolute(path);
  start.folder = file.parent_path();
  start.file = file.filename().string();
  std::error_code error;
  if (!fs::exists(file, error)) {
    // A form to come: Save writes it.
    start.form.name = file.stem().string();
    start.form.width = 400;
    start.form.height = 300;
    return start;
  }
  FormReading reading = FormReading::Saving(true);
  reading.pictureRoot = start.folder;
  start.form = LoadForm(file.string(), err, reading);
  return start;
}

// What earlier sessions left in the folder: their recovery copies of the
// form are offered, the temporary files of their cut-short saves removed.
void TidyFolder(const designer::FormFolder& folder, const std::string& file, std::ostream& err) {
  if (const int removed = designer::RecoveryCopy::RemoveInterruptedSaves(folder))
    err << "sheenframe design: note: removed " << removed << " temporary file" << (removed == 1 ? "" : "s")
        << " of saves that were cut short\n";
  for (const fs::path& copy : designer::RecoveryCopy::Earlier(folder, file))
    err << "sheenframe design: note: " << Printable(copy.string())
        << " holds changes that were not saved when the designer last stopped; Open it to get them back\n";
}

// The last word on the unsaved changes.
void ReportRecovery(const designer::DesignerService::StopOutcome& outcome, std::ostream& err) {
  if (!outcome.problem.empty()) ErrorMessage(err, "design") << Printable(outcome.problem) << '\n';
  if (!outcome.copy) return;
  err << "sheenframe design: the changes that were not saved are in " << outcome.copy->string() << '\n';
  if (!outcome.current)
    err << "sheenframe design: note: it was busy with a request when told to stop, so the copy holds the changes "
           "up to its last autosave\n";
}

// Waits for Ctrl-C, SIGTERM or a closed terminal. The signals were blocked
// before any thread started, so this thread alone takes them.
int AwaitStop(const sigset_t& signals) {
  // An ignored signal (a shell's background job, nohup) would never be
  // pending: each is set back to its default, which the block then holds.
  int signal = 0;
  sigwait(&signals, &signal);
  return signal;
}

// How long a stop waits for the request under way before it leaves it.
constexpr auto kStopWait = std::chrono::milliseconds(700);

int CountLiveGdiObjects() {
  int total = 0;
  for (const int count : GdiLiveObjectCounts()) total += count;
  return total;
}

// Serves until a stop signal, then leaves the unsaved changes in their
// recovery copy; the exit status.
int Serve(const DesignOptions& o, StartingForm start, const sigset_t& signals, std::ostream& out, std::ostream& err) {
  designer::FormFolder folder(start.folder);
  TidyFolder(folder, start.file, err);
  std::ostringstream notes;
  std::string token = designer::FolderToken(folder.Root(), notes);
  for (const std::string& note : NonEmptyLines(notes.str()))
    err << "sheenframe design: note: " << Printable(note) << '\n';
  DesignerServer server(o.address, std::move(folder), start.file, std::move(start.form), start.saved, std::move(token));
  if (o.address.host != designer::kLoopbackHost)
    WarningMessage(err, "design") << "listening on " << o.address.host
                                  << ": whoever reaches this address and has the token can edit and save the forms of "
                                  << start.folder.string() << "\n";
  server.Start();
  out << "Designer at " << server.Url() << std::endl;
  std::optional<designer::RedirectPage> page = o.open ? designer::OpenInBrowser(server.Url(), err) : std::nullopt;
  AwaitStop(signals);
  server.Stop();
  const designer::DesignerService::StopOutcome outcome = server.Service().Finish(kStopWait);
  ReportRecovery(outcome, err);
  const int status = outcome.problem.empty() ? kExitOk : kExitFailure;
  if (!outcome.current) {
    // The session is still drawing what a request asked for; the stop
    // does not wait for it, but the page with the token goes.
    page.reset();
    err.flush();
    std::_Exit(status);
  }
  return status;
}

}  // namespace

int RunDesign(Arguments args, std::ostream& out, std::ostream& err) {
  const std::optional<DesignOptions> parsed = ParseDesignArguments(args, out);
  if (!parsed) return kExitOk;
  sigset_t signals;
  sigemptyset(&signals);
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
    sigaddset(&signals, s);
    signal(s, SIG_DFL);
  }
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  const int gdiBefore = CountLiveGdiObjects();
  int status = Serve(*parsed, LoadStartingForm(parsed->form, err), signals, out, err);
  // Every object the session made went with it.
  if (const int left = CountLiveGdiObjects() - gdiBefore; left != 0) {
    ErrorMessage(err, "design") << left << " GDI objects were left alive\n";
    status = kExitFailure;
  }
  return status;
}

}  // namespace sf::app
