#pragma once
// HTTP requests over libcurl.
//
// A WebRequest is a shared handle (copies refer to one request). Build it
// with Get/Post/PostMultipart, add headers and a time-out, then Send(): the
// transfer runs on the engine's single network thread (one curl multi
// handle). Send and Abort may be called from any thread, so a worker task can
// start a request. Poll isDone() (an atomic load); once it is true every
// result accessor is fixed and may be read, normally on the main thread.
// Before that they answer their empty values.
//
// Results: Success when the server answered with a status below 400;
// ProtocolError for a status of 400 or more (the body and headers are still
// kept); ConnectionError when no whole answer arrived (no connection, TLS
// failure, time-out, dropped connection, abort). TLS peers and host names are
// always verified. Only http and https URLs are followed, also on redirects.
// Dropping every handle does not cancel a transfer that was sent; Abort does.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class WebRequestResult { InProgress = 0, Success = 1, ConnectionError = 2, ProtocolError = 3 };
const char* WebRequestResultName(WebRequestResult r);

// The one file part of a multipart form.
struct MultipartFile {
  std::string field_name;
  std::string file_name;
  std::string content_type;
  std::string bytes;
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

namespace detail {
struct WebRequestState;
}

class WebRequest {
 public:
  static WebRequest Get(const std::string& url);
  // POST of a raw body sent as given, with the header "Content-Type".
  static WebRequest Post(const std::string& url, std::string body, const std::string& content_type);
  // POST of a "multipart/form-data" form holding exactly one file part.
  static WebRequest PostMultipart(const std::string& url, MultipartFile file);

  // An empty handle: valid() is false, Send does nothing.
  WebRequest() = default;
  bool valid() const { return s_ != nullptr; }

  // Set-up; ignored once the request was sent.
  void SetRequestHeader(const std::string& name, const std::string& value);
  // Whole-transfer limit in seconds; 0 (the default) means none.
  void SetTimeout(double seconds);
  // Trusts only the certificate authorities in this PEM file for the peer,
  // instead of the system's roots (a private or test CA). Peer and host name
  // are still verified; "" (the default) keeps the system's roots.
  void SetTrustedCertificates(const std::string& pem_file);

  // Starts the transfer. Only the first call counts. Any thread.
  void Send();
  // Ends the transfer with ConnectionError "Request aborted". Any thread; a
  // request never sent is finished at once; a finished one is left as it is.
  void Abort();

  bool isDone() const;
  WebRequestResult result() const;
  // The HTTP status of the final answer; 0 when none arrived.
  long responseCode() const;
  // The response body as text and as bytes (the same bytes).
  const std::string& text() const;
  std::span<const uint8_t> data() const;
  // Headers of the final answer (after redirects), in arrival order.
  const HttpHeaders& responseHeaders() const;
  // The first header of that name, compared without case; "" when absent.
  std::string GetResponseHeader(std::string_view name) const;
  // "" on success; the client's error text otherwise.
  const std::string& error() const;

  const std::string& url() const;
  const std::string& method() const;

  // Blocks until the request is done or the seconds have passed; true when
  // done. For tools, tests and benchmarks; game code polls isDone().
  bool Wait(double timeout_seconds) const;

  // Percent-encodes every byte but the RFC 3986 unreserved characters.
  static std::string EscapeURL(std::string_view text);
  // Decodes %XX sequences; malformed ones and "+" stay as they are.
  static std::string UnEscapeURL(std::string_view text);

  // Transfers on the network thread now (sent and not yet finished).
  static size_t ActiveCount();
  // Requests sent whose result has not shown yet: once it is 0, every request
  // sent so far reads as done.
  static size_t UnsettledCount();

 private:
  explicit WebRequest(std::shared_ptr<detail::WebRequestState> s) : s_(std::move(s)) {}
  std::shared_ptr<detail::WebRequestState> s_;
};

}  // namespace engine
