#include "platform/win32/com/connection_points.h"

#include <algorithm>

#include "platform/win32/com/control_host.h"
#include "platform/win32/com/foreign_object.h"

namespace sf::win32 {

namespace {

// A container's event sink as the system's code raises events to it: each
// event goes to the sink's IDispatch, its arguments by reference, unless
// the container holds the control's events back.
class ContainerSink final : public DispatchObject {
 public:
  ContainerSink(ControlHost& host, IDispatch* sink) : host_(host), sink_(MakeRef<ForeignObject>(sink)) {}

  sf::HRESULT GetIDsOfNames(std::string_view name, sf::DISPID* id) override { return sink_->GetIDsOfNames(name, id); }
  sf::HRESULT Invoke(sf::DISPID id, InvokeKind kind, std::span<Variant> args, Variant* result,
                     ExcepInfo* error) override {
    if (host_.EventsFrozen()) return S_OK;
    return sink_->Invoke(id, kind, args, result, error);
  }

 private:
  ControlHost& host_;
  Ref<ForeignObject> sink_;
};

HRESULT PointQueryInterface(IConnectionPoint* point, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IConnectionPoint)) return E_NOINTERFACE;
  point->AddRef();
  *ppv = point;
  return S_OK;
}

HRESULT ContainerOf(ControlHost& host, IConnectionPointContainer** container) {
  if (!container) return E_POINTER;
  host.AddRef();
  *container = &host;
  return S_OK;
}

}  // namespace

// ---------------------------------------------------------------------------
// The events
// ---------------------------------------------------------------------------

EventPoint::EventPoint(ControlHost& host, ConnectionPoint& point, const IID& iid)
    : host_(host), point_(point), iid_(iid) {}

STDMETHODIMP EventPoint::QueryInterface(REFIID riid, void** ppv) { return PointQueryInterface(this, riid, ppv); }
STDMETHODIMP_(ULONG) EventPoint::AddRef() { return host_.AddRef(); }
STDMETHODIMP_(ULONG) EventPoint::Release() { return host_.Release(); }

STDMETHODIMP EventPoint::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = iid_;
  return S_OK;
}

STDMETHODIMP EventPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  return ContainerOf(host_, container);
}

STDMETHODIMP EventPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (!cookie) return E_POINTER;
  *cookie = 0;
  if (!sink) return E_POINTER;
  // A sink of the dispinterface is a dispatch object; the interface's own
  // id answers as IDispatch does.
  IDispatch* dispatch = nullptr;
  if (FAILED(sink->QueryInterface(iid_, reinterpret_cast<void**>(&dispatch))) &&
      FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
    return CONNECT_E_CANNOTCONNECT;
  try {
    *cookie = point_.Advise(MakeRef<ContainerSink>(host_, dispatch));
  } catch (...) {
    dispatch->Release();
    return E_OUTOFMEMORY;
  }
  dispatch->Release();
  return *cookie ? S_OK : CONNECT_E_CANNOTCONNECT;
}

STDMETHODIMP EventPoint::Unadvise(DWORD cookie) {
  return point_.Unadvise(static_cast<uint32_t>(cookie)) == 0 ? S_OK : CONNECT_E_NOCONNECTION;
}

STDMETHODIMP EventPoint::EnumConnections(IEnumConnections** connections) {
  if (!connections) return E_POINTER;
  *connections = nullptr;
  return E_NOTIMPL;
}

// ---------------------------------------------------------------------------
// Property changes
// ---------------------------------------------------------------------------

PropertyNotifyPoint::PropertyNotifyPoint(ControlHost& host) : host_(host) {}

PropertyNotifyPoint::~PropertyNotifyPoint() {
  for (auto& [cookie, sink] : sinks_) sink->Release();
}

void PropertyNotifyPoint::Changed(DISPID id) {
  // A sink may unadvise while it hears of the change.
  const std::vector<std::pair<DWORD, IPropertyNotifySink*>> sinks = sinks_;
  for (const auto& [cookie, sink] : sinks) {
    sink->AddRef();
    sink->OnChanged(id);
    sink->Release();
  }
}

STDMETHODIMP PropertyNotifyPoint::QueryInterface(REFIID riid, void** ppv) {
  return PointQueryInterface(this, riid, ppv);
}
STDMETHODIMP_(ULONG) PropertyNotifyPoint::AddRef() { return host_.AddRef(); }
STDMETHODIMP_(ULONG) PropertyNotifyPoint::Release() { return host_.Release(); }

STDMETHODIMP PropertyNotifyPoint::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = IID_IPropertyNotifySink;
  return S_OK;
}

STDMETHODIMP PropertyNotifyPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  return ContainerOf(host_, container);
}

STDMETHODIMP PropertyNotifyPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (!cookie) return E_POINTER;
  *cookie = 0;
  if (!sink) return E_POINTER;
  IPropertyNotifySink* notify = nullptr;
  if (FAILED(sink->QueryInterface(IID_IPropertyNotifySink, reinterpret_cast<void**>(&notify))))
    return CONNECT_E_CANNOTCONNECT;
  sinks_.emplace_back(nextCookie_, notify);
  *cookie = nextCookie_++;
  return S_OK;
}

STDMETHODIMP PropertyNotifyPoint::Unadvise(DWORD cookie) {
  const auto it = std::find_if(sinks_.begin(), sinks_.end(), [&](const auto& s) { return s.first == cookie; });
  if (it == sinks_.end()) return CONNECT_E_NOCONNECTION;
  IPropertyNotifySink* sink = it->second;
  sinks_.erase(it);
  sink->Release();
  return S_OK;
}

STDMETHODIMP PropertyNotifyPoint::EnumConnections(IEnumConnections** connections) {
  if (!connections) return E_POINTER;
  *connections = nullptr;
  return E_NOTIMPL;
}

// ---------------------------------------------------------------------------
// The enumerator
// ---------------------------------------------------------------------------

PointEnumerator::PointEnumerator(std::vector<IConnectionPoint*> points, size_t next)
    : points_(std::move(points)), next_(next) {
  for (IConnectionPoint* p : points_) p->AddRef();
}

PointEnumerator::~PointEnumerator() {
  for (IConnectionPoint* p : points_) p->Release();
}

STDMETHODIMP PointEnumerator::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IEnumConnectionPoints)) return E_NOINTERFACE;
  AddRef();
  *ppv = static_cast<IEnumConnectionPoints*>(this);
  return S_OK;
}

STDMETHODIMP_(ULONG) PointEnumerator::Release() {
  const LONG left = --refs_;
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

STDMETHODIMP PointEnumerator::Next(ULONG count, IConnectionPoint** points, ULONG* fetched) {
  if (!points || (count > 1 && !fetched)) return E_POINTER;
  ULONG n = 0;
  for (; n < count && next_ < points_.size(); ++n, ++next_) {
    points[n] = points_[next_];
    points[n]->AddRef();
  }
  if (fetched) *fetched = n;
  return n == count ? S_OK : S_FALSE;
}

STDMETHODIMP PointEnumerator::Skip(ULONG count) {
  next_ = std::min(points_.size(), next_ + static_cast<size_t>(count));
  return next_ < points_.size() ? S_OK : S_FALSE;
}

STDMETHODIMP PointEnumerator::Reset() {
  next_ = 0;
  return S_OK;
}

STDMETHODIMP PointEnumerator::Clone(IEnumConnectionPoints** copy) {
  if (!copy) return E_POINTER;
  *copy = new (std::nothrow) PointEnumerator(points_, next_);
  return *copy ? S_OK : E_OUTOFMEMORY;
}

}  // namespace sf::win32
