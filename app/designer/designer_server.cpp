/*
 * Serves the designer over HTTP: its page, a JSON interface under /api/ and a stream of events. A
 * request first passes the check of host and token; its route then calls the service inside
 * Answer, which turns a thrown error into a status and a JSON body. The constructor makes the
 * token, adds the routes and binds the port, so the address is known before Start runs the
 * listening thread. The routes refer to the service and the event stream without owning them, so
 * both must last as long as requests are handled.
 */
#include "app/designer/designer_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <iostream>

#include "app/designer/design_error.h"
#include "app/designer/page_files.h"
#include "app/json_positions.h"
#include "platform/base/automation_error.h"
#include "platform/gdi/png_writer.h"
#include "typelib/type_library.h"

namespace sf::app::designer {

namespace {

using httplib::Request;
using httplib::Response;

// Enough threads for a page's parallel requests beside every event stream.
constexpr size_t kServerThreads = 32;
// How often an idle event stream says it is still there, which is also how
// soon a closed page's stream is noticed.
constexpr auto kKeepAlive = std::chrono::seconds(2);
constexpr const char* kTokenHeader = "X-Sheenframe-Token";

// The page runs only what it brought and talks only to the designer.
constexpr const char* kPagePolicy =
    "default-src 'self'; img-src 'self' blob: data:; style-src 'self'; script-src 'self'; connect-src 'self'; "
    "frame-ancestors 'none'; base-uri 'none'; form-action 'none'";

// Takes an IPv6 address only in brackets, as a Host header writes it, and IPv4 only as four dotted
// numbers. The 16 bytes have room for either; just the success of the parse is used.
bool IsIpLiteral(const std::string& host) {
  std::array<unsigned char, 16> address{};
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    return inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), address.data()) == 1;
  return inet_pton(AF_INET, host.c_str(), address.data()) == 1;
}

bool IsLoopback(const std::string& host) { return host == "127.0.0.1" || host == "::1" || host == "localhost"; }

// Compares all of both, so that the time taken tells nothing of where a
// guess first differs. (Its length is no secret: every token has 64.)
bool SameSecret(const std::string& given, const std::string& token) {
  // Two empty strings would compare equal, so an empty token is turned down here and admits
  // nobody.
  if (given.size() != token.size() || token.empty()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < token.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ token[i]);
  return diff == 0;
}

int StatusOf(Refusal kind) {
  switch (kind) {
    case Refusal::BadRequest: return 400;
    case Refusal::Forbidden: return 403;
    case Refusal::NotFound: return 404;
    case Refusal::Conflict: return 409;
    case Refusal::Failed: return 500;
  }
  // Reached only by a value outside the enumerators. With no default above, a compiler can warn
  // when a new kind has no case.
  return 500;
}

void SendError(Response& res, int status, const std::string& message) {
  res.status = status;
  res.set_content(Json{{"error", message}}.dump(), "application/json");
}

void Send(Response& res, const Reply& reply) { res.set_content(reply.body, reply.type); }

// The request's JSON body; an empty body is an empty object.
Json Body(const Request& req) {
  // Blank text is not valid JSON, so it is caught before the parser would report it as an error.
  if (req.body.find_first_not_of(" \t\r\n") == std::string::npos) return Json::object();
  Json body;
  JsonPositions positions;
  // The parser reports a byte offset; the message gives line and column, which a person can find
  // in the text.
  if (const std::optional<JsonParseError> error = ParseJsonWithPositions(req.body, body, positions)) {
    const TextPosition at = PositionOf(req.body, error->offset);
    Refuse(Refusal::BadRequest, "the request's body, line " + std::to_string(at.line) + ", column " +
                                    std::to_string(at.column) + ": " + error->problem);
  }
  return body;
}

// Runs a handler, turning what it throws into the answer.
template <class Handler>
void Answer(Response& res, Handler handler) {
  // The first matching catch wins, so the general one stands last; ahead of the others it would
  // take every error derived from std::exception and lose its status.
  try {
    handler();
  } catch (const DesignError& e) {
    SendError(res, StatusOf(e.Kind()), e.what());
  } catch (const AutomationError& e) {
    res.status = 500;
    // Here "error" holds the number and the text is in "description", unlike SendError's answers,
    // where "error" is the text.
    res.set_content(Json{{"error", e.Number()}, {"description", e.Description()}}.dump(), "application/json");
  } catch (const std::exception& e) {
    SendError(res, 500, e.what());
  }
}

