#include "app/designer/event_stream.h"

#include <algorithm>

namespace sf::app::designer {

EventStream::~EventStream() { Close(); }

std::shared_ptr<EventStream::Listener> EventStream::Listen(std::function<void()> wake) {
  const std::lock_guard lock(mutex_);
  if (closed_ || listeners_.size() >= kMaxListeners) return nullptr;
  Listener* listener = new Listener(*this, std::move(wake));
  listeners_.push_back(listener);
  // The listener leaves the stream when its page's connection lets it go.
  return std::shared_ptr<Listener>(listener, [this](Listener* l) {
    Forget(l);
    delete l;
  });
}

void EventStream::Forget(Listener* listener) {
  const std::lock_guard lock(mutex_);
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void EventStream::Publish(const std::string& message) {
  {
    const std::lock_guard lock(mutex_);
    for (Listener* l : listeners_) {
      if (l->queue_.size() >= kMaxQueued) l->queue_.pop_front();
      l->queue_.push_back(message);
    }
  }
  arrived_.notify_all();
  Wake();
}

// The wakes only post work elsewhere; none of them takes the stream's lock.
void EventStream::Wake() {
  std::vector<std::function<void()>> wakes;
  {
    const std::lock_guard lock(mutex_);
    for (const Listener* l : listeners_)
      if (l->wake_) wakes.push_back(l->wake_);
  }
  for (const std::function<void()>& wake : wakes) wake();
}

void EventStream::Close() {
  {
    const std::lock_guard lock(mutex_);
    closed_ = true;
  }
  arrived_.notify_all();
  Wake();
}

size_t EventStream::ListenerCount() {
  const std::lock_guard lock(mutex_);
  return listeners_.size();
}

std::optional<std::vector<std::string>> EventStream::Listener::Wait(std::chrono::milliseconds timeout) {
  std::unique_lock lock(stream_.mutex_);
  stream_.arrived_.wait_for(lock, timeout, [this] { return stream_.closed_ || !queue_.empty(); });
  // Closing wins over messages still queued, which are dropped. An empty list means only that the
  // timeout passed.
  if (stream_.closed_) return std::nullopt;
  std::vector<std::string> messages(queue_.begin(), queue_.end());
  queue_.clear();
  return messages;
}

}  // namespace sf::app::designer
