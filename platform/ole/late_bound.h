// Late binding for callers: reading, writing and calling members of any
// dispatch object by name, as a script host does.
//
// Failures raise AutomationError: 91 for a null object, 438 for a name or
// kind of call the object does not support, 13 and 6 for arguments that
// did not convert, 450 for a wrong number of arguments, and the callee's
// own error (number, description, source) for one it raised.
#pragma once

#include <array>
#include <concepts>
#include <span>
#include <string_view>

#include "platform/ole/dispatch_object.h"
#include "platform/ole/ole_api.h"
#include "platform/ole/variant.h"

namespace sf {

SF_OLE_API Variant GetProperty(DispatchObject* object, std::string_view name);
SF_OLE_API void PutProperty(DispatchObject* object, std::string_view name, Variant value);
// Set object.name = value.
SF_OLE_API void PutPropertyRef(DispatchObject* object, std::string_view name, Variant value);

// Calls a method with the arguments as they are (ByRef ones included).
SF_OLE_API Variant CallMethod(DispatchObject* object, std::string_view name, std::span<Variant> args);

// Calls a method with each argument made a Variant; pass Variant::ByRef(x)
// for an argument the method may change.
template <class... Args>
requires(std::constructible_from<Variant, Args&&>&&...) Variant
    CallMethod(DispatchObject* object, std::string_view name, Args&&... args) {
  std::array<Variant, sizeof...(Args)> list{Variant(std::forward<Args>(args))...};
  return CallMethod(object, name, std::span<Variant>(list));
}

// The automation error a failed Invoke stands for (DISP_E_EXCEPTION
// carries its own in error).
SF_OLE_API AutomationError ErrorFromResult(HRESULT hr, const ExcepInfo& error);

}  // namespace sf