std::string HostPart(const std::string& hostHeader, std::string* port) {
  const size_t colon = hostHeader.rfind(':');
  const size_t bracket = hostHeader.rfind(']');
  // A colon before the closing bracket belongs to the IPv6 address, so "[::1]" comes back whole
  // with an empty port.
  if (colon == std::string::npos || (bracket != std::string::npos && colon < bracket)) {
    *port = "";
    return hostHeader;
  }
  *port = hostHeader.substr(colon + 1);
  return hostHeader.substr(0, colon);
}

// ---------------------------------------------------------------------------
// Routes
// ---------------------------------------------------------------------------

// The panel's toolbox bitmap from the type library, as the toolbox shows it.
std::string ToolboxPng() {
  std::vector<uint8_t> rgba;
  // Each word holds red, green and blue from bit 16 down; the top byte is dropped and every pixel
  // made opaque. 0x00FF8000 becomes the bytes FF 80 00 FF.
  for (const uint32_t word : typelib::ToolboxBitmap())
    rgba.insert(rgba.end(),
                {static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word), 0xFF});
  const std::vector<uint8_t> png =
      EncodePngRgba(typelib::kToolboxBitmapWidth, typelib::kToolboxBitmapHeight, rgba.data());
  return {png.begin(), png.end()};
}

void AddPageRoutes(httplib::Server& http) {
  // Encoded once, when the route is added; the handler keeps the bytes.
  http.Get("/toolbox.png", [png = ToolboxPng()](const Request&, Response& res) { res.set_content(png, "image/png"); });
  // The pattern allows a single path segment, so /api/state never lands here. It does fit
  // /toolbox.png, which is answered above because httplib tries routes in the order they were
  // added.
  http.Get(R"(/|/[A-Za-z0-9_.-]+)", [](const Request& req, Response& res) {
    const PageFile* file = FindPageFile(req.path);
    if (!file) return SendError(res, 404, "no such page: " + req.path);
    res.set_content(file->body.data(), file->body.size(), std::string(file->type));
    if (file->type.starts_with("text/html")) res.set_header("Content-Security-Policy", kPagePolicy);
  });
}

void AddDocumentRoutes(httplib::Server& http, DesignerService& s) {
  http.Get("/api/state", [&](const Request&, Response& res) { Answer(res, [&] { Send(res, s.State()); }); });
  http.Get("/api/typelib", [&](const Request&, Response& res) { Answer(res, [&] { Send(res, s.TypeLibrary()); }); });
  http.Get("/api/outline", [&](const Request&, Response& res) { Answer(res, [&] { Send(res, s.Outline()); }); });
  http.Get("/api/files", [&](const Request&, Response& res) { Answer(res, [&] { Send(res, s.Files()); }); });
  http.Get("/api/form", [&](const Request& req, Response& res) {
    Answer(res, [&] {
      Send(res, s.FormText());
      // Only the parameter's presence counts, not its value. The header comes after the text, once
      // the service has delivered it.
      if (req.has_param("download"))
        res.set_header("Content-Disposition", "attachment; filename=\"" + s.SuggestedFileName() + "\"");
    });
  });
  // The form's text goes to the service unparsed, while the patch below passes through Body and
  // arrives as JSON.
  http.Put("/api/form",
           [&](const Request& req, Response& res) { Answer(res, [&] { Send(res, s.PutForm(req.body)); }); });
  http.Patch("/api/form",
             [&](const Request& req, Response& res) { Answer(res, [&] { Send(res, s.PatchForm(Body(req))); }); });
  const std::pair<const char*, Reply (DesignerService::*)(const Json&)> posts[] = {
      {"/api/new", &DesignerService::NewForm}, {"/api/open", &DesignerService::Open},
      {"/api/save", &DesignerService::Save},   {"/api/controls", &DesignerService::AddControl},
      {"/api/input", &DesignerService::Input}, {"/api/about", &DesignerService::About},
  };
  // The table is gone when this function returns, so each lambda copies its member pointer and
  // refers only to the service.
  for (const auto& [path, handler] : posts)
    http.Post(path, [&s, handler = handler](const Request& req, Response& res) {
      // Body runs inside Answer, so malformed JSON becomes a 400 like any other refusal.
      Answer(res, [&] { Send(res, (s.*handler)(Body(req))); });
    });
  http.Post("/api/undo", [&](const Request&, Response& res) { Answer(res, [&] { Send(res, s.Undo()); }); });
  http.Post("/api/redo", [&](const Request&, Response& res) { Answer(res, [&] { Send(res, s.Redo()); }); });
}

