#include "app/designer/design_rules.h"

#include <cctype>
#include <limits>
#include <ostream>
#include <set>

#include "app/designer/design_error.h"
#include "app/forms/form_limits.h"
#include "app/forms/property_catalog.h"
#include "platform/base/text_compare.h"
#include "typelib/type_library.h"

namespace sf::app::designer {

namespace {

// Names as automation compares them: without regard to case.
std::string Folded(std::string_view name) { return LowerCased(name); }

// One set serves the whole tree, since a name must be unique across the form and not just in its
// container. An entry with kept text is skipped with all beneath it.
void CollectNames(const std::vector<FormControl>& controls, std::set<std::string>& names) {
  for (const FormControl& c : controls) {
    if (!c.kept.empty()) continue;
    if (!c.name.empty()) names.insert(Folded(c.name));
    CollectNames(c.controls, names);
  }
}

// Counts from 1 and compares folded names, but keeps the class's spelling: with label1 and label2
// taken, Label gives Label3.
std::string FreeName(std::string_view className, const std::set<std::string>& taken) {
  for (int n = 1;; ++n) {
    std::string name = std::string(className) + std::to_string(n);
    if (!taken.contains(Folded(name))) return name;
  }
}

// Walks a container before its contents, so the first control with a name keeps it. The set of
// seen names grows on the way; the other stays as the form came.
void NameAll(std::vector<FormControl>& controls, std::set<std::string>& seen, const std::set<std::string>& all,
             std::string_view sourceName, std::ostream& warnings) {
  for (FormControl& c : controls) {
    if (!c.kept.empty()) continue;  // not placed, not found by name
    if (c.name.empty() || seen.contains(Folded(c.name))) {
      // Both sets count. With labels A, a and Label1, the second becomes Label2, because Label1 is
      // still to come; two nameless labels differ only because the first one's new name is in
      // seen.
      std::set<std::string> taken = all;
      taken.insert(seen.begin(), seen.end());
      const std::string name = FreeName(c.className, taken);
      warnings << sourceName << ": warning: "
               << (c.name.empty() ? "a " + c.className + " without a name" : "a second control named '" + c.name + "'")
               << " is named '" << name << "' here: the designer tells controls apart by their names\n";
      c.name = name;
    }
    seen.insert(Folded(c.name));
    NameAll(c.controls, seen, all, sourceName, warnings);
  }
}

void RenameAll(std::vector<FormControl>& controls, std::set<std::string>& taken) {
  for (FormControl& c : controls) {
    if (!c.kept.empty()) continue;
    if (c.name.empty() || taken.contains(Folded(c.name))) {
      std::string_view stem = c.name.empty() ? std::string_view(c.className) : std::string_view(c.name);
      while (!stem.empty() && std::isdigit(static_cast<unsigned char>(stem.back()))) stem.remove_suffix(1);
      c.name = FreeName(stem.empty() ? std::string_view(c.className) : stem, taken);
    }
    taken.insert(Folded(c.name));
    RenameAll(c.controls, taken);
  }
}

bool IsIdentifier(std::string_view name) {
  // The cast matters: isalpha and isalnum are undefined for a negative char.
  if (name.empty() || name.size() > kMaxNameLength || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (const char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

bool IsLibraryControl(std::string_view className) {
  for (const typelib::CoClassInfo& c : typelib::Library().classes)
    if (c.control && c.name == className) return true;
  return false;
}

}  // namespace

void GiveEveryControlAName(FormFile& form, std::string_view sourceName, std::ostream& warnings) {
  std::set<std::string> all;
  CollectNames(form.controls, all);
  std::set<std::string> seen;
  NameAll(form.controls, seen, all, sourceName, warnings);
}

void RenameForPaste(std::vector<FormControl>& pasted, const FormFile& document) {
  std::set<std::string> taken;
  CollectNames(document.controls, taken);
  RenameAll(pasted, taken);
}

std::string NextFreeName(const LiveForm& form, std::string_view className) {
  for (int n = 1;; ++n) {
    std::string name = std::string(className) + std::to_string(n);
    if (!form.Find(name)) return name;
  }
}

void CheckNewName(const LiveForm& form, const std::string& name) {
  if (!IsIdentifier(name))
    Refuse(Refusal::BadRequest, "'" + name + "' is not a control name: a letter, then letters, digits or _, at most " +
                                    std::to_string(kMaxNameLength) + " in all");
  if (const runtime::ControlSite* other = form.Find(name))
    Refuse(Refusal::Conflict, "the form already has a control named '" + other->Name() + "'");
}

void CheckNewControlClass(std::string_view className) {
  // The catalog's classes that go on forms: the library's, the labels and
  // the boxes.
  const ClassFacts* facts = FindClass(className);
  // Compared once more, so that only the catalog's exact spelling passes, however FindClass
  // matches.
  if (facts && facts->control && facts->name == className) return;
  Refuse(Refusal::BadRequest,
         "there is no control class '" + std::string(className) + "': the designer places Sheenframe, Label and Box");
}

void CheckContainer(const LiveForm& form, const runtime::ControlSite& container, const runtime::ControlSite* moving) {
  if (!IsLibraryControl(form.ClassOf(container)))
    Refuse(Refusal::BadRequest,
           "'" + container.Name() + "' is a " + std::string(form.ClassOf(container)) + ", which holds no controls");
  for (const runtime::ControlSite* s = &container; s && moving; s = s->Container())
    if (s == moving) Refuse(Refusal::BadRequest, "'" + moving->Name() + "' cannot go inside itself");
}

// The host's limits for one control, so that every form the designer
// makes renders; the whole form's budget is checked once the change is made.
void CheckBounds(int64_t left, int64_t top, int64_t width, int64_t height) {
  constexpr int64_t kFirst = std::numeric_limits<int32_t>::min();
  constexpr int64_t kLast = std::numeric_limits<int32_t>::max();
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
    Refuse(Refusal::BadRequest, "a control is 0 to " + std::to_string(kMaxSide) + " pixels a side, not " +
                                    std::to_string(width) + " x " + std::to_string(height));
  // Multiplied only now that both sides are bounded.
  if (width * height > kMaxSurfacePixels)
    Refuse(Refusal::BadRequest, "a control has at most " + std::to_string(kMaxSurfacePixels) + " pixels, not " +
                                    std::to_string(width) + " x " + std::to_string(height));
  // The far edges must fit 32 bits too: left 2147483600 and width 100 end at 2147483700, past
  // 2147483647. The 64-bit sums do not wrap.
  if (left < kFirst || top < kFirst || left + width > kLast || top + height > kLast)
    Refuse(Refusal::BadRequest, "the control would reach beyond the largest position a form can hold");
}

}  // namespace sf::app::designer
