// The font object (IFontDisp): a font's name, size in points (Currency,
// four decimals), weight, styles and character set, and the GDI font that
// realises it.
//
// Dispatch members: Name (id 0), Size (2), Bold (3), Italic (4), Underline
// (5), Strikethrough (6), Weight (7), Charset (8). Bold and Weight are two
// views of one value: Bold = True sets weight 700, False 400, and a weight
// from 600 up reads as bold.
//
// Each accepted put tells the observers the property's name after storing
// it, so that whoever draws with the font (a picture box) realises it
// again. A refused value (an empty name, a size of 0 or less, a weight
// outside 0..1000, a character set outside 0..255) raises 380 and changes
// nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/name_observers.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi_owners.h"
#include "platform/ole/dispatch_table.h"
#include "platform/ole/ole_api.h"

namespace sf {

inline constexpr DISPID DISPID_FONT_NAME = 0;
inline constexpr DISPID DISPID_FONT_SIZE = 2;
inline constexpr DISPID DISPID_FONT_BOLD = 3;
inline constexpr DISPID DISPID_FONT_ITALIC = 4;
inline constexpr DISPID DISPID_FONT_UNDER = 5;
inline constexpr DISPID DISPID_FONT_STRIKE = 6;
inline constexpr DISPID DISPID_FONT_WEIGHT = 7;
inline constexpr DISPID DISPID_FONT_CHARSET = 8;

class SF_OLE_API FontObject final : public Dispatchable<FontObject> {
 public:
  using Observer = NameObservers::Observer;

  // The standard ambient font of a form: MS Sans Serif, 8.25 points.
  FontObject();
  ~FontObject() override;

  // The names and sizes the puts take, for whoever describes them: a name
  // of at least this many bytes (380 for the empty one), and a size from the
  // smallest currency, a ten-thousandth of a point (380 below), to the
  // largest whose GDI height at 96 pixels per inch is a Long (6, overflow,
  // above).
  static constexpr size_t kShortestName = 1;
  static constexpr Currency kSmallestSize{1};
  static constexpr double kLargestPoints = 1610612736;  // 2^31 pixels * 72 / 96

  std::string get_Name() const { return name_; }
  void put_Name(std::string name);
  Currency get_Size() const { return size_; }
  void put_Size(Currency size);
  VARIANT_BOOL get_Bold() const { return ToVariantBool(weight_ >= FW_SEMIBOLD); }
  void put_Bold(VARIANT_BOOL bold);
  VARIANT_BOOL get_Italic() const { return ToVariantBool(italic_); }
  void put_Italic(VARIANT_BOOL italic);
  VARIANT_BOOL get_Underline() const { return ToVariantBool(underline_); }
  void put_Underline(VARIANT_BOOL underline);
  VARIANT_BOOL get_Strikethrough() const { return ToVariantBool(strikethrough_); }
  void put_Strikethrough(VARIANT_BOOL strikethrough);
  int16_t get_Weight() const { return weight_; }
  void put_Weight(int16_t weight);
  int16_t get_Charset() const { return charset_; }
  void put_Charset(int16_t charset);

  // A new font object with the same attributes and no observers.
  Ref<FontObject> Clone() const;

  // Where the platform has font objects of its own (the native build: the
  // system's), what keeps this font and the one it stands for alike, kept
  // alive with it. Null on our own platform; a clone has none.
  const Ref<DispatchObject>& PlatformObject() const { return platformObject_; }
  void SetPlatformObject(Ref<DispatchObject> object) { platformObject_ = std::move(object); }
  // Whether the two describe the same font.
  bool SameAttributes(const FontObject& other) const;

  // Observers hear of every accepted put. The cookie (never 0) removes
  // one; removing or adding observers while they are being told is safe.
  uint32_t AddObserver(Observer observer);
  void RemoveObserver(uint32_t cookie);

  // The LOGFONTA of the font at 96 pixels per inch: lfHeight =
  // -rnd(size * 96 / 72) (8.25 points: -11), its weight, styles, character
  // set and name (in the ANSI code page, cut to 31 bytes).
  LOGFONTA LogFont() const;
  // A GDI font of LogFont(), owned by this object: made on first use and
  // kept until a property changes or the object goes. Select it out of
  // every device context before either happens; a font still selected
  // when it is replaced is freed at the next put or with the object.
  HFONT Realize();

  static const DispatchTable<FontObject>& DispatchMembers();

 private:
  // Stores through set, then retires the realised font and tells the
  // observers; every put has this shape.
  template <class Set>
  void Change(std::string_view property, Set set);
  void Notify(std::string_view property);

  std::string name_;
  Currency size_;
  int16_t weight_;
  int16_t charset_;
  bool italic_ = false;
  bool underline_ = false;
  bool strikethrough_ = false;

  OwnedFont realized_;
  std::vector<OwnedFont> retired_;
  NameObservers observers_;
  Ref<DispatchObject> platformObject_;
};

}  // namespace sf
