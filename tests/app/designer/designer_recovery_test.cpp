// What the designer does with what earlier sessions left and keeps for the
// next: a recovery copy opened is the form's unsaved changes, saved into
// the form's own file (the copy goes with the save), one discarded is
// removed, and nothing else can be removed that way; the token is the same
// for a folder on every start, kept where only the user can read it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/designer/folder_token.h"
#include "app/designer/recovery_copy.h"
#include "tests/app/designer/api_test_support.h"

namespace sf::app::designer {
namespace {

namespace fs = std::filesystem;

class DesignerRecoveryTest : public ServedToolbarTest {
 protected:
  // A copy an earlier session left, with the toolbar's name changed.
  fs::path LeaveCopy(const std::string& name) {
    Json form = Json::parse(designer_.Api().Get("/api/form")->body);
    form["form"]["name"] = "Recovered";
    fs::path copy = folder_ / name;
    std::ofstream(copy) << form.dump();
    return copy;
  }
};

TEST_F(DesignerRecoveryTest, TheFormFileThatACopyIsOf) {
  const struct {
    const char* copy;
    std::optional<std::string> original;
  } cases[] = {
      {"mine.recovered.json", "mine.json"},
      {"forms/mine.recovered-12.json", "forms/mine.json"},
      {"mine.recovered.recovered.json", "mine.json"},
      {"Untitled.recovered.json", ""},
      {"mine.json", std::nullopt},
      {"mine.recovered-x.json", std::nullopt},
      {".recovered.json", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(RecoveryCopy::OriginalOf(c.copy), c.original) << c.copy;
}

TEST_F(DesignerRecoveryTest, AnOpenedCopyIsSavedIntoItsFormsFileAndGoesWithTheSave) {
  const fs::path copy = LeaveCopy("toolbar.recovered.json");
  Json state = designer_.Send("POST", "/api/open", {{"path", "toolbar.recovered.json"}})["state"];
  EXPECT_EQ(state["file"], "toolbar.json");
  EXPECT_TRUE(state["modified"]);
  EXPECT_EQ(state["recovery"], "toolbar.recovered.json") << "the copy is this session's own now";
  EXPECT_EQ(state["recovered"], Json::array());
  state = designer_.Send("POST", "/api/save", Json::object())["state"];
  EXPECT_EQ(state["file"], "toolbar.json");
  EXPECT_FALSE(state["modified"]);
  EXPECT_FALSE(fs::exists(copy));
  std::ifstream saved(folder_ / "toolbar.json");
  EXPECT_EQ(Json::parse(saved)["form"]["name"], "Recovered");
  EXPECT_FALSE(fs::exists(folder_ / "toolbar.recovered.recovered.json"));
}

TEST_F(DesignerRecoveryTest, DiscardRemovesAnEarlierCopyAndNothingElse) {
  const fs::path copy = LeaveCopy("toolbar.recovered-2.json");
  // The list of copies is the one of the form the designer holds.
  Json state = designer_.Send("POST", "/api/open", {{"path", "toolbar.json"}})["state"];
  EXPECT_EQ(state["recovered"], Json::array({"toolbar.recovered-2.json"}));
  for (const char* other : {"toolbar.json", "../toolbar.recovered.json", "nothing.recovered.json"}) {
    const auto r = designer_.Api().Post("/api/discard", Json{{"path", other}}.dump(), "application/json");
    ASSERT_TRUE(r);
    EXPECT_NE(r->status, 200) << other;
  }
  EXPECT_TRUE(fs::exists(folder_ / "toolbar.json"));
  state = designer_.Send("POST", "/api/discard", {{"path", "toolbar.recovered-2.json"}})["state"];
  EXPECT_EQ(state["recovered"], Json::array());
  EXPECT_FALSE(fs::exists(copy));
}

class FolderTokenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(state_);
    setenv("XDG_STATE_HOME", state_.c_str(), 1);
  }
  void TearDown() override { unsetenv("XDG_STATE_HOME"); }
  fs::path state_ = TestFolder("designer-token", ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::ostringstream notes_;
};

TEST_F(FolderTokenTest, AFolderKeepsItsTokenInAFileOnlyTheUserReads) {
  const std::string first = FolderToken("/some/forms", notes_);
  EXPECT_EQ(first.size(), 64u);
  EXPECT_EQ(FolderToken("/some/forms", notes_), first);
  EXPECT_NE(FolderToken("/other/forms", notes_), first);
  EXPECT_EQ(notes_.str(), "");
  struct stat st {};
  ASSERT_EQ(stat(TokenFolder().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  for (const fs::directory_entry& e : fs::directory_iterator(TokenFolder())) {
    ASSERT_EQ(stat(e.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << e.path();
  }
}

TEST_F(FolderTokenTest, AFileOthersMayReadIsNotUsed) {
  const std::string first = FolderToken("/some/forms", notes_);
  for (const fs::directory_entry& e : fs::directory_iterator(TokenFolder())) chmod(e.path().c_str(), 0644);
  const std::string second = FolderToken("/some/forms", notes_);
  EXPECT_NE(second, first);
  // A folder that others may reach keeps no token at all.
  chmod(TokenFolder().c_str(), 0755);
  const std::string third = FolderToken("/some/forms", notes_);
  EXPECT_NE(third, second);
  EXPECT_NE(FolderToken("/some/forms", notes_), third);
  EXPECT_NE(notes_.str().find("is not a folder that only you can reach"), std::string::npos) << notes_.str();
}

}  // namespace
}  // namespace sf::app::designer
