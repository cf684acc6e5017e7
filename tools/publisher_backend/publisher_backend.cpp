/*
 * Answers configuration files, analytics configuration and recorded POSTs over a local server,
 * with failures that can be switched on. The constructor binds each route to a method, and the
 * server calls these handlers as requests come in. Analytics configuration requests and POSTs are
 * first appended to the record file, then answered according to their current mode, so simulated
 * failures are recorded too. The modes and the record file have separate mutexes. The list of
 * POSTs is not stored here but filtered from the server's own record on demand.
 */
#include "publisher_backend.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tools {

using engine::testing::RecordedRequest;
using engine::testing::ScriptedResponse;

// server_ is the last member declared, so it is built after and destroyed before the mutexes,
// modes and strings that the handlers reach through this. Keep it last.
PublisherBackend::PublisherBackend(std::string folder, int port, std::string record_file)
    : folder_(std::move(folder)), record_file_(std::move(record_file)), server_(port) {
  for (const std::string prefix : {"/app_config/", "/app_config_fallback/"}) {
    // prefix is captured by value because the handler outlives the loop variable. ServeConfig
    // needs it to cut the file name out of the path.
    server_.SetPrefixHandler("GET", prefix, [this, prefix](const RecordedRequest& req) {
      return ServeConfig(prefix, req);
    });
  }
  server_.SetPrefixHandler("POST", "/",
                           [this](const RecordedRequest& req) { return RecordPost(req); });
  server_.SetHandler("GET", ANALYTICS_CONFIG_PATH,
                     [this](const RecordedRequest& req) { return ServeAnalyticsConfig(req); });
  server_.SetHandler("GET", LISTING_PATH, [this](const RecordedRequest&) {
    return ScriptedResponse::Text(200, PostsJson(), "application/json");
  });
  server_.SetHandler("GET", MODE_PATH,
                     [this](const RecordedRequest& req) { return SwitchModes(req); });
}

// Writes *mode only on a match, so a caller's preset value survives a false return.
bool PublisherBackend::ParseMode(const std::string& text, Mode* mode) {
  if (text == "ok")
    *mode = Mode::Ok;
  else if (text == "error")
    *mode = Mode::Error;
  else if (text == "drop")
    *mode = Mode::Drop;
  else if (text == "never")
    *mode = Mode::Never;
  else
    return false;
  return true;
}

void PublisherBackend::SetConfigMode(Mode mode) {
  std::lock_guard<std::mutex> l(mode_mu_);
  config_mode_ = mode;
}

void PublisherBackend::SetPostMode(Mode mode) {
  std::lock_guard<std::mutex> l(mode_mu_);
  post_mode_ = mode;
}

// Callers handle Mode::Ok themselves and come here only for the other modes; the empty 200 at the
// end just gives the Ok case a return value.
ScriptedResponse PublisherBackend::Failure(Mode mode) {
  switch (mode) {
    case Mode::Error:
      return ScriptedResponse::Text(500, "{\"status\":\"error\"}", "application/json");
    case Mode::Drop:
      return ScriptedResponse::Dropped();
    case Mode::Never:
      return ScriptedResponse::Never();
    case Mode::Ok:
      break;
  }
  return ScriptedResponse::Text(200, "");
}

ScriptedResponse PublisherBackend::SwitchModes(const RecordedRequest& req) {
  Mode config = Mode::Ok, posts = Mode::Ok;
  std::string c = req.Param("config"), p = req.Param("posts");
  // Both values are checked before either is stored, so "config=drop&posts=bad" answers 400 and
  // leaves the config mode as it was. An absent or empty parameter keeps its current mode.
  if ((!c.empty() && !ParseMode(c, &config)) || (!p.empty() && !ParseMode(p, &posts)))
    return ScriptedResponse::Text(400, "modes: ok, error, drop, never");
  if (!c.empty()) SetConfigMode(config);
  if (!p.empty()) SetPostMode(posts);
  return ScriptedResponse::Text(200, "{\"status\":\"success\"}", "application/json");
}

