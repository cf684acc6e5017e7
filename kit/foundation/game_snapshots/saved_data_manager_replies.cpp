/*
 * Parses reply bodies into records. Each Read goes through Object, which refuses a body that is
 * not a JSON object, then through Text, which takes single fields; the status is copied without
 * being compared with ResponseCodes. GetGameSnapshots is a second step on a record already read:
 * it parses the dates, so a bad date passes Read and fails there.
 */
#include "kit/foundation/game_snapshots/saved_data_manager_replies.h"

#include <nlohmann/json.hpp>

namespace WimoWORKS {

namespace {
using nlohmann::json;

// The body as a JSON object, or null when it is empty or not an object.
std::optional<json> Object(std::string_view body) {
  if (body.empty()) return std::nullopt;
  // The last argument turns off exceptions: malformed text comes back as a discarded value, which
  // the next check turns into no record.
  json j = json::parse(body.begin(), body.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  return j;
}

// A text field; absent or not a string leaves it empty.
std::string Text(const json& j, const char* key) {
  auto it = j.find(key);
  // The type is tested first because get<std::string> throws on other JSON types.
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

std::optional<BaseResponse> BaseResponse::Read(std::string_view body) {
  auto j = Object(body);
  if (!j) return std::nullopt;
  BaseResponse r;
  r.status = Text(*j, "status");
  return r;
}

std::optional<LoginResponse> LoginResponse::Read(std::string_view body) {
  auto j = Object(body);
  if (!j) return std::nullopt;
  LoginResponse r;
  r.status = Text(*j, "status");
  r.SID = Text(*j, "SID");
  return r;
}

std::optional<UploadResponse> UploadResponse::Read(std::string_view body) {
  auto j = Object(body);
  if (!j) return std::nullopt;
  UploadResponse r;
  r.status = Text(*j, "status");
  return r;
}

std::optional<GetSnapshotsResponse> GetSnapshotsResponse::Read(std::string_view body) {
  auto j = Object(body);
  if (!j) return std::nullopt;
  GetSnapshotsResponse r;
  r.status = Text(*j, "status");
  auto it = j->find("files");
  if (it != j->end() && it->is_array()) {
    for (const json& f : *it) {
      if (!f.is_object()) continue;
      r.files.push_back({Text(f, "creation_date"), Text(f, "name"), Text(f, "url")});
    }
  }
  return r;
}

bool GetSnapshotsResponse::GetGameSnapshots(std::vector<GameSnapshot>* out,
                                            std::string* error) const {
  // The caller's list is assigned only after every date has parsed, so a failure leaves it
  // unchanged.
  std::vector<GameSnapshot> list;
  list.reserve(files.size());
  for (const File& f : files) {
    GameSnapshot s;
    s.storage_type = SnapshotStorageType::Online;
    std::string why;
    if (!CultureInfo::CurrentCulture().TryParseDateTime(f.creation_date, &s.creation_date, &why)) {
      if (error) *error = "Cannot read the creation date '" + f.creation_date + "': " + why;
      return false;
    }
    s.name = f.name;
    s.path = f.url;
    list.push_back(std::move(s));
  }
  *out = std::move(list);
  return true;
}

}  // namespace WimoWORKS
