#pragma once
// Builds batch bodies and posts them off the main thread.
//
// The main thread fills a job with records whose text (`sendJson`) is final
// and submits it; a worker thread of the sender joins the texts into the
// body, starts the POST and leaves it to the engine's network thread. The
// worker is woken by Flush (once a frame, from the client's Update), so a
// submit costs no system call; jobs go out in submit order, one POST each.
// The main thread polls for finished jobs and takes their records back. Jobs and
// their buffers are reused, so a warm sender hands off without allocating.
// The records of a submitted job belong to the job until it is taken back.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/web_request.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_event.h"

namespace WimoWORKS::WimoPulse {

class EventSender {
 public:
  static constexpr double REQUEST_TIMEOUT_SECONDS = 30.0;
  static constexpr const char* CONTENT_TYPE = "application/json";

  struct Job {
    std::vector<std::unique_ptr<WimoPulseEvent>> records;
    std::string url;
    std::string schema;  // "" for none
    std::string body;
    engine::WebRequest request;
    // Set by the worker once the request is sent; body and request are fixed then.
    std::atomic<bool> sent{false};
  };

  EventSender();
  ~EventSender();
  EventSender(const EventSender&) = delete;
  EventSender& operator=(const EventSender&) = delete;

  // An empty job for the main thread to fill.
  Job* Acquire();
  // Queues the job for the worker.
  void Submit(Job* job);
  // Wakes the worker when jobs are queued.
  void Flush();
  // Calls `done` for each finished job (main thread), then reuses the job.
  void Poll(const std::function<void(Job&)>& done);
  size_t InFlight() const { return in_flight_.size(); }
  // Blocks until every submitted job has been sent (tests, benchmarks).
  void WaitUntilSent();
  // Blocks until every request in flight is done or the seconds have passed.
  bool WaitUntilDone(double timeout_seconds);
  // Aborts the requests in flight and drops their jobs (records included).
  void AbortAll();

  // The body: {"value_schema": "<schema>","records": [{"value":<json>},...]}
  // with the schema part only for a non-empty schema.
  static void GeneratePostParam(const std::vector<std::unique_ptr<WimoPulseEvent>>& records,
                                const std::string& schema, std::string* out);

 private:
  void Run();

  std::vector<std::unique_ptr<Job>> jobs_;  // every job made, owned here
  std::vector<Job*> free_;
  std::vector<Job*> in_flight_;  // main thread

  std::mutex mu_;
  std::condition_variable cv_;
  std::condition_variable sent_cv_;
  std::vector<Job*> pending_;  // under mu_
  std::vector<Job*> taking_;   // worker
  size_t unsent_ = 0;          // under mu_
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace WimoWORKS::WimoPulse
