/*
 * Holds connections as (cookie, sink) pairs in the order they were made, and raises an event by
 * walking a copy of that list while checking each cookie against the live one. FunctionSink is a
 * receiving end that passes method calls to a stored function and turns what it throws into
 * results.
 */
#include "platform/ole/connection_point.h"

#include <algorithm>

#include "platform/base/automation_error.h"

namespace sf {

uint32_t ConnectionPoint::Advise(Ref<DispatchObject> sink) {
  if (!sink) return 0;
  // Cookies count up and are not handed out again after an Unadvise, so a stale cookie does not
  // match a later sink.
  const uint32_t cookie = nextCookie_++;
  sinks_.emplace_back(cookie, std::move(sink));
  return cookie;
}

HRESULT ConnectionPoint::Unadvise(uint32_t cookie) {
  const auto it = std::find_if(sinks_.begin(), sinks_.end(), [cookie](const auto& s) { return s.first == cookie; });
  if (it == sinks_.end()) return CONNECT_E_NOCONNECTION;
  sinks_.erase(it);
  return S_OK;
}

bool ConnectionPoint::IsConnected(uint32_t cookie) const {
  return std::any_of(sinks_.begin(), sinks_.end(), [cookie](const auto& s) { return s.first == cookie; });
}

void ConnectionPoint::Fire(DISPID id, std::span<Variant> args) {
  // The connections as they are now, with references that keep each sink
  // alive through its call even if it is unadvised during the event.
  const std::vector<std::pair<uint32_t, Ref<DispatchObject>>> snapshot = sinks_;
  for (const auto& [cookie, sink] : snapshot) {
    if (!IsConnected(cookie)) continue;
    std::vector<Variant> refs;
    refs.reserve(args.size());
    // The references are rebuilt for each sink but refer to the same args, so a later sink sees
    // what an earlier one assigned.
    for (Variant& a : args) refs.push_back(Variant::ByRef(a));
    ExcepInfo ignored;
    sink->Invoke(id, InvokeKind::Method, refs, nullptr, &ignored);
  }
}

HRESULT FunctionSink::GetIDsOfNames(std::string_view /*name*/, DISPID* id) {
  if (id) *id = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;
}

HRESULT FunctionSink::Invoke(DISPID id, InvokeKind kind, std::span<Variant> args, Variant* result, ExcepInfo* error) {
  if (kind != InvokeKind::Method) return DISP_E_MEMBERNOTFOUND;
  if (result) *result = Variant();
  try {
    handler_(id, args);
    return S_OK;
  } catch (const AutomationError& e) {
    if (error) *error = ExcepInfo{e.Number(), e.Description(), e.Source()};
    return DISP_E_EXCEPTION;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace sf
