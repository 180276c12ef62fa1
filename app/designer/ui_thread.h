// The designer's user-interface thread. The controls run as on the thread
// that creates them, one call at a time: the HTTP server's threads hand
// every piece of work on the session to this one thread and wait for it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

namespace sf::app::designer {

class UiThread {
 public:
  UiThread();
  // Runs what was handed over already, then ends the thread.
  ~UiThread();
  UiThread(const UiThread&) = delete;
  UiThread& operator=(const UiThread&) = delete;

  // Runs work on the thread and gives back its result, or rethrows what it
  // threw. Called on the thread itself it runs at once. Once the thread is
  // closed, or when it closes before the work starts, throws
  // std::future_error.
  template <class Work>
  std::invoke_result_t<Work> Run(Work work) {
    using Result = std::invoke_result_t<Work>;
    if (std::this_thread::get_id() == thread_.get_id()) return work();
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::future<Result> done = task->get_future();
    Post([task] { (*task)(); }, false);
    return done.get();
  }

  // Drops the work not started (its callers get std::future_error) and
  // takes no more but what Last gives it.
  void Close();
  // Runs work once the work under way ends, if it ends within timeout;
  // false, with work never run, when it does not.
  bool Last(std::function<void()> work, std::chrono::milliseconds timeout);

  // Runs work on the thread once it is idle and delay has passed since the
  // first call of a series: later calls before it runs change nothing, so
  // that work done after every change runs at most once per delay.
  void After(std::chrono::milliseconds delay, std::function<void()> work);

 private:
  using Clock = std::chrono::steady_clock;
  void Post(std::function<void()> work, bool last);
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  bool closed_ = false;
  std::function<void()> deferred_;
  Clock::time_point deferredAt_;
  std::thread thread_;  // last: it starts once the rest is there
};

}  // namespace sf::app::designer
