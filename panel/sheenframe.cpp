#include "panel/sheenframe.h"

#include <tuple>
#include <utility>

#include "about/about_box.h"
#include "platform/base/automation_error.h"
#include "platform/base/text_compare.h"
#include "platform/ole/late_bound.h"
#include "typelib/type_library.h"

namespace sf {

Sheenframe::Sheenframe() : surface_(*this), picDrawArea(surface_.hWnd()) {}

Sheenframe::~Sheenframe() = default;

// ---------------------------------------------------------------------------
// The automation binding
// ---------------------------------------------------------------------------

// Every row binds a get, and a put unless it is read-only; objects are put
// by reference.
template <size_t I>
Variant Sheenframe::GetRow() const {
  return PropertyValue(panel::kPropertyRows[I]);
}

template <size_t I>
void Sheenframe::PutRow(panel::CppValueOf<panel::kPropertyRows[I].type> New_Value) {
  ApplyPut(panel::Properties()[I], Variant(std::move(New_Value)));
}

template <size_t I>
auto Sheenframe::PropertyBindings() {
  constexpr panel::PropertyRow row = panel::kPropertyRows[I];
  const auto get = Get<&Sheenframe::GetRow<I>>(row.name);
  if constexpr (row.storage.ReadOnly()) {
    return std::tuple(get);
  } else if constexpr (panel::IsObject(row.type)) {
    return std::tuple(get, PutRef<&Sheenframe::PutRow<I>>(row.name));
  } else {
    return std::tuple(get, Put<&Sheenframe::PutRow<I>>(row.name));
  }
}

template <size_t... I>
DispatchTable<Sheenframe> Sheenframe::BindMembers(std::index_sequence<I...>) {
  using S = Sheenframe;
  const auto bindings = std::tuple_cat(
      std::tuple(Method<&S::About>("About"), Method<&S::OLEDrag>("OLEDrag"), Method<&S::Refresh>("Refresh")),
      PropertyBindings<I>()...);
  return std::apply(
      [](const auto&... binding) { return DispatchTable<S>(typelib::SheenframeInterface().members, binding...); },
      bindings);
}

const DispatchTable<Sheenframe>& Sheenframe::DispatchMembers() {
  static const DispatchTable<Sheenframe> table = [] {
    // The table's join with the type library is checked before anything
    // binds to its rows.
    panel::Properties();
    return BindMembers(std::make_index_sequence<panel::kPropertyCount>{});
  }();
  return table;
}

// ---------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------

void Sheenframe::Initialize() { objGradient = MakeRef<Gradient>(); }

void Sheenframe::Terminate() { objGradient = nullptr; }

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

ConnectionPoint* Sheenframe::FindConnectionPoint(std::string_view iid) {
  return SameGuid(iid, typelib::SheenframeEvents().iid) ? &surface_.EventConnection() : nullptr;
}

// ---------------------------------------------------------------------------
// Methods
// ---------------------------------------------------------------------------

// The dialog's logo is the draw area's MouseIcon, which has no other use.
void Sheenframe::About() { ShowAboutDialog(picDrawArea.get_MouseIcon()); }

void Sheenframe::OLEDrag() { surface_.OLEDrag(); }

void Sheenframe::Refresh() { RedrawAll(); }

// ---------------------------------------------------------------------------
// The container's scale
// ---------------------------------------------------------------------------

// Decides whether event coordinates are reported in the container's units.
// A container's user-defined scale (0) leaves the flag as it was; no
// container, or one without a ScaleMode, clears it.
void Sheenframe::ProbeParentScaleMode() {
  const bool probed = Guarded([&] {
    const Variant scaleMode = GetProperty(surface_.Parent().get(), "ScaleMode");
    if (scaleMode.ToDouble() != 0) blnParentScale = true;
  });
  if (!probed) blnParentScale = false;
}

}  // namespace sf
