#include "app/designer/http_server.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <list>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/base/text_compare.h"

namespace sf::app::designer {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Enough for a page's requests that wait for the user-interface thread
// beside the quick ones.
constexpr size_t kWorkers = 6;
constexpr int kBacklog = 128;
// How long the loop waits before accepting again when the system has no
// descriptor to give.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);
// What a refused client may still send (and have dropped) after its answer.
constexpr uint64_t kLingerBytes = uint64_t{1} << 20;

std::string_view View(beast::string_view text) { return {text.data(), text.size()}; }

}  // namespace

// ---------------------------------------------------------------------------
// The loop and the workers
// ---------------------------------------------------------------------------

namespace {

// The way to the event loop for other threads (workers, event streams):
// gone once the loop is, so that nothing posts to a loop that no longer is.
class LoopDoor {
 public:
  explicit LoopDoor(asio::io_context& io) : io_(&io) {}
  template <class Work>
  void Post(Work work) {
    const std::lock_guard lock(mutex_);
    if (io_) asio::post(*io_, std::move(work));
  }
  void Shut() {
    const std::lock_guard lock(mutex_);
    io_ = nullptr;
  }

 private:
  std::mutex mutex_;
  asio::io_context* io_;
};

class Workers {
 public:
  Workers() {
    for (size_t i = 0; i < kWorkers; ++i) threads_.emplace_back([this] { Loop(); });
  }
  ~Workers() {
    Drop();
    for (std::thread& t : threads_) t.join();
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  void Post(std::function<void()> job) {
    {
      const std::lock_guard lock(mutex_);
      if (closed_) return;
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
  }
  // Forgets the jobs not started and takes no more.
  void Drop() {
    std::deque<std::function<void()>> dropped;
    {
      const std::lock_guard lock(mutex_);
      closed_ = true;
      dropped.swap(jobs_);
    }
    wake_.notify_all();
  }

 private:
  void Loop() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return closed_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool closed_ = false;
  std::vector<std::thread> threads_;
};

class Connection;

}  // namespace

struct HttpServer::Impl {
  Impl(Screen s, Handler h, std::vector<std::pair<std::string, std::string>> headers)
      : screen(std::move(s)), handler(std::move(h)), commonHeaders(std::move(headers)) {}

  void Accept();
  void Take(tcp::socket socket);
  bool MakeWay(const std::string* client);
  void CloseAll();

  Screen screen;
  Handler handler;
  std::vector<std::pair<std::string, std::string>> commonHeaders;
  // Oldest first; touched on the loop's thread alone.
  std::list<Connection*> connections;
  bool stopped = false;
  int port = 0;
  asio::io_context io{1};
  tcp::acceptor acceptor{io};
  asio::steady_timer pause{io};
  std::shared_ptr<LoopDoor> door = std::make_shared<LoopDoor>(io);
  std::thread loop;
  std::atomic<bool> stopping = false;
  Workers workers;  // last: its threads go first
};

namespace {

std::string StatusLine(int status) {
  return "HTTP/1.1 " + std::to_string(status) + " " +
         std::string(http::obsolete_reason(static_cast<http::status>(status))) + "\r\n";
}

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(HttpServer::Impl& server, tcp::socket socket, std::string client)
      : server_(server), stream_(std::move(socket)), client_(std::move(client)) {
    server_.connections.push_back(this);
    place_ = std::prev(server_.connections.end());
  }
  ~Connection() { server_.connections.erase(place_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Start() { ReadHeader(); }
  const std::string& Client() const { return client_; }
  bool Open() const { return !closed_; }
  // Waiting for a request, and never admitted: may make way for another.
  bool Evictable() const { return !closed_ && waiting_ && !admitted_; }
  void Close() {
    closed_ = true;
    if (listener_) listener_.reset();
    if (beat_) beat_->cancel();
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
  }

 private:
  void ReadHeader() {
    if (closed_ || server_.stopped) return;
    waiting_ = true;
    parser_.emplace();
    parser_->header_limit(static_cast<uint32_t>(kMaxHeaderBytes));
    parser_->body_limit(kMaxBody);
    stream_.expires_after(kHeaderDeadline);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code ec, size_t) { self->OnHeader(ec); });
  }

