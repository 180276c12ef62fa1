#include "platform/win32/com/com_object.h"

#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/ole/font_object.h"
#include "platform/ole/picture.h"
#include "platform/win32/com/dual_vtable.h"
#include "platform/win32/com/error_info.h"
#include "platform/win32/com/module_type_library.h"
#include "platform/win32/com/variant_bridge.h"
#include "platform/win32/com/wide_text.h"

namespace sf::win32 {

namespace {

// Every face alive, by the object it stands for, so that an object handed
// out twice is the same object to the client both times.
std::unordered_map<DispatchObject*, ComObject*>& Faces() {
  static std::unordered_map<DispatchObject*, ComObject*> faces;
  return faces;
}

InvokeKind KindOf(WORD flags) {
  if (flags & DISPATCH_PROPERTYPUTREF) return InvokeKind::PropertyPutRef;
  if (flags & DISPATCH_PROPERTYPUT) return InvokeKind::PropertyPut;
  if (flags & DISPATCH_METHOD) return InvokeKind::Method;
  return InvokeKind::PropertyGet;
}

// A put names its value DISPID_PROPERTYPUT; no member takes other named
// arguments.
HRESULT CheckNamedArguments(InvokeKind kind, const DISPPARAMS& params) {
  const bool put = kind == InvokeKind::PropertyPut || kind == InvokeKind::PropertyPutRef;
  if (params.cNamedArgs == 0) return S_OK;
  if (!params.rgdispidNamedArgs) return E_INVALIDARG;
  if (put && params.cNamedArgs == 1 && params.rgdispidNamedArgs[0] == DISPID_PROPERTYPUT) return S_OK;
  return DISP_E_NONAMEDARGS;
}

bool IsNumber(VarType type) {
  return type == VarType::Integer || type == VarType::Long || type == VarType::Single || type == VarType::Double ||
         type == VarType::Currency || type == VarType::Boolean;
}

// Whether the call left a value as it came: the same value, or the number
// it was read as (a number of another type, a string of digits) unchanged.
bool SameValue(const Variant& given, const Variant& now) {
  if (given == now) return true;
  if (!IsNumber(now.ValueType())) return false;
  if (!IsNumber(given.ValueType()) && given.ValueType() != VarType::String) return false;
  try {
    return given.ToDouble() == now.ToDouble();
  } catch (const AutomationError&) {
    return false;
  }
}

// A caller's arguments in the system's order (the platform passes them
// last first): by-reference ones as references to copies of the caller's
// variables, which are written back after the call.
class CallerArguments {
 public:
  explicit CallerArguments(const DISPPARAMS& params)
      : params_(params), values_(params.cArgs), given_(params.cArgs), args_(params.cArgs) {
    for (size_t i = 0; i < values_.size(); ++i) {
      const VARIANT& arg = Platform(i);
      try {
        values_[i] = FromVariant(arg);
      } catch (const AutomationError&) {
        if (!unconverted_) unconverted_ = i;
      }
      given_[i] = values_[i];
      args_[i] = (arg.vt & VT_BYREF) ? Variant::ByRef(values_[i]) : values_[i];
    }
  }

  std::span<Variant> Values() { return args_; }
  size_t Count() const { return args_.size(); }
  // The first argument that no Variant holds (an array, a record).
  std::optional<size_t> Unconverted() const { return unconverted_; }
  // Where the platform keeps argument i, as puArgErr counts.
  UINT PlatformIndex(size_t i) const { return static_cast<UINT>(args_.size() - 1 - i); }
  // A variable whose value the call left as it was keeps its own type too
  // (a member that takes a Double by reference does not make an Integer
  // variable a Double).
  void WriteBack() const {
    for (size_t i = 0; i < values_.size(); ++i)
      if ((Platform(i).vt & VT_BYREF) && !SameValue(given_[i], values_[i])) WriteThrough(values_[i], Platform(i));
  }

 private:
  const VARIANT& Platform(size_t i) const { return params_.rgvarg[PlatformIndex(i)]; }