void AddControlRoutes(httplib::Server& http, DesignerService& s) {
  // The one group is the control's name, read below as matches[1]; it cannot contain a slash.
  constexpr const char* kControl = R"(/api/controls/([^/]+))";
  http.Get(kControl, [&](const Request& req, Response& res) {
    Answer(res, [&] { Send(res, s.DescribeControl(req.matches[1])); });
  });
  http.Patch(kControl, [&](const Request& req, Response& res) {
    Answer(res, [&] { Send(res, s.PatchControl(req.matches[1], Body(req))); });
  });
  http.Delete(kControl, [&](const Request& req, Response& res) {
    Answer(res, [&] { Send(res, s.DeleteControl(req.matches[1])); });
  });
  http.Get("/api/render.png", [&](const Request& req, Response& res) {
    // Without the parameter the mode is an empty string, which is left to the service to judge.
    Answer(res, [&] { Send(res, s.Render(req.get_param_value("mode"))); });
  });
}

// Server-sent events: each message one "data:" line of JSON; a comment
// keeps an idle stream open and shows when its page has gone.
void AddEventRoute(httplib::Server& http, EventStream& events) {
  http.Get("/api/events", [&](const Request&, Response& res) {
    std::shared_ptr<EventStream::Listener> listener = events.Listen();
    // An open stream holds one of the server's threads for as long as it lasts, so the number of
    // listeners has to stay below kServerThreads.
    if (!listener) return SendError(res, 503, "as many pages as the designer serves listen to its events already");
    // httplib calls this provider again and again until it returns false. The lambda shares
    // ownership of the listener, which therefore lives as long as the stream does.
    res.set_chunked_content_provider(
        "text/event-stream", [listener, opened = false](size_t, httplib::DataSink& sink) mutable {
          // The first call writes a comment at once, so the page sees its stream open without
          // waiting out the first kKeepAlive.
          if (!std::exchange(opened, true)) {
            static constexpr std::string_view kHello = ": the designer's events\n\n";
            return sink.write(kHello.data(), kHello.size());
          }
          const std::optional<std::vector<std::string>> messages = listener->Wait(kKeepAlive);
          // No value ends the stream; an empty list only means that nothing came in time, and
          // sends the comment instead.
          if (!messages) return false;
          std::string out = messages->empty() ? std::string(": still here\n\n") : std::string();
          // The blank line closes a message, so two waiting messages go out as two events in one
          // write. A message must not contain a line break.
          for (const std::string& m : *messages) out += "data: " + m + "\n\n";
          // A failed write means the page has gone; passing the result on ends the stream.
          return sink.write(out.data(), out.size());
        });
  });
}

}  // namespace

void DesignerServer::AddRoutes() {
  // Runs ahead of every route. Unhandled lets routing go on, Handled ends the request with the
  // refusal already written.
  http_->set_pre_routing_handler([this](const Request& req, Response& res) {
    // The header goes first. The query parameter is for requests that cannot set headers, such as
    // a browser's EventSource or an image address.
    const std::string token =
        req.has_header(kTokenHeader) ? req.get_header_value(kTokenHeader) : req.get_param_value("token");
    if (Admitted(req.path, req.get_header_value("Host"), token)) return httplib::Server::HandlerResponse::Unhandled;
    SendError(res, 403, "refused: this designer answers only its own page, with its token");
    return httplib::Server::HandlerResponse::Handled;
  });
  http_->set_post_routing_handler([](const Request&, Response& res) {
    res.set_header("Cache-Control", "no-store");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("X-Frame-Options", "DENY");
    res.set_header("Referrer-Policy", "no-referrer");
  });
  http_->set_error_handler([](const Request& req, Response& res) {
    // httplib also calls this for errors the routes answered themselves; their message stays. Only
    // an answer without a body gets one here.
    if (!res.body.empty()) return;
    if (res.status == 413) return SendError(res, 413, "the request is larger than the designer takes (32 MiB)");
    SendError(res, res.status, res.status == 404 ? "no such thing: " + req.method + " " + req.path : "refused");
  });
  // Catches what is thrown outside Answer, as in the page and event routes, and keeps the details
  // out of the reply.
  http_->set_exception_handler([](const Request&, Response& res, const std::exception_ptr&) {
    SendError(res, 500, "the designer failed on this request");
  });
  AddPageRoutes(*http_);
  AddDocumentRoutes(*http_, service_);
  AddControlRoutes(*http_, service_);
  AddEventRoute(*http_, events_);
}

