// What the fuzz targets that load the server share: where the server is,
// and fontconfig's one configuration, which it allocates on the first font
// matched and keeps until the process ends, told apart from leaks of ours.
// Included by one file of each such target.
#pragma once

#include <cstdlib>

// The two hooks are found by name, by LeakSanitizer and libFuzzer, so they
// are defined here, once per program.
// NOLINTBEGIN(misc-definitions-in-headers, bugprone-reserved-identifier)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SHEENFRAME_SERVER", SHEEN_SERVER_PATH, 0);
  return 0;
}
// NOLINTEND(misc-definitions-in-headers, bugprone-reserved-identifier)
