// The designer's JSON API over HTTP: creating, patching and deleting
// controls with every outcome of a put, pictures byte for byte what the
// render command draws, input in run mode with its events on the event
// stream too, undo and redo, save and open.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

#include "tests/app/designer/api_test_support.h"
#include "tests/app/designer/designer_test_support.h"
#include "tests/app/host_test_support.h"

namespace sf::app::designer {
namespace {

// Each test edits the served toolbar form with JSON requests and checks the answers, the form read
// back from /api/form, or the files in the fixture's folder. For pictures, Picture() fetches the
// server's PNG, while CommandPicture() passes the form's JSON through the form reader and the
// render command, so the two ways of drawing can be compared. EventReader keeps a second
// connection open on its own thread, so a test can send input and then wait for the same event on
// the stream.
class DesignerApiTest : public ServedToolbarTest {
 protected:
  // Without an answer this records the failures and returns no bytes, so the caller's comparison
  // runs on instead of dereferencing an empty result.
  std::vector<uint8_t> Picture(const std::string& mode) {
    const httplib::Result r = designer_.Api().Get(("/api/render.png?mode=" + mode).c_str());
    EXPECT_TRUE(r && r->status == 200);
    EXPECT_EQ(r ? r->get_header_value("Content-Type") : "", "image/png");
    return r ? std::vector<uint8_t>(r->body.begin(), r->body.end()) : std::vector<uint8_t>{};
  }
  // The form as the API gives it, saved and rendered by the render command.
  std::vector<uint8_t> CommandPicture(bool design) {
    std::ostringstream warnings;
    const FormFile form = FormFromJson(designer_.Api().Get("/api/form")->body, "api", warnings);
    return RenderCommandPng(form, TestFolder("designer-api", "render-command"), design);
  }
};

TEST_F(DesignerApiTest, CreatePatchAndDeleteWithEveryOutcome) {
  const Json made = designer_.Send(
      "POST", "/api/controls",
      {{"class", "Sheenframe"}, {"parent", "Toolbar"}, {"left", 4}, {"top", 2}, {"width", 60}, {"height", 24}});
  EXPECT_EQ(made["name"], "Sheenframe10");
  EXPECT_TRUE(made["state"]["modified"]);
  const Json patched = designer_.Send(
      "PATCH", "/api/controls/Sheenframe10",
      {{"properties", {{"Style", "sfsGradient"}, {"GradientAngle", 45}, {"CaptionStyle", 6}, {"MousePointer", 42}}},
       {"width", 80}});
  EXPECT_EQ(patched["properties"],
            (Json{{"Style", "ok"},
                  {"GradientAngle", "ok"},
                  {"CaptionStyle", "refused"},
                  {"MousePointer", {{"error", 380}, {"description", "Invalid property value"}}}}));
  EXPECT_EQ(patched["width"], 80);
  const Json control = designer_.Get("/api/controls/Sheenframe10");
  EXPECT_EQ(control["parent"], "Toolbar");
  EXPECT_EQ(control["properties"]["Style"], (Json{{"value", "sfsGradient"}, {"text", "sfsGradient (1)"}}));
  EXPECT_EQ(control["properties"]["GradientAngle"]["text"], "45");
  designer_.Send("DELETE", "/api/controls/Sheenframe10", nullptr);
  EXPECT_EQ(designer_.Api().Get("/api/controls/Sheenframe10")->status, 404);
}

TEST_F(DesignerApiTest, AFontWhoseFaceIsNotInstalledSaysWhichFaceDrawsItInItsRow) {
  // No machine has the face; the classic names have stand-ins and say
  // nothing.
  designer_.Send("PATCH", "/api/controls/StatusBar",
                 {{"properties", {{"Font", {{"name", "Nonesuch Grotesque"}, {"size", 9}}}}}});
  const Json missing = designer_.Get("/api/controls/StatusBar")["properties"]["Font"];
  EXPECT_EQ(missing["warning"], "the face 'Nonesuch Grotesque' is not installed: its text is drawn in DejaVu Sans");
  designer_.Send("PATCH", "/api/controls/StatusBar", {{"properties", {{"Font", {{"name", "Arial"}, {"size", 9}}}}}});
  EXPECT_FALSE(designer_.Get("/api/controls/StatusBar")["properties"]["Font"].contains("warning"));
}

TEST_F(DesignerApiTest, PicturesAreTheRenderCommandsBytes) {
  designer_.Send("PATCH", "/api/controls/StatusBar",
                 {{"properties", {{"Style", 3}, {"BackColor", "#FFFFFF"}, {"Caption", "Transparent"}}}});
  // The box goes inside the panel just patched, so the pictures also cover a control drawn within
  // another.
  designer_.Send("POST", "/api/controls", {{"class", "Box"}, {"parent", "StatusBar"}, {"left", 3}, {"top", 3}});
  // The flag has to agree with the mode: true makes the command draw with --design.
  EXPECT_EQ(Picture("design"), CommandPicture(true));
  EXPECT_EQ(Picture("run"), CommandPicture(false));
  EXPECT_EQ(designer_.Api().Get("/api/render.png?mode=sideways")->status, 400);
}

// A page's event stream, read on a thread of its own until it goes.
class EventReader {
 public:
  // The thread starts in the constructor's body, when the members it uses are already built. It
  // captures the token by value, since the reference may be gone while the thread still runs.
  EventReader(int port, const std::string& token) : client_("127.0.0.1", port) {
    thread_ = std::thread([this, token] {
      // Get() blocks for as long as the stream is open and hands over each piece as it arrives;
      // returning false from the receiver ends it.
      client_.Get(("/api/events?token=" + token).c_str(), [this](const char* data, size_t size) {
        // The text is appended here and read by Await() on the test's thread, so both hold the
        // mutex.
        const std::lock_guard lock(mutex_);
        text_.append(data, size);
        arrived_.notify_all();
        return !stop_;
      });
    });
  }
  // The flag ends the reading at the next piece, and stopping the client wakes a Get() that waits
  // with nothing arriving. The join comes last, and has to happen before the members go:
  // destroying a thread that is still joinable ends the program.
  ~EventReader() {
    stop_ = true;
    client_.stop();
    thread_.join();
  }
  // Whether the stream brought what the predicate looks for, within 10 s.
  bool Await(const std::function<bool(const std::string&)>& found) {
    // The predicate is tried before the first wait too, so text that came before the call counts.
    // It runs with the mutex held.
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::seconds(10), [&] { return found(text_); });
  }
  // The stream's messages, each its JSON.
  static bool Holds(const std::string& text, const Json& message) {
    // Lines that do not start with the six characters "data: " are passed over. The rest of the
    // line is compared as parsed JSON, so the order of its keys does not matter.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
      if (line.starts_with("data: ") && Json::parse(line.substr(6)) == message) return true;
    return false;
  }

