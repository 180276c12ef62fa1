// The connection points of a control's face: its events (the source
// interface of its class, raised through the system's code's own
// connection point to every sink a container advises) and IPropertyNotifySink
// (told of every PropertyChanged). Their identity is the control's face:
// AddRef and Release are its.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ole/connection_point.h"
#include "platform/win32/windows_api.h"

namespace sf::win32 {

class ControlHost;

class EventPoint final : public IConnectionPoint {
 public:
  // The events of source interface iid, raised through point.
  EventPoint(ControlHost& host, ConnectionPoint& point, const IID& iid);

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetConnectionInterface(IID* iid) override;
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override;
  // The sink must be a dispatch object (the events are a dispinterface).
  STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
  STDMETHODIMP Unadvise(DWORD cookie) override;
  STDMETHODIMP EnumConnections(IEnumConnections** connections) override;

 private:
  ControlHost& host_;
  ConnectionPoint& point_;
  IID iid_;
};

class PropertyNotifyPoint final : public IConnectionPoint {
 public:
  explicit PropertyNotifyPoint(ControlHost& host);
  ~PropertyNotifyPoint();
  PropertyNotifyPoint(const PropertyNotifyPoint&) = delete;
  PropertyNotifyPoint& operator=(const PropertyNotifyPoint&) = delete;

  // Tells every sink that the property id changed.
  void Changed(DISPID id);

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetConnectionInterface(IID* iid) override;
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override;
  STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
  STDMETHODIMP Unadvise(DWORD cookie) override;
  STDMETHODIMP EnumConnections(IEnumConnections** connections) override;

 private:
  ControlHost& host_;
  std::vector<std::pair<DWORD, IPropertyNotifySink*>> sinks_;
  DWORD nextCookie_ = 1;
};

// An enumerator of a fixed list of connection points, each referenced.
class PointEnumerator final : public IEnumConnectionPoints {
 public:
  explicit PointEnumerator(std::vector<IConnectionPoint*> points, size_t next = 0);
  ~PointEnumerator();
  PointEnumerator(const PointEnumerator&) = delete;
  PointEnumerator& operator=(const PointEnumerator&) = delete;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs_); }
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP Next(ULONG count, IConnectionPoint** points, ULONG* fetched) override;
  STDMETHODIMP Skip(ULONG count) override;
  STDMETHODIMP Reset() override;
  STDMETHODIMP Clone(IEnumConnectionPoints** copy) override;

 private:
  std::vector<IConnectionPoint*> points_;
  size_t next_;
  LONG refs_ = 1;
};

}  // namespace sf::win32
