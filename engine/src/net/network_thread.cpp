/*
 * Runs HTTP transfers on one background thread around a curl multi handle. Add and Abort queue
 * commands under mu_ and wake the thread; Loop takes them, starts or cancels transfers, lets curl
 * work and hands finished ones to Complete. While that thread runs, running_ and the curl handles
 * belong to it alone, which is why they have no lock; other threads touch the multi handle only to
 * wake it. A request's outcome is published through Finish, after its curl resources are released.
 */
#include "network_thread.h"

#include <cstring>

namespace engine::detail {

namespace {

// Returning another count than was given makes curl fail the transfer. The body is filled without
// a lock because readers look at it only once the request is done.
size_t OnBody(char* data, size_t size, size_t n, void* user) {
  auto* s = static_cast<WebRequestState*>(user);
  s->response_body.append(data, size * n);
  return size * n;
}

std::string Trim(std::string_view v) {
  size_t b = 0, e = v.size();
  while (b < e && (v[b] == ' ' || v[b] == '\t')) ++b;
  while (e > b && (v[e - 1] == ' ' || v[e - 1] == '\t' || v[e - 1] == '\r' || v[e - 1] == '\n'))
    --e;
  return std::string(v.substr(b, e - b));
}

// Gets one header line at a time. "Content-Type: text/html" becomes a trimmed pair, split at the
// first colon so that later ones stay in the value; a line with no colon, such as the blank one at
// the end, is skipped.
size_t OnHeader(char* data, size_t size, size_t n, void* user) {
  auto* s = static_cast<WebRequestState*>(user);
  std::string_view line(data, size * n);
  if (line.starts_with("HTTP/")) {
    // A new answer (after a redirect or a 100 Continue) replaces the headers.
    s->response_headers.clear();
    s->status_line = Trim(line);
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    s->response_headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }
  return size * n;
}

}  // namespace

NetworkThread& NetworkThread::Get() {
  static NetworkThread thread;
  return thread;
}

NetworkThread::NetworkThread() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
  thread_ = std::thread([this] { Loop(); });
}

NetworkThread::~NetworkThread() {
  {
    std::lock_guard<std::mutex> l(mu_);
    stop_ = true;
  }
  curl_multi_wakeup(multi_);
  // After the join nothing else uses running_ or the multi handle, so the cleanup below may touch
  // them from this thread. Finishing what is left lets callers blocked in Wait return.
  thread_.join();
  for (auto& [easy, s] : running_) {
    curl_multi_remove_handle(multi_, easy);
    Release(*s);
    s->Finish(WebRequestResult::ConnectionError, 0, "Network shut down");
  }
  running_.clear();
  // Loop tests stop_ before it takes the queue, so requests can still be waiting here that were
  // never started.
  for (auto& c : commands_)
    if (c.add) c.state->Finish(WebRequestResult::ConnectionError, 0, "Network shut down");
  curl_multi_cleanup(multi_);
}

void NetworkThread::Add(std::shared_ptr<WebRequestState> s) {
  {
    std::lock_guard<std::mutex> l(mu_);
    commands_.push_back({true, std::move(s)});
    // Counted while mu_ is held: the thread can't take the command before that, so it can't count
    // the request out before it was counted in and wrap the unsigned counters.
    active_.fetch_add(1, std::memory_order_relaxed);
    unsettled_.fetch_add(1, std::memory_order_relaxed);
  }
  curl_multi_wakeup(multi_);
}

void NetworkThread::Abort(std::shared_ptr<WebRequestState> s) {
  {
    std::lock_guard<std::mutex> l(mu_);
    commands_.push_back({false, std::move(s)});
  }
  curl_multi_wakeup(multi_);
}

void NetworkThread::Loop() {
  std::vector<Command> todo;
  for (;;) {
    {
      std::lock_guard<std::mutex> l(mu_);
      if (stop_) return;
      // Swapping keeps the lock short, and curl and Finish then run without it.
      todo.swap(commands_);
    }
    for (auto& c : todo) {
      if (c.add) {
        Start(c.state);
      } else if (c.state->easy && running_.count(c.state->easy)) {
        // Release clears easy, so an abort that comes after the transfer has ended does not get
        // here.
        CURL* easy = c.state->easy;
        curl_multi_remove_handle(multi_, easy);
        // This copy keeps the state alive once running_ has dropped it.
        auto s = running_[easy];
        running_.erase(easy);
        Release(*s);
        active_.fetch_sub(1, std::memory_order_relaxed);
        s->Finish(WebRequestResult::ConnectionError, 0, "Request aborted");
        unsettled_.fetch_sub(1, std::memory_order_release);
      }
    }
    todo.clear();
    int still = 0;
    curl_multi_perform(multi_, &still);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
      // The handle and result are passed by value because m is no longer valid once Complete
      // removes the handle from the multi handle.
      if (m->msg == CURLMSG_DONE) Complete(m->easy_handle, m->data.result);
    }
    // Sleeps until a socket is ready, a wakeup arrives or a second has passed. A wakeup sent while
    // the thread was busy is not lost: it makes the next poll return at once.
    curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
  }
}

