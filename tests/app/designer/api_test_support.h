// A designer served on a free port of this machine for each test, with a
// folder of its own holding a copy of an example form, and a client that
// sends the token.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/designer/designer_server.h"
#include "app/designer/property_json.h"
#include "tests/app/host_test_support.h"

namespace sf::app::designer {

class ServedDesigner {
 public:
  // The folder's copy of the example is the form it edits.
  ServedDesigner(const std::filesystem::path& folder, const std::string& example);
  ~ServedDesigner();

  DesignerServer& Server() { return *server_; }
  const std::filesystem::path& Folder() const { return folder_; }
  int Port() const { return server_->Port(); }
  // A client that sends the token with every request.
  httplib::Client& Api() { return *client_; }
  // One without it.
  httplib::Client& Anonymous() { return *anonymous_; }

  // Requests that must succeed, their JSON answer.
  Json Get(const std::string& path);
  Json Send(const std::string& method, const std::string& path, const Json& body);

 private:
  std::filesystem::path folder_;
  std::unique_ptr<DesignerServer> server_;
  std::unique_ptr<httplib::Client> client_;
  std::unique_ptr<httplib::Client> anonymous_;
};

// A test with a designer of its own, editing a copy of the toolbar example
// in a folder named for the test.
class ServedToolbarTest : public ::testing::Test {
 protected:
  std::filesystem::path folder_ =
      TestFolder("designer-api", ::testing::UnitTest::GetInstance()->current_test_info()->name());
  ServedDesigner designer_{folder_, "toolbar.json"};
};

// The status line and everything after it of one request written as
// bytes, for what a client library would not send (no Host header).
std::string RawExchange(int port, const std::string& request);

}  // namespace sf::app::designer
