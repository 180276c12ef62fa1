// The library's type tables. Each interface is written as rows, one per
// property or method in interface order; the member list (each property's get
// before its put) is expanded from the rows at compile time.
#include "typelib/type_library.h"

#include <algorithm>
#include <array>

#include "typelib/interface_tables.h"

#include "platform/base/text_compare.h"
#include "platform/runtime/run_time_constants.h"
#include "sheenframe/version.h"

namespace sf::typelib {

namespace {

using namespace tables;

// ---------------------------------------------------------------------------
// Enumerations
// ---------------------------------------------------------------------------

// The run time's enumerations that the panel's interface names, as the run
// time keeps them beside the puts that take them. A host's run time brings
// its own; the library describes them too, so that its type library is
// complete where no such run time is installed.
template <size_t N>
constexpr std::array<EnumMember, N> MembersOf(const runtime::NamedConstant (&constants)[N]) {
  std::array<EnumMember, N> members{};
  for (size_t i = 0; i < N; ++i) members[i] = {constants[i].name, constants[i].value};
  return members;
}
constexpr auto kMousePointers = MembersOf(runtime::kMousePointerMembers);
constexpr auto kOleDropModes = MembersOf(runtime::kOLEDropMembers);

constexpr EnumInfo kRunTimeEnums[] = {
    {runtime::kMousePointerConstants.name, runtime::kMousePointerConstants.help, kMousePointers},
    {runtime::kOLEDropConstants.name, runtime::kOLEDropConstants.help, kOleDropModes},
};
static_assert(runtime::kMousePointerConstants.name == kMousePointer.name &&
              runtime::kOLEDropConstants.name == kOleDropMode.name);

// The library's own, each from its one list of members.
template <class Enumeration>
constexpr EnumInfo InfoOf() {
  using Of = EnumerationOf<Enumeration>;
  return {Of::name, Of::help, Of::members};
}
#define SF_ENUM_INFO(Name, Help, Members) InfoOf<Name>(),
constexpr EnumInfo kEnums[] = {SF_LIBRARY_ENUMERATIONS(SF_ENUM_INFO)};
#undef SF_ENUM_INFO
static_assert(std::size(kEnums) == 7, "the library describes seven enumerations");

// ---------------------------------------------------------------------------
// The library
// ---------------------------------------------------------------------------

constexpr InterfaceInfo kInterfaces[] = {
    {"_Gradient", "{5E3F1A20-7C41-4B8E-9A51-3D2C6B7E0A01}", "The gradient renderer's interface.", true, false,
     kGradientMembers},
    {"_Sheenframe", "{5E3F1A21-7C41-4B8E-9A51-3D2C6B7E0A01}", "The panel's interface.", true, false,
     kSheenframeMembers},
    {"__Sheenframe", "{5E3F1A22-7C41-4B8E-9A51-3D2C6B7E0A01}", "The panel's events.", false, true,
     kSheenframeEventMembers},
};

// The two flags are control and creatable, in that order, so Gradient can be created by a client
// while Sheenframe is a control that cannot. The interface pointers are taken by position in
// kInterfaces; reordering that table would compile and quietly attach the wrong interface.
// Gradient has no events, hence its null source.
constexpr CoClassInfo kClasses[] = {
    {"Gradient", "{5E3F1A30-7C41-4B8E-9A51-3D2C6B7E0A01}", "A gradient renderer for any window.", false, true,
     &kInterfaces[0], nullptr},
    {"Sheenframe", "{5E3F1A31-7C41-4B8E-9A51-3D2C6B7E0A01}",
     "A panel with gradient, picture or transparent "
     "backgrounds, borders and a caption.",
     true, false, &kInterfaces[1], &kInterfaces[2]},
};

// The library's version is the major and minor version of the project.
constexpr LibraryInfo kLibrary{"Sheenframe",
                               "{5E3F1A10-7C41-4B8E-9A51-3D2C6B7E0A01}",
                               "Sheenframe panel controls " SHEENFRAME_VERSION_MAJOR_MINOR,
                               SHEENFRAME_VERSION_MAJOR,
                               SHEENFRAME_VERSION_MINOR,
                               kEnums,
                               kRunTimeEnums,
                               kInterfaces,
                               kClasses};

}  // namespace

// Returns a reference to constant data that exists for the whole run, so callers may keep it, and
// pointers into it, without owning anything. The same holds for the accessors below.
const LibraryInfo& Library() { return kLibrary; }
// The indexes here and in the next two functions follow the order of kInterfaces and have to
// change with it.
const InterfaceInfo& GradientInterface() { return kInterfaces[0]; }
const InterfaceInfo& SheenframeInterface() { return kInterfaces[1]; }
const InterfaceInfo& SheenframeEvents() { return kInterfaces[2]; }
// Likewise tied by index to the order of kClasses.
const CoClassInfo& GradientClass() { return kClasses[0]; }
const CoClassInfo& SheenframeClass() { return kClasses[1]; }

// Scans the table and ignores case, so gradblendmode finds GradBlendMode. An unknown name gives
// null, which the caller must check before using the result.
const EnumInfo* FindEnum(std::string_view name) {
  for (const EnumInfo& e : kEnums)
    if (SameNoCase(e.name, name)) return &e;
  return nullptr;
}

// The kind is part of the key because a get and its put share a name. Asking for hWnd with
// PropertyGet finds a member, with PropertyPut it gives null, since that property is read-only.
// The result points into itf's own member list and is valid as long as that list is.
const MemberInfo* FindMember(const InterfaceInfo& itf, std::string_view name, MemberKind kind) {
  for (const MemberInfo& m : itf.members)
    if (m.kind == kind && SameNoCase(m.name, name)) return &m;
  return nullptr;
}

}  // namespace sf::typelib
