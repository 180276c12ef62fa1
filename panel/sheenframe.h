// Sheenframe: the panel control. A rectangular panel that a host places on
// its forms, which paints its whole face itself (a background in one of
// four styles, a border in one of eight appearances, a caption), keeps its
// properties in the host's property bag, and raises its events to the host.
//
// The members carry the interface's names: get_Alignment, put_Alignment
// (New_Alignment), putref_Font (New_Font), the methods by name. Automation
// reaches them through the dispatch table built from the type library's
// _Sheenframe description, so the two cannot drift apart.
//
// Every property put runs the same steps (ApplyPut): check (a refused value is
// ignored: nothing stored, no notification, no error), store,
// PropertyChanged with the property's name, ComputeBorderColors for
// BorderColor, then the repaint the property calls for. Puts, methods and
// repaints trap nothing: an error stops the operation and reaches the
// caller, and what was stored stays stored.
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
#include <span>
#include <string>
#include <string_view>

#include "borders/border_colors.h"
#include "gradient/gradient.h"
#include "panel/host/draw_area.h"
#include "panel/host/surface.h"
#include "panel/panel_enums.h"
#include "platform/base/automation_error.h"
#include "platform/ole/connection_point.h"
#include "platform/ole/dispatch_table.h"
#include "platform/ole/font_object.h"
#include "platform/ole/picture.h"

