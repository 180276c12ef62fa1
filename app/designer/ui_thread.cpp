#include "app/designer/ui_thread.h"

#include <utility>

namespace sf::app::designer {

UiThread::UiThread() : thread_([this] { Loop(); }) {}

UiThread::~UiThread() {
  {
    const std::lock_guard lock(mutex_);
    // Set under the lock, or the loop could miss the wake between its test and its wait.
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void UiThread::Post(std::function<void()> work, bool last) {
  {
    const std::lock_guard lock(mutex_);
    // Dropped, which breaks its promise: the caller hears it at once.
    if (closed_ && !last) return;
    queue_.push_back(std::move(work));
  }
  wake_.notify_one();
}

void UiThread::Close() {
  std::deque<std::function<void()>> dropped;
  {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    dropped.swap(queue_);
    deferred_ = nullptr;
  }
}

bool UiThread::Last(std::function<void()> work, std::chrono::milliseconds timeout) {
  struct Progress {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool done = false;
    bool abandoned = false;
  };
  auto progress = std::make_shared<Progress>();
  Post(
      [progress, work = std::move(work)] {
        {
          const std::lock_guard lock(progress->mutex);
          if (progress->abandoned) return;
          progress->started = true;
        }
        work();
        const std::lock_guard lock(progress->mutex);
        progress->done = true;
        progress->changed.notify_all();
      },
      true);
  std::unique_lock lock(progress->mutex);
  // Once it has started it is waited for: it is short, and it is the last.
  if (!progress->changed.wait_for(lock, timeout, [&] { return progress->done; }) && !progress->started) {
    progress->abandoned = true;
    return false;
  }
  progress->changed.wait(lock, [&] { return progress->done; });
  return true;
}

void UiThread::After(std::chrono::milliseconds delay, std::function<void()> work) {
  {
    const std::lock_guard lock(mutex_);
    if (closed_ || deferred_) return;
    deferred_ = std::move(work);
    deferredAt_ = Clock::now() + delay;
  }
  wake_.notify_one();
}

void UiThread::Loop() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      const auto ready = [this] { return stopping_ || !queue_.empty() || (deferred_ && Clock::now() >= deferredAt_); };
      while (!ready()) {
        if (deferred_)
          wake_.wait_until(lock, deferredAt_);
        else
          wake_.wait(lock);
      }
      // Deferred work that is due goes first, so that a stream of requests
      // cannot hold it back.
      if (deferred_ && !stopping_ && Clock::now() >= deferredAt_) {
        work = std::exchange(deferred_, nullptr);
      } else if (!queue_.empty()) {
        work = std::move(queue_.front());
        queue_.pop_front();
      } else {
        return;
      }
    }
    work();  // a packaged task keeps what it throws for the waiting caller
  }
}

}  // namespace sf::app::designer
