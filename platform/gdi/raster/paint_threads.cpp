#include "platform/gdi/raster/paint_threads.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace sf::gdi {

namespace {

// Below this much work a second thread costs more than it saves: about a
// tenth of a millisecond of painting.
constexpr int64_t kLeastParallelWork = int64_t{1} << 21;

int CountFromEnvironment() {
  const char* given = std::getenv("SHEENFRAME_THREADS");
  int count = 0;
  if (given && *given) {
    const char* end = given + std::strlen(given);
    const auto [at, error] = std::from_chars(given, end, count);
    if (error == std::errc{} && at == end && count >= 1) return std::min(count, kMostPaintThreads);
  }
  const auto cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores, 1, kMostPaintThreads);
}

int gChosenCount = 0;
int64_t gLeastWork = kLeastParallelWork;

// Threads that wait for a round of jobs. A round is numbered; each thread
// runs its job of the round and counts itself done.
class Pool {
 public:
  ~Pool() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  void Run(int count, const std::function<void(int)>& job) {
    {
      std::unique_lock lock(mutex_);
      while (static_cast<int>(threads_.size()) < count - 1) {
        const int k = static_cast<int>(threads_.size()) + 1;
        threads_.emplace_back([this, k] { Serve(k); });
      }
      job_ = &job;
      count_ = count;
      pending_ = count - 1;
      ++round_;
    }
    wake_.notify_all();
    job(0);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    job_ = nullptr;
  }

 private:
  void Serve(int k) {
    uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
      if (stopping_) return;
      seen = round_;
      if (k >= count_) continue;
      const std::function<void(int)>* job = job_;
      lock.unlock();
      (*job)(k);
      lock.lock();
      if (--pending_ == 0) done_.notify_one();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> threads_;
  const std::function<void(int)>* job_ = nullptr;
  int count_ = 0;
  int pending_ = 0;
  uint64_t round_ = 0;
  bool stopping_ = false;
};

}  // namespace

int PaintThreadCount() {
  static const int fromEnvironment = CountFromEnvironment();
  return gChosenCount > 0 ? gChosenCount : fromEnvironment;
}

void RunOnPaintThreads(int count, const std::function<void(int)>& job) {
  if (count <= 1) {
    job(0);
    return;
  }
  static Pool pool;
  pool.Run(count, job);
}

void SetPaintThreads(int count, int64_t leastWork) {
  gChosenCount = std::clamp(count, 0, kMostPaintThreads);
  gLeastWork = leastWork > 0 ? leastWork : kLeastParallelWork;
}

int64_t LeastParallelWork() { return gLeastWork; }

}  // namespace sf::gdi
