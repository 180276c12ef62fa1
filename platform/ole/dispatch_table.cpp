#include "platform/ole/dispatch_table.h"

#include <algorithm>
#include <new>

#include "platform/base/text_compare.h"

namespace sf {

using dispatch_detail::Handler;

namespace {

std::string Label(std::string_view name, InvokeKind kind) {
  return std::string(name) + " (" + std::string(InvokeKindName(kind)) + ")";
}

// Seal sorts and Find searches with this same ordering; if the two differed, the binary search
// could miss members that are present.
bool ByIdAndKind(const Handler& a, const Handler& b) { return a.id != b.id ? a.id < b.id : a.kind < b.kind; }

// Every member is bound once per kind, and one name has one id. Ids still
// to come from a description take no part.
void CheckUnique(const std::vector<Handler>& handlers, std::vector<std::string>* problems) {
  for (size_t i = 0; i < handlers.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      const Handler& a = handlers[j];
      const Handler& b = handlers[i];
      const bool sameName = SameNoCase(a.name, b.name);
      const bool idsKnown = a.id != kDispidFromDescription && b.id != kDispidFromDescription;
      const std::string other(a.name);
      // The tests run from most to least specific, so a pair yields at most one message. A get and
      // a put of one property, with the same name and id but different kinds, pass them all. This
      // first test needs no ids, so it also catches pairs whose ids are still unknown.
      if (sameName && a.kind == b.kind) {
        problems->push_back(Label(b.name, b.kind) + " is bound twice");
      } else if (!idsKnown) {
        continue;
      } else if (a.id == b.id && a.kind == b.kind) {
        problems->push_back(Label(b.name, b.kind) + " reuses the id of " + other);
      } else if (sameName && a.id != b.id) {
        problems->push_back(std::string(b.name) + " has two ids");
      } else if (!sameName && a.id == b.id) {
        problems->push_back(std::string(b.name) + " shares its id with " + other);
      }
    }
  }
}

// ExcepInfo of an automation error.
HRESULT Exception(const AutomationError& e, ExcepInfo* error) {
  if (error) *error = ExcepInfo{e.Number(), e.Description(), e.Source()};
  return DISP_E_EXCEPTION;
}

// Runs one member. This is the dispatch boundary: every exception ends
// here as a result.
HRESULT CallGuarded(const Handler& h, DispatchObject& self, std::span<Variant> args, Variant* result,
                    ExcepInfo* error) {
  try {
    h.thunk(self, args, result);
    return S_OK;
  } catch (const dispatch_detail::ArgumentError& e) {
    const bool converting = e.Number() == kErrTypeMismatch || e.Number() == kErrOverflow;
    if (converting && error) error->argument = e.Index();
    if (e.Number() == kErrTypeMismatch) return DISP_E_TYPEMISMATCH;
    if (e.Number() == kErrOverflow) return DISP_E_OVERFLOW;
    return Exception(e, error);
  } catch (const AutomationError& e) {
    return Exception(e, error);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const std::exception& e) {
    // Not an automation error, so a fault of the member itself: reported
    // as the run time's generic automation error.
    constexpr int32_t kErrAutomation = 440;
    return Exception(AutomationError(kErrAutomation, e.what()), error);
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace

DispatchTableCore::DispatchTableCore(std::vector<Handler> handlers) : handlers_(std::move(handlers)) {
  std::vector<std::string> problems;
  for (const Handler& h : handlers_)
    if (h.id == kDispidFromDescription) problems.push_back(Label(h.name, h.kind) + " has no id");
  CheckUnique(handlers_, &problems);
  Seal(problems);
}

DispatchTableCore::DispatchTableCore(std::span<const DispatchMember> description, std::vector<Handler> handlers)
    : handlers_(std::move(handlers)) {
  std::vector<std::string> problems;
  std::vector<bool> described(handlers_.size(), false);
  for (const DispatchMember& row : description) {
    const auto match = std::find_if(handlers_.begin(), handlers_.end(), [&](const Handler& h) {
      return h.kind == row.kind && SameNoCase(h.name, row.name);
    });
    if (match == handlers_.end()) {
      problems.push_back(Label(row.name, row.kind) + " has no handler");
      continue;
    }
    // A binding may carry its own id alongside a description, provided the two agree.
    if (match->id != kDispidFromDescription && match->id != row.id)
      problems.push_back(Label(row.name, row.kind) + " is bound with another id than described");
    // Ids are filled in before CheckUnique runs, because it skips the id tests for a pair where
    // either id is still the placeholder.
    match->id = row.id;
    described[static_cast<size_t>(match - handlers_.begin())] = true;
  }
  for (size_t i = 0; i < handlers_.size(); ++i)
    if (!described[i]) problems.push_back(Label(handlers_[i].name, handlers_[i].kind) + " is not described");
  CheckUnique(handlers_, &problems);
  Seal(problems);
}

void DispatchTableCore::Seal(const std::vector<std::string>& problems) {
  if (!problems.empty()) {
    std::string message = "dispatch table does not match its members:";
    for (const std::string& p : problems) message += "\n  " + p;
    throw std::logic_error(message);
  }
  std::sort(handlers_.begin(), handlers_.end(), ByIdAndKind);
}

const Handler* DispatchTableCore::Find(DISPID id, InvokeKind kind) const {
  // Only id and kind take part in the ordering; the other fields are filler, and the null thunk is
  // not called.
  const Handler key{{}, kind, id, nullptr, 0, 0};
  // The search gives the first handler not ordered before the key, which may be another member.
  // With only a get and a put under id 5, looking for method 5 lands on the get, and the kind test
  // turns that into null.
  const auto it = std::lower_bound(handlers_.begin(), handlers_.end(), key, ByIdAndKind);
  return it != handlers_.end() && it->id == id && it->kind == kind ? &*it : nullptr;
}

HRESULT DispatchTableCore::GetIDsOfNames(std::string_view name, DISPID* id) const {
  // The first match will do, whatever its kind, because CheckUnique has ensured that one name has
  // one id.
  for (const Handler& h : handlers_) {
    if (SameNoCase(h.name, name)) {
      if (id) *id = h.id;
      return S_OK;
    }
  }
  if (id) *id = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;
}

HRESULT DispatchTableCore::Invoke(DispatchObject& self, DISPID id, InvokeKind kind, std::span<Variant> args,
                                  Variant* result, ExcepInfo* error) const {
  const Handler* h = Find(id, kind);
  // The fallback is tried only when the exact kind is absent. Puts have none, so a put by
  // reference does not reach a plain put.
  if (!h && kind == InvokeKind::PropertyGet) h = Find(id, InvokeKind::Method);
  if (!h && kind == InvokeKind::Method) h = Find(id, InvokeKind::PropertyGet);
  if (!h) return DISP_E_MEMBERNOTFOUND;
  // The limits are those of the handler found, even after a fallback. A method taking (int32_t,
  // Variant) has a minimum of 1 and a maximum of 2, since only its trailing Variant may be left
  // out.
  if (args.size() < h->minArgs || args.size() > h->maxArgs) return DISP_E_BADPARAMCOUNT;
  const bool isPut = kind == InvokeKind::PropertyPut || kind == InvokeKind::PropertyPutRef;
  // Cleared before the call, so a member that fails leaves an empty result rather than the
  // caller's old value.
  if (result) *result = Variant();
  return CallGuarded(*h, self, args, isPut ? nullptr : result, error);
}

}  // namespace sf
