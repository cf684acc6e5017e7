#pragma once
// Internal: the one thread that runs every transfer on a curl multi handle.
// Other threads hand it commands through a locked list and wake it.

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "web_request_state.h"

namespace engine::detail {

class NetworkThread {
 public:
  static NetworkThread& Get();
  ~NetworkThread();
  void Add(std::shared_ptr<WebRequestState> s);
  void Abort(std::shared_ptr<WebRequestState> s);
  size_t active() const { return active_.load(std::memory_order_relaxed); }
  // Requests added whose result has not shown yet (counted out after it shows).
  size_t unsettled() const { return unsettled_.load(std::memory_order_acquire); }

 private:
  NetworkThread();
  struct Command {
    bool add;
    std::shared_ptr<WebRequestState> state;
  };
  void Loop();
  void Start(const std::shared_ptr<WebRequestState>& s);
  void Complete(CURL* easy, CURLcode code);
  void Release(WebRequestState& s);

  CURLM* multi_ = nullptr;
  std::mutex mu_;
  std::vector<Command> commands_;
  bool stop_ = false;
  std::unordered_map<CURL*, std::shared_ptr<WebRequestState>> running_;
  std::atomic<size_t> active_{0};
  std::atomic<size_t> unsettled_{0};
  std::thread thread_;
};

}  // namespace engine::detail
