// The events the designer reports (every event and PropertyChanged of the
// form's controls), handed to each page that listens on /api/events as
// server-sent events.
//
// Each listener has a queue of its own; one that falls far behind loses
// its oldest messages rather than letting memory grow. Closing the stream
// wakes every listener, so that a stopping server is not held up by pages
// that are still connected.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sf::app::designer {

class EventStream {
 public:
  // How many pages may listen at once, and how far one may fall behind.
  static constexpr size_t kMaxListeners = 8;
  static constexpr size_t kMaxQueued = 10000;

  class Listener {
   public:
    // The messages that arrived, waiting up to timeout for the first;
    // nothing once the stream is closed.
    std::optional<std::vector<std::string>> Wait(std::chrono::milliseconds timeout);

   private:
    friend class EventStream;
    Listener(EventStream& stream, std::function<void()> wake) : stream_(stream), wake_(std::move(wake)) {}
    EventStream& stream_;
    std::function<void()> wake_;
    std::deque<std::string> queue_;
  };

  ~EventStream();

  // Null when kMaxListeners already listen or the stream is closed. wake,
  // when given, is called after each message and when the stream closes,
  // from the thread that publishes or closes, so that a listener that does
  // not wait (a connection served by an event loop) knows to look.
  std::shared_ptr<Listener> Listen(std::function<void()> wake = {});
  void Publish(const std::string& message);
  void Close();
  size_t ListenerCount();

 private:
  void Forget(Listener* listener);
  void Wake();

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<Listener*> listeners_;
  bool closed_ = false;
};

}  // namespace sf::app::designer
