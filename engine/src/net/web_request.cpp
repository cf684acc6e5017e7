/*
 * Gives callers a handle on an HTTP request whose state is shared with the network thread. A
 * request is made by one of the factories, configured, then sent once; from then on its settings
 * are frozen, because the thread reads them without a lock. The thread fills in the answer and
 * Finish publishes it by setting done, and until then the accessors return defaults. Reading them
 * needs no lock afterwards, since the answer no longer changes.
 */
#include "engine/net/web_request.h"

#include <cctype>
#include <chrono>

#include "network_thread.h"
#include "web_request_state.h"

namespace engine {

namespace detail {

// The first outcome wins and later calls do nothing, so a result never changes once shown.
void WebRequestState::Finish(WebRequestResult r, long code, std::string err) {
  std::lock_guard<std::mutex> l(mu);
  if (done.load(std::memory_order_relaxed)) return;
  result = r;
  response_code = code;
  error = std::move(err);
  // Stored after the other fields with release order: a reader that sees done through isDone also
  // sees them complete. Holding mu keeps Wait from missing the notification between its test and
  // its sleep.
  done.store(true, std::memory_order_release);
  cv.notify_all();
}

}  // namespace detail

namespace {
const std::string kEmpty;
const HttpHeaders kNoHeaders;

// Takes unsigned char because std::isalnum is undefined for negative values, which bytes above 127
// would be as a signed char.
bool Unreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}
}  // namespace

const char* WebRequestResultName(WebRequestResult r) {
  switch (r) {
    case WebRequestResult::InProgress:
      return "InProgress";
    case WebRequestResult::Success:
      return "Success";
    case WebRequestResult::ConnectionError:
      return "ConnectionError";
    case WebRequestResult::ProtocolError:
      return "ProtocolError";
  }
  return "?";
}

WebRequest WebRequest::Get(const std::string& url) {
  auto s = std::make_shared<detail::WebRequestState>();
  s->url = url;
  s->method = "GET";
  return WebRequest(std::move(s));
}

WebRequest WebRequest::Post(const std::string& url, std::string body,
                            const std::string& content_type) {
  auto s = std::make_shared<detail::WebRequestState>();
  s->url = url;
  s->method = "POST";
  s->body = std::move(body);
  s->content_type = content_type;
  return WebRequest(std::move(s));
}

WebRequest WebRequest::PostMultipart(const std::string& url, MultipartFile file) {
  auto s = std::make_shared<detail::WebRequestState>();
  s->url = url;
  s->method = "POST";
  s->multipart = true;
  s->file = std::move(file);
  return WebRequest(std::move(s));
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
  if (!s_) return;
  std::lock_guard<std::mutex> l(s_->mu);
  if (s_->sent) return;
  // Header names ignore case, so setting "accept" after "Accept" replaces the value and keeps the
  // first spelling.
  for (auto& h : s_->request_headers) {
    if (EqualNoCase(h.first, name)) {
      h.second = value;
      return;
    }
  }
  s_->request_headers.emplace_back(name, value);
}

void WebRequest::SetTimeout(double seconds) {
  if (!s_) return;
  std::lock_guard<std::mutex> l(s_->mu);
  // Zero, negative and NaN values all end up as no timeout.
  if (!s_->sent) s_->timeout_seconds = seconds > 0 ? seconds : 0;
}

void WebRequest::SetTrustedCertificates(const std::string& pem_file) {
  if (!s_) return;
  std::lock_guard<std::mutex> l(s_->mu);
  if (!s_->sent) s_->ca_file = pem_file;
}

void WebRequest::Send() {
  if (!s_) return;
  {
    std::lock_guard<std::mutex> l(s_->mu);
    // Tested and set under one lock, so two threads that call Send at once queue the request only
    // once.
    if (s_->sent) return;
    s_->sent = true;
  }
  detail::NetworkThread::Get().Add(s_);
}

void WebRequest::Abort() {
  if (!s_) return;
  {
    std::unique_lock<std::mutex> l(s_->mu);
    if (s_->done.load(std::memory_order_relaxed)) return;
    if (!s_->sent) {
      // Marking it sent makes a later Send do nothing.
      s_->sent = true;
      // Finish locks the same mutex, so it must be free by then.
      l.unlock();
      s_->Finish(WebRequestResult::ConnectionError, 0, "Request aborted");
      return;
    }
  }
  // Only queued here: the request may still be in progress when this returns, and a transfer that
  // finishes first keeps its own result.
  detail::NetworkThread::Get().Abort(s_);
}

bool WebRequest::isDone() const {
  return s_ && s_->done.load(std::memory_order_acquire);
}

WebRequestResult WebRequest::result() const {
  return isDone() ? s_->result : WebRequestResult::InProgress;
}

long WebRequest::responseCode() const {
  return isDone() ? s_->response_code : 0;
}

// Empty until done, because the network thread is still appending to the body. The reference
// points into the shared state and is good only as long as that lives.
const std::string& WebRequest::text() const {
  return isDone() ? s_->response_body : kEmpty;
}

// A view of the body, not a copy, with the same lifetime as text().
std::span<const uint8_t> WebRequest::data() const {
  const std::string& t = text();
  return {reinterpret_cast<const uint8_t*>(t.data()), t.size()};
}

const HttpHeaders& WebRequest::responseHeaders() const {
  return isDone() ? s_->response_headers : kNoHeaders;
}

// Returns the first match, ignoring case; a caller that needs repeated headers has to go through
// responseHeaders(). A missing header and an empty one look the same.
std::string WebRequest::GetResponseHeader(std::string_view name) const {
  for (auto& h : responseHeaders())
    if (EqualNoCase(h.first, name)) return h.second;
  return "";
}

const std::string& WebRequest::error() const {
  return isDone() ? s_->error : kEmpty;
}

const std::string& WebRequest::url() const {
  return s_ ? s_->url : kEmpty;
}

const std::string& WebRequest::method() const {
  return s_ ? s_->method : kEmpty;
}

// True once the request is done, whatever its result, and false on timeout. It does not send:
// waiting on an unsent request runs out the time unless another thread sends or aborts it.
bool WebRequest::Wait(double timeout_seconds) const {
  if (!s_) return false;
  std::unique_lock<std::mutex> l(s_->mu);
  return s_->cv.wait_for(l, std::chrono::duration<double>(timeout_seconds),
                         [&] { return s_->done.load(std::memory_order_relaxed); });
}

// Works byte by byte: a space, 0x20, gives the digits 2 and 0 and so "%20", not "+", and a UTF-8
// character of two bytes gives two escapes.
std::string WebRequest::EscapeURL(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (Unreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string WebRequest::UnEscapeURL(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Needs two characters after the percent sign. A short or malformed escape stays as it is:
    // "100%" and "%zz" come back unchanged, and "+" is not turned into a space.
    if (text[i] == '%' && i + 2 < text.size()) {
      int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        // For "%2F" this is 2 * 16 + 15 = 47, the slash; i then skips the two digits, and the loop
        // steps past the percent sign.
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

size_t WebRequest::ActiveCount() {
  return detail::NetworkThread::Get().active();
}

// Drops after a result shows, whereas ActiveCount drops just before, so zero here means that the
// requests handed over so far have their results.
size_t WebRequest::UnsettledCount() {
  return detail::NetworkThread::Get().unsettled();
}

}  // namespace engine