namespace sf {

// Counts of the repaint work a panel has done, for tests and benchmarks.
struct PanelStatistics {
  int RedrawAll = 0;
  int RedrawFrame = 0;
  int RenderBackground = 0;
  int GradientDraws = 0;  // calls of objGradient's Draw
  int PresentDrawArea = 0;
  int ResizeHandler = 0;  // runs of the Resize handler past its re-entry guard
};

class Sheenframe : public Dispatchable<Sheenframe>,
                   public host::ControlNotifications,
                   public host::HostedControl,
                   public ConnectionPointContainer {
 public:
  // The event ids of __Sheenframe that the panel raises itself.
  static constexpr DISPID kResizeEvent = 9;

  Sheenframe();
  ~Sheenframe() override;

  // The automation binding. Throws std::logic_error on first use if the
  // bound members and the type library's _Sheenframe rows disagree.
  static const DispatchTable<Sheenframe>& DispatchMembers();

  // ---- Properties of _Sheenframe, in the interface's order ----
  sfAlignment get_Alignment() const;
  void put_Alignment(sfAlignment New_Alignment);
  int32_t get_AlignmentCushion() const;
  void put_AlignmentCushion(int32_t New_AlignmentCushion);
  sfAppearance get_Appearance() const;
  void put_Appearance(sfAppearance New_Appearance);
  sfAutoSize get_AutoSize() const;
  void put_AutoSize(sfAutoSize New_AutoSize);
  OleColor get_BackColor() const;
  void put_BackColor(OleColor New_BackColor);
  int32_t get_BevelIntensity() const;
  void put_BevelIntensity(int32_t New_BevelIntensity);
  int32_t get_BevelWidth() const;
  void put_BevelWidth(int32_t New_BevelWidth);
  OleColor get_BorderColor() const;
  void put_BorderColor(OleColor New_BorderColor);
  std::string get_Caption() const;
  void put_Caption(std::string New_Caption);
  sfCaptionStyle get_CaptionStyle() const;
  void put_CaptionStyle(sfCaptionStyle New_CaptionStyle);
  VARIANT_BOOL get_Enabled() const;
  void put_Enabled(VARIANT_BOOL New_Enabled);
  Ref<FontObject> get_Font() const;
  void putref_Font(Ref<FontObject> New_Font);
  VARIANT_BOOL get_FontBold() const;
  void put_FontBold(VARIANT_BOOL New_FontBold);
  VARIANT_BOOL get_FontItalic() const;
  void put_FontItalic(VARIANT_BOOL New_FontItalic);
  std::string get_FontName() const;
  void put_FontName(std::string New_FontName);
  float get_FontSize() const;
  void put_FontSize(float New_FontSize);
  VARIANT_BOOL get_FontStrikethrough() const;
  void put_FontStrikethrough(VARIANT_BOOL New_FontStrikethrough);
  VARIANT_BOOL get_FontUnderline() const;
  void put_FontUnderline(VARIANT_BOOL New_FontUnderline);
  OleColor get_ForeColor() const;
  void put_ForeColor(OleColor New_ForeColor);
  double get_GradientAngle() const;
  void put_GradientAngle(double New_GradientAngle);
  GradBlendMode get_GradientBlendMode() const;
  void put_GradientBlendMode(GradBlendMode New_GradientBlendMode);
  OleColor get_GradientColor1() const;
  void put_GradientColor1(OleColor New_GradientColor1);
  OleColor get_GradientColor2() const;
  void put_GradientColor2(OleColor New_GradientColor2);
  double get_GradientRepetitions() const;
  void put_GradientRepetitions(double New_GradientRepetitions);
  GradType get_GradientType() const;
  void put_GradientType(GradType New_GradientType);
  int32_t get_hDc() const;
  int32_t get_hWnd() const;
  Ref<Picture> get_MouseIcon() const;
  void putref_MouseIcon(Ref<Picture> New_MouseIcon);
  int16_t get_MousePointer() const;
  void put_MousePointer(int16_t New_MousePointer);
  int16_t get_OLEDropMode() const;
  void put_OLEDropMode(int16_t New_OLEDropMode);
  Ref<Picture> get_Picture() const;
  void putref_Picture(Ref<Picture> New_Picture);
  sfStyle get_Style() const;
  void put_Style(sfStyle New_Style);
  VARIANT_BOOL get_UseClassicBorders() const;
  void put_UseClassicBorders(VARIANT_BOOL New_UseClassicBorders);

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

  runtime::UserControl& GetUserControl() override { return surface.UserControl(); }

  // ---- For hosts and tests ----
  // The connection point of __Sheenframe, for its interface identifier.
  ConnectionPoint* FindConnectionPoint(std::string_view iid) override;
  ConnectionPoint& EventConnection() { return surface.EventConnection(); }
  // The last error that the Resize or Show handler contained, if any.
  const std::optional<AutomationError>& LastHandlerError() const { return lastHandlerError_; }
  const PanelStatistics& Statistics() const { return statistics_; }
  const BorderColorSet& BorderColors() const { return borderColors; }
  const Ref<Picture>& GradientPicture() const { return picGradient; }
  const Ref<Gradient>& GradientRenderer() const { return objGradient; }
  bool InAutoSize() const { return blnInAutoSize; }
  bool Initializing() const { return blnInitializing; }
  bool ParentScale() const { return blnParentScale; }
  const host::Surface& PanelSurface() const { return surface; }
  const host::DrawArea& PanelDrawArea() const { return picDrawArea; }

 private:
  // The repaint a put calls for, its last step.
  enum class Repaint : uint8_t { None, Frame, All, ResizeHandler };
  static constexpr Repaint FrameWhen(bool condition) { return condition ? Repaint::Frame : Repaint::None; }
  static constexpr Repaint AllWhen(bool condition) { return condition ? Repaint::All : Repaint::None; }
  // The check of a put without one.
  static constexpr bool kNoCheck = true;

  // Every property put: check, store, notify, recompute, repaint.
  template <class Store>
  void ApplyPut(std::string_view name, bool passesCheck, Repaint repaint, Store&& store);
  void RunRepaint(Repaint repaint);

  // The font attributes, read and written through the draw area's font
  // object by their standard dispatch ids.
  Variant FontAttribute(DISPID id) const;
  void PutFontAttribute(DISPID id, Variant value);

  void ProbeParentScaleMode();

  // The repaint pipeline.
  void RedrawAll();
  void RedrawFrame();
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

  // Persistence: one row per property-bag key.
  struct PersistedProperty;
  static std::span<const PersistedProperty> PersistedProperties();
  Variant PersistedDefault(const PersistedProperty& row) const;

  // The stored property values.
  struct StoredValues {
    int32_t Alignment = 0;
    int32_t AlignmentCushion = 0;
    int32_t Appearance = 0;
    int32_t AutoSize = 0;
    int32_t BevelIntensity = 0;
    int32_t BevelWidth = 0;
    OleColor BorderColor;
    std::string Caption;
    int32_t CaptionStyle = 0;
    double GradientAngle = 0;
    int32_t GradientBlendMode = 0;
    OleColor GradientColor1;
    OleColor GradientColor2;
    double GradientRepetitions = 0;
    int32_t GradientType = 0;
    Ref<sf::Picture> Picture;
    int32_t Style = 0;
    VARIANT_BOOL UseClassicBorders = VARIANT_FALSE;
  };

  // The surface is made first and goes last: the draw area is a child of
  // its window.
  host::Surface surface;
  host::DrawArea picDrawArea;
  StoredValues stored;
  Ref<Gradient> objGradient;
  Ref<sf::Picture> picGradient;
  BorderColorSet borderColors;
  bool blnInAutoSize = false;
  bool blnInitializing = false;
  bool blnParentScale = false;

  PanelStatistics statistics_;
  std::optional<AutomationError> lastHandlerError_;
};

}  // namespace sf
