/*
 * Offers a container's ambient properties and a list of controls to automation callers through
 * static dispatch tables. Fonts are cloned on the way in, so later changes to the caller's font do
 * not reach the ambient one.
 */
#include "platform/runtime/ambient_properties.h"

#include "platform/base/automation_error.h"

namespace sf::runtime {

AmbientProperties::AmbientProperties() : font_(MakeRef<FontObject>()) {}

void AmbientProperties::SetFont(const Ref<FontObject>& font) {
  if (font) font_ = font->Clone();
}

const DispatchTable<AmbientProperties>& AmbientProperties::DispatchMembers() {
  using A = AmbientProperties;
  // The standard ambient dispatch ids.
  static const DispatchTable<AmbientProperties> table(
      Get<&A::get_BackColor>("BackColor", -701), Get<&A::get_DisplayName>("DisplayName", -702),
      Get<&A::get_Font>("Font", -703), Get<&A::get_ForeColor>("ForeColor", -704),
      Get<&A::get_UserMode>("UserMode", -709));
  return table;
}

Ref<DispatchObject> ControlCollection::Item(int32_t index) const {
  // A negative index has to be refused before the cast to size_t, which would turn -1 into a huge
  // one.
  if (index < 0 || index >= get_Count()) throw AutomationError(kErrSubscriptOutOfRange);
  return items_[static_cast<size_t>(index)];
}

const DispatchTable<ControlCollection>& ControlCollection::DispatchMembers() {
  using C = ControlCollection;
  // Id 0 marks the default member in automation.
  static const DispatchTable<ControlCollection> table(Method<&C::Item>("Item", 0), Get<&C::get_Count>("Count", 1));
  return table;
}

}  // namespace sf::runtime