  void OnHeader(beast::error_code ec) {
    if (ec) return Failed(ec);
    const auto& header = parser_->get();
    if (static_cast<size_t>(std::distance(header.begin(), header.end())) > kMaxHeaderFields)
      return Refuse(431, "the request has more than " + std::to_string(kMaxHeaderFields) + " header fields");
    stream_.expires_after(kBodyDeadline);
    if (SameNoCase(View(header[http::field::expect]), "100-continue") && !parser_->is_done()) {
      out_ = "HTTP/1.1 100 Continue\r\n\r\n";
      return asio::async_write(stream_, asio::buffer(out_), [self = shared_from_this()](beast::error_code e, size_t) {
        if (e) return self->Close();
        self->ReadBody();
      });
    }
    ReadBody();
  }

  void ReadBody() {
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRequest(ec); });
  }

  // A request that could not be read: answered when the client is still
  // there to read it, then closed.
  void Failed(beast::error_code ec) {
    if (closed_ || ec == asio::error::operation_aborted || ec == beast::error::timeout ||
        ec == http::error::end_of_stream || ec == asio::error::eof || ec == asio::error::connection_reset)
      return Close();
    if (ec == http::error::header_limit)
      return Refuse(431, "the request's headers are larger than the designer takes (" +
                             std::to_string(kMaxHeaderBytes >> 10) + " KiB)");
    if (ec == http::error::body_limit) {
      // A client that declared its body is still sending it: what it sends
      // is read and dropped, so that it reads the answer instead of a reset.
      const auto declared = parser_->content_length();
      linger_ = declared ? (*declared <= kMaxBody + kLingerBytes ? *declared : 0) : kLingerBytes;
      return Refuse(413, "the request is larger than the designer takes (" + std::to_string(kMaxBody >> 20) + " MiB)");
    }
    Refuse(400, "the request is not HTTP/1.1 the designer can read: " + ec.message());
  }

  void OnRequest(beast::error_code ec) {
    if (ec) return Failed(ec);
    waiting_ = false;
    stream_.expires_never();
    http::request<http::string_body> message = parser_->release();
    HttpRequest request;
    request.method = std::string(View(message.method_string()));
    const std::string_view target = View(message.target());
    const size_t question = target.find('?');
    request.path = PercentDecoded(target.substr(0, question), false);
    if (question != std::string_view::npos) request.query = std::string(target.substr(question + 1));
    for (const auto& field : message) request.headers.emplace_back(View(field.name_string()), View(field.value()));
    request.body = std::move(message.body());
    const bool keepAlive = message.keep_alive() && ++served_ < kMaxRequestsPerConnection;
    Dispatch(std::move(request), keepAlive);
  }

  void Dispatch(HttpRequest request, bool keepAlive) {
    if (std::optional<HttpResponse> quick = server_.screen(request)) return Answer(std::move(*quick), keepAlive);
    server_.workers.Post([self = shared_from_this(), request = std::move(request), keepAlive, door = server_.door,
                          &handler = server_.handler]() {
      HttpResponse response;
      try {
        response = handler(request);
      } catch (const std::exception&) {
        response = ErrorResponse(500, "the designer failed on this request");
      }
      door->Post([self, response = std::move(response), keepAlive]() mutable {
        self->Answer(std::move(response), keepAlive);
      });
    });
  }

