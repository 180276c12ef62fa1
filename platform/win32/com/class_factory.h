// The class object of a served class on the platform: IClassFactory, whose
// instances are the faces (com_object.h) of new objects of the class.
#pragma once

#include "platform/win32/windows_api.h"
#include "server/server_classes.h"

namespace sf::win32 {

class ClassFactory final : public IClassFactory {
 public:
  explicit ClassFactory(const server::ServerClass& served);

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  // CLASS_E_NOAGGREGATION for an outer object, E_NOINTERFACE for an
  // interface the object does not have.
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
  STDMETHODIMP LockServer(BOOL lock) override;

 private:
  ~ClassFactory();

  const server::ServerClass& served_;
  LONG refs_ = 1;
};

}  // namespace sf::win32
