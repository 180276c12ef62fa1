// The registry store: keys and values without regard to case, trees that
// go as a whole, and the text file that a host keeps them in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/ole/registry.h"

namespace sf {
namespace {

// The store is reached through free functions without a handle, so the tests share one instance.
// Clearing it on both sides keeps a test from seeing keys that an earlier one left, even after a
// failed assertion.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { RegClear(); }
  void TearDown() override { RegClear(); }
};

// Folds every failure into one text, so that present and absent values can both be checked with a
// plain EXPECT_EQ. It does not tell a missing key from a missing value.
std::string Query(std::string_view key, std::string_view name = "") {
  std::string value;
  return RegQueryString(key, name, &value) == ERROR_SUCCESS ? value : "<missing>";
}

TEST_F(RegistryTest, SetCreatesTheKeyAndEveryKeyAboveIt) {
  ASSERT_EQ(RegSetString("CLSID\\{A}\\InprocServer32", "ThreadingModel", "Apartment"), ERROR_SUCCESS);
  EXPECT_TRUE(RegKeyExists("CLSID"));
  EXPECT_TRUE(RegKeyExists("CLSID\\{A}"));
  EXPECT_EQ(Query("CLSID\\{A}\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(Query("CLSID\\{A}\\InprocServer32"), "<missing>") << "no default value was set";
  // A key made on the way to a deeper one exists but holds no values of its own.
  EXPECT_EQ(RegValueNames("CLSID\\{A}").size(), 0u);
}

TEST_F(RegistryTest, KeysAndNamesMatchWithoutCaseAndKeepTheirFirstSpelling) {
  ASSERT_EQ(RegSetString("Sheenframe.Gradient\\CLSID", "", "{A}"), ERROR_SUCCESS);
  // The second write of each pair differs only in case. It must replace the value, not add a
  // second key or name, while the listings below still give the spelling of the first write.
  ASSERT_EQ(RegSetString("SHEENFRAME.gradient\\clsid", "", "{B}"), ERROR_SUCCESS);
  ASSERT_EQ(RegSetString("sheenframe.gradient", "Flags", "1"), ERROR_SUCCESS);
  ASSERT_EQ(RegSetString("sheenframe.gradient", "FLAGS", "2"), ERROR_SUCCESS);
  EXPECT_EQ(Query("sheenframe.GRADIENT\\Clsid"), "{B}");
  EXPECT_EQ(Query("Sheenframe.Gradient", "flags"), "2");
  EXPECT_EQ(RegSubKeys("Sheenframe.Gradient"), std::vector<std::string>{"CLSID"});
  EXPECT_EQ(RegValueNames("Sheenframe.Gradient"), std::vector<std::string>{"Flags"});
}

TEST_F(RegistryTest, DeleteTreeTakesTheKeyAndItsSubtreeOnly) {
  // The neighbours share text with the doomed key without lying under it: "{A}2" extends its name,
  // "{A" is a prefix of it. A match on leading characters alone would take "{A}2" too; the subtree
  // ends at a backslash. Each key stores its own path as its value, so survivors identify
  // themselves.
  for (const char* key :
       {"CLSID\\{A}\\InprocServer32", "CLSID\\{A}\\ProgID", "CLSID\\{A}2\\ProgID", "CLSID\\{A", "CLSIDX"})
    ASSERT_EQ(RegSetString(key, "", key), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteTree("clsid\\{a}"), ERROR_SUCCESS);
  EXPECT_FALSE(RegKeyExists("CLSID\\{A}"));
  EXPECT_FALSE(RegKeyExists("CLSID\\{A}\\ProgID"));
  EXPECT_EQ(Query("CLSID\\{A}2\\ProgID"), "CLSID\\{A}2\\ProgID");
  EXPECT_EQ(Query("CLSID\\{A"), "CLSID\\{A");
  EXPECT_EQ(Query("CLSIDX"), "CLSIDX");
  EXPECT_EQ(RegSubKeys("CLSID"), (std::vector<std::string>{"{A", "{A}2"}));
  EXPECT_EQ(RegDeleteTree("CLSID\\{A}"), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, DeleteValueAndBadPaths) {
  ASSERT_EQ(RegSetString("Key", "Name", "v"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue("Key", "NAME"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue("Key", "Name"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteValue("NoKey", "Name"), ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(RegKeyExists("Key")) << "a key outlives its values";
  // Leading, trailing and doubled backslashes leave an empty part in the path, and the three
  // functions that change keys refuse it.
  for (const char* bad : {"", "\\Key", "Key\\", "Key\\\\Sub"}) {
    EXPECT_EQ(RegSetString(bad, "", "v"), ERROR_BAD_PATHNAME) << bad;
    EXPECT_EQ(RegCreateKey(bad), ERROR_BAD_PATHNAME) << bad;
    EXPECT_EQ(RegDeleteTree(bad), ERROR_BAD_PATHNAME) << bad;
  }
  // The whole export is compared, so a refused call that had created even part of its path would
  // show up here.
  EXPECT_EQ(RegExportText(), "Key\n");
}

TEST_F(RegistryTest, ExportWritesOneEscapedLinePerValue) {
  ASSERT_EQ(RegSetString("CLSID\\{A}\\InprocServer32", "", "/lib/libsheenframe.so"), ERROR_SUCCESS);
  ASSERT_EQ(RegSetString("CLSID\\{A}\\InprocServer32", "ThreadingModel", "Apartment"), ERROR_SUCCESS);
  ASSERT_EQ(RegCreateKey("CLSID\\{A}\\Programmable"), ERROR_SUCCESS);
  // The name holds a backslash and an equals sign, which divide a line into key, name and value.
  // They are written as %5C and %3D, the percent sign as %25 and the newline as %0A.
  ASSERT_EQ(RegSetString("Odd=Key", "a\\b=c", "50%\nx=y"), ERROR_SUCCESS);
  // A key with values gets no line of its own; only keys without values appear bare.
  EXPECT_EQ(RegExportText(),
            "CLSID\n"
            "CLSID\\{A}\n"
            "CLSID\\{A}\\InprocServer32\\=/lib/libsheenframe.so\n"
            "CLSID\\{A}\\InprocServer32\\ThreadingModel=Apartment\n"
            "CLSID\\{A}\\Programmable\n"
            "Odd%3DKey\\a%5Cb%3Dc=50%25%0Ax%3Dy\n");
}

TEST_F(RegistryTest, ImportRefusesTextThatDoesNotReadAndKeepsTheStore) {
  ASSERT_EQ(RegSetString("Kept", "", "yes"), ERROR_SUCCESS);
  // The last text begins with a good line and then breaks off inside an escape. "Good" must not
  // appear afterwards, so an import takes effect as a whole or not at all.
  for (const char* bad :
       {"NoSlash=value\n", "Key\\name=%4\n", "Key\\name=%G0\n", "\\name=v\n", "Key\\\\\n", "Good\\=1\nKey%2\n"}) {
    EXPECT_EQ(RegImportText(bad), ERROR_INVALID_DATA) << bad;
    EXPECT_EQ(Query("Kept"), "yes") << bad;
    EXPECT_FALSE(RegKeyExists("Good")) << bad;
  }
  // In "B\\n=2" the backslash is a separator and n a value name; it is not a newline.
  EXPECT_EQ(RegImportText("A\\=1\r\n\nB\\n=2"), ERROR_SUCCESS) << "carriage returns, blank lines, no last newline";
  EXPECT_EQ(Query("A"), "1");
  EXPECT_EQ(Query("B", "n"), "2");
  // An import replaces the store; it does not merge into it.
  EXPECT_FALSE(RegKeyExists("Kept"));
}

// Random keys, names and values, every byte from 1 to 255 among them,
// survive the text form unchanged; case n can be replayed alone.
TEST_F(RegistryTest, RandomStoresSurviveExportAndImport) {
  for (uint32_t n = 0; n < 200; ++n) {
    std::mt19937 rng(n);
    const auto text = [&](bool key) {
      std::string s(1 + rng() % 6, ' ');
      for (char& c : s) {
        // The range 1 to 255 leaves out only the zero byte. Keys also swap backslashes for
        // slashes, since a random separator could leave an empty part and make the path invalid.
        c = static_cast<char>(1 + rng() % 255);
        if (key && c == '\\') c = '/';
      }
      return s;
    };
    RegClear();
    for (int i = 0; i < 5; ++i) {
      const std::string key = text(true) + (rng() % 2 ? "\\" + text(true) : "");
      ASSERT_EQ(RegSetString(key, rng() % 3 ? text(false) : "", text(false)), ERROR_SUCCESS) << "case " << n;
    }
    const std::string exported = RegExportText();
    RegClear();
    ASSERT_EQ(RegImportText(exported), ERROR_SUCCESS) << "case " << n;
    // Comparing the two exports checks keys, names, values and their order without a second model
    // of the store.
    EXPECT_EQ(RegExportText(), exported) << "case " << n;
  }
}

TEST_F(RegistryTest, SaveAndLoadAFile) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "sheen_registry_test.reg";
  ASSERT_EQ(RegSetString("TypeLib\\{L}\\1.1\\0\\win32", "", "/x.so"), ERROR_SUCCESS);
  ASSERT_EQ(RegSave(file.string()), ERROR_SUCCESS);
  // Emptied first, so that what the query finds can only have come from the file.
  RegClear();
  ASSERT_EQ(RegLoad(file.string()), ERROR_SUCCESS);
  EXPECT_EQ(Query("typelib\\{l}\\1.1\\0\\WIN32"), "/x.so");
  std::filesystem::remove(file);
  EXPECT_EQ(RegLoad(file.string()), ERROR_FILE_NOT_FOUND);
  // The folders in this path do not exist, and a save reports that as denied access.
  EXPECT_EQ(RegSave((file / "no" / "such" / "folder").string()), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Query("TypeLib\\{L}\\1.1\\0\\win32"), "/x.so") << "a failed load keeps the store";
}

}  // namespace
}  // namespace sf
