// The repaint pipeline: every repaint composes the whole picture in the
// draw area and then copies it onto the surface in one block, so the window
// shows only complete pictures. RedrawAll regenerates the gradient and the
// border colours; RedrawFrame reuses both.
#include "background/background_styles.h"
#include "background/caption.h"
#include "borders/border_painter.h"
#include "events/host_events.h"
#include "events/panel_event_surface.h"
#include "panel/sheenframe.h"
#include "platform/base/numerics.h"

namespace sf {

// ---------------------------------------------------------------------------
// The two drivers
// ---------------------------------------------------------------------------

void Sheenframe::RedrawAll() {
  ++statistics_.RedrawAll;
  Recompose(/*regenerate=*/true);
}

void Sheenframe::RedrawFrame() {
  ++statistics_.RedrawFrame;
  Recompose(/*regenerate=*/false);
}

// What both drivers do: the draw area cleared, the gradient and the border
// colours made anew when regenerate says so, every layer painted in turn
// and the picture presented.
void Sheenframe::Recompose(bool regenerate) {
  picDrawArea.putref_Picture(nullptr);
  picDrawArea.Cls();
  if (regenerate) {
    ComputeBorderColors();
    RenderBackground();
  }
  PaintGradientImage(Background());
  PaintBackgroundPicture(Background());
  DrawBorder();
  DrawCaption(stored_.Caption, picDrawArea, stored_.Alignment, stored_.CaptionStyle);
  ApplyTransparency(Background());
  PresentDrawArea();
}

// ---------------------------------------------------------------------------
// The steps
// ---------------------------------------------------------------------------

void Sheenframe::ComputeBorderColors() { borderColors_ = sf::ComputeBorderColors(stored_.Style, stored_.BorderColor); }

void Sheenframe::RenderBackground() {
  if (stored_.Style != sfsGradient) {
    // picGradient keeps the last gradient for when the style comes back.
    picDrawArea.putref_Picture(LoadPicture());
    return;
  }
  if (!objGradient) throw AutomationError(kErrObjectNotSet);
  // The renderer normalises the stored values itself.
  objGradient->put_Color1(stored_.GradientColor1.AsLong());
  objGradient->put_Color2(stored_.GradientColor2.AsLong());
  objGradient->put_Angle(stored_.GradientAngle);
  objGradient->put_BlendMode(static_cast<GradBlendMode>(stored_.GradientBlendMode));
  objGradient->put_Repetitions(stored_.GradientRepetitions);
  objGradient->put_GradientType(static_cast<GradType>(stored_.GradientType));
  Ref<DispatchObject> picObj = picDrawArea.Object();
  ++statistics_.GradientDraws;
  objGradient->Draw(picObj);
  // The snapshot becomes the background that Cls puts back, and the kept
  // gradient.
  picDrawArea.putref_Picture(picDrawArea.get_Image());
  picGradient = picDrawArea.get_Picture();
}

void Sheenframe::DrawBorder() {
  const BorderPanel panel{surface_,
                          picDrawArea,
                          borderColors_,
                          stored_.Appearance,
                          static_cast<int16_t>(stored_.UseClassicBorders),
                          stored_.BevelWidth,
                          [this] { return stored_.BevelIntensity; }};
  sf::DrawBorder(panel);
}

void Sheenframe::DrawCaption(const std::string& text, host::DrawArea& target, int32_t alignment, int32_t captionStyle) {
  const CaptionPanel panel{stored_.AlignmentCushion, surface_.hWnd(), surface_};
  sf::DrawCaption(text, target, alignment, captionStyle, panel);
}

BackgroundPanel Sheenframe::Background() {
  return BackgroundPanel{surface_,         picDrawArea,           stored_.Style,
                         stored_.AutoSize, stored_.Picture.get(), picGradient.get()};
}

void Sheenframe::PresentDrawArea() {
  ++statistics_.PresentDrawArea;
  const HDC surfaceDC = surface_.hDC();
  const float W = surface_.ScaleX(surface_.ScaleWidth(), surface_.ScaleMode(), vbPixels);
  const float H = surface_.ScaleY(surface_.ScaleHeight(), surface_.ScaleMode(), vbPixels);
  const HDC drawAreaDC = picDrawArea.hDC();
  // The copy's result is not examined.
  BitBlt(surfaceDC, 0, 0, RoundHalfEven(W), RoundHalfEven(H), drawAreaDC, 0, 0, SRCCOPY);
  surface_.Refresh();
}

// ---------------------------------------------------------------------------
// The Resize and Show handlers
// ---------------------------------------------------------------------------

void Sheenframe::ResizeHandler() {
  // The size puts of the picture sizing below deliver Resize notifications
  // of their own, which end here.
  if (blnInAutoSize) return;
  ++statistics_.ResizeHandler;
  if (stored_.Style == sfsPicture && stored_.AutoSize == sfasControlToPicture && stored_.Picture) {
    blnInAutoSize = true;
    // An error in the sizing must not leave the guard set: the next
    // resize would then be ignored for good.
    struct ClearOnExit {
      bool& flag;
      ~ClearOnExit() { flag = false; }
    } clearOnExit{blnInAutoSize};
    // The picture's HiMetric size is a whole number (a long) already.
    const int32_t pictureWidth = stored_.Picture->get_Width();
    surface_.put_Width(surface_.ScaleX(static_cast<float>(pictureWidth), vbHimetric, vbTwips));
    const int32_t pictureHeight = stored_.Picture->get_Height();
    surface_.put_Height(surface_.ScaleY(static_cast<float>(pictureHeight), vbHimetric, vbTwips));
    blnInAutoSize = false;
  }
  picDrawArea.put_Width(surface_.ScaleWidth());
  picDrawArea.put_Height(surface_.ScaleHeight());
  if (!blnInitializing) RedrawAll();
  events::PanelEventSurface port(surface_);
  events::RaiseResize(port);
}

void Sheenframe::ShowHandler() { RedrawFrame(); }

template <class Handler>
void Sheenframe::ContainHandlerError(Handler&& handler) {
  try {
    handler();
  } catch (const AutomationError& e) {
    blnInAutoSize = false;
    lastHandlerError_ = e;
    // The run time's container catches a notification's error and keeps it
    // for its host; without a container there is no one to tell.
    if (surface_.UserControl().Site()) throw;
  }
}

void Sheenframe::Resize() {
  ContainHandlerError([this] { ResizeHandler(); });
}

void Sheenframe::Show() {
  ContainHandlerError([this] { ShowHandler(); });
}

}  // namespace sf
