// A configuration server's reply body, taken as a successful download: it is
// applied and cached exactly when it is a configuration document, and a reply
// that is not one never replaces the cached copy.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/application.h"
#include "engine/core/object.h"
#include "engine/core/stored_settings.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "fuzz_check.h"
#include "kit/foundation/app_config/ab_testing.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/config/app_config_data.h"
#include "kit/foundation/file/file_wrapper.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "temp_folder.h"

using namespace WimoWORKS;

namespace {

FuzzTempCleanup cleanup;

const char* const kGoodCache = "{\"cached\": \"by an earlier run\"}";

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One world for the process, as the running game has: a data folder, the
// file writer and the saved data the configuration's listeners read.
struct Game {
  std::filesystem::path data = FuzzTempFolder() / "data";
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  std::unique_ptr<engine::World> world;
  Game() {
    std::filesystem::create_directories(data);
    engine::Time::SetClock(clock);
    engine::Application::SetPersistentDataPath(data.string());
    engine::StoredSettings::SetFilePath((FuzzTempFolder() / "stored_settings.json").string());
    world = std::make_unique<engine::World>();
    engine::SceneObject::Create("FileWrapper")->AddComponent<FileWrapper>();
    SavedData::Init();
    ABTesting::Init();
  }
  void FlushFiles() {
    for (int i = 0; i < 100000 && FileWrapper::PendingOperationCount() > 0; ++i)
      world->Step(1.0f / 60.0f);
    FUZZ_CHECK(FileWrapper::PendingOperationCount() == 0);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static Game game;
  const std::string reply(reinterpret_cast<const char*>(bytes), size);
  const std::filesystem::path cache = game.data / AppConfig::CONFIG_FILE_NAME_JSON;
  {
    std::ofstream out(cache, std::ios::binary | std::ios::trunc);
    out << kGoodCache;
  }
  AppConfig::Reset();
  // The last attempt of a round with no server left: a refusal ends the round
  // at once (no request, no fallback read).
  AppConfig::app_config_fail_counter = AppConfig::MAX_APP_CONFIG_LOAD_FAILS;

  const bool applied = AppConfig::InitData(reply, true);
  game.FlushFiles();

  // A downloaded configuration names its app in its info record.
  std::optional<AppConfigData> parsed;
  if (!reply.empty() && reply[0] == '{') parsed = AppConfigData::Parse(reply);
  const bool is_config = parsed.has_value() && !parsed->info.bundle_id.empty();
  FUZZ_CHECK(applied == is_config);
  if (applied) {
    FUZZ_CHECK(AppConfig::state() == AppConfig::STATE_LOADED);
    FUZZ_CHECK(AppConfig::info.has_value() && AppConfig::settings.has_value());
    FUZZ_CHECK(ReadAll(cache) == reply);
  } else {
    FUZZ_CHECK(AppConfig::state() == AppConfig::STATE_FAILED);
    FUZZ_CHECK(!AppConfig::info.has_value());
    FUZZ_CHECK(ReadAll(cache) == kGoodCache);
  }
  return 0;
}
