// The hosts' forms and controls: a form file kept live (app/forms/live_form.h),
// its controls' properties got and put by name through the value codec, and
// the form saved back as the controls write themselves.
#include <sstream>

#include "app/forms/container_controls.h"
#include "app/forms/live_form.h"
#include "app/forms/message_text.h"
#include "app/forms/property_catalog.h"
#include "host/host_values.h"
#include "platform/base/text_compare.h"
#include "platform/ole/late_bound.h"
#include "platform/runtime/composition.h"

namespace sheenframe {

// What a form and all its controls share: the form file it was read from
// (with what the reader kept unread) and the form placed from it.
struct FormState {
  sf::app::FormFile document;
  std::unique_ptr<sf::app::LiveForm> live;
  std::vector<std::string> warnings;
};

namespace {

using sf::runtime::ControlSite;
using sf::runtime::SiteKind;

ControlSite& SiteOf(void* site) { return *static_cast<ControlSite*>(site); }

// The property's facts, by its class and name (any case); 438 as a script
// hears it for a name the class does not have.
const sf::app::PropertyFacts& FactsOf(const sf::app::LiveForm& form, const ControlSite& site,
                                      std::string_view property) {
  const sf::app::ClassFacts* facts = sf::app::FindClass(form.ClassOf(site));
  const sf::app::PropertyFacts* p = facts ? sf::app::FindProperty(*facts, property) : nullptr;
  if (!p) throw sf::AutomationError(sf::kErrMemberNotFound);
  return *p;
}

// The property's value: through the control's dispatch, or the container's
// label or box.
sf::Variant ValueOf(const ControlSite& site, const sf::app::PropertyFacts& p) {
  return site.Kind() == SiteKind::UserControl ? sf::GetProperty(site.Control().get(), p.name)
                                              : sf::app::GetContainerControlProperty(site, p.name);
}

// Places the form file's controls, keeping what the reading warned of.
std::shared_ptr<FormState> Started(sf::app::FormFile document, std::string_view source,
                                   const std::ostringstream& read) {
  auto state = std::make_shared<FormState>();
  state->document = std::move(document);
  std::ostringstream placing;
  state->live = std::make_unique<sf::app::LiveForm>(state->document, /*designMode=*/false, source, placing);
  state->warnings = sf::app::NonEmptyLines(read.str() + placing.str());
  return state;
}

// The form file of what the controls hold now, as the designer saves one.
sf::app::FormFile Saved(FormState& state) {
  sf::app::FormFile file = state.document;
  state.live->ResyncAll(file.controls);
  return file;
}

}  // namespace

// ---------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------

Control::Control(std::shared_ptr<FormState> state, void* site) : state_(std::move(state)), site_(site) {}

std::string Control::Name() const { return SiteOf(site_).Name(); }
std::string Control::ClassName() const { return std::string(state_->live->ClassOf(SiteOf(site_))); }
int32_t Control::Left() const { return SiteOf(site_).Bounds().left; }
int32_t Control::Top() const { return SiteOf(site_).Bounds().top; }
int32_t Control::Width() const { return static_cast<int32_t>(SiteOf(site_).Bounds().Width()); }
int32_t Control::Height() const { return static_cast<int32_t>(SiteOf(site_).Bounds().Height()); }

std::vector<Control> Control::Controls() const {
  std::vector<Control> inside;
  for (const auto& child : SiteOf(site_).Children()) inside.push_back(Control(state_, child.get()));
  return inside;
}

std::vector<std::string> Control::PropertyNames() const {
  std::vector<std::string> names;
  if (const sf::app::ClassFacts* facts = sf::app::FindClass(ClassName()))
    for (const sf::app::PropertyFacts& p : facts->properties) names.emplace_back(p.name);
  return names;
}

Value Control::Get(std::string_view property) const {
  return host::Guarded([&] {
    const sf::app::PropertyFacts& p = FactsOf(*state_->live, SiteOf(site_), property);
    return host::FromVariant(p.spelling, ValueOf(SiteOf(site_), p));
  });
}

std::string Control::Text(std::string_view property) const {
  return host::Guarded([&] {
    const sf::app::PropertyFacts& p = FactsOf(*state_->live, SiteOf(site_), property);
    const sf::Variant v = ValueOf(SiteOf(site_), p);
    // A picture that holds an image has no text; it is told by its kind.
    return v.IsObject() && p.spelling.Kind() == sf::app::ValueKind::Picture ? sf::app::ShowValue(p.spelling, v)
                                                                            : sf::app::ValueText(p.spelling, v);
  });
}

void Control::Set(std::string_view property, const Value& value) {
  host::Guarded([&] {
    ControlSite& site = SiteOf(site_);
    const sf::app::PropertyFacts& p = FactsOf(*state_->live, site, property);
    if (p.readOnly) throw Error(sf::kErrMemberNotFound, std::string(p.name) + " is read-only");
    const sf::Variant v = host::ToVariant(p.spelling, value);
    if (site.Kind() != SiteKind::UserControl) {
      sf::app::PutContainerControlProperty(site, p.name, v);
      state_->live->Form().Compose();
    } else if (sf::typelib::FindMember(sf::typelib::SheenframeInterface(), p.name,
                                       sf::typelib::MemberKind::PropertyPutRef)) {
      sf::PutPropertyRef(site.Control().get(), p.name, v);
    } else {
      sf::PutProperty(site.Control().get(), p.name, v);
    }
  });
}

void Control::Call(std::string_view method) {
  host::Guarded([&] {
    ControlSite& site = SiteOf(site_);
    if (site.Kind() != SiteKind::UserControl) throw sf::AutomationError(sf::kErrMemberNotFound);
    sf::CallMethod(site.Control().get(), method);
  });
}

Image Control::Render() const {
  return host::Guarded([&] {
    const sf::runtime::AlphaPicture picture = state_->live->Form().ComposeWithAlpha(SiteOf(site_));
    return host::ImageOf(picture.bitmap.get(), picture.alpha.data());
  });
}

// ---------------------------------------------------------------------------
// Forms
// ---------------------------------------------------------------------------

Form::Form(std::shared_ptr<FormState> state) : state_(std::move(state)) {}
Form::Form(Form&&) noexcept = default;
Form& Form::operator=(Form&&) noexcept = default;
Form::~Form() = default;

Form Form::Load(const std::filesystem::path& path) {
  return host::Guarded([&] {
    std::ostringstream warnings;
    sf::app::FormFile document = sf::app::LoadForm(path.string(), warnings, sf::app::FormReading::Saving(true));
    return Form(Started(std::move(document), path.string(), warnings));
  });
}

Form Form::FromJson(std::string_view text, std::string_view name) {
  return host::Guarded([&] {
    std::ostringstream warnings;
    sf::app::FormFile document = sf::app::FormFromJson(text, name, warnings, sf::app::FormReading::Saving(true));
    return Form(Started(std::move(document), name, warnings));
  });
}

Form Form::New(int32_t width, int32_t height, std::string_view name) {
  return host::Guarded([&] {
    sf::app::FormFile document;
    document.name = std::string(name);
    document.width = width;
    document.height = height;
    return Form(Started(std::move(document), name, std::ostringstream()));
  });
}

std::string Form::Name() const { return state_->document.name; }
int32_t Form::Width() const { return state_->document.width; }
int32_t Form::Height() const { return state_->document.height; }
const std::vector<std::string>& Form::Warnings() const { return state_->warnings; }

std::vector<Control> Form::Controls() const {
  std::vector<Control> controls;
  for (ControlSite* site : state_->live->Form().Sites()) controls.push_back(Control(state_, site));
  return controls;
}

std::optional<Control> Form::FindIf(std::string_view name) const {
  ControlSite* site = state_->live->Find(name);
  return site ? std::optional<Control>(Control(state_, site)) : std::nullopt;
}

Control Form::Find(std::string_view name) const {
  std::optional<Control> control = FindIf(name);
  if (!control) throw Error(0, "the form has no control '" + std::string(name) + "'");
  return *control;
}

Control Form::Add(std::string_view className, std::string_view name, int32_t left, int32_t top, int32_t width,
                  int32_t height) {
  return host::Guarded([&] {
    if (name.empty() || FindIf(name)) throw Error(0, "the form has a control '" + std::string(name) + "' already");
    ControlSite& site =
        state_->live->Add(className, std::string(name), {left, top, left + width, top + height}, nullptr);
    return Control(state_, &site);
  });
}

Control Form::Add(std::string_view className, std::string_view name, const Control& container, int32_t left,
                  int32_t top, int32_t width, int32_t height) {
  return host::Guarded([&] {
    if (name.empty() || FindIf(name)) throw Error(0, "the form has a control '" + std::string(name) + "' already");
    ControlSite& site = state_->live->Add(className, std::string(name), {left, top, left + width, top + height},
                                          &SiteOf(container.site_));
    return Control(state_, &site);
  });
}

Image Form::Render() const {
  return host::Guarded([&] {
    state_->live->Form().Compose();
    return host::ImageOf(state_->live->Form().Image());
  });
}

void Form::WritePng(const std::filesystem::path& path) const { sheenframe::WritePng(path, Render()); }

std::string Form::ToJson(Spelling spelling) const {
  return host::Guarded([&] {
    return sf::app::FormToJson(
        Saved(*state_), spelling == Spelling::Typed ? sf::app::FormSpelling::Typed : sf::app::FormSpelling::Readable);
  });
}

void Form::Save(const std::filesystem::path& path, Spelling spelling) const {
  host::Guarded([&] {
    sf::app::SaveForm(path.string(), Saved(*state_), {}, nullptr,
                      spelling == Spelling::Typed ? sf::app::FormSpelling::Typed : sf::app::FormSpelling::Readable);
  });
}

}  // namespace sheenframe
