#include "platform/win32/com/dual_vtable.h"

#include <algorithm>

namespace sf::win32 {

namespace {

struct InterfaceTable {
  const typelib::MemberInfo* members;  // the interface's member table, by identity
  const AnyFunction* (*vtable)();
};

// One row for each dual interface of the library. A dual interface without
// a row would be served with IDispatch's functions only: the test of the
// native build checks every one against its type library.
const InterfaceTable kInterfaceTables[] = {
    {std::data(typelib::tables::kGradientMembers), &DualVtable<typelib::tables::kGradientMembers>},
    {std::data(typelib::tables::kSheenframeMembers), &DualVtable<typelib::tables::kSheenframeMembers>},
};

// A face without an interface of the library.
const AnyFunction* DispatchOnlyVtable() {
  static constexpr typelib::MemberInfo kNoMembers[1] = {};
  static const AnyFunction* table = MakeDualVtable<kNoMembers>(std::index_sequence<>{});
  return table;
}

}  // namespace

const AnyFunction* DualVtableOf(const typelib::InterfaceInfo* itf) {
  if (itf)
    for (const InterfaceTable& t : kInterfaceTables)
      if (t.members == itf->members.data()) return t.vtable();
  return DispatchOnlyVtable();
}

bool IsDualVtable(const AnyFunction* vtable) {
  if (vtable == DispatchOnlyVtable()) return true;
  return std::any_of(std::begin(kInterfaceTables), std::end(kInterfaceTables),
                     [&](const InterfaceTable& t) { return t.vtable() == vtable; });
}

}  // namespace sf::win32
