// What a designer's form allows: every control has a name of its own (the
// designer finds controls by name), new names are identifiers, only a
// library control holds other controls, and sizes are those `render`
// takes.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "app/forms/form_file.h"
#include "app/forms/live_form.h"

namespace sf::app::designer {

// The longest name a designer gives or takes.
inline constexpr size_t kMaxNameLength = 40;

// Names every control that has none, or the name of one before it
// (without regard to case), after its class, one warning line each. The
// controls a form file's reader kept unread (of unknown classes) are left
// as they are: they are not placed.
void GiveEveryControlAName(FormFile& form, std::string_view sourceName, std::ostream& warnings);

// "Sheenframe1", "Label2": the class's name and the smallest number no
// control of the form has.
std::string NextFreeName(const LiveForm& form, std::string_view className);

// Renames the controls (and those inside them) whose names the document
// or an earlier one of them has: the name's letters and the smallest
// number free ("Label1" pasted beside itself is "Label2").
void RenameForPaste(std::vector<FormControl>& pasted, const FormFile& document);

// Each throws DesignError: a bad request, or a conflict for a name that is
// taken.
void CheckNewName(const LiveForm& form, const std::string& name);
void CheckNewControlClass(std::string_view className);
// The container may hold the control: it is a library control, and not the
// control itself or one inside it.
void CheckContainer(const LiveForm& form, const runtime::ControlSite& container,
                    const runtime::ControlSite* moving = nullptr);
void CheckBounds(int64_t left, int64_t top, int64_t width, int64_t height);

}  // namespace sf::app::designer