  std::string Head(const HttpResponse& r, bool keepAlive, size_t length) const {
    std::string head = StatusLine(r.status);
    head += "Content-Type: " + r.type + "\r\n";
    using Fields = std::vector<std::pair<std::string, std::string>>;
    for (const Fields* fields : {static_cast<const Fields*>(&server_.commonHeaders), &r.headers})
      for (const auto& [name, value] : *fields) head.append(name).append(": ").append(value).append("\r\n");
    if (!r.events) head += "Content-Length: " + std::to_string(length) + "\r\n";
    head += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    return head;
  }

  void Answer(HttpResponse response, bool keepAlive) {
    if (closed_ || server_.stopped) return;
    admitted_ = admitted_ || response.admitted;
    if (response.events) return StartEvents(std::move(response));
    out_ = Head(response, keepAlive, response.body.size());
    body_ = std::move(response.body);
    stream_.expires_after(kWriteDeadline);
    const std::array<asio::const_buffer, 2> buffers{asio::buffer(out_), asio::buffer(body_)};
    asio::async_write(stream_, buffers, [self = shared_from_this(), keepAlive](beast::error_code ec, size_t) {
      if (!ec && self->linger_ > 0) return self->Linger();
      if (ec || !keepAlive) return self->Close();
      self->body_.clear();
      self->ReadHeader();
    });
  }

  // After a refusal: the answer is all that is sent, and what the client
  // still sends is dropped, up to linger_ bytes within the header deadline.
  void Linger() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.expires_after(kHeaderDeadline);
    Drain();
  }

  void Drain() {
    if (linger_ == 0) return Close();
    scratch_.resize(size_t{64} << 10);
    stream_.async_read_some(asio::buffer(scratch_), [self = shared_from_this()](beast::error_code ec, size_t n) {
      if (ec) return self->Close();
      self->linger_ -= std::min<uint64_t>(self->linger_, n);
      self->Drain();
    });
  }

  void Refuse(int status, const std::string& message) {
    waiting_ = false;
    Answer(ErrorResponse(status, message), false);
  }

  // ---- Server-sent events ----

  void StartEvents(HttpResponse response) {
    listener_ = response.events->Listen([weak = weak_from_this(), door = std::weak_ptr<LoopDoor>(server_.door)] {
      if (const std::shared_ptr<LoopDoor> d = door.lock())
        d->Post([weak] {
          if (const std::shared_ptr<Connection> self = weak.lock()) self->Flush();
        });
    });
    if (!listener_) {
      return Answer(ErrorResponse(503, "as many pages as the designer serves listen to its events already"), false);
    }
    pending_ = Head(response, false, 0) + response.body;
    beat_.emplace(server_.io);
    Beat();
    Write();
  }

  void Beat() {
    beat_->expires_after(kEventKeepAlive);
    beat_->async_wait([self = shared_from_this()](beast::error_code ec) {
      if (ec || self->closed_) return;
      self->pending_ += ": still here\n\n";
      self->Write();
      self->Beat();
    });
  }

  void Flush() {
    if (closed_ || !listener_) return;
    const std::optional<std::vector<std::string>> messages = listener_->Wait(std::chrono::milliseconds(0));
    if (!messages) return Close();
    for (const std::string& m : *messages) pending_ += "data: " + m + "\n\n";
    Write();
  }

  void Write() {
    if (writing_ || pending_.empty() || closed_) return;
    writing_ = true;
    out_ = std::exchange(pending_, {});
    stream_.expires_after(kWriteDeadline);
    asio::async_write(stream_, asio::buffer(out_), [self = shared_from_this()](beast::error_code ec, size_t) {
      self->writing_ = false;
      if (ec) return self->Close();
      self->Write();
    });
  }

  HttpServer::Impl& server_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::string client_;
  std::list<Connection*>::iterator place_;
  bool waiting_ = true;
  bool admitted_ = false;
  bool closed_ = false;
  int served_ = 0;
  std::string out_;
  std::string body_;
  uint64_t linger_ = 0;
  std::string scratch_;
  // An event stream's listener, its keep-alive beat and what waits to be
  // written while a write is under way.
  std::shared_ptr<EventStream::Listener> listener_;
  std::optional<asio::steady_timer> beat_;
  std::string pending_;
  bool writing_ = false;
};

}  // namespace