  const DISPPARAMS& params_;
  std::vector<Variant> values_;
  std::vector<Variant> given_;  // the values as they came
  std::vector<Variant> args_;
  std::optional<size_t> unconverted_;
};

void FillException(const ExcepInfo& error, EXCEPINFO* exception) {
  if (!exception) return;
  *exception = EXCEPINFO{};
  exception->scode = ControlErrorResult(error.number);
  exception->bstrDescription = ToBstr(error.description);
  exception->bstrSource = ToBstr(error.source);
}

}  // namespace

ComObject* ComObject::Create(Ref<DispatchObject> object, const typelib::CoClassInfo& served,
                             std::unique_ptr<ControlPersistence> control) {
  return new ComObject(std::move(object), &served, std::move(control));
}

ComObject::ComObject(Ref<DispatchObject> object, const typelib::CoClassInfo* served,
                     std::unique_ptr<ControlPersistence> control)
    : dual_{DualVtableOf(served ? served->defaultInterface : nullptr), this},
      object_(std::move(object)),
      served_(served),
      control_(std::move(control)) {
  Faces()[object_.get()] = this;
  if (control_) control_->SetOuter(reinterpret_cast<IUnknown*>(&dual_));
}

ComObject::~ComObject() {
  // The control hears Terminate while its face still exists.
  control_.reset();
  Faces().erase(object_.get());
}

long ComObject::LiveCount() { return static_cast<long>(Faces().size()); }

IDispatch* ComObject::DispatchOf(const Ref<DispatchObject>& object) {
  if (!object) return nullptr;
  if (const auto it = Faces().find(object.get()); it != Faces().end()) {
    it->second->AddRef();
    return it->second->Dispatch();
  }
  return (new ComObject(object, nullptr, nullptr))->Dispatch();
}

DispatchObject* ComObject::ObjectOf(IUnknown* unknown) {
  if (!unknown) return nullptr;
  IUnknown* identity = nullptr;
  if (FAILED(unknown->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)))) return nullptr;
  const auto* face = reinterpret_cast<const DualInterface*>(identity);
  DispatchObject* object = IsDualVtable(face->vtable) ? face->owner->object_.get() : nullptr;
  identity->Release();
  return object;
}

// ---------------------------------------------------------------------------
// IUnknown
// ---------------------------------------------------------------------------

IID ComObject::DualIid() const {
  IID iid = IID_NULL;
  if (served_) ParseGuid(served_->defaultInterface->iid, &iid);
  return iid;
}

bool ComObject::Implements(REFIID riid) const {
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) return true;
  if (served_) return IsEqualIID(riid, DualIid());
  // The system's code's own fonts and pictures answer for the platform's
  // dispatch interfaces of fonts and pictures.
  if (dynamic_cast<FontObject*>(object_.get())) return IsEqualIID(riid, IID_IFontDisp);
  if (dynamic_cast<Picture*>(object_.get())) return IsEqualIID(riid, IID_IPictureDisp);
  return false;
}

STDMETHODIMP ComObject::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (Implements(riid)) {
    *ppv = &dual_;
  } else if (served_ && IsEqualIID(riid, IID_ISupportErrorInfo)) {
    *ppv = static_cast<ISupportErrorInfo*>(this);
  } else if (served_ && (IsEqualIID(riid, IID_IProvideClassInfo) || IsEqualIID(riid, IID_IProvideClassInfo2))) {
    *ppv = static_cast<IProvideClassInfo2*>(this);
  } else if (control_ && (IsEqualIID(riid, IID_IPersist) || IsEqualIID(riid, IID_IPersistStreamInit) ||
                          IsEqualIID(riid, IID_IPersistStream))) {
    // IPersistStream's functions are the first of IPersistStreamInit's.
    *ppv = static_cast<IPersistStreamInit*>(this);
  } else if (control_ && IsEqualIID(riid, IID_IPersistStorage)) {
    *ppv = static_cast<IPersistStorage*>(this);
  } else if (control_ && IsEqualIID(riid, IID_IPersistPropertyBag)) {
    *ppv = static_cast<IPersistPropertyBag*>(this);
  } else if (control_) {
    return control_->QueryControlInterface(riid, ppv);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) ComObject::AddRef() { return static_cast<ULONG>(++refs_); }

