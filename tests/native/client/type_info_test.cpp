// The type library the server carries and registers, read through the
// platform's ITypeLib and ITypeInfo, against the one description of the
// library in typelib/: every interface, member (id, kind, name, help,
// parameters, vtable slot), enumeration and class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com_support.h"
#include "typelib/type_library.h"

namespace native {
namespace {

using sf::typelib::MemberKind;
using sf::typelib::Vt;

std::wstring Wide(std::string_view text) { return std::wstring(text.begin(), text.end()); }

GUID Guid(std::string_view text) {
  GUID guid{};
  EXPECT_EQ(IIDFromString(Wide(text).c_str(), &guid), S_OK) << text;
  return guid;
}

// The registered library: what a client that knows only the library's id
// loads.
Com<ITypeLib> RegisteredLibrary() {
  const sf::typelib::LibraryInfo& lib = sf::typelib::Library();
  Com<ITypeLib> library;
  EXPECT_EQ(LoadRegTypeLib(Guid(lib.libid), lib.majorVersion, lib.minorVersion, 0, library.Put()), S_OK);
  return library;
}

std::wstring NameOf(ITypeInfo* info, MEMBERID id) {
  Bstr name;
  info->GetDocumentation(id, name.Put(), nullptr, nullptr, nullptr);
  return name.Text();
}

std::wstring HelpOf(ITypeInfo* info, MEMBERID id) {
  Bstr help;
  info->GetDocumentation(id, nullptr, help.Put(), nullptr, nullptr);
  return help.Text();
}

INVOKEKIND InvokeKindOf(MemberKind kind) {
  switch (kind) {
    case MemberKind::Method: return INVOKE_FUNC;
    case MemberKind::PropertyGet: return INVOKE_PROPERTYGET;
    case MemberKind::PropertyPut: return INVOKE_PROPERTYPUT;
    case MemberKind::PropertyPutRef: return INVOKE_PROPERTYPUTREF;
  }
  return INVOKE_FUNC;
}

// The automation type a value of the description's type has in the
// library, and the name of the type a user-defined one refers to.
struct ExpectedType {
  VARTYPE vt;
  std::wstring userDefined;  // for VT_USERDEFINED, behind the pointer for objects
};

ExpectedType ExpectedTypeOf(const sf::typelib::TypeRef& type) {
  switch (type.vt) {
    case Vt::Void: return {VT_VOID, L""};
    case Vt::Bool: return {VT_BOOL, L""};
    case Vt::I2: return {VT_I2, L""};
    case Vt::I4: return {VT_I4, L""};
    case Vt::R4: return {VT_R4, L""};
    case Vt::R8: return {VT_R8, L""};
    case Vt::Str: return {VT_BSTR, L""};
    case Vt::OleColor: return {VT_USERDEFINED, L"OLE_COLOR"};
    case Vt::Object:
    case Vt::DataObject: return {VT_DISPATCH, L""};
    // The standard OLE library's names of IPictureDisp and IFontDisp.
    case Vt::Picture: return {VT_PTR, L"Picture"};
    case Vt::Font: return {VT_PTR, L"Font"};
    case Vt::Enum: return {VT_USERDEFINED, Wide(type.name)};
  }
  return {VT_EMPTY, L""};
}

// The name behind a user-defined type (or a pointer to one).
std::wstring ReferencedName(ITypeInfo* info, const TYPEDESC& desc) {
  const TYPEDESC* t = &desc;
  if (t->vt == VT_PTR) t = t->lptdesc;
  if (t->vt != VT_USERDEFINED) return L"";
  Com<ITypeInfo> referenced;
  if (FAILED(info->GetRefTypeInfo(t->hreftype, referenced.Put()))) return L"<unresolved>";
  return NameOf(referenced.get(), MEMBERID_NIL);
}

void ExpectType(ITypeInfo* info, const TYPEDESC& actual, const sf::typelib::TypeRef& type, bool byRef,
                const std::string& where) {
  const ExpectedType expected = ExpectedTypeOf(type);
  const TYPEDESC* t = &actual;
  if (byRef) {
    ASSERT_EQ(t->vt, VT_PTR) << where << " is passed by reference";
    t = t->lptdesc;
  }
  EXPECT_EQ(t->vt, expected.vt) << where;
  if (!expected.userDefined.empty()) {
    EXPECT_EQ(ReferencedName(info, *t), expected.userDefined) << where;
  }
}

// One function of an interface's vtable side against its description.
void ExpectFunction(ITypeInfo* info, UINT index, const sf::typelib::MemberInfo& m, bool vtable) {
  FUNCDESC* f = nullptr;
  ASSERT_EQ(info->GetFuncDesc(index, &f), S_OK);
  const std::string where = std::string(m.name) + " (function " + std::to_string(index) + ")";
  EXPECT_EQ(f->memid, m.id) << where;
  EXPECT_EQ(f->invkind, InvokeKindOf(m.kind)) << where;
  EXPECT_EQ(NameOf(info, f->memid), Wide(m.name)) << where;
  if (!m.help.empty()) {
    EXPECT_EQ(HelpOf(info, f->memid), Wide(m.help)) << where;
  }
  EXPECT_EQ((f->wFuncFlags & FUNCFLAG_FNONBROWSABLE) != 0, !m.browsable) << where;
  const bool hasResult = m.kind == MemberKind::PropertyGet || (m.kind == MemberKind::Method && m.type.vt != Vt::Void);
  if (vtable) {
    // IUnknown's three and IDispatch's four come first.
    EXPECT_EQ(f->oVft, static_cast<SHORT>((7 + index) * sizeof(void*))) << where;
    ASSERT_EQ(f->cParams, static_cast<SHORT>(m.params.size() + (hasResult ? 1 : 0))) << where;
    for (size_t k = 0; k < m.params.size(); ++k)
      ExpectType(info, f->lprgelemdescParam[k].tdesc, m.params[k].type, m.params[k].byRef,
                 where + " parameter " + std::string(m.params[k].name));
    if (hasResult) {
      const ELEMDESC& result = f->lprgelemdescParam[m.params.size()];
      EXPECT_NE(result.paramdesc.wParamFlags & PARAMFLAG_FRETVAL, 0) << where;
      ExpectType(info, result.tdesc, m.type, true, where + " result");
    }
  } else {
    ASSERT_EQ(f->cParams, static_cast<SHORT>(m.params.size())) << where;
  }
  info->ReleaseFuncDesc(f);
}

TEST(TypeInfo, EveryDualInterfaceListsItsMembersInTheirVtableSlots) {
  Com<ITypeLib> library = RegisteredLibrary();
  ASSERT_TRUE(library);
  for (const sf::typelib::InterfaceInfo& itf : sf::typelib::Library().interfaces) {
    if (!itf.dual) continue;
    Com<ITypeInfo> dispatch;
    ASSERT_EQ(library->GetTypeInfoOfGuid(Guid(itf.iid), dispatch.Put()), S_OK) << itf.name;
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(dispatch->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->typekind, TKIND_DISPATCH) << itf.name;
    EXPECT_NE(attr->wTypeFlags & TYPEFLAG_FDUAL, 0) << itf.name;
    dispatch->ReleaseTypeAttr(attr);
    EXPECT_EQ(NameOf(dispatch.get(), MEMBERID_NIL), Wide(itf.name));
    // The vtable side of the dual interface.
    HREFTYPE vtableSide = 0;
    ASSERT_EQ(dispatch->GetRefTypeOfImplType(static_cast<UINT>(-1), &vtableSide), S_OK);
    Com<ITypeInfo> vtable;
    ASSERT_EQ(dispatch->GetRefTypeInfo(vtableSide, vtable.Put()), S_OK);
    ASSERT_EQ(vtable->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->typekind, TKIND_INTERFACE);
    EXPECT_EQ(attr->cFuncs, static_cast<WORD>(itf.members.size())) << itf.name;
    EXPECT_EQ(attr->cbSizeVft, static_cast<WORD>((7 + itf.members.size()) * sizeof(void*))) << itf.name;
    vtable->ReleaseTypeAttr(attr);
    for (size_t i = 0; i < itf.members.size(); ++i)
      ExpectFunction(vtable.get(), static_cast<UINT>(i), itf.members[i], true);
    // It derives from the system's IDispatch, from the standard OLE library.
    HREFTYPE base = 0;
    ASSERT_EQ(vtable->GetRefTypeOfImplType(0, &base), S_OK);
    Com<ITypeInfo> baseInfo;
    ASSERT_EQ(vtable->GetRefTypeInfo(base, baseInfo.Put()), S_OK);
    EXPECT_EQ(NameOf(baseInfo.get(), MEMBERID_NIL), L"IDispatch");
  }
}

TEST(TypeInfo, TheEventInterfaceIsADispinterfaceOfTheEvents) {
  Com<ITypeLib> library = RegisteredLibrary();
  ASSERT_TRUE(library);
  const sf::typelib::InterfaceInfo& events = sf::typelib::SheenframeEvents();
  Com<ITypeInfo> info;
  ASSERT_EQ(library->GetTypeInfoOfGuid(Guid(events.iid), info.Put()), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
  // A dispinterface lists IDispatch's seven before its own.
  const UINT first = attr->cFuncs - static_cast<UINT>(events.members.size());
  info->ReleaseTypeAttr(attr);
  for (size_t i = 0; i < events.members.size(); ++i)
    ExpectFunction(info.get(), first + static_cast<UINT>(i), events.members[i], false);
}

TEST(TypeInfo, EnumerationsHoldTheirMembersAndValues) {
  Com<ITypeLib> library = RegisteredLibrary();
  ASSERT_TRUE(library);
  const sf::typelib::LibraryInfo& lib = sf::typelib::Library();
  std::vector<const sf::typelib::EnumInfo*> all;
  for (const auto& e : lib.enums) all.push_back(&e);
  for (const auto& e : lib.runTimeEnums) all.push_back(&e);
  for (const sf::typelib::EnumInfo* e : all) {
    std::wstring name = Wide(e->name);
    ITypeInfo* found[1] = {};
    MEMBERID ids[1] = {};
    USHORT count = 1;
    ASSERT_EQ(library->FindName(name.data(), 0, found, ids, &count), S_OK) << e->name;
    ASSERT_EQ(count, 1) << e->name;
    Com<ITypeInfo> info(found[0]);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->typekind, TKIND_ENUM) << e->name;
    ASSERT_EQ(attr->cVars, static_cast<WORD>(e->members.size())) << e->name;
    info->ReleaseTypeAttr(attr);
    for (size_t i = 0; i < e->members.size(); ++i) {
      VARDESC* v = nullptr;
      ASSERT_EQ(info->GetVarDesc(static_cast<UINT>(i), &v), S_OK);
      EXPECT_EQ(NameOf(info.get(), v->memid), Wide(e->members[i].name));
      EXPECT_EQ(v->lpvarValue->lVal, e->members[i].value) << e->members[i].name;
      info->ReleaseVarDesc(v);
    }
  }
}

TEST(TypeInfo, ClassesNameTheirInterfacesAndWhetherTheyAreControls) {
  Com<ITypeLib> library = RegisteredLibrary();
  ASSERT_TRUE(library);
  for (const sf::typelib::CoClassInfo& c : sf::typelib::Library().classes) {
    Com<ITypeInfo> info;
    ASSERT_EQ(library->GetTypeInfoOfGuid(Guid(c.clsid), info.Put()), S_OK) << c.name;
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->typekind, TKIND_COCLASS);
    EXPECT_EQ((attr->wTypeFlags & TYPEFLAG_FCONTROL) != 0, c.control) << c.name;
    EXPECT_EQ((attr->wTypeFlags & TYPEFLAG_FCANCREATE) != 0, c.creatable) << c.name;
    EXPECT_EQ(attr->cImplTypes, c.defaultSource ? 2 : 1) << c.name;
    info->ReleaseTypeAttr(attr);
    HREFTYPE ref = 0;
    ASSERT_EQ(info->GetRefTypeOfImplType(0, &ref), S_OK);
    Com<ITypeInfo> itf;
    ASSERT_EQ(info->GetRefTypeInfo(ref, itf.Put()), S_OK);
    EXPECT_EQ(NameOf(itf.get(), MEMBERID_NIL), Wide(c.defaultInterface->name));
  }
}

// Its toolbox picture is resource 1 of the module, as ToolboxBitmap32
// names it.
TEST(TypeInfo, TheModuleCarriesThePanelsToolboxPicture) {
  HMODULE server = LoadLibraryW(ServerPath().c_str());
  ASSERT_NE(server, nullptr);
  HBITMAP picture =
      static_cast<HBITMAP>(LoadImageW(server, MAKEINTRESOURCEW(1), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  ASSERT_NE(picture, nullptr);
  DIBSECTION dib{};
  ASSERT_NE(GetObjectW(picture, sizeof dib, &dib), 0);
  EXPECT_EQ(dib.dsBm.bmWidth, sf::typelib::kToolboxBitmapWidth);
  EXPECT_EQ(dib.dsBm.bmHeight, sf::typelib::kToolboxBitmapHeight);
  EXPECT_EQ(dib.dsBm.bmBitsPixel, 24);
  const auto* bits = static_cast<const BYTE*>(dib.dsBm.bmBits);
  const std::span<const uint32_t> expected = sf::typelib::ToolboxBitmap();
  for (int y = 0; y < sf::typelib::kToolboxBitmapHeight; ++y) {
    for (int x = 0; x < sf::typelib::kToolboxBitmapWidth; ++x) {
      // Bottom-up rows of blue, green, red.
      const BYTE* p = bits + (sf::typelib::kToolboxBitmapHeight - 1 - y) * dib.dsBm.bmWidthBytes + 3 * x;
      const uint32_t rgb = (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
      ASSERT_EQ(rgb, expected[static_cast<size_t>(y * sf::typelib::kToolboxBitmapWidth + x)]) << x << ", " << y;
    }
  }
  DeleteObject(picture);
  FreeLibrary(server);
}

}  // namespace
}  // namespace native
