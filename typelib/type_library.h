// The one description of the library's types: its enumerations, interfaces,
// members (with dispatch ids, parameters, help strings and property-browser
// categories), event interfaces and classes.
//
// The dispatch binding of every class, the `sheenframe typelib` printer and
// the IDL emitter all read these tables; nothing else lists the members.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "typelib/enumerations.h"  // the enumerations' members, EnumMember

namespace sf::typelib {

using DISPID = int32_t;

// The value types that appear on the interfaces.
enum class Vt : uint8_t {
  Void,        // no result
  Bool,        // 16-bit boolean, true = -1
  I2,          // integer, 16-bit
  I4,          // long, 32-bit
  R4,          // single
  R8,          // double
  Str,         // string
  OleColor,    // OLE_COLOR, 32-bit
  Object,      // any dispatch object
  Picture,     // IPictureDisp
  Font,        // IFontDisp
  Enum,        // an enumeration, 32-bit; TypeRef::name names it
  DataObject,  // the run time's OLE data object
};

struct TypeRef {
  Vt vt = Vt::Void;
  std::string_view name = {};  // the enumeration's name for Vt::Enum
};

enum class MemberKind : uint8_t { Method, PropertyGet, PropertyPut, PropertyPutRef };

struct ParamInfo {
  std::string_view name;
  TypeRef type;
  bool byRef = false;  // in/out
};

struct MemberInfo {
  std::string_view name;
  DISPID id;
  MemberKind kind;
  TypeRef type;  // the result of a method or get, the value of a put
  std::span<const ParamInfo> params = {};
  std::string_view help = {};
  std::string_view category = {};
  bool browsable = true;
};

struct InterfaceInfo {
  std::string_view name;
  std::string_view iid;
  std::string_view help;
  bool dual;    // a dual interface (vtable and dispatch)
  bool source;  // an event interface (dispinterface)
  std::span<const MemberInfo> members;
};

struct EnumInfo {
  std::string_view name;
  std::string_view help;
  std::span<const EnumMember> members;
};

struct CoClassInfo {
  std::string_view name;
  std::string_view clsid;
  std::string_view help;
  bool control;    // marked as a control
  bool creatable;  // freely creatable by hosts
  const InterfaceInfo* defaultInterface;
  const InterfaceInfo* defaultSource;  // or nullptr
};

struct LibraryInfo {
  std::string_view name;
  std::string_view libid;
  std::string_view help;
  uint16_t majorVersion;
  uint16_t minorVersion;
  std::span<const EnumInfo> enums;
  // The run time's enumerations that the interfaces name (mouse pointers,
  // OLE drop modes), described so that the type library is complete.
  std::span<const EnumInfo> runTimeEnums;
  std::span<const InterfaceInfo> interfaces;
  std::span<const CoClassInfo> classes;
};

// The whole library.
const LibraryInfo& Library();

const InterfaceInfo& GradientInterface();    // _Gradient
const InterfaceInfo& SheenframeInterface();  // _Sheenframe
const InterfaceInfo& SheenframeEvents();     // __Sheenframe
const CoClassInfo& GradientClass();
const CoClassInfo& SheenframeClass();

// Look-ups by name (case-insensitive, as automation matches names). FindEnum
// finds the library's own enumerations, not the run time's.
const EnumInfo* FindEnum(std::string_view name);
const MemberInfo* FindMember(const InterfaceInfo& itf, std::string_view name, MemberKind kind);

// The toolbox bitmap of the panel class: 16 x 15 pixels, 24-bit, as
// 0x00RRGGBB words, top row first.
inline constexpr int kToolboxBitmapWidth = 16;
inline constexpr int kToolboxBitmapHeight = 15;
std::span<const uint32_t> ToolboxBitmap();

}  // namespace sf::typelib
