#pragma once
// The saved-data manager routes of the local publisher backend, under
// "/saved_data_manager/":
// - GET login: headers "login-username" and "login-password" (percent-
//   encoded) checked against the configured users; a fresh random token as
//   {"status":"success","SID":...}, else {"status":"failed"}. No user exists
//   unless one is configured.
// - POST upload?<token>&bundle_id=<id>: a multipart form with one file part
//   whose field name is the snapshot's name; kept per bundle id.
// - GET get?<token>&bundle_id=<id>: the bundle's snapshots with their
//   creation dates (ISO 8601, UTC) and download addresses of this server.
// - GET delete?<token>&bundle_id=<id>&file=<name> and
//   GET download?<token>&bundle_id=<id>&file=<name> ("application/zip").
// A missing or expired token is answered {"status":"unauthenticated"}.
// Snapshots are kept in memory. Thread-safe (handlers run on server threads).

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/testing/local_server.h"

namespace tools {

class SavedDataManagerBackend {
 public:
  struct Snapshot {
    std::string bytes;
    std::chrono::system_clock::time_point created;
  };

  // Adds the routes to `server`, which must outlive this object's use.
  explicit SavedDataManagerBackend(engine::testing::LocalServer& server);

  void AddUser(const std::string& name, const std::string& password);
  // "name:password" per line; blank lines and lines starting with '#' are
  // skipped. False, with the reason, when the file cannot be read or a line
  // has no ':'.
  bool LoadUsers(const std::string& path, std::string* error);
  size_t UserCount() const;
  // Tokens last this long from their login; zero or less: for the run.
  void SetTokenLifetime(std::chrono::seconds lifetime);
  // Every token handed out so far stops working.
  void ExpireTokens();

  std::vector<std::string> SnapshotNames(const std::string& bundle_id) const;
  std::optional<Snapshot> Find(const std::string& bundle_id, const std::string& name) const;

 private:
  using Request = engine::testing::RecordedRequest;
  using Response = engine::testing::ScriptedResponse;
  Response Login(const Request& req);
  Response Upload(const Request& req);
  Response List(const Request& req);
  Response Delete(const Request& req);
  Response Download(const Request& req);
  // The token (the query's first part) is live; sets the bundle id.
  bool Authorised(const Request& req, std::string* bundle_id);

  engine::testing::LocalServer& server_;
  mutable std::mutex mu_;
  std::map<std::string, std::string> users_;
  std::map<std::string, std::chrono::steady_clock::time_point> tokens_;  // token -> issued
  std::chrono::seconds lifetime_{0};
  std::map<std::string, std::map<std::string, Snapshot>> snapshots_;  // bundle -> name -> data
};

}  // namespace tools
