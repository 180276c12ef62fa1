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

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

size_t DataObjectFiles::Position(const Variant& index, size_t limit) {
  const int32_t number = index.ToLong();
  if (number < 1 || static_cast<size_t>(number) > limit) throw AutomationError(kErrSubscriptOutOfRange);
  return static_cast<size_t>(number - 1);
}

std::string DataObjectFiles::Item(int32_t index) const { return names_[Position(index, names_.size())]; }

void DataObjectFiles::Add(const std::string& name, const Variant& index) {
  const size_t at = index.IsMissing() ? names_.size() : Position(index, names_.size() + 1);
  names_.insert(names_.begin() + static_cast<std::ptrdiff_t>(at), name);
}

void DataObjectFiles::Remove(int32_t index) {
  names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(Position(index, names_.size())));
}

const DispatchTable<DataObjectFiles>& DataObjectFiles::DispatchMembers() {
  using F = DataObjectFiles;
  static const DispatchTable<DataObjectFiles> table(Method<&F::Item>("Item", 0), Get<&F::get_Count>("Count", 1),
                                                    Method<&F::Add>("Add", 2), Method<&F::Remove>("Remove", 3),
                                                    Method<&F::Clear>("Clear", 4));
  return table;
}

// ---------------------------------------------------------------------------
// The data object
// ---------------------------------------------------------------------------

DataObject::DataObject() : files_(MakeRef<DataObjectFiles>()) {}

void DataObject::Clear() {
  formats_.clear();
  files_->Clear();
}

DataObject::Format* DataObject::Find(int16_t format) {
  const auto it = std::find_if(formats_.begin(), formats_.end(), [&](const Format& f) { return f.format == format; });
  return it == formats_.end() ? nullptr : &*it;
}

const DataObject::Format* DataObject::Find(int16_t format) const { return const_cast<DataObject*>(this)->Find(format); }

bool DataObject::GetFormat(int16_t format) const {
  return Find(format) != nullptr || (format == vbCFFiles && files_->get_Count() > 0);
}

bool DataObject::Promised(int16_t format) const {
  const Format* f = Find(format);
  if (!f) return false;
  return format == vbCFFiles ? files_->get_Count() == 0 : f->value.IsEmpty();
}

std::vector<int16_t> DataObject::Formats() const {
  std::vector<int16_t> formats;
  for (const Format& f : formats_) formats.push_back(f.format);
  if (files_->get_Count() > 0 && !Find(vbCFFiles)) formats.push_back(vbCFFiles);
  return formats;
}

Ref<DataObjectFiles> DataObject::get_Files() {
  if (Promised(vbCFFiles) && render_) {
    const RenderRequest render = render_;
    render(*this, vbCFFiles);
  }
  return files_;
}

Variant DataObject::GetData(int16_t format) {
  if (!GetFormat(format)) throw AutomationError(kErrFormatMismatch);
  if (Promised(format) && render_) {
    // The source may clear or refill the object while it renders, so the
    // entry is looked up again afterwards.
    const RenderRequest render = render_;
    render(*this, format);
  }
  if (format == vbCFFiles) {
    if (files_->get_Count() == 0) throw AutomationError(kErrFormatMismatch);
    return Variant(files_);
  }
  const Format* f = Find(format);
  if (!f || f->value.IsEmpty()) throw AutomationError(kErrFormatMismatch);
  return f->value;
}

void DataObject::SetData(const Variant& value, const Variant& format) {
  const Variant& v = value.Deref();
  const bool promise = v.IsMissing() || v.IsEmpty();
  if (promise && format.IsMissing()) throw AutomationError(kErrFormatMismatch);
  const int16_t id = format.IsMissing() ? FormatOfValue(v) : format.ToInteger();
  if (id == vbCFFiles && !promise) throw AutomationError(kErrFormatMismatch);
  const Variant stored = promise ? Variant() : v;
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
                                               Method<&D::SetDataBy>("SetData", 4), Get<&D::get_Files>("Files", 5));
  return table;
}

}  // namespace sf::runtime
