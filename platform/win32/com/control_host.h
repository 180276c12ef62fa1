// The run time's side of a control that a client of the platform holds: it
// delivers the notifications a container of the run time would (Initialize
// when the face is made, InitProperties for InitNew, ReadProperties and
// WriteProperties for the platform's property bags and streams, Show and
// Resize as the container places it, the mouse's notifications from the
// window's messages, Terminate when the face goes), and it is the control
// to the container: IOleObject, in-place activation in the container's
// window, IViewObjectEx, IOleControl and the connection points of the
// events and of property changes. OLE drag and drop goes through the
// platform's (ole_drag_drop.h): the surface window is a drop target while
// the control takes drops, and OLEDrag runs the platform's DoDragDrop. Until a container takes the control, it
// stands in for one: the surface is a hidden window of its own.
#pragma once

#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "platform/base/automation_error.h"
#include "platform/runtime/ambient_properties.h"
#include "platform/runtime/property_bag.h"
#include "platform/runtime/user_control.h"
#include "platform/win32/com/com_object.h"
#include "platform/win32/windows_api.h"

namespace sf::win32 {

class DropTarget;
class EventPoint;
class PropertyNotifyPoint;

class ControlHost final : public runtime::UserControlSite,
                          public ControlPersistence,
                          public IOleObject,
                          public IOleInPlaceObject,
                          public IOleInPlaceActiveObject,
                          public IOleControl,
                          public IViewObjectEx,
                          public IConnectionPointContainer {
 public:
  // Takes the control's site and delivers Initialize. object is the
  // control's dispatch object (its events' connection point).
  ControlHost(runtime::HostedControl& control, DispatchObject& object, const typelib::CoClassInfo& served);
  // Leaves the container, delivers Terminate and gives the site back.
  ~ControlHost() override;
  ControlHost(const ControlHost&) = delete;
  ControlHost& operator=(const ControlHost&) = delete;

  // ---- ControlPersistence (a second InitNew or Load is E_UNEXPECTED) ----
  void SetOuter(IUnknown* outer) override { outer_ = outer; }
  HRESULT QueryControlInterface(REFIID riid, void** ppv) override;
  bool Initialized() const override { return initialized_; }
  bool Dirty() const override { return dirty_; }
  HRESULT InitNew() override;
  HRESULT Load(IPropertyBag* bag, IErrorLog* log) override;
  HRESULT Save(IPropertyBag* bag, bool clearDirty) override;
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, bool clearDirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override;

  // ---- UserControlSite: the container, as the control sees it ----
  Ref<DispatchObject> Parent() override;
  Ref<runtime::AmbientProperties> Ambient() override { return ambient_; }
  std::vector<Ref<DispatchObject>> ContainedControls() override;
  void OnPropertyChanged(std::string_view name) override;
  void OnRefresh() override;
  void RunDrag(runtime::DragSession& session) override;
  void OnDropModeChanged() override { UpdateDropTarget(); }

  // ---- IUnknown: the face's ----
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return outer_->QueryInterface(riid, ppv); }
  STDMETHODIMP_(ULONG) AddRef() override { return outer_->AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return outer_->Release(); }

  // ---- IOleObject ----
  STDMETHODIMP SetClientSite(IOleClientSite* site) override;
  STDMETHODIMP GetClientSite(IOleClientSite** site) override;
  STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  STDMETHODIMP Close(DWORD saveOption) override;
  STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override;
  STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetClipboardData(DWORD, IDataObject** data) override;
  STDMETHODIMP DoVerb(LONG verb, LPMSG message, IOleClientSite* site, LONG index, HWND parent,
                      LPCRECT position) override;
  STDMETHODIMP EnumVerbs(IEnumOLEVERB** verbs) override;
  STDMETHODIMP Update() override { return S_OK; }
  STDMETHODIMP IsUpToDate() override { return S_OK; }
  STDMETHODIMP GetUserClassID(CLSID* clsid) override;
  STDMETHODIMP GetUserType(DWORD form, LPOLESTR* name) override;
  STDMETHODIMP SetExtent(DWORD aspect, SIZEL* size) override;
  STDMETHODIMP GetExtent(DWORD aspect, SIZEL* size) override;
  STDMETHODIMP Advise(IAdviseSink* sink, DWORD* cookie) override;
  STDMETHODIMP Unadvise(DWORD cookie) override;
  STDMETHODIMP EnumAdvise(IEnumSTATDATA** advises) override;
  STDMETHODIMP GetMiscStatus(DWORD aspect, DWORD* status) override;
  STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

