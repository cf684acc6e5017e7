#pragma once
// The local publisher backend: a stand-in for the publisher's servers on
// 127.0.0.1, for integration tests and local play.
//
// Routes:
// - GET /app_config/<file> and GET /app_config_fallback/<file>: the file of
//   that name in the served folder as "application/json", 404 when there is
//   none. Only plain file names are served (no folders, no "..").
// - GET /api/v1/config?bundle_id=<id>&...: the analytics configuration
//   "analytics/<id>.json" of the served folder, with every "{backend}" in it
//   replaced by this backend's base address and "timestamp" set to the
//   current time in milliseconds; 404 for an unknown or unsafe bundle id.
// - GET /recorded/posts: the POSTs received so far, as a JSON array of
//   {"path", "query", "content_type", "body"} in arrival order.
// - POST to any other path: recorded and answered 200 {"status":"success"}
//   (analytics batches go to the configuration's tracking endpoint).
// The configuration GETs and the POSTs are also appended as JSON lines to
// the record file when one is set. Every request is kept in the server's
// record (server().Requests()).
//
// Failure switches, for the analytics configuration and for the POSTs each:
// answer normally, answer 500, drop the connection mid-answer, or never
// answer. Set them in code, on the command line, or at run time with
// GET /backend/mode?config=<mode>&posts=<mode> (modes: ok, error, drop, never).

#include <mutex>
#include <string>
#include <vector>

#include "engine/net/publisher_hosts.h"
#include "engine/testing/local_server.h"

namespace tools {

class PublisherBackend {
 public:
  enum class Mode { Ok, Error, Drop, Never };
  static constexpr const char* ANALYTICS_CONFIG_PATH = "/api/v1/config";
  static constexpr const char* ANALYTICS_FOLDER = "analytics";
  static constexpr const char* LISTING_PATH = "/recorded/posts";
  static constexpr const char* MODE_PATH = "/backend/mode";

  // Serves `folder` on `port` (0: a free one). `record_file` may be "".
  explicit PublisherBackend(std::string folder, int port = 0, std::string record_file = "");

  bool running() const { return server_.running(); }
  engine::testing::LocalServer& server() { return server_; }
  std::string base() const { return server_.base(); }
  // Host settings that point the kit at this backend.
  engine::PublisherHostSettings hosts() const { return engine::PublisherHosts::Local(base()); }
  std::vector<engine::testing::RecordedRequest> Posts() const;

  static bool IsPlainFileName(const std::string& name);
  // "ok", "error", "drop", "never"; false for another text.
  static bool ParseMode(const std::string& text, Mode* mode);

  void SetConfigMode(Mode mode);
  void SetPostMode(Mode mode);
  // The GET /recorded/posts answer.
  std::string PostsJson() const;

 private:
  engine::testing::ScriptedResponse ServeConfig(const std::string& prefix,
                                                const engine::testing::RecordedRequest& req) const;
  engine::testing::ScriptedResponse RecordPost(const engine::testing::RecordedRequest& req);
  engine::testing::ScriptedResponse ServeAnalyticsConfig(
      const engine::testing::RecordedRequest& req);
  engine::testing::ScriptedResponse SwitchModes(const engine::testing::RecordedRequest& req);
  void AppendRecord(const engine::testing::RecordedRequest& req);
  static engine::testing::ScriptedResponse Failure(Mode mode);

  mutable std::mutex mode_mu_;
  Mode config_mode_ = Mode::Ok;
  Mode post_mode_ = Mode::Ok;

  std::string folder_;
  std::string record_file_;
  std::mutex record_mu_;
  engine::testing::LocalServer server_;
};

}  // namespace tools
