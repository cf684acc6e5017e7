#pragma once
// A real HTTP server on 127.0.0.1 for tests and local tools (cpp-httplib).
//
// It listens on a free port from construction until Stop or destruction, and
// answers each request from a route (method and exact path, query ignored):
// a scripted answer or a handler function. Requests to no route get 404.
// Every request is recorded, in arrival order, before it is answered.
//
// Answer modes: Answer sends status, headers and body after `delay_seconds`;
// DropConnection sends the status line and headers announcing the whole body,
// then only its first half and closes the connection; NeverAnswer holds the
// connection open without a byte until the server stops. Delays and
// never-answering handlers wake at once when the server stops.
// Handlers run on the server's threads. Request headers are recorded from
// the bytes that arrived, exactly as sent: the port is a thin relay in front
// of the cpp-httplib server, since that library percent-decodes header
// values and drops empty ones.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace engine::testing {

struct RecordedPart {
  std::string name;
  std::string file_name;
  std::string content_type;
  std::string content;
};

struct RecordedRequest {
  std::string method;
  std::string path;
  std::string query;                               // raw, without "?"
  std::multimap<std::string, std::string> params;  // decoded query values
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;  // raw body (for a multipart form, see parts)
  std::vector<RecordedPart> parts;

  // First header / parameter of that name ("" when absent); headers without case.
  std::string Header(std::string_view name) const;
  bool HasHeader(std::string_view name) const;
  std::string Param(const std::string& name) const;
};

struct ScriptedResponse {
  enum class Mode { Answer, DropConnection, NeverAnswer };
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string content_type = "text/plain";
  double delay_seconds = 0;
  Mode mode = Mode::Answer;

  static ScriptedResponse Text(int status, std::string body,
                               std::string content_type = "text/plain");
  static ScriptedResponse Dropped(std::string body = std::string(64, 'x'));
  static ScriptedResponse Never();
};

class LocalServer {
 public:
  using Handler = std::function<ScriptedResponse(const RecordedRequest&)>;

  // Binds 127.0.0.1 on `port` (0: a free one) and starts serving.
  explicit LocalServer(int port = 0);
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  bool running() const;
  int port() const { return port_; }
  // "http://127.0.0.1:<port>" and that followed by `path`.
  std::string base() const;
  std::string Url(const std::string& path) const;

  void SetRoute(const std::string& method, const std::string& path, ScriptedResponse response);
  void SetHandler(const std::string& method, const std::string& path, Handler handler);
  // Routes every path that starts with `prefix` (longest prefix wins; exact routes first).
  void SetPrefixHandler(const std::string& method, const std::string& prefix, Handler handler);
  void ClearRoutes();

  std::vector<RecordedRequest> Requests() const;
  size_t RequestCount() const;
  // Blocks until at least n requests arrived or the seconds passed.
  bool WaitForRequests(size_t n, double timeout_seconds) const;
  void ClearRequests();

  // Stops serving; wakes delayed and never-answering handlers. Idempotent.
  void Stop();

 private:
  void Serve(const httplib::Request& req, httplib::Response& res);
  Handler Find(const std::string& method, const std::string& path) const;
  // Waits up to `seconds` (forever when < 0); false when the server stopped.
  bool Pause(double seconds);
  void AcceptLoop();
  void Relay(int client_fd);
  bool IsStopping() const;

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int inner_port_ = 0;  // the httplib server, reached only through the relay
  int listen_fd_ = -1;
  std::thread accept_thread_;
  int port_ = 0;
  int relays_ = 0;  // running relay threads (detached), under mu_
  // The head of each relayed request, by the relay's local port toward the server.
  std::map<int, std::string> raw_heads_;

  mutable std::mutex mu_;
  mutable std::condition_variable cv_;
  bool stopping_ = false;
  std::map<std::pair<std::string, std::string>, Handler> routes_;
  std::map<std::pair<std::string, std::string>, Handler> prefix_routes_;
  std::vector<RecordedRequest> requests_;
};

}  // namespace engine::testing
