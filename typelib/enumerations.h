// The library's seven enumerations, each written once: a list of its
// members that makes the C++ enumeration (sf::sfStyle, with sfsGradient and
// the rest), its member table and its count (EnumerationOf<sfStyle>), which
// the type library, the painters that test the values and the hosts' API all
// read. Their names and values are part of the automation interface.
//
// The properties that carry them store any 32-bit value: the painters treat a
// value outside an enumeration as their own descriptions say (an Appearance
// outside 0..7 draws the etched border, an Alignment outside 0..8 centres the
// caption, a Style above 3 paints like sfsStandard, a GradType outside 0..2
// draws nothing, a GradBlendMode outside 0..1 leaves the colour table black).
//
// The header needs nothing but the standard library, so that every layer
// (and a host's program, through the installed API) can include it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace sf {

namespace typelib {

struct EnumMember {
  std::string_view name;
  int32_t value;
};

}  // namespace typelib

// clang-format off
// Border appearance: the border painter dispatches on it.
#define SF_SF_APPEARANCE_MEMBERS(X) \
  X(sfaNone, 0) X(sfaFlatRaised, 1) X(sfaFlatInset, 2) X(sfa3DRaised, 3) \
  X(sfa3DInset, 4) X(sfaEtched, 5) X(sfaBevelRaised, 6) X(sfaBevelInset, 7)
// Background style: sfsStandard plain BackColor; sfsGradient the kept
// gradient picture; sfsPicture the Picture property over BackColor;
// sfsTransparent see-through at run time wherever the picture has BackColor.
#define SF_SF_STYLE_MEMBERS(X) \
  X(sfsStandard, 0) X(sfsGradient, 1) X(sfsPicture, 2) X(sfsTransparent, 3)
// Caption alignment: the caption renderer places the caption by it.
#define SF_SF_ALIGNMENT_MEMBERS(X) \
  X(sfaLeftTop, 0) X(sfaLeftMiddle, 1) X(sfaLeftBottom, 2) \
  X(sfaRightTop, 3) X(sfaRightMiddle, 4) X(sfaRightBottom, 5) \
  X(sfaCenterTop, 6) X(sfaCenterMiddle, 7) X(sfaCenterBottom, 8)
// Picture sizing: sfasNone the picture at its own size; sfasPictureToControl
// the picture stretched over the control; sfasControlToPicture the control
// sized to the picture.
#define SF_SF_AUTO_SIZE_MEMBERS(X) \
  X(sfasNone, 0) X(sfasPictureToControl, 1) X(sfasControlToPicture, 2)
// Caption decoration.
#define SF_SF_CAPTION_STYLE_MEMBERS(X) \
  X(sfcStandard, 0) X(sfcInsetLight, 1) X(sfcInsetHeavy, 2) \
  X(sfcRaisedLight, 3) X(sfcRaisedHeavy, 4) X(sfcDropShadow, 5)
// The shape of a gradient: gtNormal parallel one-pixel lines swept in the
// direction Angle; gtElliptical concentric ellipses centred in the area;
// gtRectangular concentric rectangles inset from the area's edge.
#define SF_GRAD_TYPE_MEMBERS(X) \
  X(gtNormal, 0) X(gtElliptical, 1) X(gtRectangular, 2)
// The colour space of a gradient's blend: gbmRGB red, green and blue each
// interpolated linearly; gbmHSL hue (along the shorter arc), saturation and
// lightness interpolated.
#define SF_GRAD_BLEND_MODE_MEMBERS(X) \
  X(gbmRGB, 0) X(gbmHSL, 1)

// The enumerations in the type library's order: the C++ name, the line of
// help the type library gives it, and its members.
#define SF_LIBRARY_ENUMERATIONS(X) \
  X(sfAppearance, "Border appearance", SF_SF_APPEARANCE_MEMBERS) \
  X(sfStyle, "Background style", SF_SF_STYLE_MEMBERS) \
  X(sfAlignment, "Caption alignment", SF_SF_ALIGNMENT_MEMBERS) \
  X(sfAutoSize, "Picture sizing", SF_SF_AUTO_SIZE_MEMBERS) \
  X(sfCaptionStyle, "Caption decoration", SF_SF_CAPTION_STYLE_MEMBERS) \
  X(GradType, "Shape of a gradient", SF_GRAD_TYPE_MEMBERS) \
  X(GradBlendMode, "Colour space of a gradient's blend", SF_GRAD_BLEND_MODE_MEMBERS)
// clang-format on

// What the list of an enumeration makes beside the C++ enumeration: its
// name, its help, its members in the order of their values and their count.
template <class Enumeration>
struct EnumerationOf;

// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are a name and a
// list macro, which parentheses would break.
#define SF_ENUMERATOR(name, value) name = value,
#define SF_ENUMERATION_MEMBER(name, value) ::sf::typelib::EnumMember{#name, value},
#define SF_DEFINE_ENUMERATION(Name, Help, Members)                                     \
  enum Name : int32_t { Members(SF_ENUMERATOR) };                                      \
  template <>                                                                          \
  struct EnumerationOf<Name> {                                                         \
    static constexpr std::string_view name = #Name;                                    \
    static constexpr std::string_view help = Help;                                     \
    static constexpr typelib::EnumMember members[] = {Members(SF_ENUMERATION_MEMBER)}; \
    static constexpr size_t count = std::size(members);                                \
  };
// NOLINTEND(bugprone-macro-parentheses)

SF_LIBRARY_ENUMERATIONS(SF_DEFINE_ENUMERATION)

#undef SF_DEFINE_ENUMERATION
#undef SF_ENUMERATION_MEMBER
#undef SF_ENUMERATOR

}  // namespace sf
