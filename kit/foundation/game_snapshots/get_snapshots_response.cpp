/*
 * Reads a listing reply in two stages: Read copies the text fields without judging them, and
 * GetGameSnapshots later parses the dates and builds the snapshots.
 */
#include "kit/foundation/game_snapshots/get_snapshots_response.h"

#include "kit/foundation/game_snapshots/reply_json.h"

namespace WimoWORKS {

std::optional<GetSnapshotsResponse> GetSnapshotsResponse::Read(std::string_view body) {
  auto j = reply_json::Object(body);
  if (!j) return std::nullopt;
  GetSnapshotsResponse r;
  r.status = reply_json::Text(j->root(), "status");
  engine::json::Value files = j->root().find("files");
  // A missing or non-array files field still gives a record, with an empty list; entries that are
  // not objects are dropped.
  if (files.is_array()) {
    for (engine::json::Value f : files.elements()) {
      if (!f.is_object()) continue;
      r.files.push_back({reply_json::Text(f, "creation_date"), reply_json::Text(f, "name"),
                         reply_json::Text(f, "url")});
    }
  }
  return r;
}

bool GetSnapshotsResponse::GetGameSnapshots(std::vector<GameSnapshot>* out,
                                            std::string* error) const {
  // Filled aside and handed over at the end, so a bad date leaves the caller's list as it was.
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
