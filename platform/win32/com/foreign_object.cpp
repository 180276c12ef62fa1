#include "platform/win32/com/foreign_object.h"

#include <vector>

#include "platform/win32/com/variant_bridge.h"
#include "platform/win32/com/wide_text.h"

namespace sf::win32 {

namespace {

WORD DispatchFlags(InvokeKind kind) {
  switch (kind) {
    case InvokeKind::Method: return DISPATCH_METHOD;
    case InvokeKind::PropertyGet: return DISPATCH_PROPERTYGET;
    case InvokeKind::PropertyPut: return DISPATCH_PROPERTYPUT;
    case InvokeKind::PropertyPutRef: return DISPATCH_PROPERTYPUTREF;
  }
  return DISPATCH_METHOD;
}

// The run-time error number of a failure an object reported: its own code,
// or the number inside a control error's result.
int32_t ErrorNumber(const EXCEPINFO& info) {
  if (info.wCode != 0) return info.wCode;
  if (HRESULT_FACILITY(info.scode) == FACILITY_CONTROL) return HRESULT_CODE(info.scode);
  return static_cast<int32_t>(info.scode);
}

// The arguments in the platform's order (last first), by-reference ones
// pointing at variants of their own whose final values go back.
class PlatformArguments {
 public:
  explicit PlatformArguments(std::span<Variant> args) : args_(args), values_(args.size()), slots_(args.size()) {
    for (size_t i = 0; i < args.size(); ++i) {
      const size_t slot = args.size() - 1 - i;
      VARIANT& value = values_[i];
      ::VariantInit(&value);
      if (FAILED(ToVariant(args[i], &value))) throw AutomationError(kErrOutOfMemory);
      ::VariantInit(&slots_[slot]);
      if (args[i].Type() == VarType::ByRef) {
        slots_[slot].vt = VT_BYREF | VT_VARIANT;
        slots_[slot].pvarVal = &value;
      } else {
        slots_[slot] = value;  // shares the value; only values_ is cleared
      }
    }
  }
  ~PlatformArguments() {
    for (VARIANT& v : values_) ::VariantClear(&v);
  }
  PlatformArguments(const PlatformArguments&) = delete;
  PlatformArguments& operator=(const PlatformArguments&) = delete;

  VARIANT* Slots() { return slots_.data(); }
  UINT Count() const { return static_cast<UINT>(slots_.size()); }
  void WriteBack() {
    for (size_t i = 0; i < args_.size(); ++i)
      if (args_[i].Type() == VarType::ByRef) args_[i].Target() = FromVariant(values_[i]);
  }

 private:
  std::span<Variant> args_;
  std::vector<VARIANT> values_;
  std::vector<VARIANT> slots_;
};

}  // namespace

// Some script hosts' objects are called through IDispatchEx alone.
HRESULT ForeignObject::InvokeExtended(DISPID id, WORD flags, DISPPARAMS& params, VARIANT* value,
                                      EXCEPINFO* info) const {
  IDispatchEx* extended = nullptr;
  if (FAILED(dispatch_->QueryInterface(__uuidof(IDispatchEx), reinterpret_cast<void**>(&extended)))) return E_NOTIMPL;
  const HRESULT hr = extended->InvokeEx(id, LOCALE_USER_DEFAULT, flags, &params, value, info, nullptr);
  extended->Release();
  return hr;
}

ForeignObject::ForeignObject(IDispatch* dispatch) : dispatch_(dispatch) {
  if (dispatch_) dispatch_->AddRef();
}

ForeignObject::~ForeignObject() {
  if (dispatch_) dispatch_->Release();
}

sf::HRESULT ForeignObject::GetIDsOfNames(std::string_view name, sf::DISPID* id) {
  if (!dispatch_) return E_UNEXPECTED;
  std::wstring wide = Widened(name);
  LPOLESTR names[] = {wide.data()};
  DISPID found = DISPID_UNKNOWN;
  HRESULT hr = dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &found);
  // Some script hosts' objects answer names through IDispatchEx alone.
  if (FAILED(hr) && hr != DISP_E_UNKNOWNNAME) {
    IDispatchEx* extended = nullptr;
    if (SUCCEEDED(dispatch_->QueryInterface(__uuidof(IDispatchEx), reinterpret_cast<void**>(&extended)))) {
      BSTR text = ::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
      hr = extended->GetDispID(text, fdexNameCaseInsensitive, &found);
      ::SysFreeString(text);
      extended->Release();
    }
  }
  if (id) *id = found;
  return hr;
}

sf::HRESULT ForeignObject::Invoke(sf::DISPID id, InvokeKind kind, std::span<Variant> args, Variant* result,
                                  ExcepInfo* error) {
  if (!dispatch_) return E_UNEXPECTED;
  try {
    PlatformArguments platformArgs(args);
    DISPID namedPut = DISPID_PROPERTYPUT;
    const bool put = kind == InvokeKind::PropertyPut || kind == InvokeKind::PropertyPutRef;
    DISPPARAMS params{platformArgs.Slots(), put ? &namedPut : nullptr, platformArgs.Count(), put ? 1u : 0u};
    VARIANT value;
    ::VariantInit(&value);
    EXCEPINFO info{};
    UINT argErr = 0;
    HRESULT hr =
        dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DispatchFlags(kind), &params, &value, &info, &argErr);
    if (hr == E_NOTIMPL) hr = InvokeExtended(id, DispatchFlags(kind), params, &value, &info);
    if (hr == DISP_E_EXCEPTION) {
      if (info.pfnDeferredFillIn) info.pfnDeferredFillIn(&info);
      if (error) *error = ExcepInfo{ErrorNumber(info), FromBstr(info.bstrDescription), FromBstr(info.bstrSource)};
      ::SysFreeString(info.bstrDescription);
      ::SysFreeString(info.bstrSource);
      ::SysFreeString(info.bstrHelpFile);
    } else if ((hr == DISP_E_TYPEMISMATCH || hr == DISP_E_OVERFLOW) && error && argErr < args.size()) {
      error->argument = args.size() - 1 - argErr;
    }
    if (SUCCEEDED(hr)) {
      platformArgs.WriteBack();
      if (result) *result = FromVariant(value);
    }
    ::VariantClear(&value);
    return hr;
  } catch (const AutomationError& e) {
    if (error) *error = ExcepInfo{e.Number(), e.Description(), e.Source()};
    return DISP_E_EXCEPTION;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace sf::win32
