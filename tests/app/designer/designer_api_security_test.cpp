// The designer's safety rules, over HTTP to a server on a free port: the
// token, the Host check, no CORS, the body limit, malformed requests that
// change nothing, and files only inside the form's folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/app/designer/api_test_support.h"
#include "tests/app/host_test_support.h"

namespace sf::app::designer {
namespace {

// The tests send HTTP requests to the running designer through two clients that the fixture's
// designer_ offers: Api(), whose requests are accepted without a token being added here, and
// Anonymous(), which leaves the token to the test. Status() turns a request that got no answer
// into -1, so a dropped connection fails the comparison instead of dereferencing an empty result.
// FormText() takes the whole form as text; tests of refused edits read it before and after, so a
// change anywhere in the form shows.
class DesignerSecurityTest : public ServedToolbarTest {
 protected:
  int Status(const httplib::Result& r) { return r ? r->status : -1; }
  std::string FormText() { return designer_.Api().Get("/api/form")->body; }
};

TEST_F(DesignerSecurityTest, EveryApiRequestNeedsTheToken) {
  const std::string token = designer_.Server().Token();
  // Thirty-two characters make 128 bits when each carries four, as a hexadecimal digit does.
  EXPECT_GE(token.size(), 32u) << "at least 128 bits";
  EXPECT_EQ(Status(designer_.Anonymous().Get("/api/state")), 403);
  // The right token with one character more: a comparison that stopped at the token's length would
  // let it through.
  EXPECT_EQ(Status(designer_.Anonymous().Get("/api/state", {{"X-Sheenframe-Token", token + "0"}})), 403);
  std::string wrong = token;
  // The replacement depends on the character already there, so the altered token differs from the
  // real one whatever it starts with, and keeps its length.
  wrong[0] = wrong[0] == 'a' ? 'b' : 'a';
  EXPECT_EQ(Status(designer_.Anonymous().Get("/api/state", {{"X-Sheenframe-Token", wrong}})), 403);
  EXPECT_EQ(Status(designer_.Anonymous().Get(("/api/render.png?token=" + wrong).c_str())), 403);
  EXPECT_EQ(Status(designer_.Anonymous().Post("/api/controls", R"({"class": "Box"})", "application/json")), 403);
  // The token counts in the query as well as in the header.
  EXPECT_EQ(Status(designer_.Anonymous().Get(("/api/state?token=" + token).c_str())), 200);
  EXPECT_EQ(Status(designer_.Api().Get("/api/state")), 200);
  // The page itself carries no secret; its script asks with the token.
  EXPECT_EQ(Status(designer_.Anonymous().Get("/")), 200);
}

TEST_F(DesignerSecurityTest, EachStartHasATokenOfItsOwn) {
  // The second server gets a folder of its own, so the two do not work on the same toolbar.json.
  const std::filesystem::path other = TestFolder("designer-api", "EachStartHasATokenOfItsOwn-other");
  ServedDesigner second(other, "toolbar.json");
  EXPECT_NE(second.Server().Token(), designer_.Server().Token());
  EXPECT_NE(second.Port(), designer_.Port());
}

TEST_F(DesignerSecurityTest, ForeignHostsAreRefused) {
  // The port is chosen when the server starts, so the accepted Host values have to be put together
  // here.
  const std::string port = std::to_string(designer_.Port());
  // The name and the port must both match. 127.0.0.1.evil.example starts with an accepted address,
  // which a comparison of prefixes would pass; port 80, no port at all and a dot after localhost
  // are refused too.
  const struct {
    std::string host;
    int status;
  } cases[] = {
      {"127.0.0.1:" + port, 200},    {"localhost:" + port, 200},
      {"evil.example:" + port, 403}, {"127.0.0.1.evil.example:" + port, 403},
      {"127.0.0.1:80", 403},         {"127.0.0.1", 403},
      {"localhost.:" + port, 403},   {"[::1]:" + port, 200},
  };
  for (const auto& c : cases) {
    // The token is right in each case, so a 403 can come from the Host value alone.
    httplib::Headers headers{{"Host", c.host}, {"X-Sheenframe-Token", designer_.Server().Token()}};
    EXPECT_EQ(Status(designer_.Anonymous().Get("/api/state", headers)), c.status) << c.host;
    // The page answers without a token, but it is still held to the Host check.
    EXPECT_EQ(Status(designer_.Anonymous().Get("/", headers)), c.status) << c.host;
  }
  // The client library adds a Host header of its own when none is given, so a request without one
  // is written by hand. The token is in the query, which leaves the missing Host as the reason for
  // the refusal, and Connection: close asks the server to end the connection after its answer.
  const std::string noHost = RawExchange(designer_.Port(), "GET /api/state?token=" + designer_.Server().Token() +
                                                               " HTTP/1.1\r\nConnection: close\r\n\r\n");
  // "HTTP/1.1 403" is 12 characters long: eight for the version, a space and the status.
  EXPECT_EQ(noHost.substr(0, 12), "HTTP/1.1 403");
}

TEST_F(DesignerSecurityTest, NoCrossOriginHeaders) {
  httplib::Headers headers{{"Origin", "http://evil.example"}};
  const httplib::Result get = designer_.Api().Get("/api/form", headers);
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 200);
  // OPTIONS is what a browser sends ahead of a cross-origin request. Its status is left open here;
  // what counts is that the answer grants nothing in its headers.
  const httplib::Result preflight = designer_.Api().Options("/api/controls", headers);
  ASSERT_TRUE(preflight);
  for (const httplib::Result* r : {&get, &preflight})
    for (const auto& [name, value] : (*r)->headers)
      EXPECT_EQ(name.rfind("Access-Control-", 0), std::string::npos) << name;
}

TEST_F(DesignerSecurityTest, BodiesOverThirtyTwoMebibytesAreRefusedAndTheServerGoesOn) {
  const std::string before = FormText();
  // One byte over the limit. The body is blank, hence no JSON either, so 413 instead of 400 shows
  // that the size is judged first.
  const std::string huge(kMaxRequestBody + 1, ' ');
  EXPECT_EQ(Status(designer_.Api().Put("/api/form", huge, "application/json")), 413);
  EXPECT_EQ(Status(designer_.Api().Post("/api/controls", huge, "application/json")), 413);
  EXPECT_EQ(FormText(), before);
  EXPECT_EQ(Status(designer_.Api().Get("/api/state")), 200);
}

TEST_F(DesignerSecurityTest, MalformedRequestsAre400WithLineAndColumnAndChangeNothing) {
  const std::string before = FormText();
  const httplib::Result put =
      designer_.Api().Put("/api/form", "{\n  \"format\": \"sheenframe-form\",\n  oops\n}", "application/json");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->status, 400);
  EXPECT_NE(put->body.find("the request:3:3: error: syntax error"), std::string::npos) << put->body;
  const struct {
    const char* method;
    const char* path;
    const char* body;
  } cases[] = {
      {"PATCH", "/api/controls/StatusBar", "{\"properties\": {\"Caption\": \"x\", \"Nope\": 1}}"},
      {"PATCH", "/api/controls/StatusBar", "{\"properties\": [1, 2]}"},
      {"PATCH", "/api/controls/StatusBar", "{\"left\": \"12\"}"},
      {"PATCH", "/api/controls/StatusBar", "[1"},
      {"POST", "/api/controls", "{\"class\": \"Nothing\"}"},
      {"POST", "/api/controls", "{\"class\": \"Box\", \"width\": -5}"},
      {"POST", "/api/input", "{\"mode\": \"design\", \"action\": \"click\", \"x\": 1, \"y\": 1}"},
      {"POST", "/api/input", "{\"mode\": \"run\", \"action\": \"wave\", \"x\": 1, \"y\": 1}"},
      {"PUT", "/api/form",
       "{\"format\": \"sheenframe-form\", \"version\": 1, \"form\": {\"width\": 99999, \"height\": 9}}"},
      {"PATCH", "/api/form", "{\"properties\": {\"ScaleMode\": 9}}"},
      {"PATCH", "/api/form", "{\"properties\": {\"ScaleMode\": \"vbPixel\"}}"},
      {"PATCH", "/api/form", "{\"properties\": {\"BackColour\": \"#FF8000\"}}"},
      {"PATCH", "/api/form", "{\"scaleMode\": 3}"},
      // Two panels of 8192 x 8192 (a surface and a draw area each): beyond the
      // whole form's pixel budget, refused as it is read.
      {"PUT", "/api/form",
       "{\"format\": \"sheenframe-form\", \"version\": 1, \"form\": {\"width\": 100, \"height\": 100}, "
       "\"controls\": [{\"class\": \"Sheenframe\", \"left\": 0, \"top\": 0, \"width\": 8192, \"height\": 8192}, "
       "{\"class\": \"Sheenframe\", \"left\": 0, \"top\": 0, \"width\": 8192, \"height\": 8192}]}"},
  };
  for (const auto& c : cases) {
    const std::string method = c.method;
    httplib::Result r = method == "PATCH" ? designer_.Api().Patch(c.path, c.body, "application/json")
                        : method == "PUT" ? designer_.Api().Put(c.path, c.body, "application/json")
                                          : designer_.Api().Post(c.path, c.body, "application/json");
    ASSERT_TRUE(r) << c.body;
    EXPECT_EQ(r->status, 400) << c.body << " answered " << r->body;
    EXPECT_NE(Json::parse(r->body, nullptr, false).value("error", ""), "") << c.body;
    EXPECT_EQ(FormText(), before) << c.body;
  }
  EXPECT_EQ(Status(designer_.Api().Get("/api/controls/Nobody")), 404);
}

