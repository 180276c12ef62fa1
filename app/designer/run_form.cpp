#include "app/designer/run_form.h"

#include <stdexcept>

#include "platform/ole/connection_point.h"
#include "typelib/type_library.h"

namespace sf::app::designer {

namespace {

const typelib::CoClassInfo* LibraryClass(std::string_view name) {
  for (const typelib::CoClassInfo& c : typelib::Library().classes)
    if (c.control && c.name == name) return &c;
  return nullptr;
}

}  // namespace

Json EventJson(std::string_view mode, std::string_view control, const typelib::InterfaceInfo& events, DISPID id,
               std::span<const Variant> args) {
  Json event{{"mode", mode}, {"control", control}};
  for (const typelib::MemberInfo& m : events.members) {
    if (m.id != id || m.kind != typelib::MemberKind::Method) continue;
    event["event"] = m.name;
    Json named = Json::object();
    for (size_t i = 0; i < m.params.size() && i < args.size(); ++i) {
      const typelib::ParamInfo& p = m.params[i];
      named[std::string(p.name)] =
          p.type.vt == typelib::Vt::DataObject ? Json("DataObject") : PropertyJson(SpellingOf(p.type), args[i]);
    }
    event["args"] = std::move(named);
    return event;
  }
  event["event"] = std::to_string(id);
  event["args"] = Json::object();
  return event;
}

// The host's two ears on one control: a sink on its event connection point
// and an observer of its PropertyChanged.
class RunForm::Connection {
 public:
  Connection(runtime::ControlSite& site, const typelib::InterfaceInfo& events, const Listener& listener)
      : surface_(*site.Surface()) {
    const std::string& name = site.Name();
    auto* container = dynamic_cast<ConnectionPointContainer*>(site.Control().get());
    // A control without this connection point still has its property changes heard.
    point_ = container ? container->FindConnectionPoint(events.iid) : nullptr;
    // The sink keeps its own copy of the name but only a reference to the listener, which must
    // outlive it.
    if (point_)
      cookie_ = point_->Advise(MakeRef<FunctionSink>([name, &events, &listener](DISPID id, std::span<Variant> args) {
        listener(EventJson("run", name, events, id, args));
      }));
    observer_ = surface_.AddPropertyChangedObserver([name, &listener](std::string_view property) {
      listener(Json{{"mode", "run"}, {"control", name}, {"propertyChanged", property}});
    });
  }
  ~Connection() {
    if (point_) point_->Unadvise(cookie_);
    surface_.RemovePropertyChangedObserver(observer_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

 private:
  runtime::UserControl& surface_;
  ConnectionPoint* point_ = nullptr;
  uint32_t cookie_ = 0;
  uint32_t observer_ = 0;
};

RunForm::RunForm(const FormFile& file, std::string_view sourceName, std::ostream& warnings, Listener listener)
    : listener_(std::move(listener)),
      form_(file, /*designMode=*/false, sourceName, warnings,
            [this](runtime::ControlSite& site, const FormControl& control) { Connect(site, control); }) {}

// Members are destroyed last declared first, so without this form_ would go before connections_,
// and each Connection would disconnect from a control already unloaded.
RunForm::~RunForm() { connections_.clear(); }

void RunForm::Connect(runtime::ControlSite& site, const FormControl& control) {
  const typelib::CoClassInfo* info = LibraryClass(control.className);
  // Connection dereferences the surface, so a control without one has to be turned away here.
  if (!info || !info->defaultSource || !site.Surface()) return;
  connections_.push_back(std::make_unique<Connection>(site, *info->defaultSource, listener_));
}

}  // namespace sf::app::designer
