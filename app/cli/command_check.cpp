// sheenframe check FORM.json: reads a form file and runs its controls as
// render does, without writing a picture, and prints every error and
// warning; any of them makes the status 1, so that a script or an editor
// can hold files to it. A form whose controls raise an error as render
// loads and draws them is one that render warns of, so check does too.
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "app/cli/command.h"
#include "app/cli/command_line.h"
#include "app/cli/terminal_text.h"
#include "app/forms/form_file.h"
#include "app/forms/form_findings.h"
#include "app/forms/form_limits.h"
#include "app/forms/form_render.h"
#include "app/forms/live_form.h"
#include "app/forms/message_text.h"

namespace sf::app {

int RunCheck(Arguments args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> formPath;
  CommandLine line("check",
                   "Reads a form file and runs its controls as render does, without writing a picture, and prints "
                   "every problem at its line and column: the errors that keep it from loading (text that is not "
                   "JSON, a key a form or control must have, a position that is not a whole number), and the "
                   "warnings of what render leaves out or meets: a value that does not fit its property (with the "
                   "nearest member) or that the control would raise an error for, a key or property the file may "
                   "not have (with the nearest one), a control of an unknown class (with the classes), a font face "
                   "that is not installed (with the face drawn instead), an error a control raised as the form was "
                   "loaded and drawn. It ends with their count; the status is 1 when there is any. Notes (a "
                   "gradient whose two colours are the same) do not count.");
  line.Argument("FORM.json", "the form file (- reads it from standard input)", &formPath).Required();
  if (!line.Parse(args, out)) return kExitOk;
  const std::string source = Printable(*formPath == kStandardStream ? "standard input" : *formPath);
  std::ostringstream warnings, notes;
  try {
    const FormFile form = LoadForm(*formPath, warnings, FormReading::WithNotes(&notes));
    CheckRenderExtents(form, source);
    { const LiveForm live(form, /*designMode=*/false, source, warnings); }
  } catch (const FormLimitError&) {
    throw;  // a form beyond the host's limits is no question of its spelling
  } catch (const FormFileError& e) {
    if (e.Findings().empty()) throw;  // the file could not be read
    err << e.Findings();
    out << e.what() << '\n';
    return kExitFailure;
  }
  err << warnings.str() << notes.str();
  const int count = CountLines(warnings.str());
  const int noted = CountLines(notes.str());
  out << source << ": " << CountedFindings(0, count);
  if (noted > 0) out << ", " << noted << (noted == 1 ? " note" : " notes");
  out << '\n';
  return count == 0 ? kExitOk : kExitFailure;
}

}  // namespace sf::app
