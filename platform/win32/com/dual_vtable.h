// The function tables of the library's dual interfaces, made at compile
// time from the type library's member tables (typelib/interface_tables.h),
// so that a client binding to the vtable finds each member in the slot the
// type library gives it: IUnknown's three, IDispatch's four, then one
// function per member in the members' order.
//
// A member's function takes its parameters as the IDL declares them (a
// value, or a pointer for an in/out parameter) and, for a get or a method
// with a result, a last [out, retval] pointer. It converts them to
// Variants, calls the object through ComObject::CallMember, writes the
// in/out parameters back and converts the result.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "platform/win32/com/com_object.h"
#include "platform/win32/com/variant_bridge.h"
#include "platform/win32/com/wide_text.h"
#include "typelib/interface_tables.h"

namespace sf::win32 {

// The C type of a value of the type library's type, as the IDL declares
// it.
template <typelib::Vt V>
struct NativeValue;
template <>
struct NativeValue<typelib::Vt::Bool> : std::type_identity<::VARIANT_BOOL> {};
template <>
struct NativeValue<typelib::Vt::I2> : std::type_identity<SHORT> {};
template <>
struct NativeValue<typelib::Vt::I4> : std::type_identity<LONG> {};
template <>
struct NativeValue<typelib::Vt::R4> : std::type_identity<FLOAT> {};
template <>
struct NativeValue<typelib::Vt::R8> : std::type_identity<DOUBLE> {};
template <>
struct NativeValue<typelib::Vt::Str> : std::type_identity<BSTR> {};
template <>
struct NativeValue<typelib::Vt::OleColor> : std::type_identity<::OLE_COLOR> {};
template <>
struct NativeValue<typelib::Vt::Object> : std::type_identity<IDispatch*> {};
template <>
struct NativeValue<typelib::Vt::Picture> : std::type_identity<IPictureDisp*> {};
template <>
struct NativeValue<typelib::Vt::Font> : std::type_identity<IFontDisp*> {};
// An enumeration travels as its 32-bit value.
template <>
struct NativeValue<typelib::Vt::Enum> : std::type_identity<LONG> {};
template <>
struct NativeValue<typelib::Vt::DataObject> : std::type_identity<IDispatch*> {};

template <typelib::Vt V>
using NativeOf = typename NativeValue<V>::type;

// A native value as the Variant the member's binding converts.
template <typelib::Vt V>
Variant FromNativeValue(NativeOf<V> value) {
  using typelib::Vt;
  if constexpr (V == Vt::Bool) {
    return ToVariantBool(value != 0);
  } else if constexpr (V == Vt::I2) {
    return static_cast<int16_t>(value);
  } else if constexpr (V == Vt::I4 || V == Vt::Enum) {
    return static_cast<int32_t>(value);
  } else if constexpr (V == Vt::R4 || V == Vt::R8) {
    return value;
  } else if constexpr (V == Vt::OleColor) {
    return OleColor{static_cast<uint32_t>(value)};
  } else if constexpr (V == Vt::Str) {
    return FromBstr(value);
  } else {
    return Variant(FromDispatch(value));
  }
}

// The object's interface iid, with a reference for the caller; null for
// Nothing, the type mismatch 13 for an object without that interface.
template <class Interface>
Interface* InterfaceOf(REFIID iid, const Variant& value) {
  IDispatch* dispatch = ToDispatch(value.ToObject());
  if (!dispatch) return nullptr;
  Interface* result = nullptr;
  const HRESULT hr = dispatch->QueryInterface(iid, reinterpret_cast<void**>(&result));
  dispatch->Release();
  if (FAILED(hr)) throw AutomationError(kErrTypeMismatch);
  return result;
}

// Converts a Variant into the native value of the type, with a reference
// or string the caller then owns; raises the conversion's error.
template <typelib::Vt V>
NativeOf<V> ToNativeValue(const Variant& value) {
  using typelib::Vt;
  if constexpr (V == Vt::Bool) {
    return value.ToBool() ? VARIANT_TRUE : VARIANT_FALSE;
  } else if constexpr (V == Vt::I2) {
    return value.ToInteger();
  } else if constexpr (V == Vt::I4 || V == Vt::Enum) {
    return value.ToLong();
  } else if constexpr (V == Vt::R4) {
    return value.ToSingle();
  } else if constexpr (V == Vt::R8) {
    return value.ToDouble();
  } else if constexpr (V == Vt::OleColor) {
    return value.ToOleColor().value;
  } else if constexpr (V == Vt::Str) {
    BSTR text = ToBstr(value.ToString());
    if (!text) throw AutomationError(kErrOutOfMemory);
    return text;
  } else if constexpr (V == Vt::Picture) {
    return InterfaceOf<IPictureDisp>(IID_IPictureDisp, value);
  } else if constexpr (V == Vt::Font) {
    return InterfaceOf<IFontDisp>(IID_IFontDisp, value);
  } else {
    return ToDispatch(value.ToObject());
  }
}

// Frees what a native value holds before it is overwritten.
template <class T>
void FreeNativeValue(T& value) {
  if constexpr (std::is_same_v<T, BSTR>) {
    ::SysFreeString(value);
  } else if constexpr (std::is_pointer_v<T>) {
    if (value) value->Release();
  }
}

// The function of member M of the member table Members.
template <const auto& Members, size_t M, class Params = std::make_index_sequence<Members[M].params.size()>>
struct MemberFunction;

template <const auto& Members, size_t M, size_t... I>
struct MemberFunction<Members, M, std::index_sequence<I...>> {
  static constexpr const typelib::MemberInfo& kMember = Members[M];
  static constexpr bool kHasResult =
      kMember.kind == typelib::MemberKind::PropertyGet ||
      (kMember.kind == typelib::MemberKind::Method && kMember.type.vt != typelib::Vt::Void);

