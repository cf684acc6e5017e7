/*
 * Keeps user accounts, login tokens and named snapshots per bundle id in memory and serves them on
 * a server passed in by the caller. A client logs in with two headers and receives a token, which
 * it then puts first in the query of every upload, list, delete and download request. Those four
 * handlers go through Authorised before they touch any snapshot. One mutex, mu_, guards users,
 * tokens and snapshots; it is not recursive, so helpers that lock it must be called without it
 * held.
 */
#include "saved_data_manager_backend.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/net/web_request.h"

namespace tools {

using engine::testing::ScriptedResponse;

namespace {
constexpr const char* kPrefix = "/saved_data_manager/";

// Refusals also travel as HTTP 200: the client has to read "status" in the body to tell success,
// failed and unauthenticated apart.
ScriptedResponse Status(const char* status) {
  return ScriptedResponse::Text(200, nlohmann::json{{"status", status}}.dump(), "application/json");
}

// The explicit length 3 keeps the NUL in the set of refused characters; built from the bare
// literal, the string would end before it.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Turns 24 random bytes into 48 hex digits, high half first: 0xA7 gives "a7". Returns an empty
// string when the random source fails, which Login must check before storing it.
std::string NewToken() {
  unsigned char b[24];
  if (RAND_bytes(b, sizeof b) != 1) return {};
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : b) {
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

// CRYPTO_memcmp takes the same time wherever the texts differ. The sizes are compared first
// because it reads a.size() bytes from both.
bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string IsoUtc(std::chrono::system_clock::time_point t) {
  std::time_t s = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  // gmtime_r fills the caller's tm, whereas gmtime uses a shared one that parallel handlers could
  // overwrite.
  gmtime_r(&s, &tm);
  char out[32];
  std::strftime(out, sizeof out, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return out;
}
}  // namespace

// The handlers capture this, so the object must stay alive as long as the server can still call
// them.
SavedDataManagerBackend::SavedDataManagerBackend(engine::testing::LocalServer& server)
    : server_(server) {
  const std::string p = kPrefix;
  server_.SetHandler("GET", p + "login", [this](const Request& r) { return Login(r); });
  server_.SetHandler("POST", p + "upload", [this](const Request& r) { return Upload(r); });
  server_.SetHandler("GET", p + "get", [this](const Request& r) { return List(r); });
  server_.SetHandler("GET", p + "delete", [this](const Request& r) { return Delete(r); });
  server_.SetHandler("GET", p + "download", [this](const Request& r) { return Download(r); });
}

// Adding an existing name replaces its password, so the later of two lines in a user file wins.
void SavedDataManagerBackend::AddUser(const std::string& name, const std::string& password) {
  std::lock_guard<std::mutex> l(mu_);
  users_[name] = password;
}

bool SavedDataManagerBackend::LoadUsers(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // getline removes only "\n", so a file with Windows line ends would otherwise leave "\r" at
    // the end of each password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t colon = line.find(':');
    // Only the first colon separates: "ann:a:b" gives the password "a:b", and "ann:" an empty one.
    // A line without a name is refused. Users from earlier lines stay added when a later line
    // fails.
    if (colon == std::string::npos || colon == 0) {
      if (error) *error = path + ":" + std::to_string(number) + ": expected name:password";
      return false;
    }
    AddUser(line.substr(0, colon), line.substr(colon + 1));
  }
  return true;
}

size_t SavedDataManagerBackend::UserCount() const {
  std::lock_guard<std::mutex> l(mu_);
  return users_.size();
}

// Age is checked when a token is used, so a new lifetime also applies to tokens already issued.
// Zero or less means they do not expire by age.
void SavedDataManagerBackend::SetTokenLifetime(std::chrono::seconds lifetime) {
  std::lock_guard<std::mutex> l(mu_);
  lifetime_ = lifetime;
}

void SavedDataManagerBackend::ExpireTokens() {
  std::lock_guard<std::mutex> l(mu_);
  tokens_.clear();
}

std::vector<std::string> SavedDataManagerBackend::SnapshotNames(
    const std::string& bundle_id) const {
  std::lock_guard<std::mutex> l(mu_);
  std::vector<std::string> out;
  auto it = snapshots_.find(bundle_id);
  if (it != snapshots_.end())
    for (auto& [name, s] : it->second) out.push_back(name);
  return out;
}

// Returns a copy, which stays valid after the lock is released even if the snapshot is replaced or
// deleted meanwhile.
std::optional<SavedDataManagerBackend::Snapshot> SavedDataManagerBackend::Find(
    const std::string& bundle_id, const std::string& name) const {
  std::lock_guard<std::mutex> l(mu_);
  auto it = snapshots_.find(bundle_id);
  if (it == snapshots_.end()) return std::nullopt;
  auto s = it->second.find(name);
  if (s == it->second.end()) return std::nullopt;
  return s->second;
}

SavedDataManagerBackend::Response SavedDataManagerBackend::Login(const Request& req) {
  if (!req.HasHeader("login-username") || !req.HasHeader("login-password")) return Status("failed");
  // The headers carry URL-escaped text, so both are unescaped before the comparison.
  const std::string user = engine::WebRequest::UnEscapeURL(req.Header("login-username"));
  const std::string password = engine::WebRequest::UnEscapeURL(req.Header("login-password"));
  std::lock_guard<std::mutex> l(mu_);
  auto it = users_.find(user);
  // An unknown user and a wrong password get the same reply.
  if (it == users_.end() || !SameText(it->second, password)) return Status("failed");
  const std::string token = NewToken();
  if (token.empty()) return ScriptedResponse::Text(500, "no random source");
  // The steady clock is used because a change of the system time must not lengthen or shorten a
  // token's life.
  tokens_[token] = std::chrono::steady_clock::now();
  return ScriptedResponse::Text(200, nlohmann::json{{"status", "success"}, {"SID", token}}.dump(),
                                "application/json");
}

bool SavedDataManagerBackend::Authorised(const Request& req, std::string* bundle_id) {
  // The token is the bare first item of the query, not a name=value pair: "ab12&bundle_id=x" gives
  // "ab12". Without "&" the whole query is taken.
  const std::string token = req.query.substr(0, req.query.find('&'));
  *bundle_id = req.Param("bundle_id");
  std::lock_guard<std::mutex> l(mu_);
  auto it = tokens_.find(token);
  if (token.empty() || it == tokens_.end()) return false;
  // Age runs from login and is not renewed by use. An expired token is removed here, when it is
  // next presented.
  if (lifetime_.count() > 0 && std::chrono::steady_clock::now() - it->second > lifetime_) {
    tokens_.erase(it);
    return false;
  }
  return true;
}

SavedDataManagerBackend::Response SavedDataManagerBackend::Upload(const Request& req) {
  std::string bundle;
  if (!Authorised(req, &bundle)) return Status("unauthenticated");
  // The request must carry exactly one part, whose name becomes the snapshot's name. Both names
  // must be plain.
  if (!IsPlainName(bundle) || req.parts.size() != 1 || !IsPlainName(req.parts[0].name))
    return Status("failed");
  std::lock_guard<std::mutex> l(mu_);
  // An upload under an existing name replaces the bytes and the creation time.
  snapshots_[bundle][req.parts[0].name] =
      Snapshot{req.parts[0].content, std::chrono::system_clock::now()};
  return Status("success");
}

SavedDataManagerBackend::Response SavedDataManagerBackend::List(const Request& req) {
  std::string bundle;
  if (!Authorised(req, &bundle)) return Status("unauthenticated");
  if (!IsPlainName(bundle)) return Status("failed");
  const std::string token = req.query.substr(0, req.query.find('&'));
  nlohmann::json files = nlohmann::json::array();
  std::lock_guard<std::mutex> l(mu_);
  // An unknown bundle gets an empty entry here and so an empty list with "success", not a failure.
  for (auto& [name, s] : snapshots_[bundle]) {
    files.push_back({{"creation_date", IsoUtc(s.created)},
                     {"name", name},
                     {"url", server_.base() + kPrefix + "download?" + token +
                                 "&bundle_id=" + engine::WebRequest::EscapeURL(bundle) +
                                 "&file=" + engine::WebRequest::EscapeURL(name)}});
  }
  nlohmann::json reply = {{"status", "success"}, {"files", files}};
  return ScriptedResponse::Text(
      200, reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
      "application/json");
}

SavedDataManagerBackend::Response SavedDataManagerBackend::Delete(const Request& req) {
  std::string bundle;
  if (!Authorised(req, &bundle)) return Status("unauthenticated");
  std::lock_guard<std::mutex> l(mu_);
  auto it = snapshots_.find(bundle);
  // erase returns the number of entries removed, so 0 means there was no such file. The end check
  // has to come first, because it guards the use of it.
  if (it == snapshots_.end() || it->second.erase(req.Param("file")) == 0) return Status("failed");
  return Status("success");
}

SavedDataManagerBackend::Response SavedDataManagerBackend::Download(const Request& req) {
  std::string bundle;
  if (!Authorised(req, &bundle)) return Status("unauthenticated");
  // Find takes mu_ itself, so this handler must not hold the lock here.
  auto s = Find(bundle, req.Param("file"));
  if (!s) return Status("failed");
  return ScriptedResponse::Text(200, s->bytes, "application/zip");
}

}  // namespace tools
