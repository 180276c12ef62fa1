// libFuzzer target for form files: any text is a form or a refusal. A form
// that loads is saved, loaded again and saved again, and the two saves must
// be the same text; a small one is also rendered. Any exception other than
// a form file's refusal, a crash, a sanitizer report or a GDI object left
// alive is a finding. Inputs of any size are taken: the reader is linear in
// its input, so a run under -rss_limit_mb=2048 finds what is not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "app/forms/form_file.h"
#include "app/forms/form_limits.h"
#include "app/forms/form_render.h"
#include "fuzz/server_fuzz_setup.h"
#include "platform/gdi/gdi.h"

namespace {

// Forms rendered: small ones, so that each run stays quick.
constexpr int64_t kMaxRenderedPixels = int64_t{1} << 16;

size_t CountControls(const std::vector<sf::app::FormControl>& controls) {
  size_t n = controls.size();
  for (const sf::app::FormControl& c : controls) n += CountControls(c.controls);
  return n;
}

void RoundTrip(const std::string& text) {
  using namespace sf::app;
  std::ostringstream warnings;
  FormBudget budget("fuzz");
  const FormFile form = FormFromJson(text, "fuzz", warnings, FormReading::WithBudget(&budget));
  std::string saved;
  try {
    saved = FormToJson(form);
  } catch (const FormFileError&) {
    return;  // a name that is not UTF-8 text: refused, and nothing else to check
  }
  const FormFile again = FormFromJson(saved, "saved", warnings);
  if (FormToJson(again) != saved) std::abort();
  if (budget.Used() <= kMaxRenderedPixels && CountControls(form.controls) <= 64 && form.width > 0 && form.height > 0) {
    const FormRendering rendering(form, false, "fuzz", warnings);
    (void)rendering.Image();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const sf::GdiObjectCounts before = sf::GdiLiveObjectCounts();
  try {
    RoundTrip(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const sf::app::FormFileError&) {
  }
  if (sf::GdiLiveObjectCounts() != before) std::abort();
  return 0;
}