TEST_F(DesignerSecurityTest, FilesOutsideTheFormsFolderAreForbidden) {
  std::filesystem::create_directories(folder_ / "sub");
  std::filesystem::copy_file(folder_ / "toolbar.json", folder_ / "sub" / "inner.json");
  const std::filesystem::path outside = folder_.parent_path() / "outside-the-folder.json";
  // The file lies above the form's folder and may be left from an earlier run, so the copy has to
  // be allowed to overwrite it.
  std::filesystem::copy_file(folder_ / "toolbar.json", outside, std::filesystem::copy_options::overwrite_existing);
  // Creating a symbolic link fails if the name is taken; removing a name that is not there does no
  // harm.
  std::filesystem::remove(folder_ / "link.json");
  std::filesystem::create_symlink(outside, folder_ / "link.json");
  // With this link "up/outside-the-folder.json" has no ".." in it and still leads out of the
  // folder, so checking the text of the path is not enough.
  std::filesystem::create_directory_symlink(folder_.parent_path(), folder_ / "up");
  // A missing file cannot be opened but can be saved, which creates it. A folder and an empty path
  // are bad requests both ways, and notes.txt is not accepted as a name to save under.
  const struct {
    const char* path;
    int open;
    int save;
  } cases[] = {
      {"../outside-the-folder.json", 403, 403},
      {"sub/../../outside-the-folder.json", 403, 403},
      {"/etc/passwd", 403, 403},
      {"link.json", 403, 403},
      {"up/outside-the-folder.json", 403, 403},
      {"missing.json", 404, 200},
      {"sub", 400, 400},
      {"sub/inner.json", 200, 200},
      {"notes.txt", 404, 400},
      {"", 400, 400},
  };
  for (const auto& c : cases) {
    const std::string body = Json{{"path", c.path}}.dump();
    // Open has to come before save: missing.json answers 404 only until the save below has made
    // it.
    EXPECT_EQ(Status(designer_.Api().Post("/api/open", body, "application/json")), c.open) << "open " << c.path;
    EXPECT_EQ(Status(designer_.Api().Post("/api/save", body, "application/json")), c.save) << "save " << c.path;
  }
  // Nothing outside was read into the form or written.
  EXPECT_EQ(ReadBytes(outside), ReadBytes(folder_ / "toolbar.json"));
  const Json files = designer_.Get("/api/files")["files"];
  // missing.json is listed because the loop saved it; link.json and what lies behind "up" are left
  // out.
  EXPECT_EQ(files, (Json{"missing.json", "sub/inner.json", "toolbar.json"}));
}

}  // namespace
}  // namespace sf::app::designer
