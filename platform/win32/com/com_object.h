// The COM face of a dispatch object of the system's code: what the
// platform's clients hold when the server hands out an instance of its
// classes, or when one of those passes them an object (a font, a
// collection, the ambient properties).
//
// Its identity (IUnknown) is its IDispatch, and for an instance of a served
// class that interface pointer is also the class's dual interface: a
// function table whose members follow IDispatch's in the type library's
// order (dual_vtable.h), each converting its arguments and calling the
// object's Invoke. Errors reach vtable callers as control errors
// (0x800A0000 + the run-time error number) with the error's text through
// SetErrorInfo, and IDispatch callers through EXCEPINFO.
//
// An instance of a served control class also persists through
// IPersistStreamInit and IPersistPropertyBag, through the persistence its
// class object gives it.
#pragma once

#include <memory>
#include <span>

#include "platform/ole/dispatch_object.h"
#include "platform/ole/variant.h"
#include "platform/win32/windows_api.h"
#include "typelib/type_library.h"

namespace sf::win32 {

using AnyFunction = void (*)();

// What the face of a control offers beyond dispatch: its persistence and
// the OLE control interfaces, which the run time's side of the control
// implements (control_host.h). Its interfaces belong to the face: their
// IUnknown is the face's.
class ControlPersistence {
 public:
  virtual ~ControlPersistence() = default;
  // The face whose identity the control's interfaces share; set once, when
  // the face is made.
  virtual void SetOuter(IUnknown* outer) = 0;
  // The control's own interfaces (IOleObject, IViewObject, ...), with a
  // reference; E_NOINTERFACE for others.
  virtual HRESULT QueryControlInterface(REFIID riid, void** ppv) = 0;
  // Whether InitNew or a Load ran.
  virtual bool Initialized() const = 0;
  // Whether a property changed since the last InitNew, Load or clearing
  // Save.
  virtual bool Dirty() const = 0;
  virtual HRESULT InitNew() = 0;
  virtual HRESULT Load(IPropertyBag* bag, IErrorLog* log) = 0;
  virtual HRESULT Save(IPropertyBag* bag, bool clearDirty) = 0;
  virtual HRESULT Load(IStream* stream) = 0;
  virtual HRESULT Save(IStream* stream, bool clearDirty) = 0;
  virtual HRESULT GetSizeMax(ULARGE_INTEGER* size) = 0;
  // The window of the container that holds the control (its site's
  // window); null while no container holds it.
  virtual HWND ContainerWindow() { return nullptr; }
};

// The window of the container whose control this thread is calling now:
// that of the innermost call into a control's member that is still
// running, null when that control has no container or no such call runs.
// The dialogs that a control shows from its members belong to it.
HWND CallingContainerWindow();

// The interface pointer a client holds: a function table and its object.
struct DualInterface {
  const AnyFunction* vtable;
  class ComObject* owner;
};

class ComObject final : public ISupportErrorInfo,
                        public IProvideClassInfo2,
                        public IPersistStreamInit,
                        public IPersistPropertyBag,
                        public IPersistStorage {
 public:
  // The face of a new instance of a served class, with one reference; a
  // control's face persists through control (made for the object).
  static ComObject* Create(Ref<DispatchObject> object, const typelib::CoClassInfo& served,
                           std::unique_ptr<ControlPersistence> control = nullptr);
  // The face of any object of the system's, with a reference for the
  // caller: the one it already has, or a new dispatch-only one.
  static IDispatch* DispatchOf(const Ref<DispatchObject>& object);
  // The object behind a face of this layer's, or null for anyone else's.
  static DispatchObject* ObjectOf(IUnknown* unknown);
  // How many faces are alive, for DllCanUnloadNow.
  static long LiveCount();

  IDispatch* Dispatch() { return reinterpret_cast<IDispatch*>(&dual_); }

  // ---- IUnknown, for every interface ----
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // ---- IDispatch, through the dual interface's table ----
  HRESULT GetTypeInfoCount(UINT* count);
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info);
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids);
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argErr);
  // One member of the dual interface, its arguments converted already.
  HRESULT CallMember(const typelib::MemberInfo& member, std::span<Variant> args, Variant* result);

  // ---- ISupportErrorInfo ----
  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID riid) override;

  // ---- IProvideClassInfo2 ----
  STDMETHODIMP GetClassInfo(ITypeInfo** info) override;
  STDMETHODIMP GetGUID(DWORD kind, GUID* guid) override;

  // ---- IPersistStreamInit (and IPersistStream), IPersistPropertyBag and
  // IPersistStorage (the stream "Contents" of a compound file) ----
  STDMETHODIMP GetClassID(CLSID* clsid) override;
  STDMETHODIMP IsDirty() override;
  STDMETHODIMP Load(LPSTREAM stream) override;
  STDMETHODIMP Save(LPSTREAM stream, BOOL clearDirty) override;
  STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;
  STDMETHODIMP InitNew() override;
  STDMETHODIMP Load(IPropertyBag* bag, IErrorLog* log) override;
  STDMETHODIMP Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) override;
  STDMETHODIMP InitNew(IStorage* storage) override;
  STDMETHODIMP Load(IStorage* storage) override;
  STDMETHODIMP Save(IStorage* storage, BOOL sameAsLoad) override;
  STDMETHODIMP SaveCompleted(IStorage*) override { return S_OK; }
  STDMETHODIMP HandsOffStorage() override { return S_OK; }

 private:
  ComObject(Ref<DispatchObject> object, const typelib::CoClassInfo* served,
            std::unique_ptr<ControlPersistence> control);
  ~ComObject();
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  class CallScope;

  bool Implements(REFIID riid) const;
  // The dual interface's identifier, or IID_NULL for a dispatch-only face.
  IID DualIid() const;
  // A control that no one has initialised takes its defaults before its
  // first call, as if its client had called InitNew.
  void EnsureInitialized();

  DualInterface dual_;
  Ref<DispatchObject> object_;
  const typelib::CoClassInfo* served_;
  std::unique_ptr<ControlPersistence> control_;
  LONG refs_ = 1;
};

}  // namespace sf::win32
