// The OLE data object of a drag-and-drop operation: the data a source
// offers, by clipboard format.
//
// A source fills it in OLEStartDrag: SetData(value, format) stores a value,
// SetData(Empty, format) only promises the format, to be rendered when a
// target first asks for it (the run time then raises OLESetData on the
// source, which stores the value). GetData raises 461 for a format that is
// neither stored nor promised, or that the source did not render.
//
// Dispatch members: Clear, GetData(format), GetFormat(format) and
// SetData([value], [format]), where a value without a format is text when
// it is a string and a bitmap when it is a picture.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/ole/dispatch_table.h"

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

class DataObject final : public Dispatchable<DataObject> {
 public:
  // Asked to render a promised format: stores the value or leaves it out.
  using RenderRequest = std::function<void(DataObject& data, int16_t format)>;

  void Clear() { formats_.clear(); }
  // The value of format, rendering a promised one first.
  Variant GetData(int16_t format);
  bool GetFormat(int16_t format) const;
  // value Empty (or left out) promises the format; 461 when neither a
  // format is given nor one follows from the value.
  void SetData(const Variant& value, const Variant& format = Variant::Missing());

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
  RenderRequest render_;
};

}  // namespace sf::runtime
