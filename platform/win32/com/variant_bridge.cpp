#include "platform/win32/com/variant_bridge.h"

#include <cmath>
#include <limits>

#include "platform/ole/picture.h"
#include "platform/win32/com/com_object.h"
#include "platform/win32/com/font_link.h"
#include "platform/win32/com/foreign_object.h"
#include "platform/win32/com/wide_text.h"
#include "platform/win32/ole/platform_picture.h"

namespace sf::win32 {

namespace {

// A whole number of any width as the narrowest automation type that holds
// it.
Variant WholeNumber(long long n) {
  if (n >= std::numeric_limits<int16_t>::min() && n <= std::numeric_limits<int16_t>::max())
    return static_cast<int16_t>(n);
  if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
    return static_cast<int32_t>(n);
  return static_cast<double>(n);
}

Variant ChangedTo(const VARIANT& value, VARTYPE type) {
  VARIANT changed;
  ::VariantInit(&changed);
  // The source is only read.
  if (FAILED(::VariantChangeType(&changed, const_cast<VARIANT*>(&value), 0, type)))
    throw AutomationError(kErrTypeMismatch);
  Variant result = FromVariant(changed);
  ::VariantClear(&changed);
  return result;
}

Variant FromObject(IUnknown* unknown) {
  if (!unknown) return Variant(nullptr);
  IDispatch* dispatch = nullptr;
  if (FAILED(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
    throw AutomationError(kErrTypeMismatch);
  Variant result(FromDispatch(dispatch));
  dispatch->Release();
  return result;
}

}  // namespace

Variant FromVariant(const VARIANT& value) {
  if (value.vt == (VT_BYREF | VT_VARIANT)) {
    if (!value.pvarVal) throw AutomationError(kErrTypeMismatch);
    return FromVariant(*value.pvarVal);
  }
  if (value.vt & VT_BYREF) {
    // A reference to a typed variable: its value, read as that type.
    VARIANT copy;
    ::VariantInit(&copy);
    if (FAILED(::VariantCopyInd(&copy, const_cast<VARIANT*>(&value)))) throw AutomationError(kErrTypeMismatch);
    Variant result = FromVariant(copy);
    ::VariantClear(&copy);
    return result;
  }
  switch (value.vt) {
    case VT_EMPTY: return Variant();
    case VT_NULL: return Variant::Null();
    case VT_I2: return static_cast<int16_t>(value.iVal);
    case VT_I4: return static_cast<int32_t>(value.lVal);
    case VT_INT: return static_cast<int32_t>(value.intVal);
    case VT_R4: return value.fltVal;
    case VT_R8: return value.dblVal;
    case VT_CY: return Currency{value.cyVal.int64};
    case VT_BOOL: return ToVariantBool(value.boolVal != VARIANT_FALSE);
    case VT_BSTR: return FromBstr(value.bstrVal);
    case VT_DISPATCH: return FromObject(value.pdispVal);
    case VT_UNKNOWN: return FromObject(value.punkVal);
    case VT_ERROR: return Variant::Error(static_cast<int32_t>(value.scode));
    case VT_I1: return static_cast<int16_t>(value.cVal);
    case VT_UI1: return static_cast<int16_t>(value.bVal);
    case VT_UI2: return static_cast<int32_t>(value.uiVal);
    case VT_UI4: return WholeNumber(value.ulVal);
    case VT_UINT: return WholeNumber(value.uintVal);
    case VT_I8: return WholeNumber(value.llVal);
    case VT_UI8:
      return value.ullVal <= static_cast<ULONGLONG>(std::numeric_limits<long long>::max())
                 ? WholeNumber(static_cast<long long>(value.ullVal))
                 : Variant(static_cast<double>(value.ullVal));
    case VT_DATE:
    case VT_DECIMAL: return ChangedTo(value, VT_R8);
    default: throw AutomationError(kErrTypeMismatch);
  }
}

HRESULT ToVariant(const Variant& value, VARIANT* out) {
  ::VariantInit(out);
  const Variant& v = value.Deref();
  switch (v.Type()) {
    case VarType::Empty: return S_OK;
    case VarType::Null: out->vt = VT_NULL; return S_OK;
    case VarType::Integer:
      out->vt = VT_I2;
      out->iVal = *v.Get<int16_t>();
      return S_OK;
    case VarType::Long:
      out->vt = VT_I4;
      out->lVal = *v.Get<int32_t>();
      return S_OK;
    case VarType::Single:
      out->vt = VT_R4;
      out->fltVal = *v.Get<float>();
      return S_OK;
    case VarType::Double:
      out->vt = VT_R8;
      out->dblVal = *v.Get<double>();
      return S_OK;
    case VarType::Currency:
      out->vt = VT_CY;
      out->cyVal.int64 = v.Get<Currency>()->scaled;
      return S_OK;
    case VarType::Boolean:
      out->vt = VT_BOOL;
      out->boolVal = IsTrue(*v.Get<sf::VARIANT_BOOL>()) ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    case VarType::String:
      out->bstrVal = ToBstr(*v.Get<std::string>());
      if (!out->bstrVal) return E_OUTOFMEMORY;
      out->vt = VT_BSTR;
      return S_OK;
    case VarType::Object:
      out->vt = VT_DISPATCH;
      out->pdispVal = ToDispatch(*v.Get<Ref<DispatchObject>>());
      return S_OK;
    case VarType::Error:
      out->vt = VT_ERROR;
      out->scode = v.ToLong();
      return S_OK;
    case VarType::ByRef: break;
  }
  return E_UNEXPECTED;
}

void WriteThrough(const Variant& value, const VARIANT& reference) {
  if (!(reference.vt & VT_BYREF) || !reference.byref) return;
  VARIANT fresh;
  if (FAILED(ToVariant(value, &fresh))) return;
  if (reference.vt == (VT_BYREF | VT_VARIANT)) {
    ::VariantClear(reference.pvarVal);
    *reference.pvarVal = fresh;
    return;
  }
  // A typed variable keeps its type: the value is converted to it.
  const auto type = static_cast<VARTYPE>(reference.vt & ~static_cast<VARTYPE>(VT_BYREF));
  VARIANT typed;
  ::VariantInit(&typed);
  const HRESULT hr = ::VariantChangeType(&typed, &fresh, 0, type);
  ::VariantClear(&fresh);
  if (FAILED(hr)) return;
  switch (type) {
    case VT_I2: *reference.piVal = typed.iVal; break;
    case VT_I4: *reference.plVal = typed.lVal; break;
    case VT_R4: *reference.pfltVal = typed.fltVal; break;
    case VT_R8: *reference.pdblVal = typed.dblVal; break;
    case VT_CY: *reference.pcyVal = typed.cyVal; break;
    case VT_BOOL: *reference.pboolVal = typed.boolVal; break;
    case VT_BSTR:
      ::SysFreeString(*reference.pbstrVal);
      *reference.pbstrVal = typed.bstrVal;
      return;  // the string now belongs to the variable
    case VT_DISPATCH:
      if (*reference.ppdispVal) (*reference.ppdispVal)->Release();
      *reference.ppdispVal = typed.pdispVal;
      return;  // so does the reference
    default: break;
  }
  ::VariantClear(&typed);
}

IDispatch* ToDispatch(const Ref<DispatchObject>& object) {
  if (!object) return nullptr;
  if (auto* foreign = dynamic_cast<ForeignObject*>(object.get())) {
    foreign->Native()->AddRef();
    return foreign->Native();
  }
  if (auto* picture = dynamic_cast<Picture*>(object.get()); picture && picture->PlatformObject())
    return ToDispatch(picture->PlatformObject());
  if (auto* font = dynamic_cast<FontObject*>(object.get()))
    if (IDispatch* platform = PlatformFontOf(*font)) return platform;
  return ComObject::DispatchOf(object);
}

Ref<DispatchObject> FromDispatch(IDispatch* dispatch) {
  if (!dispatch) return nullptr;
  if (DispatchObject* ours = ComObject::ObjectOf(dispatch)) return Ref<DispatchObject>(ours);
  IPicture* picture = nullptr;
  if (SUCCEEDED(dispatch->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&picture)))) {
    Ref<DispatchObject> result;
    try {
      result = PictureOfPlatform(picture);
    } catch (...) {
      picture->Release();
      throw;
    }
    picture->Release();
    return result;
  }
  IFont* font = nullptr;
  if (SUCCEEDED(dispatch->QueryInterface(IID_IFont, reinterpret_cast<void**>(&font)))) {
    Ref<DispatchObject> result = LinkedFont(font);
    font->Release();
    return result;
  }
  return MakeRef<ForeignObject>(dispatch);
}

IDispatch* ToPlatformFont(const FontObject& font) {
  const std::wstring name = Widened(font.get_Name());
  FONTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.lpstrName = const_cast<LPOLESTR>(name.c_str());
  desc.cySize.int64 = font.get_Size().scaled;
  desc.sWeight = font.get_Weight();
  desc.sCharset = font.get_Charset();
  desc.fItalic = IsTrue(font.get_Italic());
  desc.fUnderline = IsTrue(font.get_Underline());
  desc.fStrikethrough = IsTrue(font.get_Strikethrough());
  IDispatch* platform = nullptr;
  if (FAILED(::OleCreateFontIndirect(&desc, IID_IDispatch, reinterpret_cast<void**>(&platform))))
    throw AutomationError(kErrOutOfMemory);
  return platform;
}

}  // namespace sf::win32
