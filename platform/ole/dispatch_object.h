// Automation objects: reference counted, reachable by dispatch (members
// looked up by name, then invoked by dispatch id).
//
// Arguments travel in a span of Variants in their natural order, first
// argument first; a put receives the new value as its only argument. An
// argument that is a ByRef Variant lets the callee write back into the
// caller's variable. No exception ever leaves Invoke: the callee's
// automation errors come back as DISP_E_EXCEPTION with the error in
// ExcepInfo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/ole/hresult.h"
#include "platform/ole/ole_api.h"
#include "platform/ole/ref.h"

namespace sf {

class Variant;

// How a member is called. The values follow the member kinds of the type
// library tables (method, get, put, put by reference), so that one can be
// cast to the other.
enum class InvokeKind : uint8_t { Method = 0, PropertyGet = 1, PropertyPut = 2, PropertyPutRef = 3 };

// "method", "get", "put" or "putref", for messages.
SF_OLE_API std::string_view InvokeKindName(InvokeKind kind);

// What a failed call reports with DISP_E_EXCEPTION: the run-time error
// number, its description and the name of the object that raised it.
// For DISP_E_TYPEMISMATCH and DISP_E_OVERFLOW, argument names the argument
// that did not convert (0 for the first), as a caller's puArgErr would.
struct ExcepInfo {
  int32_t number = 0;
  std::string description;
  std::string source;
  size_t argument = 0;
};

class SF_OLE_API DispatchObject {
 public:
  DispatchObject() = default;
  DispatchObject(const DispatchObject&) = delete;
  DispatchObject& operator=(const DispatchObject&) = delete;
  virtual ~DispatchObject();

  // Reference counting (see ref.h). Both return the new count.
  uint32_t AddRef() { return ++refs_; }
  uint32_t Release();
  uint32_t RefCount() const { return refs_; }

  // The dispatch id of a member; names match without regard to case.
  // DISP_E_UNKNOWNNAME (and DISPID_UNKNOWN in id) for a name the object
  // does not have.
  virtual HRESULT GetIDsOfNames(std::string_view name, DISPID* id) = 0;
  // Calls a member. result (may be null) receives a get's value or a
  // method's result; error (may be null) is filled for DISP_E_EXCEPTION.
  virtual HRESULT Invoke(DISPID id, InvokeKind kind, std::span<Variant> args, Variant* result, ExcepInfo* error) = 0;

 private:
  uint32_t refs_ = 0;
};

}  // namespace sf
