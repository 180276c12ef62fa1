// The class object of one served class.
#pragma once

#include <cstdint>

#include "server/server_api.h"
#include "server/server_classes.h"

namespace sf::server {

class ClassFactory final : public IClassFactory {
 public:
  // A new class object with one reference, for the caller to release.
  static ClassFactory* Create(const ServerClass& served);

  HRESULT QueryInterface(const char* iid, void** ppv) override;
  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override;
  HRESULT CreateInstance(void* outer, const char* iid, void** ppv) override;
  HRESULT LockServer(int32_t lock) override;

 private:
  // A class object counts as one of the server's live objects: its code is
  // in the library, so the library must stay while a host holds it.
  explicit ClassFactory(const ServerClass& served);
  ~ClassFactory();

  const ServerClass& served_;
  uint32_t refs_ = 1;
};

}  // namespace sf::server