void HttpServer::Impl::Accept() {
  acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
    if (stopped || ec == asio::error::operation_aborted) return;
    if (ec) {
      // Out of descriptors, most likely: wait a little rather than spin.
      pause.expires_after(kAcceptPause);
      pause.async_wait([this](beast::error_code e) {
        if (!e) Accept();
      });
      return;
    }
    Take(std::move(socket));
    Accept();
  });
}

bool HttpServer::Impl::MakeWay(const std::string* client) {
  for (Connection* c : connections)
    if ((!client || c->Client() == *client) && c->Evictable()) {
      c->Close();
      return true;
    }
  return false;
}

void HttpServer::Impl::Take(tcp::socket socket) {
  beast::error_code ec;
  const tcp::endpoint remote = socket.remote_endpoint(ec);
  if (ec) return;
  std::string client = remote.address().to_string();
  size_t open = 0;
  size_t fromClient = 0;
  for (const Connection* c : connections) {
    if (!c->Open()) continue;
    ++open;
    if (c->Client() == client) ++fromClient;
  }
  // The new connection is closed, as the socket goes, when no older one
  // can make way for it.
  if (fromClient >= kMaxPerClient && !MakeWay(&client)) return;
  if (open >= kMaxConnections && !MakeWay(nullptr)) return;
  // Answers go out at once: a header and a body written apart would
  // otherwise wait for the client's delayed acknowledgement.
  socket.set_option(tcp::no_delay(true), ec);
  std::make_shared<Connection>(*this, std::move(socket), std::move(client))->Start();
}

void HttpServer::Impl::CloseAll() {
  stopped = true;
  beast::error_code ignored;
  acceptor.close(ignored);
  pause.cancel();
  for (Connection* c : connections) c->Close();
}

// ---------------------------------------------------------------------------
// The server
// ---------------------------------------------------------------------------

HttpServer::HttpServer(const std::string& host, int port, Screen screen, Handler handler,
                       std::vector<std::pair<std::string, std::string>> commonHeaders)
    : impl_(std::make_unique<Impl>(std::move(screen), std::move(handler), std::move(commonHeaders))) {
  const std::string where = host + ":" + std::to_string(port);
  try {
    tcp::resolver resolver(impl_->io);
    const tcp::endpoint endpoint = *resolver.resolve(host, std::to_string(port), tcp::resolver::passive).begin();
    tcp::acceptor& a = impl_->acceptor;
    a.open(endpoint.protocol());
    // Restarts at once after a stop (a closed connection's port may linger
    // in TIME_WAIT); on this system it lets no second server listen there.
    a.set_option(asio::socket_base::reuse_address(true));
    a.bind(endpoint);
    a.listen(kBacklog);
    impl_->port = a.local_endpoint().port();
  } catch (const boost::system::system_error& e) {
    const bool inUse = e.code() == asio::error::address_in_use;
    throw std::runtime_error(
        "cannot listen on " + where + ": " +
        (inUse ? std::string("the port is in use (--port 0 picks a free one)") : e.code().message()));
  }
}

HttpServer::~HttpServer() {
  Stop();
  impl_->door->Shut();
}

int HttpServer::Port() const { return impl_->port; }

void HttpServer::Start() {
  impl_->Accept();
  impl_->loop = std::thread([this] { impl_->io.run(); });
}

void HttpServer::Stop() {
  if (impl_->stopping.exchange(true)) return;
  impl_->workers.Drop();
  if (impl_->loop.joinable()) {
    // Closed on the loop's own thread, which then runs out of work: every
    // operation under way ends at once as aborted.
    asio::post(impl_->io, [this] { impl_->CloseAll(); });
    impl_->loop.join();
  }
}

}  // namespace sf::app::designer
