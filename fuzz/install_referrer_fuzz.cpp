// Install referrer text: any text builds a record without an exception, the
// record is stored, and the stored record reads back equal.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "engine/core/application.h"
#include "engine/core/stored_settings.h"
#include "fuzz_check.h"
#include "kit/foundation/tools/install_referer_data.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "temp_folder.h"

using namespace WimoWORKS;

namespace {

FuzzTempCleanup g_cleanup;

// The initializer of a function-local static runs on the first call alone, so later inputs reuse
// the same set-up. Both paths are set before Init, so the store starts with them already pointing
// into the scratch folder.
void InitOnce() {
  static bool done = [] {
    engine::Application::SetPersistentDataPath(FuzzTempFolder().string());
    engine::StoredSettings::SetFilePath((FuzzTempFolder() / "stored_settings.json").string());
    SavedData::SetAutosaveState(false);
    SavedData::Init(true);
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InitOnce();
  std::string text(reinterpret_cast<const char*>(data), size);
  // Without this, a record left by the previous input could satisfy the read-back below even if
  // this input stored nothing.
  SavedData::DeleteKey(InstallRefererData::SAVED_DATA_KEY);
  std::optional<InstallRefererData> record;
  try {
    // Building the record is also what stores it: no other call here writes the key that
    // TryGetFromSavedData reads.
    record.emplace(std::optional<std::string>(text));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "threw: %s\n", e.what());
    FUZZ_CHECK(false);
  }
  std::optional<InstallRefererData> back;
  FUZZ_CHECK(InstallRefererData::TryGetFromSavedData(&back));
  FUZZ_CHECK(back.has_value());
  FUZZ_CHECK(back->name == record->name);
  FUZZ_CHECK(back->medium == record->medium);
  FUZZ_CHECK(back->source == record->source);
  // Compares the whole written form, beyond the three members checked one by one.
  FUZZ_CHECK(back->ToJson() == record->ToJson());
  return 0;
}