  // ---- IOleWindow, IOleInPlaceObject, IOleInPlaceActiveObject ----
  STDMETHODIMP GetWindow(HWND* window) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP InPlaceDeactivate() override;
  STDMETHODIMP UIDeactivate() override;
  STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT clip) override;
  STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }
  STDMETHODIMP TranslateAccelerator(LPMSG) override { return S_FALSE; }
  STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }

  // ---- IOleControl ----
  STDMETHODIMP GetControlInfo(CONTROLINFO* info) override;
  STDMETHODIMP OnMnemonic(MSG*) override { return S_OK; }
  STDMETHODIMP OnAmbientPropertyChange(DISPID id) override;
  STDMETHODIMP FreezeEvents(BOOL freeze) override;

  // ---- IViewObject, IViewObject2, IViewObjectEx ----
  STDMETHODIMP Draw(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* target, HDC targetInfo, HDC dc,
                    LPCRECTL bounds, LPCRECTL windowBounds, BOOL(STDMETHODCALLTYPE* progress)(ULONG_PTR),
                    ULONG_PTR progressArgument) override;
  STDMETHODIMP GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colors) override;
  STDMETHODIMP Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP Unfreeze(DWORD) override { return OLE_E_NOCONNECTION; }
  STDMETHODIMP SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override;
  STDMETHODIMP GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override;
  STDMETHODIMP GetExtent(DWORD aspect, LONG index, DVTARGETDEVICE* target, LPSIZEL size) override;
  STDMETHODIMP GetRect(DWORD aspect, LPRECTL rect) override;
  STDMETHODIMP GetViewStatus(DWORD* status) override;
  STDMETHODIMP QueryHitPoint(DWORD aspect, LPCRECT bounds, POINT location, LONG closeHint, DWORD* result) override;
  STDMETHODIMP QueryHitRect(DWORD aspect, LPCRECT bounds, LPCRECT rect, LONG closeHint, DWORD* result) override;
  STDMETHODIMP GetNaturalExtent(DWORD, LONG, DVTARGETDEVICE*, HDC, DVEXTENTINFO*, LPSIZEL) override {
    return E_NOTIMPL;
  }

  // ---- IConnectionPointContainer ----
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) override;
  STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

  // Whether the container holds the events back (FreezeEvents).
  bool EventsFrozen() const { return frozen_ > 0; }
  IUnknown* Outer() const { return outer_; }
  runtime::UserControl& Control() const { return control_; }
  ::HWND SurfaceWindow() const;

 private:
  // Delivers a notification; its error becomes the call's result.
  template <class Step>
  HRESULT Deliver(Step step);
  HRESULT ReadFrom(runtime::PropertyBag& bag);
  // WriteProperties into a bag of the run time's.
  HRESULT WriteTo(runtime::PropertyBag* bag);

  // The container's ambient properties, read again from its site.
  void ReadAmbient();
  HRESULT InPlaceActivate(IOleClientSite* site, bool uiActivate);
  // Out of the container's window and site, as Close leaves it.
  void LeaveContainer();
  void Show(bool visible);
  // The window's messages that become the control's notifications.
  static LRESULT CALLBACK InputWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool TakeInput(UINT message, WPARAM wParam, LPARAM lParam);
  HCURSOR PointerCursor() const;
  // The window's region for the see-through parts (BackStyle, MaskPicture,
  // MaskColor), as the container should show the control.
  void UpdateSeeThrough();
  HRGN ShownRegion() const;
  // The surface window is the platform's drop target while OLEDropMode is
  // manual (once the thread's OLE lets it register: tried again at every
  // activation), and is revoked as the mode goes back or the control goes.
  void UpdateDropTarget();
  void RevokeDropTarget();

  runtime::UserControl& control_;
  DispatchObject& object_;
  const typelib::CoClassInfo& served_;
  IUnknown* outer_ = nullptr;
  Ref<runtime::AmbientProperties> ambient_;
  bool initialized_ = false;
  bool dirty_ = false;
  int frozen_ = 0;

  IOleClientSite* site_ = nullptr;
  // The site's simple frame, which sees the window's messages first.
  ISimpleFrameSite* simpleFrame_ = nullptr;
  IOleInPlaceSite* inPlaceSite_ = nullptr;
  IOleAdviseHolder* adviseHolder_ = nullptr;
  IAdviseSink* viewSink_ = nullptr;
  DWORD viewAspects_ = 0;
  DWORD viewFlags_ = 0;
  bool inPlaceActive_ = false;
  bool uiActive_ = false;
  bool shown_ = false;
  WNDPROC surfaceProc_ = nullptr;
  bool leftDown_ = false;
  DropTarget* dropTarget_ = nullptr;

  std::unique_ptr<EventPoint> events_;
  std::unique_ptr<PropertyNotifyPoint> propertyNotify_;
};

template <class Step>
HRESULT ControlHost::Deliver(Step step) {
  try {
    step(control_.Events());
    return S_OK;
  } catch (const AutomationError&) {
    return E_FAIL;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace sf::win32