STDMETHODIMP_(ULONG) ComObject::Release() {
  const LONG left = --refs_;
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

// ---------------------------------------------------------------------------
// IDispatch
// ---------------------------------------------------------------------------

namespace {

// The object stays for the whole of a call into it, also when what the call
// raises (an event, a drag) makes its caller let it go.
class CallHold {
 public:
  explicit CallHold(ComObject& object) : object_(object) { object_.AddRef(); }
  ~CallHold() { object_.Release(); }
  CallHold(const CallHold&) = delete;
  CallHold& operator=(const CallHold&) = delete;

 private:
  ComObject& object_;
};

}  // namespace

HRESULT ComObject::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = served_ ? 1 : 0;
  return S_OK;
}

HRESULT ComObject::GetTypeInfo(UINT index, LCID /*lcid*/, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  if (!served_ || index != 0) return DISP_E_BADINDEX;
  return ModuleTypeInfo(DualIid(), info);
}

HRESULT ComObject::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID /*lcid*/, DISPID* ids) {
  if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (!names || !ids) return E_POINTER;
  if (count == 0) return S_OK;
  sf::DISPID id = DISPID_UNKNOWN;
  HRESULT hr = object_->GetIDsOfNames(Narrowed(names[0]), &id);
  ids[0] = id;
  // No member has named parameters.
  for (UINT i = 1; i < count; ++i) {
    ids[i] = DISPID_UNKNOWN;
    hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT ComObject::Invoke(DISPID id, REFIID riid, LCID /*lcid*/, WORD flags, DISPPARAMS* params, VARIANT* result,
                          EXCEPINFO* exception, UINT* argErr) {
  if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (!params || (params->cArgs > 0 && !params->rgvarg)) return E_INVALIDARG;
  const InvokeKind kind = KindOf(flags);
  if (const HRESULT hr = CheckNamedArguments(kind, *params); FAILED(hr)) return hr;
  const CallHold hold(*this);
  try {
    EnsureInitialized();
    CallerArguments args(*params);
    if (args.Unconverted()) {
      if (argErr) *argErr = args.PlatformIndex(*args.Unconverted());
      return DISP_E_TYPEMISMATCH;
    }
    Variant value;
    ExcepInfo error;
    HRESULT hr = object_->Invoke(id, kind, args.Values(), &value, &error);
    // A script's Set may ask for a put by reference of a property that is
    // only put by value.
    if (hr == DISP_E_MEMBERNOTFOUND && kind == InvokeKind::PropertyPutRef && (flags & DISPATCH_PROPERTYPUT))
      hr = object_->Invoke(id, InvokeKind::PropertyPut, args.Values(), &value, &error);
    if (hr == DISP_E_EXCEPTION) FillException(error, exception);
    if ((hr == DISP_E_TYPEMISMATCH || hr == DISP_E_OVERFLOW) && argErr && error.argument < args.Count())
      *argErr = args.PlatformIndex(error.argument);
    if (FAILED(hr)) return hr;
    args.WriteBack();
    return result ? ToVariant(value, result) : S_OK;
  } catch (const AutomationError& e) {
    FillException(ExcepInfo{e.Number(), e.Description(), e.Source()}, exception);
    return DISP_E_EXCEPTION;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT ComObject::CallMember(const typelib::MemberInfo& member, std::span<Variant> args, Variant* result) {
  const CallHold hold(*this);
  try {
    EnsureInitialized();
    ExcepInfo error;
    const HRESULT hr = object_->Invoke(member.id, static_cast<InvokeKind>(member.kind), args, result, &error);
    if (hr != DISP_E_EXCEPTION) return hr;
    ReportError(error, DualIid());
    return ControlErrorResult(error.number);
  } catch (const AutomationError& e) {
    ReportError(ExcepInfo{e.Number(), e.Description(), e.Source()}, DualIid());
    return ControlErrorResult(e.Number());
  }
}

// ---------------------------------------------------------------------------
// ISupportErrorInfo, IProvideClassInfo2
// ---------------------------------------------------------------------------

STDMETHODIMP ComObject::InterfaceSupportsErrorInfo(REFIID riid) { return IsEqualIID(riid, DualIid()) ? S_OK : S_FALSE; }

STDMETHODIMP ComObject::GetClassInfo(ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  CLSID clsid{};
  if (!served_ || !ParseGuid(served_->clsid, &clsid)) return E_UNEXPECTED;
  return ModuleTypeInfo(clsid, info);
}

STDMETHODIMP ComObject::GetGUID(DWORD kind, GUID* guid) {
  if (!guid) return E_POINTER;
  *guid = GUID_NULL;
  if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
  if (!served_ || !served_->defaultSource) return E_UNEXPECTED;
  return ParseGuid(served_->defaultSource->iid, guid) ? S_OK : E_UNEXPECTED;
}

// ---------------------------------------------------------------------------
// Persistence (control classes)
// ---------------------------------------------------------------------------

void ComObject::EnsureInitialized() {
  if (control_ && !control_->Initialized()) control_->InitNew();
}

STDMETHODIMP ComObject::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  return served_ && ParseGuid(served_->clsid, clsid) ? S_OK : E_UNEXPECTED;
}

STDMETHODIMP ComObject::IsDirty() { return control_ && control_->Dirty() ? S_OK : S_FALSE; }
STDMETHODIMP ComObject::InitNew() { return control_ ? control_->InitNew() : E_UNEXPECTED; }
STDMETHODIMP ComObject::Load(LPSTREAM stream) { return control_ ? control_->Load(stream) : E_UNEXPECTED; }
STDMETHODIMP ComObject::Save(LPSTREAM stream, BOOL clearDirty) {
  return control_ ? control_->Save(stream, clearDirty != FALSE) : E_UNEXPECTED;
}
STDMETHODIMP ComObject::GetSizeMax(ULARGE_INTEGER* size) {
  return control_ ? control_->GetSizeMax(size) : E_UNEXPECTED;
}
STDMETHODIMP ComObject::Load(IPropertyBag* bag, IErrorLog* log) {
  return control_ ? control_->Load(bag, log) : E_UNEXPECTED;
}
STDMETHODIMP ComObject::Save(IPropertyBag* bag, BOOL clearDirty, BOOL /*saveAll*/) {
  return control_ ? control_->Save(bag, clearDirty != FALSE) : E_UNEXPECTED;
}

namespace {

// The stream of a compound file that holds a control's properties.
constexpr wchar_t kContents[] = L"Contents";

}  // namespace

STDMETHODIMP ComObject::InitNew(IStorage* storage) {
  if (!storage) return E_POINTER;
  return InitNew();
}

STDMETHODIMP ComObject::Load(IStorage* storage) {
  if (!storage) return E_POINTER;
  if (!control_) return E_UNEXPECTED;
  IStream* stream = nullptr;
  HRESULT hr = storage->OpenStream(kContents, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
  if (FAILED(hr)) return hr;
  hr = control_->Load(stream);
  stream->Release();
  return hr;
}

STDMETHODIMP ComObject::Save(IStorage* storage, BOOL /*sameAsLoad*/) {
  if (!storage) return E_POINTER;
  if (!control_) return E_UNEXPECTED;
  IStream* stream = nullptr;
  HRESULT hr = storage->CreateStream(kContents, STGM_WRITE | STGM_CREATE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream);
  if (FAILED(hr)) return hr;
  hr = control_->Save(stream, true);
  stream->Release();
  return hr;
}

}  // namespace sf::win32
