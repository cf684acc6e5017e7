/*
 * Parses the body as a JSON object and takes its status, giving nullopt when there is no object.
 */
#include "kit/foundation/game_snapshots/base_response.h"

#include "kit/foundation/game_snapshots/reply_json.h"

namespace WimoWORKS {

std::optional<BaseResponse> BaseResponse::Read(std::string_view body) {
  auto j = reply_json::Object(body);
  if (!j) return std::nullopt;
  BaseResponse r;
  r.status = reply_json::Text(j->root(), "status");
  return r;
}

}  // namespace WimoWORKS
