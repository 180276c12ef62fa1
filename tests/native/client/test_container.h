// A container of our own for the native tests: the site of one control
// (client site, in-place site, ambient properties, and an extended
// control whose Parent is a form with a ScaleMode), and sinks that record
// the events and property changes a control raises. The objects live on
// their test's stack: their reference counts are fixed.
#pragma once

#include <cwchar>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "com_support.h"

namespace native {

// An automation object with read-only properties by name: the extended
// control of a site, the form it sits on.
class PropertyObject final : public IDispatch {
 public:
  // A property of that name and value (the object keeps a copy).
  void Set(const wchar_t* name, const VARIANT& value) {
    names_.emplace_back(name);
    values_.emplace_back();
    VariantInit(&values_.back());
    VariantCopy(&values_.back(), const_cast<VARIANT*>(&value));
  }
  ~PropertyObject() {
    for (VARIANT& v : values_) VariantClear(&v);
  }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ? this : nullptr;
    return *ppv ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    for (size_t k = 0; k < names_.size(); ++k)
      if (count > 0 && _wcsicmp(names[0], names_[k].c_str()) == 0) ids[0] = static_cast<DISPID>(k + 1);
    return count > 0 && ids[0] != DISPID_UNKNOWN ? S_OK : DISP_E_UNKNOWNNAME;
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
    if (id < 1 || static_cast<size_t>(id) > values_.size()) return DISP_E_MEMBERNOTFOUND;
    return result ? VariantCopy(result, &values_[static_cast<size_t>(id - 1)]) : S_OK;
  }

 private:
  std::vector<std::wstring> names_;
  std::vector<VARIANT> values_;
};

// The container itself, as its sites give it: the objects it holds, in
// the order it enumerates them. It lives on the test's stack.
class TestContainer final : public IOleContainer {
 public:
  std::vector<IUnknown*> objects;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv =
        IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IParseDisplayName) || IsEqualIID(riid, IID_IOleContainer)
            ? this
            : nullptr;
    return *ppv ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP ParseDisplayName(IBindCtx*, LPOLESTR, ULONG*, IMoniker**) override { return E_NOTIMPL; }
  STDMETHODIMP EnumObjects(DWORD, IEnumUnknown** result) override {
    if (!result) return E_POINTER;
    *result = new Enumerator(objects);
    return S_OK;
  }
  STDMETHODIMP LockContainer(BOOL) override { return S_OK; }

 private:
  // A snapshot of the objects, which its caller releases.
  class Enumerator final : public IEnumUnknown {
   public:
    explicit Enumerator(std::vector<IUnknown*> held) : objects_(std::move(held)) {
      for (IUnknown* o : objects_) o->AddRef();
    }
    ~Enumerator() {
      for (IUnknown* o : objects_) o->Release();
    }
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
      if (!ppv) return E_POINTER;
      *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IEnumUnknown) ? this : nullptr;
      if (!*ppv) return E_NOINTERFACE;
      AddRef();
      return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++count_; }
    STDMETHODIMP_(ULONG) Release() override {
      const ULONG left = --count_;
      if (left == 0) delete this;
      return left;
    }
    STDMETHODIMP Next(ULONG wanted, IUnknown** out, ULONG* fetched) override {
      ULONG n = 0;
      for (; n < wanted && next_ < objects_.size(); ++n, ++next_) {
        out[n] = objects_[next_];
        out[n]->AddRef();
      }
      if (fetched) *fetched = n;
      return n == wanted ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG n) override {
      next_ += n;
      return next_ <= objects_.size() ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override {
      next_ = 0;
      return S_OK;
    }
    STDMETHODIMP Clone(IEnumUnknown**) override { return E_NOTIMPL; }

   private:
    std::vector<IUnknown*> objects_;
    size_t next_ = 0;
    ULONG count_ = 1;
  };
};

