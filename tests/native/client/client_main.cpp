// The native client: a program of the real platform that uses the
// registered server as any client does, through COM. Its first argument
// is the server DLL's path (for the tests that load it or read it).
#include <gtest/gtest.h>

#include "com_support.h"

namespace native {

namespace {

std::wstring& Server() {
  static std::wstring path;
  return path;
}

// Every test leaves the process's GDI and USER objects as it found them,
// as far as the platform counts them.
class ObjectCountCheck : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    gdi_ = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    user_ = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdi_) << "GDI objects leaked";
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), user_) << "USER objects leaked";
  }
  DWORD gdi_ = 0;
  DWORD user_ = 0;
};

}  // namespace

const std::wstring& ServerPath() { return Server(); }

}  // namespace native

int wmain(int argc, wchar_t** argv) {
  int gtestArgc = 1;
  char program[] = "native_client";
  char* gtestArgv[] = {program, nullptr};
  ::testing::InitGoogleTest(&gtestArgc, gtestArgv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: native_client SERVER.dll\n");
    return 2;
  }
  native::Server() = argv[1];
  if (FAILED(OleInitialize(nullptr))) return 1;
  ::testing::UnitTest::GetInstance()->listeners().Append(new native::ObjectCountCheck);
  const int result = RUN_ALL_TESTS();
  OleUninitialize();
  return result;
}
