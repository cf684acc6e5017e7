#pragma once
// The local publisher backend: a stand-in for the publisher's servers on
// 127.0.0.1, for integration tests and local play.
//
// Routes:
// - GET /app_config/<file> and GET /app_config_fallback/<file>: the file of
//   that name in the served folder as "application/json", 404 when there is
//   none. Only plain file names are served (no folders, no "..").
// - the saved-data manager under "/saved_data_manager/" (see
//   saved_data_manager_backend.h), ahead of the catch-all below;
// - POST to any other path: recorded and answered 200 {"status":"success"}; each
//   is also appended as one JSON line to the record file when one is set.
// Every request is kept in the server's record (server().Requests()).

#include <mutex>
#include <string>
#include <vector>

#include "engine/net/publisher_hosts.h"
#include "engine/testing/local_server.h"
#include "saved_data_manager_backend.h"

namespace tools {

class PublisherBackend {
 public:
  // Serves `folder` on `port` (0: a free one). `record_file` may be "".
  explicit PublisherBackend(std::string folder, int port = 0, std::string record_file = "");

  bool running() const { return server_.running(); }
  engine::testing::LocalServer& server() { return server_; }
  std::string base() const { return server_.base(); }
  // Host settings that point the kit at this backend.
  engine::PublisherHostSettings hosts() const { return engine::PublisherHosts::Local(base()); }
  std::vector<engine::testing::RecordedRequest> Posts() const;
  SavedDataManagerBackend& saved_data() { return saved_data_; }

  static bool IsPlainFileName(const std::string& name);

 private:
  engine::testing::ScriptedResponse ServeConfig(const std::string& prefix,
                                                const engine::testing::RecordedRequest& req) const;
  engine::testing::ScriptedResponse RecordPost(const engine::testing::RecordedRequest& req);

  std::string folder_;
  std::string record_file_;
  std::mutex record_mu_;
  engine::testing::LocalServer server_;
  SavedDataManagerBackend saved_data_{server_};
};

}  // namespace tools