 private:
  httplib::Client client_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string text_;
  // Atomic because the destructor sets it without taking the mutex while the reading thread may be
  // looking at it.
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

TEST_F(DesignerApiTest, InputInRunModeAnswersWithItsEventsAndStreamsThem) {
  EventReader reader(designer_.Port(), designer_.Server().Token());
  // Waits for the stream's first bytes before any input is sent; otherwise the event could be
  // raised before this reader is listening.
  ASSERT_TRUE(reader.Await([](const std::string& text) { return !text.empty(); })) << "the stream opens";
  const Json r =
      designer_.Send("POST", "/api/input",
                     {{"mode", "run"}, {"action", "mousedown"}, {"x", 130}, {"y", 7}, {"button", 2}, {"shift", 1}});
  EXPECT_EQ(r["control"], "Sheenframe3");
  // X and Y are in twips, 15 to the pixel, from the control's own corner: 150 and 60 are 10 and 4
  // pixels. The point 130, 7 on the form thus puts that corner at 120, 3.
  const Json expected{{"mode", "run"},
                      {"control", "Sheenframe3"},
                      {"event", "MouseDown"},
                      {"args", {{"Button", 2}, {"Shift", 1}, {"X", 150}, {"Y", 60}}}};
  EXPECT_EQ(r["events"], Json::array({expected}));
  EXPECT_TRUE(reader.Await([&](const std::string& text) { return EventReader::Holds(text, expected); }));
  // Over the bare form nothing hears it.
  const Json none =
      designer_.Send("POST", "/api/input", {{"mode", "run"}, {"action", "click"}, {"x", 200}, {"y", 100}});
  EXPECT_EQ(none, (Json{{"control", nullptr}, {"events", Json::array()}}));
}

TEST_F(DesignerApiTest, UndoAndRedoOverTheApi) {
  const std::string before = designer_.Api().Get("/api/form")->body;
  designer_.Send("PATCH", "/api/controls/Page", {{"left", 40}, {"properties", {{"Caption", "Moved"}}}});
  const std::string after = designer_.Api().Get("/api/form")->body;
  Json state = designer_.Send("POST", "/api/undo", nullptr)["state"];
  EXPECT_EQ(designer_.Api().Get("/api/form")->body, before);
  EXPECT_FALSE(state["modified"]);
  EXPECT_TRUE(state["canRedo"]);
  EXPECT_EQ(state["redo"], "Set Caption of Page");
  state = designer_.Send("POST", "/api/redo", nullptr)["state"];
  EXPECT_EQ(designer_.Api().Get("/api/form")->body, after);
  EXPECT_TRUE(state["modified"]);
}

TEST_F(DesignerApiTest, SaveWritesTheFormAndOpenReadsItBack) {
  designer_.Send("PATCH", "/api/controls/StatusBar", {{"properties", {{"Caption", "Saved"}}}});
  const Json saved = designer_.Send("POST", "/api/save", Json::object());
  EXPECT_EQ(saved["saved"], "toolbar.json");
  EXPECT_FALSE(saved["state"]["modified"]);
  const std::string form = designer_.Api().Get("/api/form")->body;
  // The file holds exactly the bytes that /api/form answers with.
  EXPECT_EQ(ReadBytes(folder_ / "toolbar.json"), std::vector<uint8_t>(form.begin(), form.end()));
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
  // Save As inside the folder, then open the original.
  designer_.Send("POST", "/api/save", {{"path", "copy.json"}});
  // Saving under another path makes that file the current one.
  EXPECT_EQ(designer_.Get("/api/state")["file"], "copy.json");
  designer_.Send("POST", "/api/open", {{"path", "toolbar.json"}});
  const Json state = designer_.Get("/api/state");
  EXPECT_EQ(state["file"], "toolbar.json");
  EXPECT_FALSE(state["canUndo"]) << "an opened file starts a new history";
  // The caption was written by the first save, ahead of the copy, so the original file has it.
  EXPECT_EQ(designer_.Get("/api/controls/StatusBar")["properties"]["Caption"]["value"], "Saved");
}

TEST_F(DesignerApiTest, AnUploadedFormHasNoFileUntilSavedUnderAName) {
  const Json uploaded = Json::parse(designer_.Api().Get("/api/form")->body);
  designer_.Send("POST", "/api/open", {{"form", uploaded}, {"name", "mine.json"}});
  // The name sent along with an uploaded form does not become its file.
  EXPECT_EQ(designer_.Get("/api/state")["file"], nullptr);
  // A save without a path needs a current file to write to; with none it is a conflict.
  EXPECT_EQ(designer_.Api().Post("/api/save", "{}", "application/json")->status, 409);
  designer_.Send("POST", "/api/save", {{"path", "mine.json"}});
  EXPECT_TRUE(std::filesystem::exists(folder_ / "mine.json"));
}

TEST_F(DesignerApiTest, TheTypeLibraryDescribesEveryClassForThePropertyBrowser) {
  const Json typelib = designer_.Get("/api/typelib");
  ASSERT_EQ(typelib["classes"].size(), 3u);
  const Json& panel = typelib["classes"][0];
  EXPECT_EQ(panel["name"], "Sheenframe");
  EXPECT_TRUE(panel["container"]);
  EXPECT_FALSE(typelib["classes"][1]["container"]) << "a label holds no controls";
  EXPECT_EQ(panel["properties"].size(), 33u);
  const auto property = [&](const char* name) {
    return *std::find_if(panel["properties"].begin(), panel["properties"].end(),
                         [&](const Json& p) { return p["name"] == name; });
  };
  const Json style = property("Style");
  EXPECT_EQ(style["type"], "sfStyle");
  EXPECT_EQ(style["kind"], "enumeration");
  EXPECT_EQ(style["members"][1], (Json{{"name", "sfsGradient"}, {"value", 1}}));
  EXPECT_EQ(style["category"], "Appearance");
  EXPECT_EQ(style["newValue"]["value"], "sfsStandard");
  EXPECT_EQ(style["note"],
            "A new panel's GradientColor1 and GradientColor2 are both system:ButtonFace, so sfsGradient shows no "
            "change until one of them is given another colour.");
  EXPECT_EQ(property("BackColor")["raises"], "error 380 (Invalid property value) for any other colour");
  EXPECT_TRUE(property("hWnd")["readOnly"]);
  EXPECT_FALSE(property("FontBold")["browsable"]);
  EXPECT_EQ(panel["events"].size(), 12u);
  // The run time's enumerations that the panel's interface names.
  const Json& pointers = typelib["enums"][0];
  EXPECT_EQ(pointers["name"], "MousePointerConstants");
  EXPECT_EQ(pointers["members"].back(), (Json{{"name", "vbCustom"}, {"value", 99}}));
  EXPECT_EQ(typelib["systemColors"].size(), 31u);
  EXPECT_EQ(typelib["systemColors"][15], (Json{{"index", 15}, {"name", "ButtonFace"}, {"rgb", "#C0C0C0"}}));
  // The form's own properties, as the catalog and form files name them.
  ASSERT_EQ(typelib["form"].size(), 2u);
  EXPECT_EQ(typelib["form"][0]["name"], "ScaleMode");
  EXPECT_EQ(typelib["form"][0]["type"], "ScaleModeConstants");
  EXPECT_EQ(typelib["form"][0]["members"][3], (Json{{"name", "vbPixels"}, {"value", 3}}));
  EXPECT_EQ(typelib["form"][1]["name"], "BackColor");
  EXPECT_EQ(typelib["form"][1]["kind"], "color");
}

TEST_F(DesignerApiTest, TheFormsPropertiesGoByTheirNamesInTheCodecsSpellings) {
  const Json before = designer_.Get("/api/state")["form"]["properties"];
  EXPECT_EQ(before["ScaleMode"], (Json{{"value", "vbTwips"}, {"text", "vbTwips (1)"}}));
  EXPECT_EQ(before["BackColor"], (Json{{"value", "system:ButtonFace"}, {"text", "system:ButtonFace"}}));
  designer_.Send("PATCH", "/api/form", Json{{"properties", {{"scalemode", "pixels"}, {"BackColor", "white"}}}});
  const Json after = designer_.Get("/api/state")["form"]["properties"];
  EXPECT_EQ(after["ScaleMode"]["value"], "vbPixels");
  EXPECT_EQ(after["BackColor"]["value"], "#FFFFFF");
  const Json saved = Json::parse(designer_.Api().Get("/api/form")->body);
  EXPECT_EQ(saved["form"]["properties"], (Json{{"ScaleMode", "vbPixels"}, {"BackColor", "#FFFFFF"}}));
  designer_.Send("PATCH", "/api/form", Json{{"properties", {{"ScaleMode", nullptr}}}});
  EXPECT_EQ(designer_.Get("/api/state")["form"]["properties"]["ScaleMode"]["value"], nullptr);
}

TEST_F(DesignerApiTest, AboutAnswersWithTheDialogsPicture) {
  const httplib::Result r = designer_.Api().Post("/api/about", "{}", "application/json");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  const std::optional<PngPixels> dialog = DecodePng(std::vector<uint8_t>(r->body.begin(), r->body.end()));
  ASSERT_TRUE(dialog);
  // The width tells the dialog's picture from some other valid PNG.
  EXPECT_EQ(dialog->width, 388u);
}

}  // namespace
}  // namespace sf::app::designer
