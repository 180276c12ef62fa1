/*
 * Runs posted work on one thread, in the order it was queued.
 */
#include "app/designer/ui_thread.h"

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

void UiThread::Post(std::function<void()> work) {
  {
    const std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  wake_.notify_one();
}

void UiThread::Loop() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Empty here means stopping, so work still queued at shutdown runs first.
      if (queue_.empty()) return;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    work();  // a packaged task keeps what it throws for the waiting caller
  }
}

}  // namespace sf::app::designer
