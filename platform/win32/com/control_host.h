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
#include "platform/win32/windows_api.h"

namespace sf::win32 {

class ControlHost final : public runtime::UserControlSite {
 public:
  // Takes the control's site and delivers Initialize.
  explicit ControlHost(runtime::HostedControl& control);
  // Delivers Terminate and gives the site back.
  ~ControlHost() override;
  ControlHost(const ControlHost&) = delete;
  ControlHost& operator=(const ControlHost&) = delete;

  // Whether InitNew or a Load ran (E_UNEXPECTED for a second one).
  bool Initialized() const { return initialized_; }
  // Whether a property changed since the last InitNew, Load or clearing
  // Save.
  bool Dirty() const { return dirty_; }

  HRESULT InitNew();
  HRESULT Load(IPropertyBag* bag, IErrorLog* log);
  HRESULT Save(IPropertyBag* bag, bool clearDirty);
  HRESULT Load(IStream* stream);
  HRESULT Save(IStream* stream, bool clearDirty);
  HRESULT GetSizeMax(ULARGE_INTEGER* size);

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
