#pragma once
// The upload reply: a status only.

#include <optional>
#include <string_view>

#include "kit/foundation/game_snapshots/base_response.h"

namespace WimoWORKS {

struct UploadResponse : BaseResponse {
  static std::optional<UploadResponse> Read(std::string_view body);
};

}  // namespace WimoWORKS
