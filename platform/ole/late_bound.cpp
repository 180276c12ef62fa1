/*
 * Turns a member name into a dispatch id, invokes it, and converts a failure result into an
 * AutomationError. The property and method calls differ only in the kind and arguments they hand
 * to InvokeByName, which does both steps. ErrorFromResult does the conversion.
 */
#include "platform/ole/late_bound.h"

#include <array>
#include <cstdio>

namespace sf {

namespace {

// Several results may share one number, as both "not found" results do.
struct ResultError {
  HRESULT hr;
  int32_t number;
};

// What a script host reports for each dispatch failure.
constexpr std::array kResultErrors{
    ResultError{DISP_E_MEMBERNOTFOUND, kErrMemberNotFound},
    ResultError{DISP_E_UNKNOWNNAME, kErrMemberNotFound},
    ResultError{DISP_E_TYPEMISMATCH, kErrTypeMismatch},
    ResultError{DISP_E_OVERFLOW, kErrOverflow},
    ResultError{DISP_E_BADPARAMCOUNT, kErrWrongArgumentCount},
    ResultError{DISP_E_PARAMNOTOPTIONAL, kErrArgumentNotOptional},
    ResultError{DISP_E_PARAMNOTFOUND, kErrArgumentNotOptional},
    ResultError{E_OUTOFMEMORY, kErrOutOfMemory},
};

Variant InvokeByName(DispatchObject* object, std::string_view name, InvokeKind kind, std::span<Variant> args) {
  if (!object) throw AutomationError(kErrObjectNotSet);
  DISPID id = DISPID_UNKNOWN;
  // Whatever the look-up's failure code, the caller sees the same error; ErrorFromResult is used
  // only for Invoke.
  if (FAILED(object->GetIDsOfNames(name, &id))) throw AutomationError(kErrMemberNotFound);
  Variant result;
  ExcepInfo error;
  const HRESULT hr = object->Invoke(id, kind, args, &result, &error);
  if (FAILED(hr)) throw ErrorFromResult(hr, error);
  return result;
}

}  // namespace

AutomationError ErrorFromResult(HRESULT hr, const ExcepInfo& error) {
  // Tested first because only this result takes its number, text and source from error; the other
  // paths ignore error.
  if (hr == DISP_E_EXCEPTION) {
    // A callee that gave only a number gets the standard description.
    std::string description =
        error.description.empty() ? std::string(StandardErrorDescription(error.number)) : error.description;
    return AutomationError(error.number, std::move(description), error.source);
  }
  for (const ResultError& e : kResultErrors)
    if (e.hr == hr) return AutomationError(e.number);
  constexpr int32_t kErrAutomation = 440;
  char text[48];
  // A result outside the table keeps its code in the text: E_FAIL gives error 440, "Automation
  // error 0x80004005".
  std::snprintf(text, sizeof text, "Automation error 0x%08X", static_cast<unsigned>(hr));
  return AutomationError(kErrAutomation, text);
}

Variant GetProperty(DispatchObject* object, std::string_view name) {
  return InvokeByName(object, name, InvokeKind::PropertyGet, {});
}

void PutProperty(DispatchObject* object, std::string_view name, Variant value) {
  // The single argument is this function's own parameter, which outlives the call; a callee that
  // changes it does not affect the caller's variable.
  InvokeByName(object, name, InvokeKind::PropertyPut, std::span<Variant>(&value, 1));
}

void PutPropertyRef(DispatchObject* object, std::string_view name, Variant value) {
  InvokeByName(object, name, InvokeKind::PropertyPutRef, std::span<Variant>(&value, 1));
}

Variant CallMethod(DispatchObject* object, std::string_view name, std::span<Variant> args) {
  return InvokeByName(object, name, InvokeKind::Method, args);
}

}  // namespace sf
