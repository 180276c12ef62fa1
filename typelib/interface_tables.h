// The members of the library's interfaces as constant tables: the one
// statement of each interface, member by member in vtable order. Everything
// reads them through type_library.h; code that needs them at compile time
// (the vtables of the native build's dual interfaces) includes this header.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "typelib/type_library.h"

namespace sf::typelib::tables {

enum class Access : uint8_t { Method, ReadWrite, ReadOnly, PutRef };

struct Row {
  std::string_view name;
  DISPID id;
  Access access;
  TypeRef type;
  std::string_view help;
  std::string_view category;
  std::span<const ParamInfo> params = {};
  std::string_view putParam = {};  // the put's parameter name, New_<name>
  bool browsable = true;
};

constexpr size_t MemberCount(std::span<const Row> rows) {
  size_t n = 0;
  for (const Row& r : rows) n += r.access == Access::ReadWrite || r.access == Access::PutRef ? 2 : 1;
  return n;
}

template <size_t N, size_t M>
constexpr std::array<MemberInfo, M> Expand(const std::array<Row, N>& rows, const std::array<ParamInfo, N>& putParams) {
  std::array<MemberInfo, M> out{};
  size_t k = 0;
  for (size_t i = 0; i < N; ++i) {
    const Row& r = rows[i];
    if (r.access == Access::Method) {
      out[k++] = {r.name, r.id, MemberKind::Method, r.type, r.params, r.help, r.category, r.browsable};
      continue;
    }
    out[k++] = {r.name, r.id, MemberKind::PropertyGet, r.type, {}, r.help, r.category, r.browsable};
    if (r.access == Access::ReadOnly) continue;
    const MemberKind put = r.access == Access::PutRef ? MemberKind::PropertyPutRef : MemberKind::PropertyPut;
    const std::span<const ParamInfo> putParam(&putParams[i], 1);
    out[k++] = {r.name, r.id, put, r.type, putParam, r.help, r.category, r.browsable};
  }
  return out;
}

template <size_t N>
constexpr std::array<ParamInfo, N> PutParams(const std::array<Row, N>& rows) {
  std::array<ParamInfo, N> out{};
  for (size_t i = 0; i < N; ++i) out[i] = {rows[i].putParam, rows[i].type, false};
  return out;
}

inline constexpr TypeRef kVoid{Vt::Void};
inline constexpr TypeRef kBool{Vt::Bool};
inline constexpr TypeRef kI2{Vt::I2};
inline constexpr TypeRef kLong{Vt::I4};
inline constexpr TypeRef kSingle{Vt::R4};
inline constexpr TypeRef kDouble{Vt::R8};
inline constexpr TypeRef kString{Vt::Str};
inline constexpr TypeRef kColor{Vt::OleColor};
inline constexpr TypeRef kObject{Vt::Object};
inline constexpr TypeRef kPicture{Vt::Picture};
inline constexpr TypeRef kFont{Vt::Font};
inline constexpr TypeRef kData{Vt::DataObject};
constexpr TypeRef Enum(std::string_view name) { return {Vt::Enum, name}; }

// The run time's own enumerations, which the panel passes through.
inline constexpr TypeRef kMousePointer = Enum("MousePointerConstants");
inline constexpr TypeRef kOleDropMode = Enum("OLEDropConstants");

// ---------------------------------------------------------------------------
// _Gradient
// ---------------------------------------------------------------------------

inline constexpr ParamInfo kDrawParams[] = {{"picObj", kObject, true}};
inline constexpr ParamInfo kHueParams[] = {{"FA", kDouble, true}, {"FB", kDouble, true}, {"H", kDouble, false}};

// The vtable order of _Gradient puts each put before its get, so its
// members are listed directly.
inline constexpr ParamInfo kColor1Param[] = {{"New_Color1", kLong}};
inline constexpr ParamInfo kColor2Param[] = {{"New_Color2", kLong}};
inline constexpr ParamInfo kAngleParam[] = {{"New_Angle", kDouble}};
inline constexpr ParamInfo kRepetitionsParam[] = {{"New_Repetitions", kDouble}};
inline constexpr ParamInfo kGradientTypeParam[] = {{"New_GradientType", Enum(EnumerationOf<GradType>::name)}};
inline constexpr ParamInfo kBlendModeParam[] = {{"New_BlendMode", Enum(EnumerationOf<GradBlendMode>::name)}};

inline constexpr MemberInfo kGradientMembers[] = {
    {"Draw", 1, MemberKind::Method, kBool, kDrawParams, "Fills the client area of picObj with the gradient."},
    {"Color1", 2, MemberKind::PropertyPut, kLong, kColor1Param, "The colour at the start of the gradient."},
    {"Color1", 2, MemberKind::PropertyGet, kLong, {}, "The colour at the start of the gradient."},
    {"Color2", 3, MemberKind::PropertyPut, kLong, kColor2Param, "The colour at the end of the gradient."},
    {"Color2", 3, MemberKind::PropertyGet, kLong, {}, "The colour at the end of the gradient."},
    {"Angle", 4, MemberKind::PropertyPut, kDouble, kAngleParam, "The direction of a normal gradient, in degrees."},
    {"Angle", 4, MemberKind::PropertyGet, kDouble, {}, "The direction of a normal gradient, in degrees."},
    {"Repetitions", 5, MemberKind::PropertyPut, kDouble, kRepetitionsParam, "How many times the gradient runs."},
    {"Repetitions", 5, MemberKind::PropertyGet, kDouble, {}, "How many times the gradient runs."},
    {"GradientType", 6, MemberKind::PropertyPut, Enum(EnumerationOf<GradType>::name), kGradientTypeParam,
     "The shape of the gradient."},
    {"GradientType", 6, MemberKind::PropertyGet, Enum(EnumerationOf<GradType>::name), {}, "The shape of the gradient."},
    {"BlendMode", 7, MemberKind::PropertyPut, Enum(EnumerationOf<GradBlendMode>::name), kBlendModeParam,
     "The colour space of the blend."},
    {"BlendMode",
     7,
     MemberKind::PropertyGet,
     Enum(EnumerationOf<GradBlendMode>::name),
     {},
     "The colour space of the blend."},
    {"HUEtoRGB", 8, MemberKind::Method, kLong, kHueParams, "One channel of an HSL to RGB conversion."},
};

// ---------------------------------------------------------------------------
// _Sheenframe
// ---------------------------------------------------------------------------

// The standard dispatch ids of the members that have one.
inline constexpr DISPID kDispidAboutBox = -552;
inline constexpr DISPID kDispidRefresh = -550;
inline constexpr DISPID kDispidAppearance = -520;
inline constexpr DISPID kDispidBackColor = -501;
inline constexpr DISPID kDispidBorderColor = -503;
inline constexpr DISPID kDispidCaption = -518;
inline constexpr DISPID kDispidEnabled = -514;
inline constexpr DISPID kDispidFont = -512;
inline constexpr DISPID kDispidForeColor = -513;
inline constexpr DISPID kDispidHWnd = -515;

// The rows are laid out by hand, a member's name and id first; the
// formatter would give each field a line of its own.
// clang-format off
inline constexpr std::array<Row, 36> kSheenframeRows{{
    {"About", kDispidAboutBox, Access::Method, kVoid,
     "Displays an about box giving information about the control.", ""},
    {"Alignment", 1, Access::ReadWrite, Enum(EnumerationOf<sfAlignment>::name), "Returns/sets the alignment of the caption.",
     "Appearance", {}, "New_Alignment"},
    {"AlignmentCushion", 2, Access::ReadWrite, kLong,
     "Returns/sets the number of pixels between the Caption and the edge of the button as a cushion zone.",
     "Appearance", {}, "New_AlignmentCushion"},
    {"Appearance", kDispidAppearance, Access::ReadWrite, Enum(EnumerationOf<sfAppearance>::name),
     "Returns/sets the border appearance of the pane.  (None / Flat Raised / Flat Inset / 3D Raised / 3D Inset / "
     "Etched / Bevel Raised / Bevel Inset)",
     "Appearance", {}, "New_Appearance"},
    {"AutoSize", 3, Access::ReadWrite, Enum(EnumerationOf<sfAutoSize>::name),
     "Returns/sets what AutoSizing method to use for the background picture / control.  (Only used for Picture "
     "and Graphical Picture modes) [None / Picture to Control / Control to Picture].",
     "Behavior", {}, "New_AutoSize"},
    {"BackColor", kDispidBackColor, Access::ReadWrite, kColor,
     "Returns/sets the background color used for the control.  Also sets the transparency color for Style: "
     "Transparent.",
     "Appearance", {}, "New_BackColor"},
    {"BevelIntensity", 4, Access::ReadWrite, kLong,
     "Returns/set the intensity of the bevel border.  (Higher intensity leads to a greater 3D effect with a "
     "smaller width)",
     "Appearance", {}, "New_BevelIntensity"},
    {"BevelWidth", 5, Access::ReadWrite, kLong, "Returns/set the width of the Beveled border.", "Appearance", {},
     "New_BevelWidth"},
    {"BorderColor", kDispidBorderColor, Access::ReadWrite, kColor,
     "Returns/sets the color to use when drawing the borders except for bevel.  (Only used for Classic Borders)",
     "Appearance", {}, "New_BorderColor"},
    {"Caption", kDispidCaption, Access::ReadWrite, kString, "Returns/sets the text for the caption.", "Appearance",
     {}, "New_Caption"},
    {"CaptionStyle", 6, Access::ReadWrite, Enum(EnumerationOf<sfCaptionStyle>::name),
     "Returns/sets the Caption Style for the button.  (Standard / Light Inset / Heavy Inset / Light Raised / "
     "Heavy Raised / Drop Shadow)",
     "Appearance", {}, "New_CaptionStyle"},
    {"Enabled", kDispidEnabled, Access::ReadWrite, kBool,
     "Returns/sets a value that determines whether an object can respond to user-generated events.", "Behavior",
     {}, "New_Enabled"},
    {"Font", kDispidFont, Access::PutRef, kFont, "Returns a Font object.", "Font", {}, "New_Font"},
    {"FontBold", 7, Access::ReadWrite, kBool, "Returns/sets bold font styles.", "Font", {}, "New_FontBold", false},
    {"FontItalic", 8, Access::ReadWrite, kBool, "Returns/sets italic font styles.", "Font", {}, "New_FontItalic",
     false},
    {"FontName", 9, Access::ReadWrite, kString,
     "Specifies the name of the font that appears in each row for the given level.", "Font", {}, "New_FontName",
     false},
    {"FontSize", 10, Access::ReadWrite, kSingle,
     "Specifies the size (in points) of the font that appears in each row for the given level.", "Font", {},
     "New_FontSize", false},
    {"FontStrikethrough", 11, Access::ReadWrite, kBool, "Returns/sets strikethrough font styles.", "Font", {},
     "New_FontStrikethrough", false},
    {"FontUnderline", 12, Access::ReadWrite, kBool, "Returns/sets underline font styles.", "Font", {},
     "New_FontUnderline", false},
    {"ForeColor", kDispidForeColor, Access::ReadWrite, kColor,
     "Returns/sets the foreground color used to display text and graphics in an object.", "Appearance", {},
     "New_ForeColor"},
    {"GradientAngle", 13, Access::ReadWrite, kDouble,
     "Returns/set the angle at which to draw the gradient.  (Only used for Gradient mode)", "Appearance", {},
     "New_GradientAngle"},
    {"GradientBlendMode", 14, Access::ReadWrite, Enum(EnumerationOf<GradBlendMode>::name),
     "Returns/sets the blending mode to use with the gradient modes.", "Appearance", {}, "New_GradientBlendMode"},
    {"GradientColor1", 15, Access::ReadWrite, kColor,
     "Returns/sets the first color to use in the gradient.  (Only used for Gradient mode)", "Appearance", {},
     "New_GradientColor1"},
    {"GradientColor2", 16, Access::ReadWrite, kColor,
     "Returns/sets the second color to use in the gradient.  (Only used for Gradient mode)", "Appearance", {},
     "New_GradientColor2"},
    {"GradientRepetitions", 17, Access::ReadWrite, kDouble,
     "Returns/sets the number times to show the gradient.  Valid values are 1 to 255.  (Used only for Gradient "
     "and Graphical Gradient Modes)",
     "Appearance", {}, "New_GradientRepetitions"},
    {"GradientType", 18, Access::ReadWrite, Enum(EnumerationOf<GradType>::name),
     "Returns/sets the type of Gradient to Draw (Normal / Elliptical / Rectangular)", "Appearance", {},
     "New_GradientType"},
    {"hDc", 19, Access::ReadOnly, kLong,
     "Returns a handle (from Microsoft Windows) to the object's device context.", "Data"},
    {"hWnd", kDispidHWnd, Access::ReadOnly, kLong,
     "Returns a handle (from Microsoft Windows) to an object's window.", "Data"},
    {"MouseIcon", 20, Access::PutRef, kPicture, "Sets a custom mouse icon.", "Appearance", {}, "New_MouseIcon"},
    {"MousePointer", 21, Access::ReadWrite, kMousePointer,
     "Returns/sets the type of mouse pointer displayed when over part of an object.", "Appearance", {},
     "New_MousePointer"},
    {"OLEDropMode", 22, Access::ReadWrite, kOleDropMode,
     "Returns/Sets whether this object can act as an OLE drop target.", "Behavior", {}, "New_OLEDropMode"},
    {"OLEDrag", 23, Access::Method, kVoid, "Starts an OLE drag/drop event with the given control as the source.",
     ""},
    {"Picture", 24, Access::PutRef, kPicture, "Returns/sets a graphic to be displayed in a control.", "Appearance",
     {}, "New_Picture"},
    {"Refresh", kDispidRefresh, Access::Method, kVoid, "Forces a complete repaint of a object.", ""},
    {"Style", 25, Access::ReadWrite, Enum(EnumerationOf<sfStyle>::name),
     "Returns/set the style of the control.  (Standard / Gradient / Picture / Transparent)", "Appearance", {},
     "New_Style"},
    {"UseClassicBorders", 26, Access::ReadWrite, kBool,
     "Returns/sets whether to use the original style of borders or the blending style.  (Not valid for Beveled "
     "borders)",
     "Appearance", {}, "New_UseClassicBorders"},
}};
// clang-format on

inline constexpr auto kSheenframePutParams = PutParams(kSheenframeRows);
inline constexpr size_t kSheenframeMemberCount = MemberCount(kSheenframeRows);
inline constexpr auto kSheenframeMembers =
    Expand<kSheenframeRows.size(), kSheenframeMemberCount>(kSheenframeRows, kSheenframePutParams);

// 33 properties and 3 methods.
static_assert(std::count_if(kSheenframeRows.begin(), kSheenframeRows.end(),
                            [](const Row& r) { return r.access != Access::Method; }) == 33);

// ---------------------------------------------------------------------------
// __Sheenframe
// ---------------------------------------------------------------------------

inline constexpr ParamInfo kMouseParams[] = {
    {"Button", kI2, true}, {"Shift", kI2, true}, {"X", kSingle, true}, {"Y", kSingle, true}};
inline constexpr ParamInfo kStartDragParams[] = {{"Data", kData, true}, {"AllowedEffects", kLong, true}};
inline constexpr ParamInfo kSetDataParams[] = {{"Data", kData, true}, {"DataFormat", kI2, true}};
inline constexpr ParamInfo kFeedbackParams[] = {{"Effect", kLong, true}, {"DefaultCursors", kBool, true}};
inline constexpr ParamInfo kDragOverParams[] = {{"Data", kData, true}, {"Effect", kLong, true}, {"Button", kI2, true},
                                                {"Shift", kI2, true},  {"X", kSingle, true},    {"Y", kSingle, true},
                                                {"State", kI2, true}};
inline constexpr ParamInfo kDragDropParams[] = {{"Data", kData, true}, {"Effect", kLong, true}, {"Button", kI2, true},
                                                {"Shift", kI2, true},  {"X", kSingle, true},    {"Y", kSingle, true}};
inline constexpr ParamInfo kCompleteDragParams[] = {{"Effect", kLong, true}};

inline constexpr MemberInfo kSheenframeEventMembers[] = {
    {"Click", -600, MemberKind::Method, kVoid, {}, "Event fired when the user clicks the control."},
    {"DblClick", -601, MemberKind::Method, kVoid, {}, "Event fired when the user double clicks the control."},
    {"MouseDown", -605, MemberKind::Method, kVoid, kMouseParams,
     "Event fired when the user presses a mouse button over the control."},
    {"MouseMove", 1, MemberKind::Method, kVoid, kMouseParams},
    {"MouseUp", 2, MemberKind::Method, kVoid, kMouseParams},
    {"OLEStartDrag", 3, MemberKind::Method, kVoid, kStartDragParams,
     "Event fired when an OLE Drag and Drop operation starts."},
    {"OLESetData", 4, MemberKind::Method, kVoid, kSetDataParams,
     "Event fired when the Target requests data that has not yet been set in the OLE object."},
    {"OLEGiveFeedback", 5, MemberKind::Method, kVoid, kFeedbackParams,
     "Event fired after an OLE drag operation completes and the Target needs to return data to the Source."},
    {"OLEDragOver", 6, MemberKind::Method, kVoid, kDragOverParams,
     "Event fired when an OLE object is dragged over the control."},
    {"OLEDragDrop", 7, MemberKind::Method, kVoid, kDragDropParams,
     "Event fired when an OLE object is dropped on the control."},
    {"OLECompleteDrag", 8, MemberKind::Method, kVoid, kCompleteDragParams,
     "Event fired when an OLE Drag and Drop operation is completed."},
    {"Resize", 9, MemberKind::Method, kVoid, {}, "Event fired when the control is resized."},
};

}  // namespace sf::typelib::tables
