#pragma once
// The listing reply: the status and the server's snapshots of the app.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/game_snapshots/base_response.h"
#include "kit/foundation/game_snapshots/game_snapshot.h"

namespace WimoWORKS {

struct GetSnapshotsResponse : BaseResponse {
  struct File {
    std::string creation_date;
    std::string name;
    std::string url;
  };
  std::vector<File> files;

  static std::optional<GetSnapshotsResponse> Read(std::string_view body);
  // One Online record per file, in order, the date read by the device's
  // culture. False, with the reason, when a date cannot be read: no partial
  // list is given.
  bool GetGameSnapshots(std::vector<GameSnapshot>* out, std::string* error) const;
};

}  // namespace WimoWORKS