// The container's side of one control: its client site, in-place site and
// ambient properties, and, when simpleFrame is set, the site of a simple
// frame. It lives on the test's stack; its counts are fixed.
class TestSite final : public IOleClientSite,
                       public IOleInPlaceSite,
                       public IOleControlSite,
                       public ISimpleFrameSite,
                       public IDispatch {
 public:
  explicit TestSite(HWND window) : window_(window) {}

  // ---- IUnknown ----
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite)) {
      *ppv = static_cast<IOleClientSite*>(this);
    } else if (IsEqualIID(riid, IID_IOleWindow) || IsEqualIID(riid, IID_IOleInPlaceSite)) {
      *ppv = static_cast<IOleInPlaceSite*>(this);
    } else if (IsEqualIID(riid, IID_IDispatch)) {
      *ppv = static_cast<IDispatch*>(this);
    } else if (IsEqualIID(riid, IID_IOleControlSite)) {
      *ppv = static_cast<IOleControlSite*>(this);
    } else if (IsEqualIID(riid, IID_ISimpleFrameSite) && simpleFrame) {
      *ppv = static_cast<ISimpleFrameSite*>(this);
    } else {
      return E_NOINTERFACE;
    }
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }

  // ---- IOleClientSite ----
  STDMETHODIMP SaveObject() override {
    ++saves;
    return S_OK;
  }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
    *moniker = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetContainer(IOleContainer** result) override {
    *result = container;
    return container ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP ShowObject() override { return S_OK; }
  STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

  // ---- IOleInPlaceSite ----
  STDMETHODIMP GetWindow(HWND* window) override {
    *window = window_;
    return S_OK;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnInPlaceActivate() override {
    ++activations;
    return S_OK;
  }
  STDMETHODIMP OnUIActivate() override { return S_OK; }
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position, LPRECT clip,
                                LPOLEINPLACEFRAMEINFO) override {
    *frame = nullptr;
    *document = nullptr;
    *position = place;
    *clip = place;
    return S_OK;
  }
  STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
  STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnInPlaceDeactivate() override {
    ++deactivations;
    return S_OK;
  }
  STDMETHODIMP DiscardUndoState() override { return S_OK; }
  STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
  STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

  // ---- IOleControlSite: the extended control is the form's ----
  STDMETHODIMP OnControlInfoChanged() override { return S_OK; }
  STDMETHODIMP LockInPlaceActive(BOOL) override { return S_OK; }
  STDMETHODIMP GetExtendedControl(IDispatch** extended) override {
    *extended = &extender;
    return S_OK;
  }
  STDMETHODIMP TransformCoords(POINTL*, POINTF*, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP TranslateAccelerator(MSG*, DWORD) override { return S_FALSE; }
  STDMETHODIMP OnFocus(BOOL) override { return S_OK; }
  STDMETHODIMP ShowPropertyFrame() override { return E_NOTIMPL; }

  // ---- ISimpleFrameSite: counts the messages it sees, and keeps those
  // of the kind kept (the control does not handle them) ----
  STDMETHODIMP PreMessageFilter(HWND, UINT message, WPARAM, LPARAM, LRESULT* result, DWORD* cookie) override {
    ++filtered;
    *cookie = message;
    if (message != kept) return S_OK;
    *result = 0;
    return S_FALSE;
  }
  STDMETHODIMP PostMessageFilter(HWND, UINT message, WPARAM, LPARAM, LRESULT*, DWORD cookie) override {
    if (cookie == message) ++postFiltered;
    return S_OK;
  }

  // A form with that ScaleMode for the control's Parent (none: a Parent
  // without ScaleMode).
  void SetParentScaleMode(int scaleMode) {
    VARIANT mode{};
    mode.vt = VT_I2;
    mode.iVal = static_cast<SHORT>(scaleMode);
    if (scaleMode >= 0) form.Set(L"ScaleMode", mode);
    VARIANT parent{};
    parent.vt = VT_DISPATCH;
    parent.pdispVal = &form;
    extender.Set(L"Parent", parent);
  }
  PropertyObject form;
  PropertyObject extender;

  // ---- IDispatch: the ambient properties ----
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
    if (!result) return E_POINTER;
    if (id == DISPID_AMBIENT_DISPLAYNAME) {
      result->vt = VT_BSTR;
      result->bstrVal = SysAllocString(displayName.c_str());
      return S_OK;
    }
    if (id == DISPID_AMBIENT_USERMODE) {
      result->vt = VT_BOOL;
      result->boolVal = userMode ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

  IOleContainer* container = nullptr;
  bool simpleFrame = false;
  UINT kept = 0;
  int filtered = 0;
  int postFiltered = 0;
  RECT place{10, 20, 110, 70};
  std::wstring displayName = L"Panel7";
  bool userMode = true;
  int activations = 0;
  int deactivations = 0;
  int saves = 0;

 private:
  HWND window_;
};

// Records the events a control raises, with their arguments; onEvent, when
// set, runs after each is recorded.
class EventSink final : public IDispatch {
 public:
  std::function<void()> onEvent;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, DIID___Sheenframe)
               ? this
               : nullptr;
    return *ppv ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    std::wstring event = std::to_wstring(id);
    // The arguments, first first (the platform passes them last first),
    // each by reference.
    for (UINT i = params->cArgs; i-- > 0;) {
      VARIANT value;
      VariantInit(&value);
      VariantCopyInd(&value, &params->rgvarg[i]);
      if (value.vt == VT_R4) {
        // Every digit a single holds, so that a reader gets the same single.
        wchar_t text[32];
        swprintf(text, 32, L"%.9g", static_cast<double>(value.fltVal));
        event += L" " + std::wstring(text);
      } else {
        VariantChangeType(&value, &value, 0, VT_BSTR);
        event += L" " + std::wstring(value.vt == VT_BSTR ? value.bstrVal : L"?");
      }
      VariantClear(&value);
    }
    events.push_back(event);
    if (onEvent) onEvent();
    return S_OK;
  }

  std::vector<std::wstring> events;
};

class PropertySink final : public IPropertyNotifySink {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPropertyNotifySink) ? this : nullptr;
    return *ppv ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP OnChanged(DISPID id) override {
    changed.push_back(id);
    return S_OK;
  }
  STDMETHODIMP OnRequestEdit(DISPID) override { return S_OK; }

  std::vector<DISPID> changed;
};

}  // namespace native
