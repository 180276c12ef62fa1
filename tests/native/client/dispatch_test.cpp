// The server's exports, class objects and IDispatch as a client that
// gets things wrong sees them: the platform's result codes, never a
// crash; and late binding as script hosts use it (by-reference variants,
// errors in EXCEPINFO).
#include <gtest/gtest.h>

#include "com_support.h"

namespace native {
namespace {

using DllGetClassObjectFn = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
using DllCanUnloadNowFn = HRESULT(STDAPICALLTYPE*)();

class ServerModule {
 public:
  ServerModule() : module_(LoadLibraryW(ServerPath().c_str())) {}
  ~ServerModule() { FreeLibrary(module_); }
  ServerModule(const ServerModule&) = delete;
  ServerModule& operator=(const ServerModule&) = delete;
  template <class F>
  F Export(const char* name) const {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

 private:
  HMODULE module_;
};

CLSID ClsidOf(const wchar_t* progId) {
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(progId, &clsid), S_OK) << "ProgID " << progId;
  return clsid;
}

TEST(Exports, ClassObjectsAnswerWithThePlatformsResults) {
  const ServerModule server;
  const auto getClassObject = server.Export<DllGetClassObjectFn>("DllGetClassObject");
  ASSERT_NE(getClassObject, nullptr);
  const CLSID unknown = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(getClassObject(unknown, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(getClassObject(ClsidOf(L"Sheenframe.Gradient"), IID_IClassFactory, nullptr), E_POINTER);
  EXPECT_EQ(getClassObject(ClsidOf(L"Sheenframe.Gradient"), IID_IDispatch, &object), E_NOINTERFACE);
  Com<IClassFactory> factory;
  ASSERT_EQ(getClassObject(ClsidOf(L"Sheenframe.Gradient.1"), IID_IClassFactory, factory.PutVoid()), S_OK);
  Com<IUnknown> outer;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, outer.PutVoid()), S_OK);
  Com<IUnknown> aggregated;
  EXPECT_EQ(factory->CreateInstance(outer.get(), IID_IUnknown, aggregated.PutVoid()), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPersistFile, aggregated.PutVoid()), E_NOINTERFACE);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
}

TEST(Exports, TheModuleMayGoOnceNothingOfItIsHeld) {
  const ServerModule server;
  const auto getClassObject = server.Export<DllGetClassObjectFn>("DllGetClassObject");
  const auto canUnloadNow = server.Export<DllCanUnloadNowFn>("DllCanUnloadNow");
  ASSERT_NE(canUnloadNow, nullptr);
  {
    Com<IClassFactory> factory;
    ASSERT_EQ(getClassObject(ClsidOf(L"Sheenframe.Sheenframe"), IID_IClassFactory, factory.PutVoid()), S_OK);
    Com<IDispatch> panel;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, panel.PutVoid()), S_OK);
    factory.Reset();
    EXPECT_EQ(canUnloadNow(), S_FALSE) << "a panel is alive";
    Var font;
    ASSERT_EQ(GetByName(panel.get(), L"Font", &font), S_OK);
    panel.Reset();
    EXPECT_EQ(canUnloadNow(), S_FALSE) << "its font is still held";
  }
  EXPECT_EQ(canUnloadNow(), S_OK);
}

