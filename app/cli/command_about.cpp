// sheenframe about [-o FILE.png] [--print]: places a new panel made by the
// server on a form and calls its About method, as a script host would. The
// dialog waits for a person; this host is one: once the dialog is shown
// and waits for input, the host's idle hook pictures it (-o), reads its
// captions (--print) and presses OK, which closes it and lets About return.
#include <array>
#include <exception>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/cli/command.h"
#include "app/cli/command_line.h"
#include "app/cli/picture_output.h"
#include "app/forms/about_dialog.h"
#include "host/server_library.h"
#include "platform/runtime/container_form.h"
#include "platform/runtime/forms.h"
#include "typelib/type_library.h"

namespace sf::app {

namespace {

struct AboutOptions {
  PictureTarget output;  // no path: no picture
  bool print = false;
};

// ---------------------------------------------------------------------------
// The dialog as the host sees it
// ---------------------------------------------------------------------------

// The captions of the dialog, in the order they are printed: the title
// bar's, then its controls' by name.
using Captions = std::vector<std::pair<std::string, std::string>>;

Captions ReadCaptions(const runtime::Form& dialog) {
  Captions captions = {{"Caption", dialog.get_Caption()}};
  for (const char* label : {"lblTitle", "lblVersion", "lblAuthor"})
    captions.emplace_back(label, dialog.Get<runtime::Label>(label).get_Caption());
  captions.emplace_back("txtThanks", dialog.Get<runtime::TextBox>("txtThanks").get_Text());
  captions.emplace_back("lblDisclaimer", dialog.Get<runtime::Label>("lblDisclaimer").get_Caption());
  return captions;
}

// A caption in double quotes, with the line breaks and other control
// characters, quotes and backslashes written as escapes.
std::string Escaped(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string s = "\"";
  for (const char c : text) {
    switch (c) {
      case '\r': s += "\\r"; break;
      case '\n': s += "\\n"; break;
      case '\t': s += "\\t"; break;
      case '"': s += "\\\""; break;
      case '\\': s += "\\\\"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          s += "\\x";
          s += kHex[(c >> 4) & 0xF];
          s += kHex[c & 0xF];
        } else {
          s += c;
        }
    }
  }
  return s + '"';
}

// ---------------------------------------------------------------------------
// The run
// ---------------------------------------------------------------------------

class AboutSession {
 public:
  AboutSession(const AboutOptions& options, std::ostream& out, std::ostream& err) : o_(options), out_(out), err_(err) {}
  ~AboutSession() {
    if (form_) form_->Unload();
  }
  AboutSession(const AboutSession&) = delete;
  AboutSession& operator=(const AboutSession&) = delete;

  int Run() {
    form_ = runtime::ContainerForm::Create(kFormWidth, kFormHeight);
    const Ref<DispatchObject> panel = server_.CreateInstance(typelib::SheenframeClass());
    form_->PlaceNew(panel, "Sheenframe1", Point{0, 0});
    try {
      CallAboutPressingOk(panel.get(), [this](runtime::Form& dialog) { ReadDialog(dialog); });
    } catch (const AutomationError& e) {
      ReportAutomationError(err_, "about", "About", e);
      status_ = kExitFailure;
    }
    if (!shown_) {
      ErrorMessage(err_, "about") << "the panel showed no dialog\n";
      status_ = kExitFailure;
    }
    if (o_.print && captions_)
      for (const auto& [name, text] : *captions_) TextOut() << name << " = " << Escaped(text) << '\n';
    return status_;
  }

 private:
  static constexpr int32_t kFormWidth = 120;
  static constexpr int32_t kFormHeight = 60;

  // The dialog as shown and active: picture it and read it; the caller
  // presses OK.
  void ReadDialog(runtime::Form& dialog) {
    shown_ = true;
    try {
      if (o_.print) captions_ = ReadCaptions(dialog);
      if (!o_.output.path.empty()) WritePicture(o_.output, dialog.RenderWithFrame(), out_);
    } catch (const std::exception& e) {
      ErrorMessage(err_, "about") << e.what() << '\n';
      status_ = kExitFailure;
    }
  }

  const AboutOptions& o_;
  // The captions go to standard error when the picture goes to standard
  // output.
  std::ostream& TextOut() const { return o_.output.path == kStandardStream ? err_ : out_; }

  std::ostream& out_;
  std::ostream& err_;
  // Declared before every object it makes, so that it goes last.
  ServerLibrary server_;
  Ref<runtime::ContainerForm> form_;
  bool shown_ = false;
  std::optional<Captions> captions_;
  int status_ = kExitOk;
};

}  // namespace

int RunAbout(Arguments args, std::ostream& out, std::ostream& err) {
  PictureOption output;
  AboutOptions options;
  CommandLine line("about",
                   "Places a new panel on a form and calls its About method, as a script host would. The dialog "
                   "waits for a person; the host plays one: once the dialog is shown and waits for input, it takes "
                   "the dialog's picture and captions and presses OK, which closes the dialog.");
  AddPictureOption(line, "the dialog as shown, with its frame and title bar", &output);
  line.Flag("--print", "print the dialog's captions, one name = \"text\" line each", &options.print);
  if (!line.Parse(args, out)) return kExitOk;
  options.output = PicturePath(output, "");
  AboutSession session(options, out, err);
  return session.Run();
}

}  // namespace sf::app
