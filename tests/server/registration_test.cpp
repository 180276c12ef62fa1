// DllRegisterServer and DllUnregisterServer: the keys they write into the
// platform's registry, and that they remove those and no others.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ole/registry.h"
#include "tests/server/server_library.h"
#include "typelib/type_library.h"

namespace sf {
namespace {

using test::ServerLibrary;

// An empty name reads the key's default value. The text "<missing>" keeps an absent value apart
// from one that exists but is empty.
std::string Query(const std::string& key, const std::string& name = "") {
  std::string value;
  return RegQueryString(key, name, &value) == ERROR_SUCCESS ? value : "<missing>";
}

// Clears the registry before and after each test, because the server writes to the same registry
// that the test reads. Without this, keys from one test would satisfy or spoil the checks of the
// next.
class RegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(lib.DllRegisterServer, nullptr);
    RegClear();
  }
  void TearDown() override { RegClear(); }

  const ServerLibrary& lib = ServerLibrary::Get();
  const std::string clsid{typelib::GradientClass().clsid};
  const std::string libid{typelib::Library().libid};
  const std::string iid{typelib::GradientInterface().iid};
};

TEST_F(RegistrationTest, RegisterWritesTheClassItsServerAndItsTypeLibrary) {
  ASSERT_EQ(lib.DllRegisterServer(), S_OK);
  const std::string server = std::filesystem::canonical(ServerLibrary::Path()).string();
  const std::string key = "CLSID\\" + clsid;
  static const struct {
    std::string key, name, value;
  } expected[] = {
      {key, "", std::string(typelib::GradientClass().help)},
      {key + "\\InprocServer32", "", server},
      {key + "\\InprocServer32", "ThreadingModel", "Apartment"},
      {key + "\\ProgID", "", "Sheenframe.Gradient.1"},
      {key + "\\VersionIndependentProgID", "", "Sheenframe.Gradient"},
      {key + "\\TypeLib", "", libid},
      {key + "\\Version", "", "1.1"},
      {"Sheenframe.Gradient\\CLSID", "", clsid},
      {"Sheenframe.Gradient\\CurVer", "", "Sheenframe.Gradient.1"},
      {"Sheenframe.Gradient.1\\CLSID", "", clsid},
      {"TypeLib\\" + libid + "\\1.1\\0\\win32", "", server},
      {"TypeLib\\" + libid + "\\1.1\\FLAGS", "", "0"},
      {"Interface\\" + iid, "", "_Gradient"},
      {"Interface\\" + iid + "\\ProxyStubClsid32", "", "{00020424-0000-0000-C000-000000000046}"},
      {"Interface\\" + iid + "\\TypeLib", "", libid},
      {"Interface\\" + iid + "\\TypeLib", "Version", "1.1"},
  };
  for (const auto& e : expected) EXPECT_EQ(Query(e.key, e.name), e.value) << e.key << "\\" << e.name;
  EXPECT_TRUE(RegKeyExists(key + "\\Programmable"));
  EXPECT_FALSE(RegKeyExists(key + "\\Control")) << "Gradient is no control";
  EXPECT_FALSE(RegKeyExists(key + "\\Implemented Categories"));
  const std::string panel = "CLSID\\" + std::string(typelib::SheenframeClass().clsid);
  EXPECT_TRUE(RegKeyExists(panel + "\\Control"));
  EXPECT_TRUE(RegKeyExists(panel + "\\Implemented Categories\\{40FC6ED4-2438-11CF-A3DB-080036F12502}"));
  // A host looks a class up by its ProgID, in any case.
  EXPECT_EQ(Query("sheenframe.gradient\\clsid"), clsid);
}

TEST_F(RegistrationTest, UnregisterRemovesItsKeysAndNoOthers) {
  const std::string neighbour = "CLSID\\{00000000-1111-2222-3333-444444444444}\\InprocServer32";
  ASSERT_EQ(RegSetString(neighbour, "", "other.so"), ERROR_SUCCESS);
  ASSERT_EQ(RegSetString("TypeLib\\" + libid + "\\2.0", "", "a later version"), ERROR_SUCCESS);
  ASSERT_EQ(lib.DllRegisterServer(), S_OK);
  ASSERT_EQ(lib.DllRegisterServer(), S_OK) << "registering twice is no failure";
  ASSERT_EQ(lib.DllUnregisterServer(), S_OK);
  for (const std::string& gone :
       {"CLSID\\" + clsid, std::string("Sheenframe.Gradient"), std::string("Sheenframe.Gradient.1"),
        "Interface\\" + iid, "TypeLib\\" + libid + "\\1.1"})
    EXPECT_FALSE(RegKeyExists(gone)) << gone;
  EXPECT_EQ(Query(neighbour), "other.so");
  EXPECT_EQ(Query("TypeLib\\" + libid + "\\2.0"), "a later version");
  EXPECT_EQ(lib.DllUnregisterServer(), S_OK) << "unregistering twice is no failure";
}

// The counterpart of the test above: with 1.1 as the sole version, the library key would be left
// empty, so it goes too. The CLSID root is shared with other classes and stays even without
// subkeys.
TEST_F(RegistrationTest, UnregisterRemovesTheLibraryKeyWhenNoVersionIsLeft) {
  ASSERT_EQ(lib.DllRegisterServer(), S_OK);
  ASSERT_EQ(lib.DllUnregisterServer(), S_OK);
  EXPECT_FALSE(RegKeyExists("TypeLib\\" + libid));
  EXPECT_TRUE(RegSubKeys("CLSID").empty());
  EXPECT_TRUE(RegKeyExists("CLSID")) << "the shared roots stay";
}

TEST_F(RegistrationTest, RegistrationSurvivesSaveAndLoad) {
  ASSERT_EQ(lib.DllRegisterServer(), S_OK);
  // The full text export serves as the snapshot, so a key or value that is lost, added or altered
  // on the way through the file shows up.
  const std::string before = RegExportText();
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "sheen_registration_test.reg";
  ASSERT_EQ(RegSave(file.string()), ERROR_SUCCESS);
  // Emptied between saving and loading, so that what is found afterwards can come from the file
  // alone.
  RegClear();
  ASSERT_EQ(RegLoad(file.string()), ERROR_SUCCESS);
  // Deleted before the comparisons, so that a mismatch does not leave the file behind.
  std::filesystem::remove(file);
  EXPECT_EQ(RegExportText(), before);
  EXPECT_EQ(Query("CLSID\\" + clsid + "\\InprocServer32", "ThreadingModel"), "Apartment");
}

}  // namespace
}  // namespace sf
