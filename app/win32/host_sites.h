// The container's side of the controls it places, as COM objects of the
// platform: the frame (IOleInPlaceFrame) of the form's window, each
// control's site (its client site, in-place site, control site and ambient
// properties), and the automation objects a control reaches through its
// site: its extended control, whose Parent is the form with its ScaleMode.
//
// Every object counts its references; the host holds one of each it makes
// and lets it go when the control has left.
#pragma once

// <windows.h> by way of the layer's header, after the sf:: headers.
#include "platform/win32/windows_api.h"
//
#include <atomic>
#include <string>
#include <vector>

namespace sf::app::native {

// The platform's types under their own names, before the sf:: API's of the
// same names.
using ::BOOL;
using ::COLORREF;
using ::DISPID;
using ::DWORD;
using ::HDC;
using ::HRESULT;
using ::HRGN;
using ::HWND;
using ::LONG;
using ::OLE_COLOR;
using ::POINT;
using ::RECT;
using ::SIZE;
using ::VARIANT_BOOL;

// The reference count of a COM object of the host's; the object goes with
// its last reference.
class Counted {
 public:
  virtual ~Counted() = default;
  ULONG AddRefCount() { return ++count_; }
  ULONG ReleaseCount() {
    const ULONG left = --count_;
    if (left == 0) delete this;
    return left;
  }

 private:
  std::atomic<ULONG> count_{1};
};

// An automation object with read-only properties by name: the form as its
// controls' Parent, and each control's extended control.
class NamedProperties final : public IDispatch, public Counted {
 public:
  // A property of that name and value (the object keeps a copy).
  void Set(const wchar_t* name, const VARIANT& value);
  ~NamedProperties() override;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override { return AddRefCount(); }
  STDMETHODIMP_(ULONG) Release() override { return ReleaseCount(); }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                      UINT*) override;

 private:
  std::vector<std::wstring> names_;
  std::vector<VARIANT> values_;
};

// The frame of the form's window: it has no menus, tool space or status
// line to share with an active control.
class HostFrame final : public IOleInPlaceFrame, public Counted {
 public:
  explicit HostFrame(HWND window) : window_(window) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override { return AddRefCount(); }
  STDMETHODIMP_(ULONG) Release() override { return ReleaseCount(); }
  STDMETHODIMP GetWindow(HWND* window) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
  STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
  STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
  STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
  STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

 private:
  HWND window_;
};

// What a site tells its control of the container (the ambient properties).
struct Ambient {
  std::wstring displayName;
  bool userMode = true;
  OLE_COLOR backColor = 0x8000000F;
  OLE_COLOR foreColor = 0x80000012;
  // The container's font: each read gives a new font object of the
  // platform's (IFontDisp) with its attributes, so that a control that
  // takes it and changes it changes only its own.
  Ref<FontObject> font;
};

// One control's place on the form: where its window goes in the form's
// window, and what the control hears of its container.
class PanelSite final : public IOleClientSite,
                        public IOleInPlaceSite,
                        public IOleControlSite,
                        public IDispatch,
                        public Counted {
 public:
  // frame and extended are held for the site's life.
  PanelSite(HostFrame* frame, HWND window, const RECT& place, Ambient ambient, NamedProperties* extended);
  ~PanelSite() override;

  // ---- IUnknown ----
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override { return AddRefCount(); }
  STDMETHODIMP_(ULONG) Release() override { return ReleaseCount(); }

  // ---- IOleClientSite ----
  STDMETHODIMP SaveObject() override { return S_OK; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override;
  STDMETHODIMP GetContainer(IOleContainer** container) override;
  STDMETHODIMP ShowObject() override { return S_OK; }
  STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

  // ---- IOleInPlaceSite ----
  STDMETHODIMP GetWindow(HWND* window) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnUIActivate() override { return S_OK; }
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position, LPRECT clip,
                                LPOLEINPLACEFRAMEINFO info) override;
  STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
  STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
  STDMETHODIMP DiscardUndoState() override { return S_OK; }
  STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
  STDMETHODIMP OnPosRectChange(LPCRECT position) override;

  // ---- IOleControlSite ----
  STDMETHODIMP OnControlInfoChanged() override { return S_OK; }
  STDMETHODIMP LockInPlaceActive(BOOL) override { return S_OK; }
  STDMETHODIMP GetExtendedControl(IDispatch** extended) override;
  STDMETHODIMP TransformCoords(POINTL*, POINTF*, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP TranslateAccelerator(MSG*, DWORD) override { return S_FALSE; }
  STDMETHODIMP OnFocus(BOOL) override { return S_OK; }
  STDMETHODIMP ShowPropertyFrame() override { return E_NOTIMPL; }

  // ---- IDispatch: the ambient properties ----
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override;

  const RECT& Place() const { return place_; }

 private:
  HostFrame* frame_;
  HWND window_;
  RECT place_;
  Ambient ambient_;
  NamedProperties* extended_;
};

}  // namespace sf::app::native