std::string NewToken() {
  std::array<unsigned char, 32> bytes{};
  size_t got = 0;
  // getrandom may deliver fewer bytes than asked for or be interrupted by a signal, so the loop
  // goes on from what it has; any other failure throws rather than leave zeros in the token.
  while (got < bytes.size()) {
    const ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error(std::string("no random bytes for the token: ") + std::strerror(errno));
    got += static_cast<size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  // Two digits a byte, high half first: 0x3F gives "3f", and 32 bytes give 64 characters.
  for (const unsigned char b : bytes) {
    token += kHex[b >> 4];
    token += kHex[b & 0xF];
  }
  return token;
}

DesignerServer::DesignerServer(const DesignerAddress& address, FormFolder folder, std::string file, FormFile form,
                               bool saved)
    : host_(address.host),
      token_(NewToken()),
      service_(std::move(folder), std::move(file), std::move(form), saved, events_),
      http_(std::make_unique<httplib::Server>()) {
  // The server takes ownership of the pool.
  http_->new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
  http_->set_payload_max_length(kMaxRequestBody);
  // Answers go out at once: a header and a body written apart would
  // otherwise wait for the client's delayed acknowledgement (some 40 ms).
  http_->set_tcp_nodelay(true);
  AddRoutes();
  // Port 0 lets the system choose, and the chosen number is kept for Url and Admitted. Either way
  // a failed bind leaves -1, which the next test turns into an exception before any thread exists.
  port_ = address.port == 0 ? http_->bind_to_any_port(host_)
                            : (http_->bind_to_port(host_, address.port) ? address.port : -1);
  if (port_ <= 0)
    throw std::runtime_error("cannot listen on " + host_ + ":" + std::to_string(address.port) +
                             (address.port ? " (is the port in use? --port 0 picks a free one)" : ""));
}

DesignerServer::~DesignerServer() { Stop(); }

// An IPv6 host needs brackets, or its colons would run into the port: "::1" becomes "[::1]". The
// result contains the token, so whoever holds it can use the /api/ paths.
std::string DesignerServer::Url() const {
  const std::string host = host_.find(':') != std::string::npos ? '[' + host_ + ']' : host_;
  return "http://" + host + ":" + std::to_string(port_) + "/?token=" + token_;
}

void DesignerServer::Start() {
  // The port is already bound, so the thread only has to accept connections.
  thread_ = std::thread([this] { http_->listen_after_bind(); });
  // A stop that came before the server runs would find nothing to stop.
  while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void DesignerServer::Stop() {
  // Events close first, because a stream's handler sits in Wait on a pool thread and the listening
  // thread ends only after the pool's threads have.
  events_.Close();
  http_->stop();
  // Start may not have been called, or Stop may have run before; then there is no thread to join.
  if (thread_.joinable()) thread_.join();
}

bool DesignerServer::Admitted(const std::string& path, const std::string& hostHeader, const std::string& token) const {
  std::string port;
  const std::string host = HostPart(hostHeader, &port);
  // A foreign name pointed at this machine still arrives in Host as that name and is turned away.
  // An IP literal cannot be pointed elsewhere, so any is accepted; that is also how "[::1]" passes
  // when host_ is "::1".
  const bool knownName = host == host_ || (IsLoopback(host_) && host == "localhost") || IsIpLiteral(host);
  if (!knownName || port != std::to_string(port_)) return false;
  // Page files need no token, since the page must load before it can send one; everything under
  // /api/ does.
  return !path.starts_with("/api/") || SameSecret(token, token_);
}

}  // namespace sf::app::designer
