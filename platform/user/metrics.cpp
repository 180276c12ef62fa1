// GetSystemMetrics for the few metrics the system reads.
#include <array>

#include "platform/user/user.h"

namespace sf {

namespace {

struct Metric {
  int index;
  int value;
};

// The screen matches the one CreateScreenDC draws into; icons are drawn at
// the classic 32 x 32.
constexpr std::array<Metric, 4> kMetrics = {{
    {SM_CXSCREEN, 1920},
    {SM_CYSCREEN, 1080},
    {SM_CXICON, 32},
    {SM_CYICON, 32},
}};

}  // namespace

int GetSystemMetrics(int index) {
  for (const Metric& m : kMetrics)
    if (m.index == index) return m.value;
  return 0;
}

}  // namespace sf
