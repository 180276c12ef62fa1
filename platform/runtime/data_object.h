// The OLE data object of a drag-and-drop operation: the data a source
// offers, by clipboard format.
//
// A source fills it in OLEStartDrag: SetData(value, format) stores a value,
// SetData(Empty, format) only promises the format, to be rendered when a
// target first asks for it (the run time then raises OLESetData on the
// source, which stores the value). GetData raises 461 for a format that is
// neither stored nor promised, or that the source did not render.
//
// File names travel in Files, a collection of its own: Files.Add makes the
// object offer vbCFFiles, GetData(vbCFFiles) gives the collection (after
// the source rendered a promise of it), and SetData only promises files,
// never stores a value for them (461).
//
// Dispatch members: Clear, GetData(format), GetFormat(format),
// SetData([value], [format]), where a value without a format is text when
// it is a string and a bitmap when it is a picture, and Files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ole/dispatch_table.h"
#include "platform/runtime/runtime_api.h"

namespace sf::runtime {

inline constexpr int16_t vbCFText = 1;
inline constexpr int16_t vbCFBitmap = 2;
inline constexpr int16_t vbCFMetafile = 3;
inline constexpr int16_t vbCFDIB = 8;
inline constexpr int16_t vbCFPalette = 9;
inline constexpr int16_t vbCFEMetafile = 14;
inline constexpr int16_t vbCFFiles = 15;
inline constexpr int16_t vbCFRTF = -16639;

inline constexpr int32_t kErrFormatMismatch = 461;

// The file names of a data object, numbered from 1. Item and Remove raise
// 9 for a number outside 1..Count; Add puts a name before the one
// numbered index (at the end without one, or with Count + 1).
class SF_RUNTIME_API DataObjectFiles final : public Dispatchable<DataObjectFiles> {
 public:
  int32_t get_Count() const { return static_cast<int32_t>(names_.size()); }
  std::string Item(int32_t index) const;
  void Add(const std::string& name, const Variant& index = Variant::Missing());
  void Remove(int32_t index);
  void Clear() { names_.clear(); }

  const std::vector<std::string>& Names() const { return names_; }

  static const DispatchTable<DataObjectFiles>& DispatchMembers();

 private:
  // The position of a number from 1 to limit; 9 outside.
  static size_t Position(const Variant& index, size_t limit);
  std::vector<std::string> names_;
};

class SF_RUNTIME_API DataObject final : public Dispatchable<DataObject> {
 public:
  // Asked to render a promised format: stores the value or leaves it out.
  using RenderRequest = std::function<void(DataObject& data, int16_t format)>;

  DataObject();

  void Clear();
  // The value of format, rendering a promised one first (the Files
  // collection for vbCFFiles).
  Variant GetData(int16_t format);
  bool GetFormat(int16_t format) const;
  // value Empty (or left out) promises the format; 461 when neither a
  // format is given nor one follows from the value, and for a value of
  // vbCFFiles.
  void SetData(const Variant& value, const Variant& format = Variant::Missing());
  // The file names (rendering promised ones first); what a source adds
  // here is offered as vbCFFiles.
  Ref<DataObjectFiles> get_Files();
  // The collection as it is, for the run time that renders into it.
  const Ref<DataObjectFiles>& Files() const { return files_; }

  // The formats it holds or promises, in the order they came.
  std::vector<int16_t> Formats() const;
  // Whether format is only promised, not yet rendered.
  bool Promised(int16_t format) const;

  // The run time's hook for promised formats (OLESetData on the source).
  void SetRenderRequest(RenderRequest request) { render_ = std::move(request); }

  static const DispatchTable<DataObject>& DispatchMembers();

 private:
  struct Format {
    int16_t format;
    Variant value;  // Empty while only promised
  };
  Format* Find(int16_t format);
  const Format* Find(int16_t format) const;
  VARIANT_BOOL GetFormatBy(int16_t format) const { return ToVariantBool(GetFormat(format)); }
  void SetDataBy(const Variant& value, const Variant& format) { SetData(value, format); }

  std::vector<Format> formats_;
  Ref<DataObjectFiles> files_;
  RenderRequest render_;
};

}  // namespace sf::runtime
