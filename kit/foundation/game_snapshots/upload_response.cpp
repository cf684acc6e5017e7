/*
 * Builds the upload reply from the base reader's result, taking over its status.
 */
#include "kit/foundation/game_snapshots/upload_response.h"

namespace WimoWORKS {

std::optional<UploadResponse> UploadResponse::Read(std::string_view body) {
  auto base = BaseResponse::Read(body);
  // No record differs from a record with an empty status.
  if (!base) return std::nullopt;
  UploadResponse r;
  r.status = std::move(base->status);
  return r;
}

}  // namespace WimoWORKS
