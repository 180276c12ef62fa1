// The run time's side of a control that a client of the platform holds:
// the notifications a container of the run time would deliver (Initialize
// when the face is made, InitProperties for InitNew, ReadProperties and
// WriteProperties for the platform's property bags and streams, Terminate
// when the face goes), and the site the control asks for its container,
// which stands in for one until a real container takes the control.
#pragma once

#include <string_view>
#include <vector>

#include "platform/runtime/ambient_properties.h"
#include "platform/runtime/property_bag.h"
#include "platform/runtime/user_control.h"
#include "platform/win32/com/com_object.h"
#include "platform/win32/windows_api.h"

namespace sf::win32 {

class ControlHost final : public runtime::UserControlSite, public ControlPersistence {
 public:
  // Takes the control's site and delivers Initialize.
  explicit ControlHost(runtime::HostedControl& control);
  // Delivers Terminate and gives the site back.
  ~ControlHost() override;
  ControlHost(const ControlHost&) = delete;
  ControlHost& operator=(const ControlHost&) = delete;

  // ---- ControlPersistence (a second InitNew or Load is E_UNEXPECTED) ----
  bool Initialized() const override { return initialized_; }
  bool Dirty() const override { return dirty_; }
  HRESULT InitNew() override;
  HRESULT Load(IPropertyBag* bag, IErrorLog* log) override;
  HRESULT Save(IPropertyBag* bag, bool clearDirty) override;
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, bool clearDirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override;

  // ---- UserControlSite ----
  Ref<DispatchObject> Parent() override { return nullptr; }
  Ref<runtime::AmbientProperties> Ambient() override { return ambient_; }
  std::vector<Ref<DispatchObject>> ContainedControls() override { return {}; }
  void OnPropertyChanged(std::string_view name) override;
  void OnRefresh() override;
  void RunDrag(runtime::DragSession& session) override;

 private:
  // Delivers a notification; its error becomes the call's result.
  template <class Step>
  HRESULT Deliver(Step step);
  HRESULT ReadFrom(runtime::PropertyBag& bag);
  // WriteProperties into a bag of the run time's.
  HRESULT WriteTo(runtime::PropertyBag* bag);

  runtime::UserControl& control_;
  Ref<runtime::AmbientProperties> ambient_;
  bool initialized_ = false;
  bool dirty_ = false;
};

}  // namespace sf::win32
