/*
 * Supplies the printable names of the call kinds and the reference count's final step, where an
 * object destroys itself.
 */
#include "platform/ole/dispatch_object.h"

#include <array>

namespace sf {

namespace {

constexpr std::array<std::string_view, 4> kInvokeKindNames = {"method", "get", "put", "putref"};
static_assert(kInvokeKindNames.size() == static_cast<size_t>(InvokeKind::PropertyPutRef) + 1);

}  // namespace

std::string_view InvokeKindName(InvokeKind kind) { return kInvokeKindNames[static_cast<size_t>(kind)]; }

DispatchObject::~DispatchObject() = default;

uint32_t DispatchObject::Release() {
  // The count is kept in a local because refs_ no longer exists after the delete.
  const uint32_t left = --refs_;
  if (left == 0) delete this;
  return left;
}

}  // namespace sf
