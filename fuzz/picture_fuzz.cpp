// libFuzzer target for LoadPicture's decoders: any input must either give a
// picture, whose GDI object is then released, or raise error 481. Any other
// exception, a crash or a sanitizer report is a finding; so is a leaked GDI
// object, which would show as a growing handle table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/base/automation_error.h"
#include "platform/gdi/gdi.h"
#include "platform/ole/picture_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const sf::GdiObjectCounts before = sf::GdiLiveObjectCounts();
  try {
    sf::DeleteLoadedPicture(sf::LoadPictureData(std::span<const uint8_t>(data, size)));
  } catch (const sf::AutomationError& e) {
    if (e.Number() != sf::kErrInvalidPicture) std::abort();
  }
  if (sf::GdiLiveObjectCounts() != before) std::abort();
  return 0;
}