  template <size_t K>
  static constexpr typelib::Vt kVt = kMember.params[K].type.vt;
  template <size_t K>
  static constexpr bool kByRef = kMember.params[K].byRef;
  template <size_t K>
  using Param = std::conditional_t<kByRef<K>, NativeOf<kVt<K>>*, NativeOf<kVt<K>>>;

  template <size_t K>
  static bool MissingReference(Param<K> arg) {
    if constexpr (kByRef<K>) {
      return arg == nullptr;
    } else {
      return false;
    }
  }

  template <size_t K>
  static Variant Holder(Param<K> arg) {
    if constexpr (kByRef<K>) {
      return FromNativeValue<kVt<K>>(*arg);
    } else {
      return FromNativeValue<kVt<K>>(arg);
    }
  }

  template <size_t K>
  static void WriteBack(Param<K> arg, const Variant& value) {
    if constexpr (kByRef<K>) {
      NativeOf<kVt<K>> fresh = ToNativeValue<kVt<K>>(value);
      FreeNativeValue(*arg);
      *arg = fresh;
    }
  }

  // Converts, calls, writes back; result may be null for a member without
  // one.
  static HRESULT Run(DualInterface* self,
                     NativeOf<kMember.type.vt == typelib::Vt::Void ? typelib::Vt::I4 : kMember.type.vt>* result,
                     Param<I>... args) {
    try {
      if ((MissingReference<I>(args) || ...)) return E_POINTER;
      std::array<Variant, sizeof...(I)> holders{Holder<I>(args)...};
      std::array<Variant, sizeof...(I)> passed{(kByRef<I> ? Variant::ByRef(holders[I]) : holders[I])...};
      Variant value;
      const HRESULT hr = self->owner->CallMember(kMember, passed, kHasResult ? &value : nullptr);
      if (FAILED(hr)) return hr;
      (WriteBack<I>(args, holders[I]), ...);
      if constexpr (kHasResult) *result = ToNativeValue<kMember.type.vt>(value);
      return S_OK;
    } catch (const AutomationError&) {
      return DISP_E_TYPEMISMATCH;
    } catch (...) {
      return E_OUTOFMEMORY;
    }
  }

