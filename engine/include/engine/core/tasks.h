#pragma once
// Worker tasks and the main-thread queue.
//
// `Tasks::Run(fn)` runs fn on a worker of a shared pool and returns a Task.
// A Task is a shared handle: `IsCompleted`, `Wait`, `Result` (the default value
// when fn threw; see `IsFaulted`/`ErrorText`), and `ContinueWith(fn)` which runs
// fn(task) on a worker once the task has completed. Workers never touch scene
// objects; they hand results back with `MainThread::Post`, whose queue the
// world drains once per frame in post order.

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

struct Unit {};

namespace detail {
// Runs jobs on a fixed set of worker threads.
class WorkerPool {
 public:
  static WorkerPool& Get();
  void Enqueue(std::function<void()> job);
  ~WorkerPool();
  size_t threadCount() const { return threads_.size(); }

 private:
  WorkerPool();
  void Loop();
  std::mutex mu_;
  std::condition_variable cv_;
  std::vector<std::function<void()>> queue_;
  size_t head_ = 0;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};
}  // namespace detail

template <typename T>
class Task {
 public:
  using value_type = std::conditional_t<std::is_void_v<T>, Unit, T>;

  Task() : s_(std::make_shared<State>()) {}

  bool IsCompleted() const {
    std::lock_guard<std::mutex> l(s_->mu);
    return s_->done;
  }
  bool IsFaulted() const {
    std::lock_guard<std::mutex> l(s_->mu);
    return s_->done && !s_->error.empty();
  }
  std::string ErrorText() const {
    std::lock_guard<std::mutex> l(s_->mu);
    return s_->error;
  }
  // Blocks until completed or until timeout_seconds (< 0: no limit). True if completed.
  bool Wait(double timeout_seconds = -1) const {
    std::unique_lock<std::mutex> l(s_->mu);
    if (timeout_seconds < 0) {
      s_->cv.wait(l, [&] { return s_->done; });
      return true;
    }
    return s_->cv.wait_for(l, std::chrono::duration<double>(timeout_seconds),
                           [&] { return s_->done; });
  }
  // Waits for completion, then gives the value.
  value_type Result() const {
    Wait();
    std::lock_guard<std::mutex> l(s_->mu);
    return s_->value;
  }

  template <typename F>
  auto ContinueWith(F f) const -> Task<std::invoke_result_t<F, Task<T>>> {
    using R = std::invoke_result_t<F, Task<T>>;
    Task<R> next;
    Task<T> self = *this;
    auto job = [self, next, f = std::move(f)]() mutable {
      next.RunAndComplete([&] { return f(self); });
    };
    bool run_now = false;
    {
      std::lock_guard<std::mutex> l(s_->mu);
      if (s_->done) run_now = true;
      else s_->continuations.push_back(std::move(job));
    }
    if (run_now) detail::WorkerPool::Get().Enqueue(std::move(job));
    return next;
  }

  // Completes the task from outside (a task made by hand).
  void SetResult(value_type v) { Complete(std::move(v), ""); }
  void SetError(const std::string& e) { Complete(value_type{}, e.empty() ? "error" : e); }

  template <typename F>
  void RunAndComplete(F&& f) {
    try {
      if constexpr (std::is_void_v<T>) {
        f();
        Complete(Unit{}, "");
      } else {
        Complete(f(), "");
      }
    } catch (const std::exception& e) {
      Complete(value_type{}, e.what());
    } catch (...) {
      Complete(value_type{}, "unknown exception");
    }
  }

 private:
  struct State {
    std::mutex mu;
    std::condition_variable cv;
    bool done = false;
    value_type value{};
    std::string error;
    std::vector<std::function<void()>> continuations;
  };
  void Complete(value_type v, const std::string& err) {
    std::vector<std::function<void()>> conts;
    {
      std::lock_guard<std::mutex> l(s_->mu);
      if (s_->done) return;
      s_->value = std::move(v);
      s_->error = err;
      s_->done = true;
      conts.swap(s_->continuations);
    }
    s_->cv.notify_all();
    for (auto& c : conts) detail::WorkerPool::Get().Enqueue(std::move(c));
  }
  std::shared_ptr<State> s_;
};

class Tasks {
 public:
  template <typename F>
  static auto Run(F f) -> Task<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    Task<R> t;
    detail::WorkerPool::Get().Enqueue([t, f = std::move(f)]() mutable { t.RunAndComplete(f); });
    return t;
  }
  template <typename T>
  static Task<T> FromResult(T v) {
    Task<T> t;
    t.SetResult(std::move(v));
    return t;
  }
};

class MainThread {
 public:
  // Queues fn to run on the main thread at the next drain. Any thread.
  static void Post(std::function<void()> fn);
  // Runs what was queued before this call, in post order. Main thread only.
  static void Drain();
  static size_t PendingCount();
  static bool IsMainThread();
  static void SetMainThread();  // the calling thread becomes the main thread
  static void Clear();
};

}  // namespace engine