// Turns a request's settings into a curl handle. Curl keeps bare pointers to the state, its error
// buffer and its body, so the state must stay put until Release; the entry in running_ sees to
// that.
void NetworkThread::Start(const std::shared_ptr<WebRequestState>& sp) {
  WebRequestState& s = *sp;
  if (s.done.load(std::memory_order_acquire)) {  // aborted before it got here
    active_.fetch_sub(1, std::memory_order_relaxed);
    unsettled_.fetch_sub(1, std::memory_order_release);
    return;
  }
  CURL* e = curl_easy_init();
  s.easy = e;
  curl_easy_setopt(e, CURLOPT_URL, s.url.c_str());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 32L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!s.ca_file.empty()) {
    curl_easy_setopt(e, CURLOPT_CAINFO, s.ca_file.c_str());
    curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);  // not also the system's folder of roots
  }
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s.error_buffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &s);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &s);
  curl_easy_setopt(e, CURLOPT_PRIVATE, &s);
  // Rounded to whole milliseconds, so 1.5 seconds gives 1500. At zero the option stays unset, and
  // curl then puts no limit on the whole transfer.
  if (s.timeout_seconds > 0)
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(s.timeout_seconds * 1000.0 + 0.5));

  curl_slist* h = nullptr;
  for (auto& [name, value] : s.request_headers) {
    // "Name;" is curl's way to send a header with an empty value.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    h = curl_slist_append(h, line.c_str());
  }
  // A header name with nothing after the colon removes curl's own header. Without this, curl may
  // send "Expect: 100-continue" with a larger body and hold the body back for an answer.
  h = curl_slist_append(h, "Expect:");
  if (s.method == "POST" && !s.multipart) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // Curl does not copy the body here, and the explicit size lets it contain zero bytes.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, s.body.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s.body.size()));
    // With no type given, the bare name stops curl from adding its default form type.
    std::string ct = s.content_type.empty() ? "Content-Type:" : "Content-Type: " + s.content_type;
    h = curl_slist_append(h, ct.c_str());
  } else if (s.multipart) {
    s.mime = curl_mime_init(e);
    curl_mimepart* part = curl_mime_addpart(s.mime);
    curl_mime_name(part, s.file.field_name.c_str());
    curl_mime_filename(part, s.file.file_name.c_str());
    if (!s.file.content_type.empty()) curl_mime_type(part, s.file.content_type.c_str());
    curl_mime_data(part, s.file.bytes.data(), s.file.bytes.size());
    curl_easy_setopt(e, CURLOPT_MIMEPOST, s.mime);
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  s.header_list = h;
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, h);
  running_[e] = sp;
  curl_multi_add_handle(multi_, e);
}

void NetworkThread::Complete(CURL* easy, CURLcode code) {
  auto it = running_.find(easy);
  if (it == running_.end()) return;
  auto s = it->second;
  running_.erase(it);
  curl_multi_remove_handle(multi_, easy);
  long status = 0;
  // The status has to be read before Release frees the handle.
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  WebRequestResult result;
  std::string error;
  if (code == CURLE_OK) {
    // Curl reports success for any complete answer, so the status decides: 404 becomes
    // ProtocolError, 204 Success. The headers and body received stay readable in both cases.
    result = status >= 400 ? WebRequestResult::ProtocolError : WebRequestResult::Success;
    if (result == WebRequestResult::ProtocolError)
      error = s->status_line.empty() ? "HTTP error " + std::to_string(status) : s->status_line;
  } else {
    result = WebRequestResult::ConnectionError;
    // The text goes from specific to general: a fixed one for timeouts, then the detail curl left
    // in the buffer, then its generic message for the code.
    if (code == CURLE_OPERATION_TIMEDOUT)
      error = "Request timeout";
    else if (s->error_buffer[0])
      error = s->error_buffer;
    else
      error = curl_easy_strerror(code);
  }
  Release(*s);
  // Counted out before the result shows, so a reader that saw it done sees the count.
  active_.fetch_sub(1, std::memory_order_relaxed);
  s->Finish(result, status, std::move(error));
  // Counted out last, with release order, so a reader that sees the lower count through
  // unsettled() also sees the finished result.
  unsettled_.fetch_sub(1, std::memory_order_release);
}

// The easy handle goes first because it still refers to the form and header list. Clearing the
// pointers makes a second call harmless.
void NetworkThread::Release(WebRequestState& s) {
  if (s.easy) curl_easy_cleanup(s.easy);
  if (s.mime) curl_mime_free(s.mime);
  if (s.header_list) curl_slist_free_all(s.header_list);
  s.easy = nullptr;
  s.mime = nullptr;
  s.header_list = nullptr;
}

}  // namespace engine::detail