  static HRESULT STDMETHODCALLTYPE Call(DualInterface* self, Param<I>... args) { return Run(self, nullptr, args...); }
  static HRESULT STDMETHODCALLTYPE CallWithResult(DualInterface* self, Param<I>... args,
                                                  NativeOf<kHasResult ? kMember.type.vt : typelib::Vt::I4>* result) {
    if (!result) return E_POINTER;
    return Run(self, result, args...);
  }

  static AnyFunction Entry() {
    if constexpr (kHasResult) {
      return reinterpret_cast<AnyFunction>(&CallWithResult);
    } else {
      return reinterpret_cast<AnyFunction>(&Call);
    }
  }
};

// IUnknown's and IDispatch's seven, which every table begins with.
struct DispatchFunctions {
  static HRESULT STDMETHODCALLTYPE QueryInterface(DualInterface* self, REFIID riid, void** ppv) {
    return self->owner->QueryInterface(riid, ppv);
  }
  static ULONG STDMETHODCALLTYPE AddRef(DualInterface* self) { return self->owner->AddRef(); }
  static ULONG STDMETHODCALLTYPE Release(DualInterface* self) { return self->owner->Release(); }
  static HRESULT STDMETHODCALLTYPE GetTypeInfoCount(DualInterface* self, UINT* count) {
    return self->owner->GetTypeInfoCount(count);
  }
  static HRESULT STDMETHODCALLTYPE GetTypeInfo(DualInterface* self, UINT index, LCID lcid, ITypeInfo** info) {
    return self->owner->GetTypeInfo(index, lcid, info);
  }
  static HRESULT STDMETHODCALLTYPE GetIDsOfNames(DualInterface* self, REFIID riid, LPOLESTR* names, UINT count,
                                                 LCID lcid, DISPID* ids) {
    return self->owner->GetIDsOfNames(riid, names, count, lcid, ids);
  }
  static HRESULT STDMETHODCALLTYPE Invoke(DualInterface* self, DISPID id, REFIID riid, LCID lcid, WORD flags,
                                          DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, UINT* argErr) {
    return self->owner->Invoke(id, riid, lcid, flags, params, result, exception, argErr);
  }
};

inline constexpr size_t kDispatchFunctionCount = 7;

template <const auto& Members, size_t... M>
const AnyFunction* MakeDualVtable(std::index_sequence<M...>) {
  static const AnyFunction table[] = {
      reinterpret_cast<AnyFunction>(&DispatchFunctions::QueryInterface),
      reinterpret_cast<AnyFunction>(&DispatchFunctions::AddRef),
      reinterpret_cast<AnyFunction>(&DispatchFunctions::Release),
      reinterpret_cast<AnyFunction>(&DispatchFunctions::GetTypeInfoCount),
      reinterpret_cast<AnyFunction>(&DispatchFunctions::GetTypeInfo),
      reinterpret_cast<AnyFunction>(&DispatchFunctions::GetIDsOfNames),
      reinterpret_cast<AnyFunction>(&DispatchFunctions::Invoke),
      MemberFunction<Members, M>::Entry()...,
  };
  static_assert(std::size(table) == kDispatchFunctionCount + sizeof...(M));
  return table;
}

// The table of a member table.
template <const auto& Members>
const AnyFunction* DualVtable() {
  return MakeDualVtable<Members>(std::make_index_sequence<std::size(Members)>{});
}

// The table of the library's interface, or IDispatch's seven alone for an
// interface without a table (and for a face without an interface).
const AnyFunction* DualVtableOf(const typelib::InterfaceInfo* itf);
// Whether a function table is one of these (the faces of this layer).
bool IsDualVtable(const AnyFunction* vtable);

}  // namespace sf::win32
