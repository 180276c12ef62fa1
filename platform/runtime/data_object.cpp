/*
 * Holds the data of a transfer as a list with one entry for each format. An entry with an empty
 * value is a promise, which reading turns into data by calling the source's render callback.
 */
#include "platform/runtime/data_object.h"

#include <algorithm>

#include "platform/base/automation_error.h"
#include "platform/ole/picture.h"

namespace sf::runtime {

namespace {

// The format a value stands for when SetData gets none.
int16_t FormatOfValue(const Variant& value) {
  if (value.ValueType() == VarType::String) return vbCFText;
  if (value.IsObject() && RefCast<Picture>(value.ToObject())) return vbCFBitmap;
  throw AutomationError(kErrFormatMismatch);
}

}  // namespace

DataObject::Format* DataObject::Find(int16_t format) {
  const auto it = std::find_if(formats_.begin(), formats_.end(), [&](const Format& f) { return f.format == format; });
  return it == formats_.end() ? nullptr : &*it;
}

const DataObject::Format* DataObject::Find(int16_t format) const { return const_cast<DataObject*>(this)->Find(format); }

// A promised format counts as present before it has data.
bool DataObject::GetFormat(int16_t format) const { return Find(format) != nullptr; }

Variant DataObject::GetData(int16_t format) {
  const Format* f = Find(format);
  if (!f) throw AutomationError(kErrFormatMismatch);
  if (f->value.IsEmpty() && render_) {
    // The source may clear or refill the object while it renders, so the
    // entry is looked up again afterwards.
    const RenderRequest render = render_;
    // The callback normally answers by calling SetData for this format, which can move the entries
    // in memory and leave f dangling.
    render(*this, format);
    f = Find(format);
  }
  if (!f || f->value.IsEmpty()) throw AutomationError(kErrFormatMismatch);
  return f->value;
}

void DataObject::SetData(const Variant& value, const Variant& format) {
  const Variant& v = value.Deref();
  const bool promise = v.IsMissing() || v.IsEmpty();
  // A promise has no value to derive a format from, so it has to name one.
  if (promise && format.IsMissing()) throw AutomationError(kErrFormatMismatch);
  const int16_t id = format.IsMissing() ? FormatOfValue(v) : format.ToInteger();
  // Missing is stored as Empty, the one mark of a promise that GetData tests.
  const Variant stored = promise ? Variant() : v;
  // Replacing in place keeps the formats unique; a new promise also discards data already stored
  // under that format.
  if (Format* f = Find(id)) {
    f->value = stored;
    return;
  }
  formats_.push_back(Format{id, stored});
}

const DispatchTable<DataObject>& DataObject::DispatchMembers() {
  using D = DataObject;
  static const DispatchTable<DataObject> table(Method<&D::Clear>("Clear", 1), Method<&D::GetData>("GetData", 2),
                                               Method<&D::GetFormatBy>("GetFormat", 3),
                                               Method<&D::SetDataBy>("SetData", 4));
  return table;
}

}  // namespace sf::runtime
