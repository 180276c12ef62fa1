#include "app/forms/panel_input.h"

#include <stdexcept>

#include "platform/ole/late_bound.h"
#include "platform/runtime/data_object.h"
#include "platform/runtime/drag_drop.h"

namespace sf::app {

using Kind = PanelInputAction::Kind;

namespace {

// The left button held, no shift key, while a drag moves.
constexpr int16_t kDragButton = 1;
constexpr int16_t kDragShift = 0;

// Text from outside the run time: enter, over, drop at the same point.
void DropText(const PanelInputAction& a, runtime::UserControl& target) {
  const Ref<runtime::DataObject> data = MakeRef<runtime::DataObject>();
  data->SetData(Variant(a.text), Variant(runtime::vbCFText));
  runtime::DragSession session(data, runtime::vbDropEffectCopy | runtime::vbDropEffectMove);
  session.DragOver(target, kDragButton, kDragShift, a.x, a.y);
  session.DragOver(target, kDragButton, kDragShift, a.x, a.y);
  session.Drop(target, kDragButton, kDragShift, a.x, a.y);
}

// OLEDrag by name, with the host carrying the drag over the panel's centre
// (or the action's point) and dropping it there.
void DragFromPanel(const PanelInputAction& a, runtime::ControlSite& site) {
  runtime::ContainerForm& form = site.Form();
  runtime::UserControl& surface = *site.Surface();
  form.SetDragScript([&surface, &a](runtime::DragSession& session) {
    const int32_t x = a.dropAtPoint ? a.x : surface.PixelWidth() / 2;
    const int32_t y = a.dropAtPoint ? a.y : surface.PixelHeight() / 2;
    session.DragOver(surface, kDragButton, kDragShift, x, y);
    session.Drop(surface, kDragButton, kDragShift, x, y);
  });
  struct ScriptReset {
    runtime::ContainerForm& form;
    ~ScriptReset() { form.SetDragScript(nullptr); }
  } reset{form};
  CallMethod(site.Control().get(), "OLEDrag");
}

void Deliver(const PanelInputAction& a, runtime::ControlSite& site) {
  switch (a.kind) {
    case Kind::Click: site.Click(); return;
    case Kind::DblClick: site.DblClick(); return;
    case Kind::MouseDown: site.MouseDown(a.button, a.shift, a.x, a.y); return;
    case Kind::MouseMove: site.MouseMove(a.button, a.shift, a.x, a.y); return;
    case Kind::MouseUp: site.MouseUp(a.button, a.shift, a.x, a.y); return;
    case Kind::Drop: DropText(a, *site.Surface()); return;
    case Kind::Drag: DragFromPanel(a, site); return;
  }
}

}  // namespace

std::optional<AutomationError> DeliverPanelInput(const PanelInputAction& action, runtime::ControlSite& site) {
  if (!site.Surface()) throw std::logic_error("input actions need a user control's site");
  // The site keeps the error of a notification that the panel let out.
  site.ClearLastError();
  try {
    Deliver(action, site);
  } catch (const AutomationError& e) {
    return e;
  }
  return site.LastError();
}

}  // namespace sf::app
