#include "publisher_backend.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tools {

using engine::testing::RecordedRequest;
using engine::testing::ScriptedResponse;

PublisherBackend::PublisherBackend(std::string folder, int port, std::string record_file)
    : folder_(std::move(folder)), record_file_(std::move(record_file)), server_(port) {
  for (const std::string prefix : {"/app_config/", "/app_config_fallback/"}) {
    server_.SetPrefixHandler("GET", prefix, [this, prefix](const RecordedRequest& req) {
      return ServeConfig(prefix, req);
    });
  }
  server_.SetPrefixHandler("POST", "/",
                           [this](const RecordedRequest& req) { return RecordPost(req); });
}

bool PublisherBackend::IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

ScriptedResponse PublisherBackend::ServeConfig(const std::string& prefix,
                                               const RecordedRequest& req) const {
  std::string name = req.path.substr(prefix.size());
  if (!IsPlainFileName(name)) return ScriptedResponse::Text(404, "not found");
  std::filesystem::path file = std::filesystem::path(folder_) / name;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return ScriptedResponse::Text(404, "not found");
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) return ScriptedResponse::Text(500, "unreadable");
  return ScriptedResponse::Text(200, text.str(), "application/json");
}

ScriptedResponse PublisherBackend::RecordPost(const RecordedRequest& req) {
  if (!record_file_.empty()) {
    nlohmann::json line = {{"method", req.method},
                           {"path", req.path},
                           {"query", req.query},
                           {"content_type", req.Header("Content-Type")},
                           {"body", req.body}};
    std::lock_guard<std::mutex> l(record_mu_);
    std::ofstream out(record_file_, std::ios::app | std::ios::binary);
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  }
  return ScriptedResponse::Text(200, "{\"status\":\"success\"}", "application/json");
}

std::vector<RecordedRequest> PublisherBackend::Posts() const {
  std::vector<RecordedRequest> out;
  for (auto& r : server_.Requests())
    if (r.method == "POST") out.push_back(r);
  return out;
}

}  // namespace tools