void PublisherBackend::AppendRecord(const RecordedRequest& req) {
  if (record_file_.empty()) return;
  nlohmann::json line = {{"method", req.method},
                         {"path", req.path},
                         {"query", req.query},
                         {"content_type", req.Header("Content-Type")},
                         {"body", req.body}};
  // Handlers may run at the same time, so the lock keeps each JSON line whole. out is declared
  // after the lock and therefore closed, with its line flushed, before the lock is released.
  std::lock_guard<std::mutex> l(record_mu_);
  std::ofstream out(record_file_, std::ios::app | std::ios::binary);
  // Request bodies can hold any bytes. With the default error handler dump throws on invalid
  // UTF-8; replace substitutes such bytes instead.
  out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

ScriptedResponse PublisherBackend::ServeAnalyticsConfig(const RecordedRequest& req) {
  AppendRecord(req);
  Mode mode;
  {
    // Copies the mode and releases the lock at once, so file reading below does not hold up a mode
    // change.
    std::lock_guard<std::mutex> l(mode_mu_);
    mode = config_mode_;
  }
  if (mode != Mode::Ok) return Failure(mode);
  std::string bundle_id = req.Param("bundle_id");
  // The id becomes part of a file path, so one such as "../x" is answered like an unknown id.
  if (!IsPlainFileName(bundle_id)) return ScriptedResponse::Text(404, "unknown bundle id");
  std::filesystem::path file =
      std::filesystem::path(folder_) / ANALYTICS_FOLDER / (bundle_id + ".json");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    return ScriptedResponse::Text(404, "unknown bundle id");
  std::ifstream in(file, std::ios::binary);
  std::ostringstream read;
  read << in.rdbuf();
  std::string text = read.str();
  // 9 is the length of "{backend}". at moves past the inserted address, so with a 21-character
  // base a placeholder at 0 makes the search resume at 21 and inserted text is not scanned again.
  for (size_t at = text.find("{backend}"); at != std::string::npos; at = text.find("{backend}", at))
    text.replace(at, 9, base()), at += base().size();
  // The false argument turns parse errors into a discarded value instead of an exception; an empty
  // file ends up there too. ordered_json keeps the keys in the order of the file.
  nlohmann::ordered_json config = nlohmann::ordered_json::parse(text, nullptr, false);
  if (config.is_discarded() || !config.is_object())
    return ScriptedResponse::Text(500, "broken analytics configuration");
  config["timestamp"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
  return ScriptedResponse::Text(
      200, config.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
      "application/json");
}

std::string PublisherBackend::PostsJson() const {
  // Starts as an explicit array so that no POSTs gives "[]"; a default json value would print
  // "null".
  nlohmann::json list = nlohmann::json::array();
  for (const auto& r : Posts())
    list.push_back({{"path", r.path},
                    {"query", r.query},
                    {"content_type", r.Header("Content-Type")},
                    {"body", r.body}});
  return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool PublisherBackend::IsPlainFileName(const std::string& name) {
  // Without separators the joined path stays directly inside the folder. A NUL is refused because
  // system calls would end the path there. Dots inside a name, as in "a..b", are allowed.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

ScriptedResponse PublisherBackend::ServeConfig(const std::string& prefix,
                                               const RecordedRequest& req) const {
  // The path must start with prefix: "/app_config/a.json" loses 12 characters and leaves "a.json".
  std::string name = req.path.substr(prefix.size());
  if (!IsPlainFileName(name)) return ScriptedResponse::Text(404, "not found");
  std::filesystem::path file = std::filesystem::path(folder_) / name;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return ScriptedResponse::Text(404, "not found");
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Catches a file that could not be opened: in has failed without reaching the end. An empty file
  // sets the fail bit on text, not on in, and is still answered 200.
  if (!in && !in.eof()) return ScriptedResponse::Text(500, "unreadable");
  return ScriptedResponse::Text(200, text.str(), "application/json");
}

ScriptedResponse PublisherBackend::RecordPost(const RecordedRequest& req) {
  AppendRecord(req);
  Mode mode;
  {
    std::lock_guard<std::mutex> l(mode_mu_);
    mode = post_mode_;
  }
  if (mode != Mode::Ok) return Failure(mode);
  return ScriptedResponse::Text(200, "{\"status\":\"success\"}", "application/json");
}

// Keeps the order of the server's record and returns copies, so the caller's list does not change
// as more requests arrive.
std::vector<RecordedRequest> PublisherBackend::Posts() const {
  std::vector<RecordedRequest> out;
  for (auto& r : server_.Requests())
    if (r.method == "POST") out.push_back(r);
  return out;
}

}  // namespace tools
