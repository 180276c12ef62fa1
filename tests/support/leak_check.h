// Every test's own leak check: the GDI handle table must hold the same live
// objects, kind by kind, after a test as before it. The shared test main
// installs it for every test; tests need do nothing.
#pragma once

#include "platform/gdi/gdi.h"

namespace sf::test {

// "DC 1, Bitmap 2, ..." for a failure message.
std::string DescribeCounts(const GdiObjectCounts& counts);

}  // namespace sf::test
