// libFuzzer target for the panel's properties as a host sets them: each
// line of the input is Name=Value, read by the value codec in the spelling
// of the member's type and put through dispatch by name on a new panel,
// then read back and shown. A refused name or value and an error the put raises are
// answers; any other exception, a crash, a sanitizer report or a GDI object
// left alive once the panel is gone is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/forms/value_codec.h"
#include "fuzz/server_fuzz_setup.h"
#include "host/server_library.h"
#include "platform/gdi/gdi.h"
#include "platform/ole/late_bound.h"
#include "platform/runtime/container_form.h"
#include "typelib/type_library.h"

namespace {

constexpr size_t kMaxInput = 4096;
constexpr int kMaxPuts = 8;

// Value texts that name files are kept to names without a folder, so that
// the fuzzer reads only what lies in its own working folder.
bool NamesAFolder(std::string_view value) { return value.find('/') != std::string_view::npos; }

void Put(const sf::Ref<sf::DispatchObject>& panel, std::string_view line) {
  using namespace sf;
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return;
  const std::string_view name = line.substr(0, equals);
  const std::string_view text = line.substr(equals + 1);
  const typelib::MemberInfo* put =
      typelib::FindMember(typelib::SheenframeInterface(), name, typelib::MemberKind::PropertyPut);
  const bool byRef = !put;
  if (!put) put = typelib::FindMember(typelib::SheenframeInterface(), name, typelib::MemberKind::PropertyPutRef);
  if (!put || (put->type.vt == typelib::Vt::Picture && NamesAFolder(text))) return;
  try {
    const Variant value = app::ParseValue(app::SpellingOf(put->type), text);
    if (byRef)
      PutPropertyRef(panel.get(), put->name, value);
    else
      PutProperty(panel.get(), put->name, value);
    const typelib::MemberInfo* get =
        typelib::FindMember(typelib::SheenframeInterface(), name, typelib::MemberKind::PropertyGet);
    if (get) (void)app::ShowValue(app::SpellingOf(get->type), GetProperty(panel.get(), get->name));
  } catch (const app::ValueError&) {
  } catch (const AutomationError&) {
  }
}

void Run(const sf::ServerLibrary& server, std::string_view input) {
  using namespace sf;
  const Ref<runtime::ContainerForm> form = runtime::ContainerForm::Create(64, 32);
  const Ref<DispatchObject> panel = server.CreateInstance(typelib::SheenframeClass());
  runtime::ControlSite& site = form->Site(panel, "Sheenframe1", Rect{0, 0, 64, 32});
  site.DeliverInitialize();
  site.DeliverInitProperties();
  site.DeliverExtent(64, 32);
  site.DeliverShow();
  for (int puts = 0; puts < kMaxPuts && !input.empty(); ++puts) {
    const size_t end = input.find('\n');
    Put(panel, input.substr(0, end));
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  }
  form->Unload();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  static const sf::ServerLibrary server;
  const sf::GdiObjectCounts before = sf::GdiLiveObjectCounts();
  Run(server, std::string_view(reinterpret_cast<const char*>(data), size));
  if (sf::GdiLiveObjectCounts() != before) std::abort();
  return 0;
}
