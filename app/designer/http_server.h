// The designer's HTTP transport: HTTP/1.1 over Boost.Beast, for a port that
// every process on the machine can reach, so that no client, however it
// behaves, locks the person out, grows the server without bound or keeps
// it from stopping.
//
// - One event loop serves every connection, so a connection that sends
//   slowly holds no thread; the requests themselves run on a few workers.
// - A request's headers must arrive within kHeaderDeadline and its body
//   within kBodyDeadline; headers are at most kMaxHeaderBytes and
//   kMaxHeaderFields fields (431 beyond), read before anything else is
//   buffered; a body, chunked or not, at most kMaxBody (413).
// - At most kMaxConnections connections in all and kMaxPerClient from one
//   address; a new one beyond either takes the place of the oldest that
//   is waiting for a request and has never been admitted (the screen said
//   so), and is closed when there is none.
// - A connection serves at most kMaxRequestsPerConnection requests; an
//   idle one closes at the header deadline.
// - Ranges are never served: every answer is the whole of it.
// - The listening socket takes its port alone (no SO_REUSEPORT): a port in
//   use is an error that names it.
// - Stop closes every connection at once and waits for no request.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/designer/event_stream.h"

namespace sf::app::designer {

inline constexpr auto kHeaderDeadline = std::chrono::seconds(5);
inline constexpr auto kBodyDeadline = std::chrono::seconds(15);
inline constexpr auto kWriteDeadline = std::chrono::seconds(30);
inline constexpr size_t kMaxHeaderBytes = size_t{16} << 10;
inline constexpr size_t kMaxHeaderFields = 100;
inline constexpr size_t kMaxBody = size_t{32} << 20;
inline constexpr size_t kMaxConnections = 256;
inline constexpr size_t kMaxPerClient = 128;
inline constexpr int kMaxRequestsPerConnection = 1000;
// How often an idle event stream says it is still there, which is also how
// soon a closed page's stream is noticed.
inline constexpr auto kEventKeepAlive = std::chrono::seconds(2);

struct HttpRequest {
  std::string method;  // "GET"
  std::string path;    // percent-decoded, without the query
  std::string query;   // as sent, after '?'
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The header's value ("" when absent), its name without regard to case.
  std::string Header(std::string_view name) const;
  bool HasHeader(std::string_view name) const;
  // The query parameter, percent-decoded; nothing when absent.
  std::optional<std::string> Param(std::string_view name) const;
};

struct HttpResponse {
  int status = 200;
  std::string type = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // A stream of server-sent events: after the headers and body, each
  // message as a "data:" line, until the stream or the connection closes.
  // The stream outlives the server.
  EventStream* events = nullptr;
  // Admits the connection: it is never made way for (see above).
  bool admitted = false;
};

// An answer {"error": message}.
HttpResponse ErrorResponse(int status, const std::string& message);

// "%41" is 'A'; with plusIsBlank (a query) '+' is a blank. A '%' without
// two hex digits stays as it is.
std::string PercentDecoded(std::string_view text, bool plusIsBlank);

class HttpServer {
 public:
  // Answers on the event loop what needs no waiting, or nothing to hand the
  // request to a worker's handler.
  using Screen = std::function<std::optional<HttpResponse>(const HttpRequest&)>;
  using Handler = std::function<HttpResponse(const HttpRequest&)>;

  // Binds host:port (0: a free port). Throws std::runtime_error naming the
  // address when it cannot listen there. commonHeaders go on every answer.
  HttpServer(const std::string& host, int port, Screen screen, Handler handler,
             std::vector<std::pair<std::string, std::string>> commonHeaders);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  int Port() const;
  void Start();
  // Closes the listening socket and every connection, and drops the
  // requests not yet started; a request under way finishes on its worker,
  // whose answer goes nowhere. Once is enough; more do nothing.
  void Stop();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace sf::app::designer
