// Sheenframe: the panel control. A rectangular panel that a host places on
// its forms, which paints its whole face itself (a background in one of
// four styles, a border in one of eight appearances, a caption), keeps its
// properties in the host's property bag, and raises its events to the host.
//
// Its properties are the rows of the property table (property_table.h):
// automation reaches each through a get and a put bound from its row, in a
// dispatch table checked against the type library's _Sheenframe
// description, so the two cannot drift apart. The methods carry the
// interface's names.
//
// Every property put runs the same steps (ApplyPut): check (a refused value is
// ignored: nothing stored, no notification, no error), store,
// PropertyChanged with the property's name, ComputeBorderColors where the row
// asks for it (BorderColor), then the repaint the row calls for. Puts,
// methods and repaints trap nothing: an error stops the operation and
// reaches the caller, and what was stored stays stored.
//
// The panel lives on the run time through panel/host/: the surface (the
// user control) and the draw area picDrawArea. A container places it
// through HostedControl and delivers the run time's notifications to it.
// The Resize and Show notifications have no caller to return an error to:
// an error raised inside them never leaves the resize re-entry guard set, is
// kept as LastHandlerError(), and goes on to the container that delivered
// the notification, which keeps it for its host to report (a control that
// no container has placed keeps it to itself).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "borders/border_colors.h"
#include "gradient/gradient.h"
#include "panel/host/draw_area.h"
#include "panel/host/surface.h"
#include "panel/panel_properties.h"
#include "panel/property_table.h"
#include "platform/base/automation_error.h"
#include "platform/ole/connection_point.h"
#include "platform/ole/dispatch_table.h"
#include "platform/ole/font_object.h"
#include "platform/ole/picture.h"
#include "typelib/enumerations.h"

namespace sf {

// Counts of the repaint work a panel has done, for tests and benchmarks.
struct PanelStatistics {
  int RedrawAll = 0;
  int RedrawFrame = 0;
  int GradientDraws = 0;  // calls of objGradient's Draw
  int PresentDrawArea = 0;
  int ResizeHandler = 0;  // runs of the Resize handler past its re-entry guard
};

class Sheenframe : public Dispatchable<Sheenframe>,
                   public host::ControlNotifications,
                   public host::HostedControl,
                   public ConnectionPointContainer {
 public:
  Sheenframe();
  ~Sheenframe() override;

  // The automation binding: a get (and a put) for every row of the property
  // table, and the methods. Throws std::logic_error on first use if the
  // bindings and the type library's _Sheenframe rows disagree.
  static const DispatchTable<Sheenframe>& DispatchMembers();

  // ---- Methods of _Sheenframe ----
  void About();
  void OLEDrag();
  void Refresh();

  // ---- The run time's notifications ----
  void Initialize() override;
  void InitProperties() override;
  void ReadProperties(host::PropertyBag& bag) override;
  void WriteProperties(host::PropertyBag& bag) override;
  void Show() override;
  void Resize() override;
  void Terminate() override;

  // ---- The input notifications, raised on as the events of __Sheenframe
  // (panel_events.cpp) ----
  void Click() override;
  void DblClick() override;
  void MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y) override;
  void MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y) override;
  void MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y) override;
  void OLEStartDrag(const Ref<host::DataObject>& Data, int32_t& AllowedEffects) override;
  void OLESetData(const Ref<host::DataObject>& Data, int16_t& DataFormat) override;
  void OLEGiveFeedback(int32_t& Effect, VARIANT_BOOL& DefaultCursors) override;
  void OLECompleteDrag(int32_t& Effect) override;
  void OLEDragOver(const Ref<host::DataObject>& Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X,
                   float& Y, int16_t& State) override;
  void OLEDragDrop(const Ref<host::DataObject>& Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X,
                   float& Y) override;

  runtime::UserControl& GetUserControl() override { return surface_.UserControl(); }

  // ---- For hosts and tests ----
  // The connection point of __Sheenframe, for its interface identifier.
  ConnectionPoint* FindConnectionPoint(std::string_view iid) override;
  ConnectionPoint& EventConnection() { return surface_.EventConnection(); }
  // The last error that the Resize or Show handler contained, if any.
  const std::optional<AutomationError>& LastHandlerError() const { return lastHandlerError_; }
  const PanelStatistics& Statistics() const { return statistics_; }
  const BorderColorSet& BorderColors() const { return borderColors_; }
  const Ref<Picture>& GradientPicture() const { return picGradient; }
  bool InAutoSize() const { return blnInAutoSize; }
  bool Initializing() const { return blnInitializing; }
  bool ParentScale() const { return blnParentScale; }
  const host::Surface& PanelSurface() const { return surface_; }
  const host::DrawArea& PanelDrawArea() const { return picDrawArea; }

 private:
  // The binding of row I of the property table: its get, and its put, which
  // takes the value in the row's type.
  template <size_t I>
  Variant GetRow() const;
  template <size_t I>
  void PutRow(panel::CppValueOf<panel::kPropertyRows[I].type> New_Value);
  template <size_t I>
  static auto PropertyBindings();
  template <size_t... I>
  static DispatchTable<Sheenframe> BindMembers(std::index_sequence<I...>);

  // Every property put: check, store, notify, recompute, repaint.
  void ApplyPut(const panel::Property& property, const Variant& value);
  bool RepaintRuns(panel::When when) const;
  void RunRepaint(panel::Redraw redraw);

  // The current value of a property, and the store of a value of the
  // property's type into the place where it lives.
  Variant PropertyValue(const panel::PropertyRow& row) const;
  void StoreProperty(const panel::PropertyRow& row, const Variant& value);
  void StoreNewValue(const panel::Property& property);

  // The font attributes, read and written through the draw area's font
  // object by their standard dispatch ids.
  Variant FontAttribute(DISPID id) const;
  void PutFontAttribute(DISPID id, Variant value);

  void ProbeParentScaleMode();

  // The repaint pipeline.
  void RedrawAll();
  void RedrawFrame();
  void Recompose(bool regenerate);
  void ComputeBorderColors();
  void RenderBackground();
  void DrawBorder();
  void DrawCaption(const std::string& text, host::DrawArea& target, int32_t alignment, int32_t captionStyle);
  BackgroundPanel Background();
  void PresentDrawArea();
  void ResizeHandler();
  void ShowHandler();
  // Keeps an error of a notification handler from reaching the run time.
  template <class Handler>
  void ContainHandlerError(Handler&& handler);

  // The default that both ReadProperty and WriteProperty receive for a key.
  Variant PersistedDefault(const panel::Property& property) const;

  // The surface is made first and goes last: the draw area is a child of
  // its window.
  host::Surface surface_;
  host::DrawArea picDrawArea;
  panel::StoredValues stored_;
  Ref<Gradient> objGradient;
  Ref<sf::Picture> picGradient;
  BorderColorSet borderColors_;
  bool blnInAutoSize = false;
  bool blnInitializing = false;
  bool blnParentScale = false;

  PanelStatistics statistics_;
  std::optional<AutomationError> lastHandlerError_;
};

}  // namespace sf
