// Events through a connection point: every sink in Advise order, arguments
// by reference so that a sink's assignment reaches the raiser, and sinks
// that come and go while an event is raised.
#include "platform/ole/connection_point.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/automation_error.h"
#include "platform/ole/dispatch_table.h"

namespace sf {
namespace {

constexpr DISPID kClick = -600;
constexpr DISPID kStartDrag = 3;

Ref<FunctionSink> Recorder(std::vector<std::string>* log, const std::string& name) {
  return MakeRef<FunctionSink>([log, name](DISPID id, std::span<Variant> args) {
    log->push_back(name + ":" + std::to_string(id) + "/" + std::to_string(args.size()));
  });
}

TEST(ConnectionPoint, RaisesToEverySinkInAdviseOrder) {
  ConnectionPoint cp;
  std::vector<std::string> log;
  const uint32_t first = cp.Advise(Recorder(&log, "first"));
  const uint32_t second = cp.Advise(Recorder(&log, "second"));
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  Variant x = 1;
  Variant y = 2;
  std::vector<Variant> args{x, y};
  cp.Fire(kClick, args);
  EXPECT_EQ(log, (std::vector<std::string>{"first:-600/2", "second:-600/2"}));
  EXPECT_EQ(cp.Unadvise(first), S_OK);
  EXPECT_EQ(cp.Unadvise(first), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(cp.Unadvise(0), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(cp.Advise(nullptr), 0u);
  log.clear();
  cp.Fire(kClick, {});
  EXPECT_EQ(log, (std::vector<std::string>{"second:-600/0"}));
}

TEST(ConnectionPoint, ASinksAssignmentComesBackToTheRaiser) {
  ConnectionPoint cp;
  std::vector<Variant> seen;
  cp.Advise(MakeRef<FunctionSink>([](DISPID, std::span<Variant> args) { args[0].Target() = VARIANT_TRUE; }));
  // The second sink sees what the first one wrote.
  cp.Advise(MakeRef<FunctionSink>([&seen](DISPID, std::span<Variant> args) { seen.push_back(args[0].Deref()); }));
  std::vector<Variant> args{VARIANT_FALSE, 7};
  cp.Fire(kStartDrag, args);
  EXPECT_EQ(args[0], Variant(VARIANT_TRUE));
  EXPECT_EQ(args[1], Variant(7));
  EXPECT_EQ(seen, (std::vector<Variant>{VARIANT_TRUE}));
}

// A sink written as a dispatch class: its in/out parameters are the
// raiser's variables.
class CancellingSink final : public Dispatchable<CancellingSink> {
 public:
  void OLEStartDrag(Variant& data, int32_t& allowedEffects) {
    data = Variant("dragged");
    allowedEffects = 3;
  }
  static const DispatchTable<CancellingSink>& DispatchMembers() {
    static const DispatchTable<CancellingSink> table(Method<&CancellingSink::OLEStartDrag>("OLEStartDrag", kStartDrag));
    return table;
  }
};

TEST(ConnectionPoint, TypedInOutParametersWriteBack) {
  ConnectionPoint cp;
  cp.Advise(MakeRef<CancellingSink>());
  std::vector<Variant> args{Variant(), 0};
  cp.Fire(kStartDrag, args);
  EXPECT_EQ(args[0], Variant("dragged"));
  EXPECT_EQ(args[1], Variant(3));
}

TEST(ConnectionPoint, SinksMayUnadviseDuringAnEvent) {
  ConnectionPoint cp;
  std::vector<std::string> log;
  uint32_t second = 0;
  uint32_t self = 0;
  // The first sink disconnects the second before its turn, and the third
  // disconnects itself; the connection point holds the only reference to
  // each, so they must survive their own call.
  cp.Advise(MakeRef<FunctionSink>([&](DISPID, std::span<Variant>) {
    log.push_back("first");
    cp.Unadvise(second);
  }));
  second = cp.Advise(Recorder(&log, "second"));
  self = cp.Advise(MakeRef<FunctionSink>([&](DISPID, std::span<Variant>) {
    cp.Unadvise(self);
    log.push_back("third");
  }));
  cp.Advise(MakeRef<FunctionSink>([&](DISPID, std::span<Variant>) {
    log.push_back("fourth");
    // One advised now hears only the next event.
    cp.Advise(Recorder(&log, "late"));
  }));
  cp.Fire(kClick, {});
  EXPECT_EQ(log, (std::vector<std::string>{"first", "third", "fourth"}));
  EXPECT_EQ(cp.ConnectionCount(), 3u);  // first, fourth, late
}

TEST(ConnectionPoint, AFailingSinkStopsNeitherTheEventNorTheRaiser) {
  ConnectionPoint cp;
  std::vector<std::string> log;
  cp.Advise(MakeRef<FunctionSink>([](DISPID, std::span<Variant>) { throw AutomationError(kErrOverflow); }));
  cp.Advise(Recorder(&log, "after"));
  EXPECT_NO_THROW(cp.Fire(kClick, {}));
  EXPECT_EQ(log, (std::vector<std::string>{"after:-600/0"}));
}

}  // namespace
}  // namespace sf
