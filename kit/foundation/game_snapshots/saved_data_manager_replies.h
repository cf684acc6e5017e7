#pragma once
// The JSON replies of the saved-data manager. Each is read by field name; a
// missing field stays empty and unknown ones are ignored. The readers never
// throw: an empty or unreadable body gives no record.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/game_snapshots/game_snapshot.h"

namespace WimoWORKS {

struct ResponseCodes {
  static constexpr const char* STATUS_SUCCESS = "success";
  static constexpr const char* STATUS_FAILED = "failed";
  static constexpr const char* STATUS_UNAUTHENTICATED = "unauthenticated";
};

struct BaseResponse {
  std::string status;
  static std::optional<BaseResponse> Read(std::string_view body);
};

struct LoginResponse : BaseResponse {
  std::string SID;
  static std::optional<LoginResponse> Read(std::string_view body);
};

struct UploadResponse : BaseResponse {
  static std::optional<UploadResponse> Read(std::string_view body);
};

struct GetSnapshotsResponse : BaseResponse {
  struct File {
    std::string creation_date;
    std::string name;
    std::string url;
  };
  std::vector<File> files;

  static std::optional<GetSnapshotsResponse> Read(std::string_view body);
  // One Online record per file, in order. False, with the reason, when a
  // date cannot be read: no partial list is given.
  bool GetGameSnapshots(std::vector<GameSnapshot>* out, std::string* error) const;
};

}  // namespace WimoWORKS
