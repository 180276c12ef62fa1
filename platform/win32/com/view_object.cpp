// The control's view for its container (IViewObjectEx: its persistent image
// drawn into any device context the container gives), its interfaces, and
// its connection points.
#include "platform/win32/com/connection_points.h"
#include "platform/win32/com/control_host.h"

namespace sf::win32 {

namespace {

LONG PixelsToHiMetric(LONG pixels) { return ::MulDiv(pixels, 2540, 96); }

}  // namespace

HRESULT ControlHost::QueryControlInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (IsEqualIID(riid, IID_IOleObject)) {
    *ppv = static_cast<IOleObject*>(this);
  } else if (IsEqualIID(riid, IID_IOleWindow) || IsEqualIID(riid, IID_IOleInPlaceObject)) {
    *ppv = static_cast<IOleInPlaceObject*>(this);
  } else if (IsEqualIID(riid, IID_IOleInPlaceActiveObject)) {
    *ppv = static_cast<IOleInPlaceActiveObject*>(this);
  } else if (IsEqualIID(riid, IID_IOleControl)) {
    *ppv = static_cast<IOleControl*>(this);
  } else if (IsEqualIID(riid, IID_IViewObject) || IsEqualIID(riid, IID_IViewObject2) ||
             IsEqualIID(riid, IID_IViewObjectEx)) {
    *ppv = static_cast<IViewObjectEx*>(this);
  } else if (IsEqualIID(riid, IID_IConnectionPointContainer)) {
    *ppv = static_cast<IConnectionPointContainer*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

// The persistent image, stretched to the bounds the container gives, into
// its device context: a screen, a memory DC, a printer's or a metafile's.
STDMETHODIMP ControlHost::Draw(DWORD aspect, LONG /*index*/, void* /*aspectInfo*/, DVTARGETDEVICE* /*target*/,
                               HDC /*targetInfo*/, HDC dc, LPCRECTL bounds, LPCRECTL /*windowBounds*/,
                               BOOL(STDMETHODCALLTYPE* /*progress*/)(ULONG_PTR), ULONG_PTR /*progressArgument*/) {
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (!dc) return E_INVALIDARG;
  const LONG width = control_.PixelWidth();
  const LONG height = control_.PixelHeight();
  RECTL whole{0, 0, width, height};
  if (!bounds) bounds = &whole;
  if (width <= 0 || height <= 0) return S_OK;
  const ::HDC image = static_cast<::HDC>(Widen(control_.hDC().value));
  const int saved = ::SaveDC(dc);
  // A see-through control leaves what the DC holds where it is see-through
  // (drawn at its own size; stretched, it covers its bounds).
  const bool ownSize = bounds->right - bounds->left == width && bounds->bottom - bounds->top == height;
  if (HRGN shown = ShownRegion(); shown && ownSize) {
    POINT origin{bounds->left, bounds->top};
    ::LPtoDP(dc, &origin, 1);
    ::OffsetRgn(shown, origin.x, origin.y);
    ::ExtSelectClipRgn(dc, shown, RGN_AND);
    ::DeleteObject(shown);
  } else if (shown) {
    ::DeleteObject(shown);
  }
  ::SetStretchBltMode(dc, COLORONCOLOR);
  const BOOL drawn = ::StretchBlt(dc, bounds->left, bounds->top, bounds->right - bounds->left,
                                  bounds->bottom - bounds->top, image, 0, 0, width, height, SRCCOPY);
  ::RestoreDC(dc, saved);
  return drawn ? S_OK : E_FAIL;
}

STDMETHODIMP ControlHost::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colors) {
  if (!colors) return E_POINTER;
  *colors = nullptr;
  return S_FALSE;  // any colours
}

STDMETHODIMP ControlHost::SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) {
  if (sink) sink->AddRef();
  if (viewSink_) viewSink_->Release();
  viewSink_ = sink;
  viewAspects_ = aspects;
  viewFlags_ = flags;
  return S_OK;
}

STDMETHODIMP ControlHost::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) {
  if (aspects) *aspects = viewAspects_;
  if (flags) *flags = viewFlags_;
  if (sink) {
    *sink = viewSink_;
    if (viewSink_) viewSink_->AddRef();
  }
  return S_OK;
}

STDMETHODIMP ControlHost::GetExtent(DWORD aspect, LONG /*index*/, DVTARGETDEVICE* /*target*/, LPSIZEL size) {
  return GetExtent(aspect, size);
}

STDMETHODIMP ControlHost::GetRect(DWORD aspect, LPRECTL rect) {
  if (!rect) return E_POINTER;
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  *rect = RECTL{0, 0, PixelsToHiMetric(control_.PixelWidth()), PixelsToHiMetric(control_.PixelHeight())};
  return S_OK;
}

STDMETHODIMP ControlHost::GetViewStatus(DWORD* status) {
  if (!status) return E_POINTER;
  *status = VIEWSTATUS_OPAQUE | VIEWSTATUS_SOLIDBKGND;
  return S_OK;
}

STDMETHODIMP ControlHost::QueryHitPoint(DWORD aspect, LPCRECT bounds, POINT location, LONG /*closeHint*/,
                                        DWORD* result) {
  if (!bounds || !result) return E_POINTER;
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  *result = ::PtInRect(bounds, location) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
  return S_OK;
}

STDMETHODIMP ControlHost::QueryHitRect(DWORD aspect, LPCRECT bounds, LPCRECT rect, LONG /*closeHint*/, DWORD* result) {
  if (!bounds || !rect || !result) return E_POINTER;
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  RECT common{};
  *result = ::IntersectRect(&common, bounds, rect) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
  return S_OK;
}

// ---------------------------------------------------------------------------
// Connection points
// ---------------------------------------------------------------------------

STDMETHODIMP ControlHost::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (!points) return E_POINTER;
  std::vector<IConnectionPoint*> list;
  if (events_) list.push_back(events_.get());
  list.push_back(propertyNotify_.get());
  *points = new (std::nothrow) PointEnumerator(std::move(list));
  return *points ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP ControlHost::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  IConnectionPoint* found = nullptr;
  IID eventsIid{};
  if (events_ && SUCCEEDED(events_->GetConnectionInterface(&eventsIid)) && IsEqualIID(iid, eventsIid)) {
    found = events_.get();
  } else if (IsEqualIID(iid, IID_IPropertyNotifySink)) {
    found = propertyNotify_.get();
  }
  if (!found) return CONNECT_E_NOCONNECTION;
  found->AddRef();
  *point = found;
  return S_OK;
}

}  // namespace sf::win32
