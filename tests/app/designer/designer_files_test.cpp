// The files the designer reads and writes for a hostile page or a crash:
// pictures named by forms resolve inside the folder after every link, with
// one message for all that do not; saves through links that lead out are
// refused, dangling ones included; recovery copies are the session's own,
// never an earlier one, written a few seconds after a change; downloads are
// named safely.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/designer/recovery_copy.h"
#include "tests/app/bmp_file.h"
#include "tests/app/designer/api_test_support.h"
#include "tests/app/host_test_support.h"

namespace sf::app::designer {
namespace {

namespace fs = std::filesystem;

class DesignerFilesTest : public ServedToolbarTest {
 protected:
  int Status(const httplib::Result& r) { return r ? r->status : -1; }
};

std::string FormWithPicture(const std::string& file) {
  return Json{{"format", "sheenframe-form"},
              {"version", 2},
              {"form", {{"name", "F"}, {"width", 40}, {"height", 40}}},
              {"controls",
               {{{"class", "Sheenframe"},
                 {"name", "P"},
                 {"left", 0},
                 {"top", 0},
                 {"width", 20},
                 {"height", 20},
                 {"properties", {{"Style", "sfsPicture"}, {"Picture", {{"file", file}}}}}}}}}
      .dump();
}

TEST_F(DesignerFilesTest, PicturesResolveInsideTheFolderAfterEveryLink) {
  const fs::path outside = folder_.parent_path() / (folder_.filename().string() + "-outside.bmp");
  WriteBmp24(outside, 4, 4, [](int32_t, int32_t) { return 0xFF0000u; });
  fs::create_directories(folder_ / "pictures");
  WriteBmp24(folder_ / "pictures" / "red.bmp", 4, 4, [](int32_t, int32_t) { return 0xFF0000u; });
  const auto link = [&](const std::string& name, const fs::path& to) {
    fs::remove(folder_ / name);
    fs::create_symlink(to, folder_ / name);
  };
  link("out.bmp", outside);
  link("in.bmp", "pictures/red.bmp");
  link("dangling.bmp", folder_.parent_path() / "nothing-here.bmp");
  link("loop-a.bmp", "loop-b.bmp");
  link("loop-b.bmp", "loop-a.bmp");
  link("up", folder_.parent_path());
  const struct {
    std::string file;
    bool loads;
  } cases[] = {
      {"pictures/red.bmp", true},
      {"in.bmp", true},
      {outside.string(), false},
      {"/etc/passwd", false},
      {"../" + outside.filename().string(), false},
      {"pictures/../../" + outside.filename().string(), false},
      {"out.bmp", false},
      {"up/" + outside.filename().string(), false},
      {"dangling.bmp", false},
      {"loop-a.bmp", false},
      {"missing.bmp", false},
  };
  for (const auto& c : cases) {
    const httplib::Result put = designer_.Api().Put("/api/form", FormWithPicture(c.file), "application/json");
    ASSERT_TRUE(put) << c.file;
    EXPECT_EQ(put->status, 200) << c.file << ": " << put->body;
    const std::string warnings = designer_.Get("/api/state")["warnings"].dump();
    const std::string form = designer_.Api().Get("/api/form")->body;
    EXPECT_EQ(form.find("\"type\": \"picture\"") != std::string::npos, c.loads) << c.file << ": " << warnings;
    if (!c.loads) {
      // The same words whether the file exists or not.
      EXPECT_NE(warnings.find("is not a file of the designer's folder"), std::string::npos) << c.file << warnings;
      EXPECT_EQ(warnings.find("No such file"), std::string::npos) << c.file;
    }
  }
}

TEST_F(DesignerFilesTest, SavesThroughLinksThatLeaveTheFolderAreRefused) {
  const fs::path away = folder_.parent_path() / (folder_.filename().string() + "-away");
  fs::create_directories(away);
  fs::remove(away / "written.json");
  const auto link = [&](const std::string& name, const fs::path& to) {
    fs::remove(folder_ / name);
    fs::create_symlink(to, folder_ / name);
  };
  link("dangling.json", away / "written.json");
  link("relative.json", "../" + away.filename().string() + "/written.json");
  link("inside.json", "sub/kept.json");
  link("loop.json", "loop.json");
  link("up", folder_.parent_path());
  fs::create_directories(folder_ / "sub");
  const struct {
    const char* path;
    int status;
  } cases[] = {{"dangling.json", 403}, {"relative.json", 403},     {"loop.json", 403},
               {"inside.json", 200},   {"up/nowhere/f.json", 403}, {"sub/nowhere/f.json", 404}};
  for (const auto& c : cases) {
    const httplib::Result r = designer_.Api().Post("/api/save", Json{{"path", c.path}}.dump(), "application/json");
    EXPECT_EQ(Status(r), c.status) << c.path << ": " << (r ? r->body : "");
  }
  EXPECT_FALSE(fs::exists(away / "written.json")) << "nothing was written outside";
  EXPECT_TRUE(fs::is_regular_file(folder_ / "sub" / "kept.json"));
}

TEST_F(DesignerFilesTest, OpenTellsNothingOfWhatIsOutside) {
  const auto link = [&](const std::string& name, const fs::path& to) {
    fs::remove(folder_ / name);
    fs::create_symlink(to, folder_ / name);
  };
  link("up", folder_.parent_path());
  link("dangling.json", folder_.parent_path() / "no-such-form.json");
  fs::create_directories(folder_ / "sub");
  const struct {
    const char* path;
    int status;
  } cases[] = {{"up/no-such-form.json", 403},
               {"up/nowhere/form.json", 403},
               {"dangling.json", 403},
               {"missing.json", 404},
               {"sub/nowhere/form.json", 404}};
  for (const auto& c : cases)
    EXPECT_EQ(Status(designer_.Api().Post("/api/open", Json{{"path", c.path}}.dump(), "application/json")), c.status)
        << c.path;
}

TEST_F(DesignerFilesTest, ADownloadIsNamedInQuotesAndEncoded) {
  designer_.Send("POST", "/api/new", Json::object());
  designer_.Send("PATCH", "/api/form", {{"name", "a\"; filename*=UTF-8''evil.html \u00E9"}});
  // Read as sent: the client library would decode the value.
  const std::string answer =
      RawExchange(designer_.Port(), "GET /api/form?download=1&token=" + designer_.Server().Token() +
                                        " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(designer_.Port()) +
                                        "\r\nConnection: close\r\n\r\n");
  EXPECT_NE(answer.find("\r\nContent-Disposition: attachment; filename=\"a__ filename__UTF-8__evil.html __.json\"; "
                        "filename*=UTF-8''a__%20filename__UTF-8__evil.html%20%C3%A9.json\r\n"),
            std::string::npos)
      << answer.substr(0, answer.find("\r\n\r\n"));
}

TEST(RecoveryCopies, EachSessionWritesACopyOfItsOwnAndNeverAnEarlierOne) {
  const fs::path folder = TestFolder("designer-files", "recovery-names");
  std::ofstream(folder / "form.recovered.json") << "an earlier session's";
  std::ofstream(folder / "form.recovered-2.json") << "read-only";
  fs::permissions(folder / "form.recovered-2.json", fs::perms::owner_read);
  const FormFolder forms(folder);
  RecoveryCopy copy(forms);
  const fs::path written = copy.Write("form.json", "{\"first\": 1}");
  EXPECT_EQ(written, fs::canonical(folder) / "form.recovered-3.json");
  EXPECT_EQ(copy.Write("form.json", "{\"second\": 2}"), written) << "later writes replace the session's own";
  const std::vector<uint8_t> text = ReadBytes(written);
  EXPECT_EQ(std::string(text.begin(), text.end()), "{\"second\": 2}");
  struct stat st {};
  ASSERT_EQ(stat(written.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(ReadBytes(folder / "form.recovered.json").size(), std::string("an earlier session's").size());
  EXPECT_EQ(RecoveryCopy::Earlier(forms, "form.json").size(), 3u);
  copy.Remove();
  EXPECT_FALSE(fs::exists(written));
  fs::permissions(folder / "form.recovered-2.json", fs::perms::owner_all);
}

TEST(RecoveryCopies, TemporaryFilesOfInterruptedSavesAreRemoved) {
  const fs::path folder = TestFolder("designer-files", "interrupted");
  fs::create_directories(folder / "sub");
  // A process id that no process has: the system's largest possible
  // (PID_MAX_LIMIT) is never given.
  const std::string gone = ".sheenframe-4194304-0-0.tmp";
  const std::string mine = ".sheenframe-" + std::to_string(getpid()) + "-0-0.tmp";
  for (const fs::path& p : {folder / gone, folder / "sub" / gone, folder / mine, folder / "notes.tmp"})
    std::ofstream(p) << "x";
  EXPECT_EQ(RecoveryCopy::RemoveInterruptedSaves(FormFolder(folder)), 2);
  EXPECT_FALSE(fs::exists(folder / gone));
  EXPECT_FALSE(fs::exists(folder / "sub" / gone));
  EXPECT_TRUE(fs::exists(folder / mine)) << "a save under way in a running process keeps its file";
  EXPECT_TRUE(fs::exists(folder / "notes.tmp"));
}

TEST_F(DesignerFilesTest, AChangeIsInARecoveryCopyWithinSecondsAndASaveRemovesIt) {
  designer_.Send("PATCH", "/api/controls/StatusBar", {{"properties", {{"Caption", "Autosaved"}}}});
  const fs::path copy = folder_ / "toolbar.recovered.json";
  const auto deadline = std::chrono::steady_clock::now() + DesignerService::kAutosaveDelay + std::chrono::seconds(3);
  while (!fs::exists(copy) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(fs::exists(copy));
  const std::vector<uint8_t> text = ReadBytes(copy);
  EXPECT_NE(std::string(text.begin(), text.end()).find("Autosaved"), std::string::npos);
  EXPECT_EQ(designer_.Get("/api/state")["recovery"], "toolbar.recovered.json");
  designer_.Send("POST", "/api/save", Json::object());
  const DesignerService::StopOutcome outcome = designer_.Server().Service().Finish(std::chrono::seconds(5));
  EXPECT_EQ(outcome.copy, std::nullopt);
  EXPECT_FALSE(fs::exists(copy)) << "saved, the copy has nothing more to keep";
}

}  // namespace
}  // namespace sf::app::designer
