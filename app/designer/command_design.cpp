// sheenframe design [FORM.json] [--port N] [--host ADDRESS] [--open]: the
// designer, a local web page for building a form of panels, served until
// Ctrl-C or SIGTERM.
//
// Without FORM.json it starts a new form; with one it edits that file (a
// file that does not exist yet is a new form that Save writes there). The
// designer reaches only the form's folder (or the current one). It prints
// "Designer at URL" on standard output, the page's address with its
// token. Unsaved changes are never lost on the way out: when it is stopped
// with changes that were not saved, it writes them beside the form as
// NAME.recovered.json (Untitled.recovered.json for a new form) and says so.
#include <signal.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>

#include "app/command.h"
#include "app/command_line.h"
#include "app/designer/browser_launch.h"
#include "app/designer/designer_server.h"
#include "app/text_values.h"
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
      "Unsaved changes are never lost on the way out: stopped with changes that were\n"
      "not saved, the designer writes them beside the form as NAME.recovered.json\n"
      "(Untitled.recovered.json for a new form) and says so; the next start on the\n"
      "form points at them.\n");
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
  start.form = LoadForm(file.string(), err, FormReading::Saving(true));
  const fs::path recovered = designer::DesignerService::RecoveryPathFor(start.folder, start.file);
  if (fs::exists(recovered, error) && fs::last_write_time(recovered, error) > fs::last_write_time(file, error))
    err << "sheenframe design: note: " << recovered.string()
        << " holds changes that were not saved when the designer last stopped; Open it to get them back\n";
  return start;
}

// Waits for Ctrl-C, SIGTERM or a closed terminal. The signals were blocked
// before any thread started, so this thread alone takes them.
int AwaitStop(const sigset_t& signals) {
  int signal = 0;
  sigwait(&signals, &signal);
  return signal;
}

int CountLiveGdiObjects() {
  int total = 0;
  for (const int count : GdiLiveObjectCounts()) total += count;
  return total;
}

}  // namespace

int RunDesign(Arguments args, std::ostream& out, std::ostream& err) {
  const std::optional<DesignOptions> parsed = ParseDesignArguments(args, out);
  if (!parsed) return kExitOk;
  const DesignOptions& o = *parsed;
  sigset_t signals;
  sigemptyset(&signals);
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, s);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  const int gdiBefore = CountLiveGdiObjects();
  StartingForm start = LoadStartingForm(o.form, err);
  int status = kExitOk;
  {
    DesignerServer server(o.address, designer::FormFolder(start.folder), start.file, std::move(start.form),
                          start.saved);
    if (o.address.host != designer::kLoopbackHost)
      WarningMessage(err, "design")
          << "listening on " << o.address.host
          << ": whoever reaches this address and has the token can edit and save the forms of " << start.folder.string()
          << "\n";
    server.Start();
    out << "Designer at " << server.Url() << std::endl;
    if (o.open) designer::OpenInBrowser(server.Url(), err);
    AwaitStop(signals);
    server.Stop();
    if (const std::optional<fs::path> recovery = server.Service().SaveRecoveryCopy())
      err << "sheenframe design: the changes that were not saved are in " << recovery->string() << '\n';
  }
  // Every object the session made went with it.
  if (const int left = CountLiveGdiObjects() - gdiBefore; left != 0) {
    ErrorMessage(err, "design") << left << " GDI objects were left alive\n";
    status = kExitFailure;
  }
  return status;
}

}  // namespace sf::app
