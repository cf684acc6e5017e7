#include "engine/testing/local_server.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace engine::testing {

namespace {
bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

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
  if (port == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
  } else {
    port_ = server_->bind_to_port("127.0.0.1", port) ? port : -1;
  }
  if (port_ <= 0) return;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop before the listen loop runs would be lost, so wait for it to run.
  for (int i = 0; i < 5000 && !server_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalServer::~LocalServer() {
  Stop();
}

bool LocalServer::running() const {
  return port_ > 0 && server_->is_running();
}

std::string LocalServer::base() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

std::string LocalServer::Url(const std::string& path) const {
  return base() + path;
}

void LocalServer::SetRoute(const std::string& method, const std::string& path,
                           ScriptedResponse response) {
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
    if (stopping_) return;
    stopping_ = true;
  }
  cv_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

LocalServer::Handler LocalServer::Find(const std::string& method, const std::string& path) const {
  std::lock_guard<std::mutex> l(mu_);
  if (auto it = routes_.find({method, path}); it != routes_.end()) return it->second;
  const Handler* best = nullptr;
  size_t best_len = 0;
  for (auto& [key, h] : prefix_routes_) {
    if (key.first == method && path.starts_with(key.second) &&
        (!best || key.second.size() > best_len)) {
      best = &h;
      best_len = key.second.size();
    }
  }
  return best ? *best : Handler();
}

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
  if (auto q = req.target.find('?'); q != std::string::npos) rec.query = req.target.substr(q + 1);
  for (auto& [k, v] : req.params) rec.params.emplace(k, v);
  for (auto& [k, v] : req.headers) rec.headers.emplace_back(k, v);
  rec.body = req.body;
  for (auto& [k, f] : req.files)
    rec.parts.push_back({f.name, f.filename, f.content_type, f.content});
  Handler handler = Find(rec.method, rec.path);
  {
    std::lock_guard<std::mutex> l(mu_);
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
    auto body = std::make_shared<std::string>(answer.body);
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
