/*
 * Reads the login reply's two text fields; a missing SID still gives a record, with SID empty, not
 * a null result.
 */
#include "kit/foundation/game_snapshots/login_response.h"

#include "kit/foundation/game_snapshots/reply_json.h"

namespace WimoWORKS {

std::optional<LoginResponse> LoginResponse::Read(std::string_view body) {
  auto j = reply_json::Object(body);
  if (!j) return std::nullopt;
  LoginResponse r;
  r.status = reply_json::Text(j->root(), "status");
  r.SID = reply_json::Text(j->root(), "SID");
  return r;
}

}  // namespace WimoWORKS
