// The properties of _Sheenframe: what each get returns, and each put's
// check, store and repaint choice.
#include "panel/sheenframe.h"
#include "platform/ole/late_bound.h"

namespace sf {

// ---------------------------------------------------------------------------
// The put steps
// ---------------------------------------------------------------------------

// Only the check can end a put early: an accepted value always notifies and
// repaints as tabled, even when it equals the value it replaces.
template <class Store>
void Sheenframe::ApplyPut(std::string_view name, bool passesCheck, Repaint repaint, Store&& store) {
  if (!passesCheck) return;
  store();
  surface.PropertyChanged(name);
  if (name == "BorderColor") ComputeBorderColors();
  RunRepaint(repaint);
}

void Sheenframe::RunRepaint(Repaint repaint) {
  switch (repaint) {
    case Repaint::None: return;
    case Repaint::Frame: RedrawFrame(); return;
    case Repaint::All: RedrawAll(); return;
    case Repaint::ResizeHandler: ResizeHandler(); return;
  }
}

// ---------------------------------------------------------------------------
// Caption, border and style
// ---------------------------------------------------------------------------

sfAlignment Sheenframe::get_Alignment() const { return static_cast<sfAlignment>(stored.Alignment); }

void Sheenframe::put_Alignment(sfAlignment New_Alignment) {
  ApplyPut("Alignment", kNoCheck, Repaint::Frame, [&] { stored.Alignment = New_Alignment; });
}

int32_t Sheenframe::get_AlignmentCushion() const { return stored.AlignmentCushion; }

void Sheenframe::put_AlignmentCushion(int32_t New_AlignmentCushion) {
  ApplyPut("AlignmentCushion", New_AlignmentCushion >= 0, Repaint::Frame,
           [&] { stored.AlignmentCushion = New_AlignmentCushion; });
}

sfAppearance Sheenframe::get_Appearance() const { return static_cast<sfAppearance>(stored.Appearance); }

void Sheenframe::put_Appearance(sfAppearance New_Appearance) {
  ApplyPut("Appearance", kNoCheck, Repaint::Frame, [&] { stored.Appearance = New_Appearance; });
}

sfAutoSize Sheenframe::get_AutoSize() const { return static_cast<sfAutoSize>(stored.AutoSize); }

void Sheenframe::put_AutoSize(sfAutoSize New_AutoSize) {
  ApplyPut("AutoSize", kNoCheck, Repaint::ResizeHandler, [&] { stored.AutoSize = New_AutoSize; });
}

OleColor Sheenframe::get_BackColor() const { return picDrawArea.get_BackColor(); }

void Sheenframe::put_BackColor(OleColor New_BackColor) {
  // Under the Gradient style the background is the kept gradient, which the
  // colour does not change.
  const bool paintsBackColor =
      stored.Style == sfsStandard || stored.Style == sfsPicture || stored.Style == sfsTransparent;
  ApplyPut("BackColor", kNoCheck, FrameWhen(paintsBackColor), [&] { picDrawArea.put_BackColor(New_BackColor); });
}

int32_t Sheenframe::get_BevelIntensity() const { return stored.BevelIntensity; }

void Sheenframe::put_BevelIntensity(int32_t New_BevelIntensity) {
  const bool bevelled = stored.Appearance == sfaBevelRaised || stored.Appearance == sfaBevelInset;
  ApplyPut("BevelIntensity", kNoCheck, FrameWhen(bevelled), [&] { stored.BevelIntensity = New_BevelIntensity; });
}

int32_t Sheenframe::get_BevelWidth() const { return stored.BevelWidth; }

void Sheenframe::put_BevelWidth(int32_t New_BevelWidth) {
  const bool bevelled = stored.Appearance == sfaBevelRaised || stored.Appearance == sfaBevelInset;
  ApplyPut("BevelWidth", kNoCheck, FrameWhen(bevelled), [&] { stored.BevelWidth = New_BevelWidth; });
}

OleColor Sheenframe::get_BorderColor() const { return stored.BorderColor; }

void Sheenframe::put_BorderColor(OleColor New_BorderColor) {
  // Only the classic borders draw with the colour set; the blended ones
  // shade whatever lies beneath them.
  ApplyPut("BorderColor", kNoCheck, FrameWhen(IsTrue(stored.UseClassicBorders)),
           [&] { stored.BorderColor = New_BorderColor; });
}

std::string Sheenframe::get_Caption() const { return stored.Caption; }

void Sheenframe::put_Caption(std::string New_Caption) {
  ApplyPut("Caption", kNoCheck, Repaint::Frame, [&] { stored.Caption = std::move(New_Caption); });
}

sfCaptionStyle Sheenframe::get_CaptionStyle() const { return static_cast<sfCaptionStyle>(stored.CaptionStyle); }

void Sheenframe::put_CaptionStyle(sfCaptionStyle New_CaptionStyle) {
  ApplyPut("CaptionStyle", New_CaptionStyle >= sfcStandard && New_CaptionStyle <= sfcDropShadow, Repaint::Frame,
           [&] { stored.CaptionStyle = New_CaptionStyle; });
}

VARIANT_BOOL Sheenframe::get_Enabled() const { return ToVariantBool(surface.get_Enabled()); }

void Sheenframe::put_Enabled(VARIANT_BOOL New_Enabled) {
  ApplyPut("Enabled", kNoCheck, Repaint::None, [&] { surface.put_Enabled(IsTrue(New_Enabled)); });
}

Ref<FontObject> Sheenframe::get_Font() const { return picDrawArea.get_Font(); }

void Sheenframe::putref_Font(Ref<FontObject> New_Font) {
  ApplyPut("Font", kNoCheck, Repaint::Frame, [&] { picDrawArea.putref_Font(std::move(New_Font)); });
}

OleColor Sheenframe::get_ForeColor() const { return picDrawArea.get_ForeColor(); }

void Sheenframe::put_ForeColor(OleColor New_ForeColor) {
  ApplyPut("ForeColor", kNoCheck, Repaint::Frame, [&] { picDrawArea.put_ForeColor(New_ForeColor); });
}

// ---------------------------------------------------------------------------
// The gradient
// ---------------------------------------------------------------------------

// The angle and the colours matter only to a gradient being shown; the
// blend mode, the repetitions and the type repaint whatever the style.

double Sheenframe::get_GradientAngle() const { return stored.GradientAngle; }

void Sheenframe::put_GradientAngle(double New_GradientAngle) {
  ApplyPut("GradientAngle", kNoCheck, AllWhen(stored.Style == sfsGradient),
           [&] { stored.GradientAngle = New_GradientAngle; });
}

GradBlendMode Sheenframe::get_GradientBlendMode() const { return static_cast<GradBlendMode>(stored.GradientBlendMode); }

void Sheenframe::put_GradientBlendMode(GradBlendMode New_GradientBlendMode) {
  ApplyPut("GradientBlendMode", New_GradientBlendMode >= gbmRGB && New_GradientBlendMode <= gbmHSL, Repaint::All,
           [&] { stored.GradientBlendMode = New_GradientBlendMode; });
}

OleColor Sheenframe::get_GradientColor1() const { return stored.GradientColor1; }

void Sheenframe::put_GradientColor1(OleColor New_GradientColor1) {
  ApplyPut("GradientColor1", kNoCheck, AllWhen(stored.Style == sfsGradient),
           [&] { stored.GradientColor1 = New_GradientColor1; });
}

OleColor Sheenframe::get_GradientColor2() const { return stored.GradientColor2; }

void Sheenframe::put_GradientColor2(OleColor New_GradientColor2) {
  ApplyPut("GradientColor2", kNoCheck, AllWhen(stored.Style == sfsGradient),
           [&] { stored.GradientColor2 = New_GradientColor2; });
}

double Sheenframe::get_GradientRepetitions() const { return stored.GradientRepetitions; }

void Sheenframe::put_GradientRepetitions(double New_GradientRepetitions) {
  // 45, not the 255 of the help text, is the largest count accepted; the
  // comparisons refuse a NaN.
  ApplyPut("GradientRepetitions", New_GradientRepetitions >= 1 && New_GradientRepetitions <= 45, Repaint::All,
           [&] { stored.GradientRepetitions = New_GradientRepetitions; });
}

GradType Sheenframe::get_GradientType() const { return static_cast<GradType>(stored.GradientType); }

void Sheenframe::put_GradientType(GradType New_GradientType) {
  ApplyPut("GradientType", New_GradientType >= gtNormal && New_GradientType <= gtRectangular, Repaint::All,
           [&] { stored.GradientType = New_GradientType; });
}

// ---------------------------------------------------------------------------
// The surface's own properties
// ---------------------------------------------------------------------------

int32_t Sheenframe::get_hDc() const { return static_cast<int32_t>(surface.hDC().value); }

int32_t Sheenframe::get_hWnd() const { return static_cast<int32_t>(surface.hWnd().value); }

Ref<Picture> Sheenframe::get_MouseIcon() const { return surface.get_MouseIcon(); }

void Sheenframe::putref_MouseIcon(Ref<Picture> New_MouseIcon) {
  ApplyPut("MouseIcon", kNoCheck, Repaint::None, [&] { surface.putref_MouseIcon(std::move(New_MouseIcon)); });
}

int16_t Sheenframe::get_MousePointer() const { return surface.get_MousePointer(); }

void Sheenframe::put_MousePointer(int16_t New_MousePointer) {
  ApplyPut("MousePointer", kNoCheck, Repaint::None, [&] { surface.put_MousePointer(New_MousePointer); });
}

int16_t Sheenframe::get_OLEDropMode() const { return surface.get_OLEDropMode(); }

void Sheenframe::put_OLEDropMode(int16_t New_OLEDropMode) {
  ApplyPut("OLEDropMode", kNoCheck, Repaint::None, [&] { surface.put_OLEDropMode(New_OLEDropMode); });
}

// ---------------------------------------------------------------------------
// Picture, style and border scheme
// ---------------------------------------------------------------------------

Ref<Picture> Sheenframe::get_Picture() const { return stored.Picture; }

void Sheenframe::putref_Picture(Ref<Picture> New_Picture) {
  ApplyPut("Picture", kNoCheck, FrameWhen(stored.Style == sfsPicture),
           [&] { stored.Picture = std::move(New_Picture); });
}

sfStyle Sheenframe::get_Style() const { return static_cast<sfStyle>(stored.Style); }

void Sheenframe::put_Style(sfStyle New_Style) {
  ApplyPut("Style", kNoCheck, Repaint::All, [&] { stored.Style = New_Style; });
}

VARIANT_BOOL Sheenframe::get_UseClassicBorders() const { return stored.UseClassicBorders; }

void Sheenframe::put_UseClassicBorders(VARIANT_BOOL New_UseClassicBorders) {
  ApplyPut("UseClassicBorders", kNoCheck, Repaint::Frame, [&] { stored.UseClassicBorders = New_UseClassicBorders; });
}

// ---------------------------------------------------------------------------
// The font attributes
// ---------------------------------------------------------------------------

// They keep no values of their own: each reads or writes the draw area's
// current font object, so they always agree with Font. Each notifies under
// its own name.

Variant Sheenframe::FontAttribute(DISPID id) const {
  const Ref<FontObject> font = picDrawArea.get_Font();
  if (!font) throw AutomationError(kErrObjectNotSet);
  Variant value;
  ExcepInfo error;
  const HRESULT hr = font->Invoke(id, InvokeKind::PropertyGet, {}, &value, &error);
  if (FAILED(hr)) throw ErrorFromResult(hr, error);
  return value;
}

void Sheenframe::PutFontAttribute(DISPID id, Variant value) {
  const Ref<FontObject> font = picDrawArea.get_Font();
  if (!font) throw AutomationError(kErrObjectNotSet);
  ExcepInfo error;
  const HRESULT hr = font->Invoke(id, InvokeKind::PropertyPut, std::span<Variant>(&value, 1), nullptr, &error);
  if (FAILED(hr)) throw ErrorFromResult(hr, error);
}

VARIANT_BOOL Sheenframe::get_FontBold() const { return FontAttribute(DISPID_FONT_BOLD).ToVariantBool(); }

void Sheenframe::put_FontBold(VARIANT_BOOL New_FontBold) {
  ApplyPut("FontBold", kNoCheck, Repaint::Frame, [&] { PutFontAttribute(DISPID_FONT_BOLD, New_FontBold); });
}

VARIANT_BOOL Sheenframe::get_FontItalic() const { return FontAttribute(DISPID_FONT_ITALIC).ToVariantBool(); }

void Sheenframe::put_FontItalic(VARIANT_BOOL New_FontItalic) {
  ApplyPut("FontItalic", kNoCheck, Repaint::Frame, [&] { PutFontAttribute(DISPID_FONT_ITALIC, New_FontItalic); });
}

std::string Sheenframe::get_FontName() const { return FontAttribute(DISPID_FONT_NAME).ToString(); }

void Sheenframe::put_FontName(std::string New_FontName) {
  ApplyPut("FontName", kNoCheck, Repaint::Frame, [&] { PutFontAttribute(DISPID_FONT_NAME, std::move(New_FontName)); });
}

// The size goes through currency (four decimals) on its way to a single.
float Sheenframe::get_FontSize() const { return Variant(FontAttribute(DISPID_FONT_SIZE).ToCurrency()).ToSingle(); }

void Sheenframe::put_FontSize(float New_FontSize) {
  ApplyPut("FontSize", kNoCheck, Repaint::Frame, [&] { PutFontAttribute(DISPID_FONT_SIZE, New_FontSize); });
}

VARIANT_BOOL Sheenframe::get_FontStrikethrough() const { return FontAttribute(DISPID_FONT_STRIKE).ToVariantBool(); }

void Sheenframe::put_FontStrikethrough(VARIANT_BOOL New_FontStrikethrough) {
  ApplyPut("FontStrikethrough", kNoCheck, Repaint::Frame,
           [&] { PutFontAttribute(DISPID_FONT_STRIKE, New_FontStrikethrough); });
}

VARIANT_BOOL Sheenframe::get_FontUnderline() const { return FontAttribute(DISPID_FONT_UNDER).ToVariantBool(); }

void Sheenframe::put_FontUnderline(VARIANT_BOOL New_FontUnderline) {
  ApplyPut("FontUnderline", kNoCheck, Repaint::Frame, [&] { PutFontAttribute(DISPID_FONT_UNDER, New_FontUnderline); });
}

}  // namespace sf
