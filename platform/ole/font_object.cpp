#include "platform/ole/font_object.h"

#include <algorithm>

#include "platform/base/automation_error.h"

namespace sf {

namespace {

// The standard ambient font of a form.
constexpr std::string_view kStandardName = "MS Sans Serif";
constexpr Currency kStandardSize{82500};  // 8.25 points

constexpr int16_t kMaxWeight = 1000;
constexpr int16_t kMaxCharset = 255;

// Called before Change, so a refused value leaves the attributes and the realised font alone and
// no observer hears of it.
[[noreturn]] void Refuse() { throw AutomationError(kErrInvalidPropertyValue); }

// Currency holds ten-thousandths: 82500 becomes 8.25.
double Points(Currency size) { return static_cast<double>(size.scaled) / Currency::kScale; }

}  // namespace

FontObject::FontObject() : name_(kStandardName), size_(kStandardSize), weight_(FW_NORMAL), charset_(ANSI_CHARSET) {}

FontObject::~FontObject() = default;

// ---------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------

template <class Set>
void FontObject::Change(std::string_view property, Set set) {
  // An observer may drop the last reference to this font; it lives until
  // the put is done. (One made on the stack has no references to keep.)
  const Ref<FontObject> keepAlive(RefCount() > 0 ? this : nullptr);
  set();
  // The old font may still be selected into a device context, so it is parked rather than freed.
  // Realize makes a font only when realized_ is empty, so the move has to leave it empty. This
  // comes before Notify so that an observer calling Realize gets the new attributes.
  if (realized_) retired_.push_back(std::move(realized_));
  Notify(property);
  // The observers have had their chance to select the new font in place of
  // the old one; whatever is no longer selected anywhere goes now.
  std::erase_if(retired_, [](OwnedFont& f) { return f.TryFree(); });
}

void FontObject::put_Name(std::string name) {
  if (name.size() < kShortestName) Refuse();
  Change("Name", [&] { name_ = std::move(name); });
}

void FontObject::put_Size(Currency size) {
  if (size.scaled < kSmallestSize.scaled) Refuse();
  // A size too large for a GDI font fails here, not at the next drawing.
  if (Points(size) > kLargestPoints) throw AutomationError(kErrOverflow);
  Change("Size", [&] { size_ = size; });
}

void FontObject::put_Bold(VARIANT_BOOL bold) {
  // Overwrites the weight, so finer values are lost: a weight of 900 becomes 700 after Bold =
  // True, and 300 becomes 400 after Bold = False.
  Change("Bold", [&] { weight_ = static_cast<int16_t>(IsTrue(bold) ? FW_BOLD : FW_NORMAL); });
}

void FontObject::put_Italic(VARIANT_BOOL italic) {
  Change("Italic", [&] { italic_ = IsTrue(italic); });
}

void FontObject::put_Underline(VARIANT_BOOL underline) {
  Change("Underline", [&] { underline_ = IsTrue(underline); });
}

void FontObject::put_Strikethrough(VARIANT_BOOL strikethrough) {
  Change("Strikethrough", [&] { strikethrough_ = IsTrue(strikethrough); });
}

void FontObject::put_Weight(int16_t weight) {
  if (weight < 0 || weight > kMaxWeight) Refuse();
  Change("Weight", [&] { weight_ = weight; });
}

void FontObject::put_Charset(int16_t charset) {
  // The range is that of a byte, so the narrowing cast in LogFont loses nothing.
  if (charset < 0 || charset > kMaxCharset) Refuse();
  Change("Charset", [&] { charset_ = charset; });
}

const DispatchTable<FontObject>& FontObject::DispatchMembers() {
  using F = FontObject;
  // Built on the first call and shared by all fonts. A getter and its put carry the same id, and
  // the kind of call tells them apart. Name has id 0, which automation treats as the default
  // member.
  static const DispatchTable<FontObject> table(
      Get<&F::get_Name>("Name", DISPID_FONT_NAME), Put<&F::put_Name>("Name", DISPID_FONT_NAME),
      Get<&F::get_Size>("Size", DISPID_FONT_SIZE), Put<&F::put_Size>("Size", DISPID_FONT_SIZE),
      Get<&F::get_Bold>("Bold", DISPID_FONT_BOLD), Put<&F::put_Bold>("Bold", DISPID_FONT_BOLD),
      Get<&F::get_Italic>("Italic", DISPID_FONT_ITALIC), Put<&F::put_Italic>("Italic", DISPID_FONT_ITALIC),
      Get<&F::get_Underline>("Underline", DISPID_FONT_UNDER), Put<&F::put_Underline>("Underline", DISPID_FONT_UNDER),
      Get<&F::get_Strikethrough>("Strikethrough", DISPID_FONT_STRIKE),
      Put<&F::put_Strikethrough>("Strikethrough", DISPID_FONT_STRIKE),
      Get<&F::get_Weight>("Weight", DISPID_FONT_WEIGHT), Put<&F::put_Weight>("Weight", DISPID_FONT_WEIGHT),
      Get<&F::get_Charset>("Charset", DISPID_FONT_CHARSET), Put<&F::put_Charset>("Charset", DISPID_FONT_CHARSET));
  return table;
}

// ---------------------------------------------------------------------------
// Copies and observers
// ---------------------------------------------------------------------------

Ref<FontObject> FontObject::Clone() const {
  // The GDI font is left out because each handle has one owner; the copy makes its own at its
  // first Realize. A new attribute must be added here, in SameAttributes and, if GDI needs it, in
  // LogFont.
  Ref<FontObject> copy = MakeRef<FontObject>();
  copy->name_ = name_;
  copy->size_ = size_;
  copy->weight_ = weight_;
  copy->charset_ = charset_;
  copy->italic_ = italic_;
  copy->underline_ = underline_;
  copy->strikethrough_ = strikethrough_;
  return copy;
}

bool FontObject::SameAttributes(const FontObject& other) const {
  // Compares the weight itself, not Bold: 600 and 700 both read as bold but are different fonts
  // here. Names compare byte for byte, so case matters.
  return name_ == other.name_ && size_ == other.size_ && weight_ == other.weight_ && charset_ == other.charset_ &&
         italic_ == other.italic_ && underline_ == other.underline_ && strikethrough_ == other.strikethrough_;
}

uint32_t FontObject::AddObserver(Observer observer) { return observers_.Add(std::move(observer)); }

void FontObject::RemoveObserver(uint32_t cookie) { observers_.Remove(cookie); }

void FontObject::Notify(std::string_view property) { observers_.Tell(property); }

// ---------------------------------------------------------------------------
// GDI
// ---------------------------------------------------------------------------

LOGFONTA FontObject::LogFont() const {
  LOGFONTA lf;
  // A negative height asks GDI for the character height, without the internal leading.
  lf.lfHeight = FontHeightFromPoints(Points(size_));
  lf.lfWeight = weight_;
  lf.lfItalic = italic_ ? 1 : 0;
  lf.lfUnderline = underline_ ? 1 : 0;
  lf.lfStrikeOut = strikethrough_ ? 1 : 0;
  lf.lfCharSet = static_cast<uint8_t>(charset_);
  // Converted before it is cut, so that the limit counts single-byte characters and cannot split a
  // UTF-8 sequence.
  Utf8ToWindows1252(name_).copy(lf.lfFaceName, LF_FACESIZE - 1);
  return lf;
}

// The handle is only lent: callers must not delete it, and should ask again after a put.
HFONT FontObject::Realize() {
  if (!realized_) {
    const LOGFONTA lf = LogFont();
    realized_ = OwnedFont(CreateFontIndirectA(&lf));
    // realized_ is still empty here, so a later call tries again.
    if (!realized_) throw AutomationError(kErrOutOfMemory);
  }
  return realized_.get();
}

}  // namespace sf
