#include "app/forms/form_findings.h"

#include <algorithm>

#include "app/forms/message_text.h"

namespace sf::app {

namespace {

constexpr std::string_view kKindNames[] = {"error", "warning", "note"};
// How much of a control's path a finding shows.
constexpr size_t kShownWho = 80;

std::string Counted(int n, std::string_view one) {
  return std::to_string(n) + ' ' + std::string(one) + (n == 1 ? "" : "s");
}

}  // namespace

FormFindings::FormFindings(std::string_view source, const JsonPositions* positions)
    : source_(Printable(source)), positions_(positions) {}

void FormFindings::Add(Kind kind, std::string_view pointer, bool atKey, std::string_view who, std::string_view what) {
  std::optional<TextPosition> at;
  if (positions_) at = atKey ? positions_->Key(pointer) : positions_->Value(pointer);
  AddAt(kind, at, who, what);
}

void FormFindings::AddAt(Kind kind, std::optional<TextPosition> at, std::string_view who, std::string_view what) {
  std::string line = source_;
  if (at) line += ':' + std::to_string(at->line) + ':' + std::to_string(at->column);
  line += ": " + std::string(kKindNames[static_cast<size_t>(kind)]) + ": ";
  if (!who.empty()) line += Shortened(who, kShownWho) + ": ";
  line += Printable(what) + '\n';
  found_.push_back({at, kind, std::move(line)});
}

int FormFindings::Count(Kind kind) const {
  return static_cast<int>(
      std::count_if(found_.begin(), found_.end(), [&](const Finding& f) { return f.kind == kind; }));
}

std::string FormFindings::Lines(bool errors, bool warnings, bool notes) const {
  std::vector<const Finding*> chosen;
  for (const Finding& f : found_)
    if ((f.kind == Kind::Error && errors) || (f.kind == Kind::Warning && warnings) || (f.kind == Kind::Note && notes))
      chosen.push_back(&f);
  // What has no place (the file as a whole) comes first, the rest as the
  // file has it; findings at one place keep the order they were found in.
  std::stable_sort(chosen.begin(), chosen.end(), [](const Finding* a, const Finding* b) {
    const auto key = [](const Finding* f) {
      return f->at ? std::pair(f->at->line, f->at->column) : std::pair(size_t{0}, size_t{0});
    };
    return key(a) < key(b);
  });
  std::string text;
  for (const Finding* f : chosen) text += f->line;
  return text;
}

std::string FormFindings::Counted() const { return CountedFindings(Count(Kind::Error), Count(Kind::Warning)); }

std::string CountedFindings(int errors, int warnings) {
  if (errors == 0) return warnings == 0 ? "no warnings" : Counted(warnings, "warning");
  return Counted(errors, "error") + (warnings == 0 ? "" : ", " + Counted(warnings, "warning"));
}

}  // namespace sf::app
