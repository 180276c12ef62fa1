#include "app/designer/designer_server.h"

#include <arpa/inet.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <iostream>

#include "app/designer/design_error.h"
#include "app/designer/page_files.h"
#include "app/forms/json_positions.h"
#include "platform/base/automation_error.h"
#include "platform/gdi/png_writer.h"
#include "typelib/type_library.h"

namespace sf::app::designer {

namespace {

constexpr const char* kTokenHeader = "X-Sheenframe-Token";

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

HttpResponse Send(const Reply& reply) {
  HttpResponse r;
  r.type = reply.type;
  r.body = reply.body;
  return r;
}

// The request's JSON body; an empty body is an empty object.
Json Body(const HttpRequest& req) {
  if (req.body.find_first_not_of(" \t\r\n") == std::string::npos) return Json::object();
  Json body;
  JsonPositions positions;
  if (const std::optional<JsonParseError> error = ParseJsonWithPositions(req.body, body, positions)) {
    const TextPosition at = PositionOf(req.body, error->offset);
    Refuse(Refusal::BadRequest, "the request's body, line " + std::to_string(at.line) + ", column " +
                                    std::to_string(at.column) + ": " + error->problem);
  }
  return body;
}

// Runs a handler, turning what it throws into the answer.
template <class Handler>
HttpResponse Answer(Handler handler) {
  try {
    return handler();
  } catch (const DesignError& e) {
    return ErrorResponse(StatusOf(e.Kind()), e.what());
  } catch (const AutomationError& e) {
    HttpResponse r;
    r.status = 500;
    r.body = Json{{"error", e.Number()}, {"description", e.Description()}}.dump(-1, ' ', false,
                                                                                Json::error_handler_t::replace);
    return r;
  } catch (const std::exception& e) {
    return ErrorResponse(500, e.what());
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

// The page runs only what it brought and talks only to the designer.
constexpr const char* kPagePolicy =
    "default-src 'self'; img-src 'self' blob: data:; style-src 'self'; script-src 'self'; connect-src 'self'; "
    "frame-ancestors 'none'; base-uri 'none'; form-action 'none'";

// The API, request by request: the method, the path (a "NAME" part is the
// control's name) and what answers it.
using ApiCall = Reply (*)(DesignerService& s, const HttpRequest& req, const std::string& name);
struct ApiRoute {
  std::string_view method;
  std::string_view path;
  ApiCall call;
};

template <Reply (DesignerService::*Method)(const Json&)>
Reply WithBody(DesignerService& s, const HttpRequest& req, const std::string&) {
  return (s.*Method)(Body(req));
}

template <Reply (DesignerService::*Method)()>
Reply Plain(DesignerService& s, const HttpRequest&, const std::string&) {
  return (s.*Method)();
}

constexpr std::string_view kControlPath = "/api/controls/";

const ApiRoute kApiRoutes[] = {
    {"GET", "/api/state", Plain<&DesignerService::State>},
    {"GET", "/api/typelib", Plain<&DesignerService::TypeLibrary>},
    {"GET", "/api/outline", Plain<&DesignerService::Outline>},
    {"GET", "/api/files", Plain<&DesignerService::Files>},
    {"GET", "/api/form", Plain<&DesignerService::FormText>},
    {"PUT", "/api/form",
     [](DesignerService& s, const HttpRequest& req, const std::string&) { return s.PutForm(req.body); }},
    {"PATCH", "/api/form", WithBody<&DesignerService::PatchForm>},
    {"POST", "/api/new", WithBody<&DesignerService::NewForm>},
    {"POST", "/api/open", WithBody<&DesignerService::Open>},
    {"POST", "/api/save", WithBody<&DesignerService::Save>},
    {"POST", "/api/discard", WithBody<&DesignerService::Discard>},
    {"POST", "/api/controls", WithBody<&DesignerService::AddControl>},
    {"POST", "/api/batch", WithBody<&DesignerService::Batch>},
    {"POST", "/api/paste", WithBody<&DesignerService::Paste>},
    {"POST", "/api/input", WithBody<&DesignerService::Input>},
    {"POST", "/api/about", WithBody<&DesignerService::About>},
    {"POST", "/api/undo", Plain<&DesignerService::Undo>},
    {"POST", "/api/redo", Plain<&DesignerService::Redo>},
    {"GET", "/api/controls/NAME",
     [](DesignerService& s, const HttpRequest&, const std::string& name) { return s.DescribeControl(name); }},
    {"PATCH", "/api/controls/NAME",
     [](DesignerService& s, const HttpRequest& req, const std::string& name) {
       return s.PatchControl(name, Body(req));
     }},
    {"DELETE", "/api/controls/NAME",
     [](DesignerService& s, const HttpRequest&, const std::string& name) { return s.DeleteControl(name); }},
    {"GET", "/api/render.png",
     [](DesignerService& s, const HttpRequest& req, const std::string&) {
       return s.Render(req.Param("mode").value_or(""));
     }},
};

// The route of the request, and the control's name for a NAME route.
const ApiRoute* FindRoute(const HttpRequest& req, std::string* name) {
  std::string_view path = req.path;
  if (path.starts_with(kControlPath) && path.size() > kControlPath.size() &&
      path.find('/', kControlPath.size()) == std::string_view::npos) {
    *name = std::string(path.substr(kControlPath.size()));
    path = "/api/controls/NAME";
  }
  for (const ApiRoute& route : kApiRoutes)
    if (route.path == path && route.method == req.method) return &route;
  return nullptr;
}

bool IsPagePath(std::string_view path) {
  if (path == "/") return true;
  if (path.size() < 2 || path[0] != '/') return false;
  return std::all_of(path.begin() + 1, path.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-';
  });
}

}  // namespace

std::string AttachmentDisposition(std::string_view fileName) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string plain;
  std::string encoded;
  for (const char ch : fileName) {
    const auto c = static_cast<unsigned char>(ch);
    const bool printable = c >= 0x20 && c < 0x7F;
    plain += printable && c != '"' && c != '\\' ? ch : '_';
    // RFC 5987's attr-char: letters, digits and !#$&+-.^_`|~ go as they are.
    if (std::isalnum(c) || std::string_view("!#$&+-.^_`|~").find(ch) != std::string_view::npos) {
      encoded += ch;
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return "attachment; filename=\"" + plain + "\"; filename*=UTF-8''" + encoded;
}

// What needs no worker: the Host and token checks, the page and the event
// stream. Everything else of the API goes to a worker.
std::optional<HttpResponse> DesignerServer::Screen(const HttpRequest& req) const {
  const std::string token = req.HasHeader(kTokenHeader) ? req.Header(kTokenHeader) : req.Param("token").value_or("");
  if (!Admitted(req.path, req.Header("Host"), token))
    return ErrorResponse(403, "refused: this designer answers only its own page, with its token");
  if (req.path.starts_with("/api/")) {
    if (req.path != "/api/events") return std::nullopt;
    if (req.method != "GET") return ErrorResponse(405, "the events are read with GET");
    HttpResponse r;
    r.type = "text/event-stream";
    r.body = ": the designer's events\n\n";
    r.events = const_cast<EventStream*>(&events_);
    r.admitted = true;
    return r;
  }
  if (req.method != "GET") return ErrorResponse(405, "the page is read with GET, not " + req.method);
  HttpResponse r;
  if (req.path == "/toolbox.png") {
    r.type = "image/png";
    r.body = toolbox_;
    return r;
  }
  const PageFile* file = IsPagePath(req.path) ? FindPageFile(req.path) : nullptr;
  if (!file) return ErrorResponse(404, "no such page: " + req.path);
  r.type = std::string(file->type);
  r.body = std::string(file->body);
  if (file->type.starts_with("text/html")) r.headers.emplace_back("Content-Security-Policy", kPagePolicy);
  return r;
}

HttpResponse DesignerServer::Handle(const HttpRequest& req) {
  std::string name;
  const ApiRoute* route = FindRoute(req, &name);
  if (!route) return ErrorResponse(404, "no such thing: " + req.method + " " + req.path);
  HttpResponse r = Answer([&] { return Send(route->call(service_, req, name)); });
  if (route->path == "/api/form" && req.method == "GET" && req.Param("download"))
    r.headers.emplace_back("Content-Disposition", AttachmentDisposition(service_.SuggestedFileName()));
  r.admitted = true;
  return r;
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
                               bool saved, std::string token)
    : host_(address.host),
      token_(token.empty() ? NewToken() : std::move(token)),
      toolbox_(ToolboxPng()),
      service_(std::move(folder), std::move(file), std::move(form), saved, events_) {
  http_ = std::make_unique<HttpServer>(
      host_, address.port, [this](const HttpRequest& req) { return Screen(req); },
      [this](const HttpRequest& req) { return Handle(req); },
      std::vector<std::pair<std::string, std::string>>{{"Cache-Control", "no-store"},
                                                       {"X-Content-Type-Options", "nosniff"},
                                                       {"X-Frame-Options", "DENY"},
                                                       {"Referrer-Policy", "no-referrer"}});
  port_ = http_->Port();
}

DesignerServer::~DesignerServer() { Stop(); }

// An IPv6 host needs brackets, or its colons would run into the port: "::1" becomes "[::1]". The
// result contains the token, so whoever holds it can use the /api/ paths.
std::string DesignerServer::Url() const {
  const std::string host = host_.find(':') != std::string::npos ? '[' + host_ + ']' : host_;
  return "http://" + host + ":" + std::to_string(port_) + "/?token=" + token_;
}

void DesignerServer::Start() { http_->Start(); }

void DesignerServer::Stop() {
  events_.Close();
  service_.Stopping();
  http_->Stop();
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
