// The run time's own enumerations: the mouse pointers and OLE drop modes of
// a user control, the scale modes of a form and the back styles of a
// surface, each member with its name. The puts that take them
// (UserControl::put_MousePointer, put_OLEDropMode and put_BackStyle,
// ContainerForm::put_ScaleMode) take exactly the members of their set and
// raise 380 for any other value, so whatever describes those puts (the
// host's property catalog, the designer's type library) reads the members
// from here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/base/scale_mode.h"
#include "platform/runtime/back_style.h"

namespace sf::runtime {

inline constexpr int16_t vbOLEDropNone = 0;
inline constexpr int16_t vbOLEDropManual = 1;
inline constexpr int16_t vbDefault = 0;
inline constexpr int16_t vbCustom = 99;

struct NamedConstant {
  std::string_view name;
  int16_t value;
};

// An enumeration of the run time: its name as a control's interface names
// it, a line of help, and its members in the order of their values.
struct ConstantSet {
  std::string_view name;
  std::string_view help;
  std::span<const NamedConstant> members;

  constexpr bool Has(int32_t value) const {
    return std::any_of(members.begin(), members.end(), [&](const NamedConstant& m) { return m.value == value; });
  }
};

// The standard pointers 0 to 15 and vbCustom, which shows MouseIcon.
inline constexpr NamedConstant kMousePointerMembers[] = {
    {"vbDefault", vbDefault}, {"vbArrow", 1},           {"vbCrosshair", 2},      {"vbIbeam", 3},
    {"vbIconPointer", 4},     {"vbSizePointer", 5},     {"vbSizeNESW", 6},       {"vbSizeNS", 7},
    {"vbSizeNWSE", 8},        {"vbSizeWE", 9},          {"vbUpArrow", 10},       {"vbHourglass", 11},
    {"vbNoDrop", 12},         {"vbArrowHourglass", 13}, {"vbArrowQuestion", 14}, {"vbSizeAll", 15},
    {"vbCustom", vbCustom},
};
inline constexpr ConstantSet kMousePointerConstants{"MousePointerConstants", "Mouse pointer shape",
                                                    kMousePointerMembers};

// Automatic drop handling is not offered: a control hears drops itself
// (manual) or not at all.
inline constexpr NamedConstant kOLEDropMembers[] = {{"vbOLEDropNone", vbOLEDropNone},
                                                    {"vbOLEDropManual", vbOLEDropManual}};
inline constexpr ConstantSet kOLEDropConstants{"OLEDropConstants", "How a control takes part in OLE drag and drop",
                                               kOLEDropMembers};

// The scale modes a form takes; HiMetric is for conversions only.
inline constexpr NamedConstant kScaleModeMembers[] = {
    {"vbUser", vbUser},
    {"vbTwips", vbTwips},
    {"vbPoints", vbPoints},
    {"vbPixels", vbPixels},
    {"vbCharacters", vbCharacters},
    {"vbInches", vbInches},
    {"vbMillimeters", vbMillimeters},
    {"vbCentimeters", vbCentimeters},
};
inline constexpr ConstantSet kScaleModeConstants{"ScaleModeConstants", "Unit of a container's coordinates",
                                                 kScaleModeMembers};

inline constexpr NamedConstant kBackStyleMembers[] = {{"vbTransparent", vbTransparent}, {"vbOpaque", vbOpaque}};
inline constexpr ConstantSet kBackStyleConstants{"BackStyle", "Whether the background is painted", kBackStyleMembers};

}  // namespace sf::runtime