TEST(Dispatch, NamesAndCallsThatDoNotFitAreRefused) {
  Com<_Gradient> g = NewGradient();
  ASSERT_TRUE(g);
  LPOLESTR unknown[] = {const_cast<LPOLESTR>(L"NoSuchMember")};
  DISPID id = 0;
  EXPECT_EQ(g->GetIDsOfNames(IID_NULL, unknown, 1, 0, &id), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(id, DISPID_UNKNOWN);
  LPOLESTR hue[] = {const_cast<LPOLESTR>(L"huetorgb")};
  ASSERT_EQ(g->GetIDsOfNames(IID_NULL, hue, 1, 0, &id), S_OK) << "names match in any case";
  EXPECT_EQ(id, 8);
  // Two arguments for three.
  Var a, b;
  a.get().vt = VT_R8;
  b.get().vt = VT_R8;
  VARIANT two[] = {a.get(), b.get()};
  DISPPARAMS params{two, nullptr, 2, 0};
  Var result;
  EXPECT_EQ(g->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), DISP_E_BADPARAMCOUNT);
  // A text that is no number, as the second argument (index 1 from the end).
  Bstr text(L"abc");
  VARIANT three[3] = {};
  three[0].vt = VT_R8;
  three[1].vt = VT_BSTR;
  three[1].bstrVal = text.get();
  three[2].vt = VT_R8;
  DISPPARAMS mismatch{three, nullptr, 3, 0};
  UINT argErr = 99;
  EXPECT_EQ(g->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &mismatch, &result, nullptr, &argErr), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argErr, 1u);
  EXPECT_EQ(g->Invoke(id, IID_IDispatch, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr),
            DISP_E_UNKNOWNINTERFACE);
  EXPECT_EQ(g->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, nullptr, &result, nullptr, nullptr), E_INVALIDARG);
  DISPID named = 0;
  DISPPARAMS namedArgs{three, &named, 3, 1};
  EXPECT_EQ(g->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &namedArgs, &result, nullptr, nullptr), DISP_E_NONAMEDARGS);
  EXPECT_EQ(g->GetTypeInfoCount(nullptr), E_POINTER);
  EXPECT_EQ(g->GetTypeInfo(0, 0, nullptr), E_POINTER);
  Com<ITypeInfo> info;
  EXPECT_EQ(g->GetTypeInfo(1, 0, info.Put()), DISP_E_BADINDEX);
  EXPECT_EQ(g->GetIDsOfNames(IID_NULL, hue, 1, 0, nullptr), E_POINTER);
}

// A script passes its variables as references to variants, a compiled
// client as references to typed variables: both come back changed.
TEST(Dispatch, InOutArgumentsReachTheCallersVariables) {
  Com<_Gradient> g = NewGradient();
  ASSERT_TRUE(g);
  Var fa, fb;
  fa.get().vt = VT_R8;
  fa.get().dblVal = 255;
  double fbValue = 0;
  VARIANT args[3] = {};
  args[0].vt = VT_R8;  // H, last
  args[0].dblVal = 42.5;
  args[1].vt = VT_BYREF | VT_R8;  // FB
  args[1].pdblVal = &fbValue;
  args[2].vt = VT_BYREF | VT_VARIANT;  // FA
  args[2].pvarVal = &fa.get();
  DISPPARAMS params{args, nullptr, 3, 0};
  Var result;
  ASSERT_EQ(g->Invoke(8, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &params, &result, nullptr, nullptr),
            S_OK);
  ASSERT_EQ(result.get().vt, VT_I4);
  EXPECT_EQ(result.get().lVal, 255);
  EXPECT_EQ(fa.get().vt, VT_R8) << "the variant keeps its value's type";
  EXPECT_EQ(fa.get().dblVal, 255);
  EXPECT_EQ(fbValue, 0);
}

TEST(Dispatch, RunTimeErrorsComeInExcepInfo) {
  Com<_Gradient> g = NewGradient();
  ASSERT_TRUE(g);
  VARIANT angle{};
  angle.vt = VT_R8;
  angle.dblVal = 1e300;
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS params{&angle, &put, 1, 1};
  EXCEPINFO info{};
  ASSERT_EQ(g->Invoke(4, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, &info, nullptr), DISP_E_EXCEPTION);
  EXPECT_EQ(info.scode, MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 6));
  EXPECT_STREQ(info.bstrDescription, L"Overflow");
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrHelpFile);
}

TEST(ClassInfo, ThePanelNamesItsClassAndItsEvents) {
  Com<_Sheenframe> p = NewPanel();
  ASSERT_TRUE(p);
  Com<IProvideClassInfo2> provide = p.As<IProvideClassInfo2>(IID_IProvideClassInfo2);
  ASSERT_TRUE(provide);
  GUID events{};
  ASSERT_EQ(provide->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events), S_OK);
  EXPECT_TRUE(IsEqualIID(events, DIID___Sheenframe));
  Com<ITypeInfo> info;
  ASSERT_EQ(provide->GetClassInfo(info.Put()), S_OK);
  Bstr name;
  info->GetDocumentation(MEMBERID_NIL, name.Put(), nullptr, nullptr, nullptr);
  EXPECT_EQ(name.Text(), L"Sheenframe");
  EXPECT_EQ(provide->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, nullptr), E_POINTER);
  // Every interface leads back to the same object.
  Com<IUnknown> a = p.As<IUnknown>(IID_IUnknown);
  Com<IUnknown> b = provide.As<IUnknown>(IID_IUnknown);
  EXPECT_EQ(a.get(), b.get());
}

}  // namespace
}  // namespace native
