// sheenframe-host: a container of our own on the real platform.
//
//   sheenframe-host render FORM.json [-o FILE.png] [--count-objects]
//
// Loads a form file (the same files as `sheenframe render` loads), shows
// the form in a window of its own with every control in place (the panels
// through the registered server), and writes what the window shows as a
// PNG file. Errors go to standard error as "sheenframe-host render: error:
// ..."; bad arguments exit with status 2, failures with status 1.
#include <fcntl.h>
#include <io.h>

#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/forms/file_names.h"
#include "app/forms/form_file.h"
#include "app/forms/form_limits.h"
#include "app/forms/host_files.h"
#include "app/forms/message_text.h"
#include "app/win32/host_form.h"
#include "app/win32/png_file.h"
#include "platform/gdi/gdi.h"

namespace sf::app {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr char kUsage[] =
    "usage: sheenframe-host render FORM.json [-o FILE.png] [--count-objects]\n"
    "\n"
    "Loads a form file and shows it in a window of the platform's, as a container shows a loaded form: every\n"
    "panel is made through its registered class, sited, given its properties through dispatch and in-place\n"
    "activated at its place; the container's labels and boxes are drawn by the host. What the window shows\n"
    "is written as a PNG file.\n"
    "\n"
    "  FORM.json         the form file (- reads it from standard input)\n"
    "  -o FILE.png       the picture (default: the form's name with .png; - writes it to standard output)\n"
    "  --count-objects   say, as the host ends, how many GDI and USER objects it left alive\n"
    "  -h, --help        this help\n";

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RenderArguments {
  std::string form;
  std::optional<std::string> output;
  bool countObjects = false;
};

RenderArguments ReadRenderArguments(const std::vector<std::string>& args) {
  RenderArguments r;
  bool haveForm = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-o" || a == "--output") {
      if (i + 1 == args.size()) throw UsageError(a + " needs a file name");
      r.output = args[++i];
    } else if (a.rfind("--output=", 0) == 0) {
      r.output = a.substr(9);
    } else if (a == "--count-objects") {
      r.countObjects = true;
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      throw UsageError("unknown option '" + a + "'");
    } else if (!haveForm) {
      r.form = a;
      haveForm = true;
    } else {
      throw UsageError("one form file at a time ('" + a + "' is a second)");
    }
  }
  if (!haveForm) throw UsageError("the form file is missing");
  if (r.output)
    if (const std::string problem = OutputNameProblem(*r.output); !problem.empty()) throw UsageError(problem);
  return r;
}

// The objects of the process that are alive: those the layer made (GDI and
// windows), and what the platform counts for the process, which includes
// the server's.
struct ObjectCounts {
  int layerGdi = 0;
  int layerWindows = 0;
  DWORD gdi = 0;
  DWORD user = 0;
};

ObjectCounts CountObjects() {
  ObjectCounts c;
  const GdiObjectCounts counts = GdiLiveObjectCounts();
  for (size_t kind = 0; kind < counts.size(); ++kind) {
    if (static_cast<ObjectKind>(kind) == ObjectKind::Window) {
      c.layerWindows += counts[kind];
    } else {
      c.layerGdi += counts[kind];
    }
  }
  c.gdi = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
  c.user = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS);
  return c;
}

std::string DefaultPicturePath(const FormFile& form, const std::string& formPath) {
  std::string name = SafeFileName(form.name);
  if (name.empty() && formPath != kStandardStream) name = SafeFileName(std::filesystem::path(formPath).stem().string());
  return (name.empty() ? std::string("form") : name) + ".png";
}

int RunRender(const std::vector<std::string>& args) {
  const RenderArguments r = ReadRenderArguments(args);
  const ObjectCounts before = CountObjects();
  const std::string source = r.form == kStandardStream ? "standard input" : r.form;
  {
    std::ostringstream warnings;
    const FormFile form = LoadForm(r.form, warnings);
    std::cerr << warnings.str();
    const std::string path = r.output ? *r.output : DefaultPicturePath(form, r.form);
    RgbPicture picture;
    {
      const native::HostForm shown(form, source, std::cerr);
      picture = shown.Capture();
    }
    WriteOutputFile(
        path, [&](std::FILE* file) { return WritePngFile(picture, file); }, std::cout);
    if (path != kStandardStream) std::cout << path << '\n';
  }
  ::CoFreeUnusedLibraries();
  if (r.countObjects) {
    const ObjectCounts after = CountObjects();
    std::cerr << "sheenframe-host: objects left alive: " << after.layerGdi - before.layerGdi << " GDI and "
              << after.layerWindows - before.layerWindows << " windows of the host's own; the platform counts "
              << static_cast<long>(after.gdi) - static_cast<long>(before.gdi) << " GDI and "
              << static_cast<long>(after.user) - static_cast<long>(before.user) << " USER objects\n";
  }
  return kExitOk;
}

std::string Utf8(const wchar_t* text) {
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), n, nullptr, nullptr);
  return utf8;
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::cerr << "sheenframe-host: error: no command\n" << kUsage;
    return kExitUsage;
  }
  if (args[0] == "-h" || args[0] == "--help" || args[0] == "help") {
    std::cout << kUsage;
    return kExitOk;
  }
  if (args[0] != "render") {
    std::cerr << "sheenframe-host: error: unknown command '" << Printable(args[0]) << "' (the command is render)\n";
    return kExitUsage;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  for (const std::string& a : rest)
    if (a == "-h" || a == "--help") {
      std::cout << kUsage;
      return kExitOk;
    }
  try {
    return RunRender(rest);
  } catch (const UsageError& e) {
    std::cerr << "sheenframe-host render: error: " << e.what() << "\n" << kUsage;
    return kExitUsage;
  } catch (const FormFileError& e) {
    // What the form file's reader found, each at its line and column, then
    // the count.
    std::cerr << e.Findings() << "sheenframe-host render: error: " << e.what() << '\n';
    return kExitFailure;
  } catch (const std::exception& e) {
    std::cerr << "sheenframe-host render: error: " << e.what() << '\n';
    return kExitFailure;
  }
}

}  // namespace

}  // namespace sf::app

int wmain(int argc, wchar_t** argv) {
  // Pictures and forms pass through the standard streams unchanged.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(sf::app::Utf8(argv[i]));
  if (FAILED(::OleInitialize(nullptr))) {
    std::cerr << "sheenframe-host: error: OLE cannot start\n";
    return 1;
  }
  const int status = sf::app::Run(args);
  ::OleUninitialize();
  return status;
}
