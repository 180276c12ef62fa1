// The properties of _Sheenframe at work: the places the property table
// names, read and stored, and the steps of every put.
#include <span>
#include <variant>

#include "panel/sheenframe.h"
#include "platform/ole/late_bound.h"

namespace sf {

using panel::Place;
using panel::Redraw;
using panel::When;

// ---------------------------------------------------------------------------
// The put steps
// ---------------------------------------------------------------------------

// Only the check can end a put early: an accepted value always notifies and
// repaints as tabled, even when it equals the value it replaces.
void Sheenframe::ApplyPut(const panel::Property& property, const Variant& value) {
  if (!property.Accepts(value)) return;
  const panel::PropertyRow& row = property.Row();
  const bool repaints = RepaintRuns(row.repaint.when);
  StoreProperty(row, value);
  surface_.PropertyChanged(row.name);
  if (row.recomputesBorderColors) ComputeBorderColors();
  if (repaints) RunRepaint(row.repaint.redraw);
}

bool Sheenframe::RepaintRuns(When when) const {
  switch (when) {
    case When::Always: return true;
    // Under the Gradient style the background is the kept gradient, which
    // the colour does not change.
    case When::StylePaintsBackColor:
      return stored_.Style == sfsStandard || stored_.Style == sfsPicture || stored_.Style == sfsTransparent;
    case When::Bevelled: return stored_.Appearance == sfaBevelRaised || stored_.Appearance == sfaBevelInset;
    // Only the classic borders draw with the colour set; the blended ones
    // shade whatever lies beneath them.
    case When::ClassicBorders: return IsTrue(stored_.UseClassicBorders);
    // The angle and the colours matter only to a gradient being shown.
    case When::GradientStyle: return stored_.Style == sfsGradient;
    case When::PictureStyle: return stored_.Style == sfsPicture;
  }
  return true;
}

void Sheenframe::RunRepaint(Redraw redraw) {
  switch (redraw) {
    case Redraw::None: return;
    case Redraw::Frame: RedrawFrame(); return;
    case Redraw::All: RedrawAll(); return;
    case Redraw::ResizeHandler: ResizeHandler(); return;
  }
}

// ---------------------------------------------------------------------------
// The places
// ---------------------------------------------------------------------------

namespace {

// A field of the stored values: a Variant of its value, or a value taken in
// with the conversion to the field's type that automation uses.
struct ReadField {
  const panel::StoredValues& stored_;
  Variant operator()(std::monostate) const { return Variant(); }
  template <class T>
  Variant operator()(T panel::StoredValues::*field) const {
    return Variant(stored_.*field);
  }
};

struct StoreField {
  panel::StoredValues& stored_;
  const Variant& value;
  void operator()(std::monostate) const {}
  template <class T>
  void operator()(T panel::StoredValues::*field) const {
    stored_.*field = value.To<T>();
  }
};

}  // namespace

Variant Sheenframe::PropertyValue(const panel::PropertyRow& row) const {
  switch (row.storage.place) {
    case Place::StoredMember: return std::visit(ReadField{stored_}, row.storage.field);
    case Place::DrawAreaBackColor: return picDrawArea.get_BackColor();
    case Place::DrawAreaForeColor: return picDrawArea.get_ForeColor();
    case Place::DrawAreaFont: return picDrawArea.get_Font();
    case Place::SurfaceEnabled: return ToVariantBool(surface_.get_Enabled());
    case Place::SurfaceMousePointer: return surface_.get_MousePointer();
    case Place::SurfaceMouseIcon: return surface_.get_MouseIcon();
    case Place::SurfaceOLEDropMode: return surface_.get_OLEDropMode();
    case Place::SurfaceHDC: return static_cast<int32_t>(surface_.hDC().value);
    case Place::SurfaceHWnd: return static_cast<int32_t>(surface_.hWnd().value);
    case Place::DrawAreaFontAttribute: {
      Variant attribute = FontAttribute(row.storage.fontAttribute);
      // The size goes through currency (four decimals) on its way to a
      // single.
      if (row.type == panel::ValueType::Single) attribute = Variant(attribute.ToCurrency());
      return panel::ConvertTo(row.type, attribute);
    }
  }
  return Variant();
}

void Sheenframe::StoreProperty(const panel::PropertyRow& row, const Variant& value) {
  switch (row.storage.place) {
    case Place::StoredMember: std::visit(StoreField{stored_, value}, row.storage.field); return;
    case Place::DrawAreaBackColor: picDrawArea.put_BackColor(value.ToOleColor()); return;
    case Place::DrawAreaForeColor: picDrawArea.put_ForeColor(value.ToOleColor()); return;
    case Place::DrawAreaFont: picDrawArea.putref_Font(value.ToObjectOf<FontObject>()); return;
    case Place::SurfaceEnabled: surface_.put_Enabled(value.ToBool()); return;
    case Place::SurfaceMousePointer: surface_.put_MousePointer(value.ToInteger()); return;
    case Place::SurfaceMouseIcon: surface_.putref_MouseIcon(value.ToObjectOf<Picture>()); return;
    case Place::SurfaceOLEDropMode: surface_.put_OLEDropMode(value.ToInteger()); return;
    case Place::DrawAreaFontAttribute: PutFontAttribute(row.storage.fontAttribute, value); return;
    case Place::SurfaceHDC:
    case Place::SurfaceHWnd: return;  // read-only: nothing binds a put to them
  }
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

}  // namespace sf
