// The native client: a program of the real platform that uses the
// registered server as any client does, through COM. Its first argument
// is the server DLL's path (for the tests that load it or read it).
#include <initguid.h>

#include <gtest/gtest.h>

#include "com_support.h"

namespace native {

namespace {

std::wstring& Server() {
  static std::wstring path;
  return path;
}

// Every test leaves the process's GDI and USER objects as it found them,
// as far as the platform counts them.
class ObjectCountCheck : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    gdi_ = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    user_ = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdi_) << "GDI objects leaked";
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), user_) << "USER objects leaked";
  }
  DWORD gdi_ = 0;
  DWORD user_ = 0;
};

}  // namespace

const std::wstring& ServerPath() { return Server(); }

HRESULT CreateByProgId(const wchar_t* progId, REFIID iid, void** object) {
  CLSID clsid{};
  const HRESULT hr = CLSIDFromProgID(progId, &clsid);
  if (FAILED(hr)) return hr;
  return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, object);
}

Com<_Gradient> NewGradient() {
  Com<_Gradient> gradient;
  EXPECT_EQ(CreateByProgId(L"Sheenframe.Gradient", __uuidof(_Gradient), gradient.PutVoid()), S_OK);
  return gradient;
}

Com<_Sheenframe> NewPanel() {
  Com<_Sheenframe> panel;
  EXPECT_EQ(CreateByProgId(L"Sheenframe.Sheenframe", __uuidof(_Sheenframe), panel.PutVoid()), S_OK);
  if (auto persist = panel.As<IPersistStreamInit>(IID_IPersistStreamInit)) {
    EXPECT_EQ(persist->InitNew(), S_OK);
  }
  return panel;
}

HRESULT GetByName(IDispatch* object, const wchar_t* name, VARIANT* value) {
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) return hr;
  DISPPARAMS none{};
  return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, value, nullptr, nullptr);
}

HRESULT PutByName(IDispatch* object, const wchar_t* name, VARIANT value, WORD kind) {
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) return hr;
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS params{&value, &put, 1, 1};
  return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &params, nullptr, nullptr, nullptr);
}

std::wstring ErrorDescription() {
  Com<IErrorInfo> info;
  if (GetErrorInfo(0, info.Put()) != S_OK || !info) return L"<no error object>";
  Bstr text;
  info->GetDescription(text.Put());
  return text.Text();
}

}  // namespace native

int wmain(int argc, wchar_t** argv) {
  int gtestArgc = 1;
  char program[] = "native_client";
  char* gtestArgv[] = {program, nullptr};
  ::testing::InitGoogleTest(&gtestArgc, gtestArgv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: native_client SERVER.dll\n");
    return 2;
  }
  native::Server() = argv[1];
  if (FAILED(OleInitialize(nullptr))) return 1;
  ::testing::UnitTest::GetInstance()->listeners().Append(new native::ObjectCountCheck);
  const int result = RUN_ALL_TESTS();
  OleUninitialize();
  return result;
}
