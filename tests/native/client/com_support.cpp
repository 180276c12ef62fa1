// The helpers of com_support.h. The type library's identifiers are
// defined here, once for each program.
#include <initguid.h>

#include "com_support.h"

#include <gtest/gtest.h>

namespace native {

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
