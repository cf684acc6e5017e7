/*
 * Runs work in two places: on pool threads that take jobs in the order queued, and on the main
 * thread, which runs posted functions when Drain is called. Both lists are locked only while they
 * change, so a job or function may add more work without a deadlock. A count kept beside the main
 * list lets PendingCount answer without the lock.
 */
#include "engine/core/tasks.h"

#include <algorithm>
#include <atomic>
#include <deque>

#include "engine/core/application.h"

namespace engine {

namespace detail {

WorkerPool& WorkerPool::Get() {
  static WorkerPool pool;
  return pool;
}

WorkerPool::WorkerPool() {
  // hardware_concurrency returns 0 when the count is unknown; the clamp makes that 2 workers, and
  // turns 32 into 8.
  unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
  for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { Loop(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> l(mu_);
    stop_ = true;
  }
  cv_.notify_all();
  for (auto& t : threads_) t.join();
}

void WorkerPool::Enqueue(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> l(mu_);
    queue_.push_back(std::move(job));
  }
  cv_.notify_one();
}

void WorkerPool::Loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> l(mu_);
      cv_.wait(l, [&] { return stop_ || head_ < queue_.size(); });
      // Stopping alone does not end a worker: queued jobs are run first, and the destructor's join
      // waits for them.
      if (stop_ && head_ >= queue_.size()) return;
      job = std::move(queue_[head_++]);
      if (head_ == queue_.size()) {
        queue_.clear();
        head_ = 0;
      }
    }
    try {
      job();
    } catch (...) {
      // Task jobs catch their own exceptions; anything else is dropped here.
    }
  }
}

}  // namespace detail

namespace {
std::mutex g_main_mu;
std::vector<std::function<void()>> g_main_queue;
std::atomic<size_t> g_main_pending{0};
std::atomic<std::thread::id> g_main_thread{std::this_thread::get_id()};
}  // namespace

void MainThread::Post(std::function<void()> fn) {
  std::lock_guard<std::mutex> l(g_main_mu);
  g_main_queue.push_back(std::move(fn));
  g_main_pending.store(g_main_queue.size(), std::memory_order_relaxed);
}

void MainThread::Drain() {
  std::vector<std::function<void()>> run;
  {
    std::lock_guard<std::mutex> l(g_main_mu);
    // Functions posted while these run land in the emptied list and wait for the next Drain, so
    // one that posts itself again cannot keep this call going.
    run.swap(g_main_queue);
    g_main_pending.store(0, std::memory_order_relaxed);
  }
  for (auto& fn : run) {
    try {
      fn();
    } catch (const std::exception& e) {
      Debug::LogException(std::string("MainThread action: ") + e.what());
    } catch (...) {
      Debug::LogException("MainThread action: unknown exception");
    }
  }
}

size_t MainThread::PendingCount() { return g_main_pending.load(std::memory_order_relaxed); }

bool MainThread::IsMainThread() { return std::this_thread::get_id() == g_main_thread.load(); }

void MainThread::SetMainThread() { g_main_thread.store(std::this_thread::get_id()); }

void MainThread::Clear() {
  std::lock_guard<std::mutex> l(g_main_mu);
  g_main_queue.clear();
  g_main_pending.store(0);
}

}  // namespace engine
