// Replies of the saved-data manager: every reader takes any bytes without
// throwing, the records agree on the status, and a listing becomes snapshot
// records all at once or not at all.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "kit/foundation/game_snapshots/get_snapshots_response.h"
#include "kit/foundation/game_snapshots/login_response.h"
#include "kit/foundation/game_snapshots/upload_response.h"

using namespace WimoWORKS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  auto base = BaseResponse::Read(body);
  auto login = LoginResponse::Read(body);
  auto upload = UploadResponse::Read(body);
  auto list = GetSnapshotsResponse::Read(body);
  FUZZ_CHECK(base.has_value() == login.has_value());
  FUZZ_CHECK(base.has_value() == upload.has_value());
  FUZZ_CHECK(base.has_value() == list.has_value());
  if (body.empty()) FUZZ_CHECK(!base);
  if (!list) return 0;
  FUZZ_CHECK(login->status == base->status && list->status == base->status);

  const std::vector<GameSnapshot> marker = {GameSnapshot{}};
  std::vector<GameSnapshot> out = marker;
  std::string error;
  if (list->GetGameSnapshots(&out, &error)) {
    FUZZ_CHECK(out.size() == list->files.size());
    for (size_t i = 0; i < out.size(); ++i) {
      FUZZ_CHECK(out[i].storage_type == SnapshotStorageType::Online);
      FUZZ_CHECK(out[i].name == list->files[i].name);
      FUZZ_CHECK(out[i].path == list->files[i].url);
    }
    // Reading the same dates again gives the same times.
    std::vector<GameSnapshot> again;
    FUZZ_CHECK(list->GetGameSnapshots(&again, &error));
    FUZZ_CHECK(again == out);
  } else {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(out == marker);
  }
  return 0;
}
