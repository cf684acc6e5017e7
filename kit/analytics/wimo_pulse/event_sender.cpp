/*
 * Moves filled jobs from the main thread to one worker and back. Submit puts a job in both
 * `in_flight_` and `pending_`; Run takes the pending list, builds each body, starts the request
 * and raises `sent`, and Poll later hands finished jobs to the callback and returns them to
 * `free_`. The mutex covers the pending list, the unsent count and the stop flag, while a job's
 * own fields pass between the threads through `sent`.
 */
#include "kit/analytics/wimo_pulse/event_sender.h"

#include <algorithm>

namespace WimoWORKS::WimoPulse {

namespace {
constexpr size_t kReserve = 128;
}

EventSender::EventSender() {
  jobs_.reserve(kReserve);
  free_.reserve(kReserve);
  in_flight_.reserve(kReserve);
  pending_.reserve(kReserve);
  taking_.reserve(kReserve);
  // Started last, when the lists the worker uses have their storage.
  thread_ = std::thread([this] { Run(); });
}

EventSender::~EventSender() {
  {
    std::lock_guard<std::mutex> l(mu_);
    // Set under the lock so the worker cannot miss it between testing its condition and going to
    // sleep. Run checks it before taking work, so jobs still pending at that point are not sent.
    stop_ = true;
  }
  cv_.notify_all();
  thread_.join();
}

EventSender::Job* EventSender::Acquire() {
  if (free_.empty()) {
    jobs_.push_back(std::make_unique<Job>());
    free_.push_back(jobs_.back().get());
  }
  Job* job = free_.back();
  free_.pop_back();
  return job;
}

void EventSender::Submit(Job* job) {
  // A reused job still carries true from its last trip; relaxed is enough because the lock below
  // publishes it to the worker.
  job->sent.store(false, std::memory_order_relaxed);
  in_flight_.push_back(job);
  {
    std::lock_guard<std::mutex> l(mu_);
    pending_.push_back(job);
    ++unsent_;
  }
}

void EventSender::Flush() {
  bool any;
  {
    std::lock_guard<std::mutex> l(mu_);
    any = !pending_.empty();
  }
  if (any) cv_.notify_one();
}

void EventSender::Run() {
  for (;;) {
    {
      std::unique_lock<std::mutex> l(mu_);
      cv_.wait(l, [this] { return stop_ || !pending_.empty(); });
      if (stop_) return;
      // Swapping keeps the lock short and lets both vectors keep their capacity. The bodies are
      // then built without the lock, so Submit does not wait for them.
      taking_.swap(pending_);
    }
    for (Job* job : taking_) {
      GeneratePostParam(job->records, job->schema, &job->body);
      job->request = engine::WebRequest::Post(job->url, job->body, CONTENT_TYPE);
      job->request.SetTimeout(REQUEST_TIMEOUT_SECONDS);
      job->request.Send();
      // Pairs with the acquire load in Poll: a main thread that sees true also sees the finished
      // body and request.
      job->sent.store(true, std::memory_order_release);
    }
    size_t n = taking_.size();
    taking_.clear();
    {
      std::lock_guard<std::mutex> l(mu_);
      // Lowered only after the whole batch has gone out, so WaitUntilSent also covers jobs that
      // have left `pending_` but are still being worked on.
      unsent_ -= n;
    }
    sent_cv_.notify_all();
  }
}

void EventSender::Poll(const std::function<void(Job&)>& done) {
  Flush();
  for (size_t i = 0; i < in_flight_.size();) {
    Job* job = in_flight_[i];
    if (!job->sent.load(std::memory_order_acquire) || !job->request.isDone()) {
      ++i;
      continue;
    }
    // Erasing moves the next job into slot i, so i stays put. The job leaves the list before the
    // callback but becomes free only after it, so a callback that acquires a job gets a different
    // one.
    in_flight_.erase(in_flight_.begin() + static_cast<std::ptrdiff_t>(i));
    done(*job);
    job->records.clear();
    job->request = engine::WebRequest();
    free_.push_back(job);
  }
}

void EventSender::WaitUntilSent() {
  Flush();
  std::unique_lock<std::mutex> l(mu_);
  sent_cv_.wait(l, [this] { return unsent_ == 0; });
}

bool EventSender::WaitUntilDone(double timeout_seconds) {
  WaitUntilSent();
  bool all = true;
  // Wait stands left of && so that it runs for each job even after one has failed. Each call gets
  // the full timeout, not a share of it.
  for (Job* job : in_flight_) all = job->request.Wait(timeout_seconds) && all;
  return all;
}

void EventSender::AbortAll() {
  // The worker assigns `request` itself, so it must be finished with these jobs before they are
  // aborted and reset here.
  WaitUntilSent();
  for (Job* job : in_flight_) {
    job->request.Abort();
    job->records.clear();
    job->request = engine::WebRequest();
    free_.push_back(job);
  }
  in_flight_.clear();
}

void EventSender::GeneratePostParam(const std::vector<std::unique_ptr<WimoPulseEvent>>& records,
                                    const std::string& schema, std::string* out) {
  out->clear();
  out->push_back('{');
  if (!schema.empty()) {
    out->append("\"value_schema\": \"");
    out->append(schema);
    out->append("\",");
  }
  out->append("\"records\": [");
  bool first = true;
  for (const auto& r : records) {
    if (!first) out->push_back(',');
    first = false;
    out->append("{\"value\":");
    // `sendJson` is already JSON text, so it goes in without quotes or escaping.
    out->append(r->sendJson);
    out->push_back('}');
  }
  out->append("]}");
}

}  // namespace WimoWORKS::WimoPulse
