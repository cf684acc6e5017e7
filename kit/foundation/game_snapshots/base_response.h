#pragma once
// A reply of the saved-data manager: its status. Read by field name; a
// missing field stays empty and others are ignored. An empty or unreadable
// body gives no record. Never throws.

#include <optional>
#include <string>
#include <string_view>

#include "kit/foundation/game_snapshots/response_codes.h"

namespace WimoWORKS {

struct BaseResponse {
  std::string status;
  static std::optional<BaseResponse> Read(std::string_view body);
};

}  // namespace WimoWORKS
