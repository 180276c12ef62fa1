// The designer's HTTP server: the page and the JSON API under /api/, for
// one person on this machine.
//
// Safe by default:
// - it listens on 127.0.0.1 unless told another address;
// - every request under /api/ carries the token (256 bits from the
//   system's random source, kept for the folder: folder_token.h), in the X-Sheenframe-Token
//   header or the token query parameter; without it: 403;
// - a request whose Host header is neither the listening address, nor
//   localhost on a loopback address, nor an IP address, is refused (403),
//   so that a web page cannot reach the designer under a name of its own
//   that it points at 127.0.0.1 (DNS rebinding);
// - no CORS headers: other origins' pages cannot read its answers;
// - request bodies over 32 MiB are refused (413), and the transport
//   (http_server.h) bounds what any client may hold or send;
// - files are read and written only inside the form's folder (FormFolder).
#pragma once

#include <memory>
#include <string>

#include "app/designer/designer_service.h"
#include "app/designer/event_stream.h"
#include "app/designer/http_server.h"

namespace sf::app::designer {

// The port the designer listens on unless told another; 0 picks a free one.
inline constexpr int kDefaultDesignerPort = 7380;
inline constexpr std::string_view kLoopbackHost = "127.0.0.1";
inline constexpr size_t kMaxRequestBody = kMaxBody;

struct DesignerAddress {
  std::string host = std::string(kLoopbackHost);
  int port = kDefaultDesignerPort;
};

class DesignerServer {
 public:
  // Loads the form and binds the address. Throws std::runtime_error naming
  // the address when it cannot listen there, FormFileError for a form it
  // cannot place. An empty token is a new random one.
  DesignerServer(const DesignerAddress& address, FormFolder folder, std::string file, FormFile form, bool saved,
                 std::string token = {});
  ~DesignerServer();
  DesignerServer(const DesignerServer&) = delete;
  DesignerServer& operator=(const DesignerServer&) = delete;

  int Port() const { return port_; }
  const std::string& Token() const { return token_; }
  // http://127.0.0.1:PORT/?token=TOKEN
  std::string Url() const;
  DesignerService& Service() { return service_; }

  // Serves on a thread of its own until Stop.
  void Start();
  // Ends the event streams and closes every connection at once; requests
  // not yet started are dropped, and the session's work under way goes on
  // until it ends (see DesignerService::Stopping). Once is enough; more do
  // nothing.
  void Stop();

 private:
  std::optional<HttpResponse> Screen(const HttpRequest& request) const;
  HttpResponse Handle(const HttpRequest& request);
  bool Admitted(const std::string& path, const std::string& host, const std::string& token) const;

  std::string host_;
  int port_ = 0;
  std::string token_;
  std::string toolbox_;
  EventStream events_;
  DesignerService service_;
  std::unique_ptr<HttpServer> http_;  // last: it goes first
};

// Content-Disposition for a download of that name (RFC 6266): a quoted
// ASCII name for old clients and the name itself encoded as UTF-8.
std::string AttachmentDisposition(std::string_view fileName);

// 32 bytes of the system's random source as 64 hex digits. Throws
// std::runtime_error when there is none to read.
std::string NewToken();

}  // namespace sf::app::designer
