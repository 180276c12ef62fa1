/*
 * Starts a designer on a copy of an example form and talks to it over loopback HTTP. The
 * constructor copies and loads the form, starts the server, and only then builds the clients,
 * which need its port and token. Get and Send record a test failure and still return a value, so a
 * test can go on. RawExchange bypasses the client library and works on a plain socket.
 */
#include "tests/app/designer/api_test_support.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>

#include "tests/app/designer/designer_test_support.h"

namespace sf::app::designer {

ServedDesigner::ServedDesigner(const std::filesystem::path& folder, const std::string& example) : folder_(folder) {
  UseBuiltServer();
  // Overwriting matters because the folder may still hold a copy that an earlier run edited.
  std::filesystem::copy_file(std::filesystem::path(SHEEN_EXAMPLES_DIR) / example, folder / example,
                             std::filesystem::copy_options::overwrite_existing);
  std::ostringstream warnings;
  FormFile form = LoadForm((folder / example).string(), warnings);
  // Port 0 asks the system for a free port, so the real number has to be read from the server
  // after Start.
  server_ = std::make_unique<DesignerServer>(DesignerAddress{"127.0.0.1", 0}, FormFolder(folder), example,
                                             std::move(form), true);
  server_->Start();
  client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
  client_->set_default_headers({{"X-Sheenframe-Token", server_->Token()}});
  client_->set_read_timeout(30);
  anonymous_ = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
}

// Stops the server while the clients and the server object still exist; members are destroyed only
// after this body.
ServedDesigner::~ServedDesigner() { server_->Stop(); }

Json ServedDesigner::Get(const std::string& path) {
  const httplib::Result r = client_->Get(path.c_str());
  if (!r) {
    ADD_FAILURE() << "GET " << path << ": no answer";
    return nullptr;
  }
  EXPECT_EQ(r->status, 200) << "GET " << path << ": " << r->body;
  // Parsing with exceptions off turns a body that is not JSON into a discarded value instead of
  // throwing.
  return Json::parse(r->body, nullptr, false);
}

Json ServedDesigner::Send(const std::string& method, const std::string& path, const Json& body) {
  const std::string text = body.dump();
  // Any method other than the three named is sent as DELETE, and then the body is not sent.
  httplib::Result r = method == "POST"    ? client_->Post(path.c_str(), text, "application/json")
                      : method == "PATCH" ? client_->Patch(path.c_str(), text, "application/json")
                      : method == "PUT"   ? client_->Put(path.c_str(), text, "application/json")
                                          : client_->Delete(path.c_str());
  if (!r) {
    ADD_FAILURE() << method << ' ' << path << ": no answer";
    return nullptr;
  }
  EXPECT_EQ(r->status, 200) << method << ' ' << path << ": " << r->body;
  return Json::parse(r->body, nullptr, false);
}

std::string RawExchange(int port, const std::string& request) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  std::string answer;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
    char buffer[4096];
    // Reads until the server closes the connection, so the request should lead it to do so. A
    // failed connection or short write gives an empty string.
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return answer;
}

}  // namespace sf::app::designer
