// Connection points: how an object raises the events of its source
// interface to the sinks that its host has connected.
//
// Events are raised synchronously, to every sink in the order of their
// Advise, with each argument passed by reference: a sink that assigns to
// an argument (Cancel = True) changes the raiser's Variant. A sink may
// unadvise itself or another sink while an event is being raised; a sink
// unadvised before its turn is not called, and one advised meanwhile hears
// only the next event.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ole/dispatch_object.h"
#include "platform/ole/ole_api.h"
#include "platform/ole/variant.h"

namespace sf {

class SF_OLE_API ConnectionPoint {
 public:
  // Connects a sink; the cookie (never 0) names the connection. A null
  // sink is refused with cookie 0.
  uint32_t Advise(Ref<DispatchObject> sink);
  // S_OK, or CONNECT_E_NOCONNECTION for a cookie that names no connection.
  HRESULT Unadvise(uint32_t cookie);
  size_t ConnectionCount() const { return sinks_.size(); }

  // Calls each sink's Invoke(id, Method, ...) with ByRef references to
  // args. What a sink returns or raises stays with the sink: one failing
  // sink stops neither the event nor the raiser.
  void Fire(DISPID id, std::span<Variant> args);

 private:
  bool IsConnected(uint32_t cookie) const;

  std::vector<std::pair<uint32_t, Ref<DispatchObject>>> sinks_;
  uint32_t nextCookie_ = 1;
};

// What an object that raises events offers its host (the container's way
// to the object's events, as IConnectionPointContainer is): the connection
// point of a source interface, found by that interface's identifier
// ("{...}", matched without regard to case, with or without braces, as the
// server matches identifiers). A host finds it on a dispatch object with
// RefCast or dynamic_cast, the query for an interface.
class SF_OLE_API ConnectionPointContainer {
 public:
  virtual ~ConnectionPointContainer() = default;
  // The connection point of the source interface iid, or null when the
  // object raises no events of that interface.
  virtual ConnectionPoint* FindConnectionPoint(std::string_view iid) = 0;
};

// A sink made of a function, for hosts and tests that handle events in
// code: it receives every event's id and arguments.
class SF_OLE_API FunctionSink final : public DispatchObject {
 public:
  using Handler = std::function<void(DISPID id, std::span<Variant> args)>;
  explicit FunctionSink(Handler handler) : handler_(std::move(handler)) {}

  HRESULT GetIDsOfNames(std::string_view name, DISPID* id) override;
  // Method calls reach the handler; an automation error it raises comes
  // back as DISP_E_EXCEPTION.
  HRESULT Invoke(DISPID id, InvokeKind kind, std::span<Variant> args, Variant* result, ExcepInfo* error) override;

 private:
  Handler handler_;
};

}  // namespace sf
