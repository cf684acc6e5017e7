#pragma once
// The login reply: the status and the session token.

#include <optional>
#include <string>
#include <string_view>

#include "kit/foundation/game_snapshots/base_response.h"

namespace WimoWORKS {

struct LoginResponse : BaseResponse {
  std::string SID;
  static std::optional<LoginResponse> Read(std::string_view body);
};

}  // namespace WimoWORKS
