// An automation object of the platform's (a host's, a script's, a picture
// or font of the system's) as a DispatchObject of the system's code: names
// and calls go to its IDispatch.
#pragma once

#include <span>
#include <string_view>

#include "platform/ole/dispatch_object.h"
#include "platform/ole/variant.h"
#include "platform/win32/windows_api.h"

namespace sf::win32 {

class ForeignObject final : public DispatchObject {
 public:
  // Takes a reference of its own to dispatch.
  explicit ForeignObject(IDispatch* dispatch);
  ~ForeignObject() override;

  // The object, not referenced again.
  IDispatch* Native() const { return dispatch_; }

  sf::HRESULT GetIDsOfNames(std::string_view name, sf::DISPID* id) override;
  // Arguments that are ByRef Variants reach the object as references to
  // variants, and what it assigns to them comes back.
  sf::HRESULT Invoke(sf::DISPID id, InvokeKind kind, std::span<Variant> args, Variant* result,
                     ExcepInfo* error) override;

 private:
  HRESULT InvokeExtended(DISPID id, WORD flags, DISPPARAMS& params, VARIANT* value, EXCEPINFO* info) const;

  IDispatch* dispatch_;
};

}  // namespace sf::win32
