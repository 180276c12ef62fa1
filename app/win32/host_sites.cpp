#include "app/win32/host_sites.h"

#include <cwchar>
#include <utility>

#include "platform/base/automation_error.h"
#include "platform/win32/com/variant_bridge.h"

namespace sf::app::native {

// ---------------------------------------------------------------------------
// Objects with properties by name
// ---------------------------------------------------------------------------

void NamedProperties::Set(const wchar_t* name, const VARIANT& value) {
  names_.emplace_back(name);
  values_.emplace_back();
  ::VariantInit(&values_.back());
  ::VariantCopy(&values_.back(), const_cast<VARIANT*>(&value));
}

NamedProperties::~NamedProperties() {
  for (VARIANT& v : values_) ::VariantClear(&v);
}

STDMETHODIMP NamedProperties::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ? static_cast<IDispatch*>(this) : nullptr;
  if (!*ppv) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

STDMETHODIMP NamedProperties::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

STDMETHODIMP NamedProperties::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  return DISP_E_BADINDEX;
}

// Names match without regard to case; a property's id is its place + 1.
STDMETHODIMP NamedProperties::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids) return E_POINTER;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  for (size_t k = 0; count > 0 && k < names_.size(); ++k)
    if (_wcsicmp(names[0], names_[k].c_str()) == 0) ids[0] = static_cast<DISPID>(k + 1);
  return count > 0 && ids[0] != DISPID_UNKNOWN ? S_OK : DISP_E_UNKNOWNNAME;
}

STDMETHODIMP NamedProperties::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) {
  if (id < 1 || static_cast<size_t>(id) > values_.size()) return DISP_E_MEMBERNOTFOUND;
  if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;  // read-only
  if (params && params->cArgs > 0) return DISP_E_BADPARAMCOUNT;
  if (!result) return S_OK;
  ::VariantInit(result);
  return ::VariantCopy(result, &values_[static_cast<size_t>(id - 1)]);
}

// ---------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------

STDMETHODIMP HostFrame::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleWindow) ||
                 IsEqualIID(riid, IID_IOleInPlaceUIWindow) || IsEqualIID(riid, IID_IOleInPlaceFrame)
             ? static_cast<IOleInPlaceFrame*>(this)
             : nullptr;
  if (!*ppv) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

STDMETHODIMP HostFrame::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = window_;
  return S_OK;
}

// ---------------------------------------------------------------------------
// A control's site
// ---------------------------------------------------------------------------

PanelSite::PanelSite(HostFrame* frame, HWND window, const RECT& place, Ambient ambient, NamedProperties* extended)
    : frame_(frame), window_(window), place_(place), ambient_(std::move(ambient)), extended_(extended) {
  frame_->AddRef();
  extended_->AddRef();
}

PanelSite::~PanelSite() {
  extended_->Release();
  frame_->Release();
}

STDMETHODIMP PanelSite::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite)) {
    *ppv = static_cast<IOleClientSite*>(this);
  } else if (IsEqualIID(riid, IID_IOleWindow) || IsEqualIID(riid, IID_IOleInPlaceSite)) {
    *ppv = static_cast<IOleInPlaceSite*>(this);
  } else if (IsEqualIID(riid, IID_IOleControlSite)) {
    *ppv = static_cast<IOleControlSite*>(this);
  } else if (IsEqualIID(riid, IID_IDispatch)) {
    *ppv = static_cast<IDispatch*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP PanelSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (!moniker) return E_POINTER;
  *moniker = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP PanelSite::GetContainer(IOleContainer** container) {
  if (!container) return E_POINTER;
  *container = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP PanelSite::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = window_;
  return S_OK;
}

STDMETHODIMP PanelSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                         LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
  if (!frame || !document || !position || !clip) return E_POINTER;
  frame_->AddRef();
  *frame = frame_;
  *document = nullptr;
  *position = place_;
  *clip = place_;
  if (info) {
    info->fMDIApp = FALSE;
    info->hwndFrame = window_;
    info->haccel = nullptr;
    info->cAccelEntries = 0;
  }
  return S_OK;
}

// A control that sizes itself (to its picture) has the place it asks for.
STDMETHODIMP PanelSite::OnPosRectChange(LPCRECT position) {
  if (!position) return E_POINTER;
  place_ = *position;
  return S_OK;
}

STDMETHODIMP PanelSite::GetExtendedControl(IDispatch** extended) {
  if (!extended) return E_POINTER;
  extended_->AddRef();
  *extended = extended_;
  return S_OK;
}

STDMETHODIMP PanelSite::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

STDMETHODIMP PanelSite::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  return DISP_E_BADINDEX;
}

STDMETHODIMP PanelSite::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) {
  if (!ids) return E_POINTER;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;
}

// The ambient properties by their standard ids; the container has no
// others.
STDMETHODIMP PanelSite::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) {
  if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
  if (!result) return E_POINTER;
  ::VariantInit(result);
  switch (id) {
    case DISPID_AMBIENT_DISPLAYNAME:
      result->vt = VT_BSTR;
      result->bstrVal = ::SysAllocString(ambient_.displayName.c_str());
      return result->bstrVal ? S_OK : E_OUTOFMEMORY;
    case DISPID_AMBIENT_USERMODE:
      result->vt = VT_BOOL;
      result->boolVal = ambient_.userMode ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    case DISPID_AMBIENT_BACKCOLOR:
    case DISPID_AMBIENT_FORECOLOR:
      result->vt = VT_I4;
      result->lVal = static_cast<LONG>(id == DISPID_AMBIENT_BACKCOLOR ? ambient_.backColor : ambient_.foreColor);
      return S_OK;
    case DISPID_AMBIENT_FONT:
      if (!ambient_.font) return DISP_E_MEMBERNOTFOUND;
      try {
        result->pdispVal = win32::ToPlatformFont(*ambient_.font);
      } catch (const AutomationError&) {
        return E_OUTOFMEMORY;
      }
      result->vt = VT_DISPATCH;
      return S_OK;
    default: return DISP_E_MEMBERNOTFOUND;
  }
}

}  // namespace sf::app::native
