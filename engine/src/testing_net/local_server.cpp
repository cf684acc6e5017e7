/*
 * Runs a loopback HTTP server that records requests and answers them from scripted handlers.
 * Clients connect to an outer listener, and a relay thread per connection copies bytes to an inner
 * httplib server, keeping the raw request head on the way. Serve matches that head to the parsed
 * request, records it, then picks and runs a handler. mu_ guards the routes, requests, raw heads,
 * relay count and stop flag, and cv_ announces changes. Stop ends the accept loop first, then the
 * relays, then the inner server.
 */
#include "engine/testing/local_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace engine::testing {

namespace {
// Past this size without a blank line, Relay stops collecting and keeps what it has as the head;
// the bytes are still forwarded.
constexpr size_t kMaxHead = 64 * 1024;

// Returns a listening loopback socket, or -1. Port 0 lets the system choose one, which LocalPort
// then reads back.
int Listen(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // Address reuse lets a fixed port be bound again while old connections linger in TIME_WAIT.
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 128) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int LocalPort(int fd) {
  sockaddr_in a{};
  socklen_t n = sizeof a;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0) return -1;
  return ntohs(a.sin_port);
}

// send may accept only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into an
// error return instead of a SIGPIPE that would end the process.
bool SendAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// The header lines of a request head, as sent.
std::vector<std::pair<std::string, std::string>> ParseHead(const std::string& head) {
  // A list of pairs keeps the order, letter case and repeats of the headers, which a map would
  // lose.
  std::vector<std::pair<std::string, std::string>> out;
  size_t pos = head.find("\r\n");  // skip the request line
  while (pos != std::string::npos) {
    pos += 2;
    size_t end = head.find("\r\n", pos);
    // An empty line ends the head, and a last line without its CRLF is ignored.
    if (end == std::string::npos || end == pos) break;
    std::string line = head.substr(pos, end - pos);
    size_t colon = line.find(':');
    if (colon != std::string::npos) {
      size_t v = colon + 1;
      while (v < line.size() && (line[v] == ' ' || line[v] == '\t')) ++v;
      size_t e = line.size();
      while (e > v && (line[e - 1] == ' ' || line[e - 1] == '\t')) --e;
      out.emplace_back(line.substr(0, colon), line.substr(v, e - v));
    }
    // Left on the CRLF, which the start of the loop steps over.
    pos = end;
  }
  return out;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, so each char is made unsigned first.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

// Returns the first match in sent order. Missing and empty headers both give "", and HasHeader
// tells them apart.
std::string RecordedRequest::Header(std::string_view name) const {
  for (auto& h : headers)
    if (EqualNoCase(h.first, name)) return h.second;
  return "";
}

bool RecordedRequest::HasHeader(std::string_view name) const {
  for (auto& h : headers)
    if (EqualNoCase(h.first, name)) return true;
  return false;
}

std::string RecordedRequest::Param(const std::string& name) const {
  auto it = params.find(name);
  return it == params.end() ? "" : it->second;
}

ScriptedResponse ScriptedResponse::Text(int status, std::string body, std::string content_type) {
  ScriptedResponse r;
  r.status = status;
  r.body = std::move(body);
  r.content_type = std::move(content_type);
  return r;
}

// The body given here is announced at full length, but Serve sends only half before breaking off.
ScriptedResponse ScriptedResponse::Dropped(std::string body) {
  ScriptedResponse r;
  r.body = std::move(body);
  r.mode = Mode::DropConnection;
  return r;
}

ScriptedResponse ScriptedResponse::Never() {
  ScriptedResponse r;
  r.mode = Mode::NeverAnswer;
  return r;
}

LocalServer::LocalServer(int port) : server_(std::make_unique<httplib::Server>()) {
  auto serve = [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); };
  server_->Get(".*", serve);
  server_->Post(".*", serve);
  server_->Put(".*", serve);
  server_->Delete(".*", serve);
  server_->Patch(".*", serve);
  server_->Options(".*", serve);
  // One request per connection: an idle keep-alive connection would hold Stop
  // for the whole keep-alive time.
  server_->set_keep_alive_max_count(1);
  // The inner server takes any free port; the requested one belongs to the outer listener.
  inner_port_ = server_->bind_to_any_port("127.0.0.1");
  if (inner_port_ <= 0) return;
  // The wait below is bounded: at most 5000 sleeps of 1 ms, so five seconds or slightly more.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop before the listen loop runs would be lost, so wait for it to run.
  for (int i = 0; i < 5000 && !server_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Opened only after the wait for the inner server, so that early clients can be relayed at once.
  listen_fd_ = Listen(port);
  if (listen_fd_ < 0) return;
  port_ = LocalPort(listen_fd_);
  accept_thread_ = std::thread([this] { AcceptLoop(); });
}

LocalServer::~LocalServer() {
  Stop();
}

bool LocalServer::running() const {
  return port_ > 0 && server_->is_running() && !IsStopping();
}

bool LocalServer::IsStopping() const {
  std::lock_guard<std::mutex> l(mu_);
  return stopping_;
}

void LocalServer::AcceptLoop() {
  while (!IsStopping()) {
    pollfd p{listen_fd_, POLLIN, 0};
    // The 50 ms timeout lets the loop notice stopping_ without a new connection to wake it.
    if (::poll(&p, 1, 50) <= 0) continue;
    int client = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    {
      // Counted before the thread starts: Stop joins this loop before waiting for zero, so it
      // cannot miss a relay that has not yet run.
      std::lock_guard<std::mutex> l(mu_);
      ++relays_;
    }
    std::thread([this, client] {
      Relay(client);
      std::lock_guard<std::mutex> l(mu_);
      --relays_;
      // Notifying under the lock means Stop cannot wake, and go on to let the members be
      // destroyed, before this call is done.
      cv_.notify_all();
    }).detach();
  }
}

// Copies bytes both ways between a client and the inner server, keeping the
// request head that went through. Ends when the server side is done or on Stop.
void LocalServer::Relay(int client) {
  int inner = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(inner_port_));
  if (inner < 0 || ::connect(inner, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    if (inner >= 0) ::close(inner);
    ::close(client);
    return;
  }
  // The inner server sees this port as the request's remote_port, which is how Serve finds the
  // head again.
  const int key = LocalPort(inner);
  std::string head;
  bool head_done = false;
  bool client_open = true, inner_open = true;
  char buf[16384];
  while (inner_open && !IsStopping()) {
    // Once the client has finished sending, no events are requested for it; otherwise its end of
    // stream would wake poll on every pass.
    pollfd p[2] = {{client, static_cast<short>(client_open ? POLLIN : 0), 0}, {inner, POLLIN, 0}};
    if (::poll(p, 2, 50) <= 0) continue;
    if (client_open && (p[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      ssize_t n = ::recv(client, buf, sizeof buf, 0);
      if (n <= 0) {
        // Only the sending direction is closed, since the client may still be waiting for its
        // answer.
        client_open = false;
        ::shutdown(inner, SHUT_WR);
      } else {
        if (!head_done) {
          head.append(buf, static_cast<size_t>(n));
          // Searching all collected bytes finds a blank line even when it is split across two
          // reads.
          size_t end = head.find("\r\n\r\n");
          if (end != std::string::npos || head.size() > kMaxHead) {
            head_done = true;
            // Keeps the CRLF after the last header, without which ParseHead would drop that
            // header.
            if (end != std::string::npos) head.resize(end + 2);
            // The head is stored before this chunk is forwarded, so it is in place by the time the
            // inner server can call Serve.
            std::lock_guard<std::mutex> l(mu_);
            raw_heads_[key] = head;
          }
        }
        if (!SendAll(inner, buf, static_cast<size_t>(n))) break;
      }
    }
    if (p[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      ssize_t n = ::recv(inner, buf, sizeof buf, 0);
      if (n <= 0 || !SendAll(client, buf, static_cast<size_t>(n))) inner_open = false;
    }
  }
  ::close(inner);
  ::close(client);
  std::lock_guard<std::mutex> l(mu_);
  // Ports are reused, so a finished connection must not leave its head behind.
  raw_heads_.erase(key);
}

std::string LocalServer::base() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

std::string LocalServer::Url(const std::string& path) const {
  return base() + path;
}

void LocalServer::SetRoute(const std::string& method, const std::string& path,
                           ScriptedResponse response) {
  // The lambda owns a copy of the response, so the same answer can be given any number of times.
  SetHandler(method, path, [response](const RecordedRequest&) { return response; });
}

void LocalServer::SetHandler(const std::string& method, const std::string& path, Handler handler) {
  std::lock_guard<std::mutex> l(mu_);
  routes_[{method, path}] = std::move(handler);
}

void LocalServer::SetPrefixHandler(const std::string& method, const std::string& prefix,
                                   Handler handler) {
  std::lock_guard<std::mutex> l(mu_);
  prefix_routes_[{method, prefix}] = std::move(handler);
}

void LocalServer::ClearRoutes() {
  std::lock_guard<std::mutex> l(mu_);
  routes_.clear();
  prefix_routes_.clear();
}

std::vector<RecordedRequest> LocalServer::Requests() const {
  std::lock_guard<std::mutex> l(mu_);
  return requests_;
}

size_t LocalServer::RequestCount() const {
  std::lock_guard<std::mutex> l(mu_);
  return requests_.size();
}

// Returns false if the count is not reached in time. Requests are counted when recorded, which is
// before their handlers run, and ClearRequests lowers the count.
bool LocalServer::WaitForRequests(size_t n, double timeout_seconds) const {
  std::unique_lock<std::mutex> l(mu_);
  return cv_.wait_for(l, std::chrono::duration<double>(timeout_seconds),
                      [&] { return requests_.size() >= n; });
}

void LocalServer::ClearRequests() {
  std::lock_guard<std::mutex> l(mu_);
  requests_.clear();
}

void LocalServer::Stop() {
  {
    std::lock_guard<std::mutex> l(mu_);
    // Makes repeated calls harmless, such as an explicit Stop followed by the one in the
    // destructor.
    if (stopping_) return;
    stopping_ = true;
  }
  // Wakes handlers held in Pause; otherwise the inner server's thread could not be joined.
  cv_.notify_all();
  // Joined before the socket is closed, because the loop still polls it, and before the relay
  // count is checked, so that no new relay can start.
  if (accept_thread_.joinable()) accept_thread_.join();
  if (listen_fd_ >= 0) ::close(listen_fd_);
  listen_fd_ = -1;
  {
    // Relays see the stop within one poll period.
    std::unique_lock<std::mutex> l(mu_);
    cv_.wait(l, [&] { return relays_ == 0; });
  }
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

// An exact path beats any prefix, and the longest matching prefix wins: "/a/b/c" picks "/a/b/"
// over "/a/". Returning a copy lets the handler run without the lock while routes are changed.
LocalServer::Handler LocalServer::Find(const std::string& method, const std::string& path) const {
  std::lock_guard<std::mutex> l(mu_);
  if (auto it = routes_.find({method, path}); it != routes_.end()) return it->second;
  const Handler* best = nullptr;
  size_t best_len = 0;
  for (auto& [key, h] : prefix_routes_) {
    // Testing for no best yet lets an empty prefix match as a catch-all.
    if (key.first == method && path.starts_with(key.second) &&
        (!best || key.second.size() > best_len)) {
      best = &h;
      best_len = key.second.size();
    }
  }
  return best ? *best : Handler();
}

// Returns true if the full time passed and false if Stop cut it short. A negative time waits until
// Stop.
bool LocalServer::Pause(double seconds) {
  std::unique_lock<std::mutex> l(mu_);
  if (seconds < 0) {
    cv_.wait(l, [&] { return stopping_; });
    return false;
  }
  return !cv_.wait_for(l, std::chrono::duration<double>(seconds), [&] { return stopping_; });
}

void LocalServer::Serve(const httplib::Request& req, httplib::Response& res) {
  RecordedRequest rec;
  rec.method = req.method;
  rec.path = req.path;
  // The query is kept as sent, without decoding, while params holds the parsed values.
  if (auto q = req.target.find('?'); q != std::string::npos) rec.query = req.target.substr(q + 1);
  for (auto& [k, v] : req.params) rec.params.emplace(k, v);
  {
    std::lock_guard<std::mutex> l(mu_);
    auto raw = raw_heads_.find(req.remote_port);
    if (raw != raw_heads_.end()) rec.headers = ParseHead(raw->second);
  }
  // Falls back to httplib's parsed headers when no raw head was found, so the sent order is not
  // guaranteed then.
  if (rec.headers.empty())
    for (auto& [k, v] : req.headers) rec.headers.emplace_back(k, v);
  rec.body = req.body;
  for (auto& [k, f] : req.files)
    rec.parts.push_back({f.name, f.filename, f.content_type, f.content});
  Handler handler = Find(rec.method, rec.path);
  {
    std::lock_guard<std::mutex> l(mu_);
    // Recorded before the handler runs, so a test can see a request that is still being delayed or
    // never answered. The lock is released first, so handlers may call back into this class.
    requests_.push_back(rec);
  }
  cv_.notify_all();

  ScriptedResponse answer = handler ? handler(rec) : ScriptedResponse::Text(404, "not found");
  if (answer.mode == ScriptedResponse::Mode::NeverAnswer) {
    Pause(-1);
    res.status = 503;
    return;
  }
  if (answer.delay_seconds > 0 && !Pause(answer.delay_seconds)) {
    res.status = 503;
    return;
  }
  res.status = answer.status;
  for (auto& [k, v] : answer.headers) res.set_header(k, v);
  if (answer.mode == ScriptedResponse::Mode::DropConnection) {
    // Shared ownership keeps the body alive, because httplib calls the provider after Serve has
    // returned.
    auto body = std::make_shared<std::string>(answer.body);
    // The full size is announced, but half is written and false aborts the transfer: for 10 bytes,
    // the client is promised 10 and sent 5. A one-byte body sends nothing.
    res.set_content_provider(body->size(), answer.content_type,
                             [body](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset == 0 && body->size() > 1)
                                 sink.write(body->data(), body->size() / 2);
                               return false;
                             });
    return;
  }
  res.set_content(answer.body, answer.content_type);
}

}  // namespace engine::testing
