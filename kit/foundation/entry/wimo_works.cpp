/*
 * Runs the kit's services from one surviving object. Awake makes the first object the instance and
 * initialises the services; after that Update, quit and pause forward to SavedData, AppConfig and
 * the KitServices hooks, and do nothing on any other object. The ad overlay follows the ad state
 * polled in Update.
 */
#include "kit/foundation/entry/wimo_works.h"

#include "engine/core/application.h"
#include "engine/core/world.h"
#include "kit/foundation/app_config/ab_testing.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/kit_services.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/system_utils.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

namespace {
// Skips a hook that is not set, so the kit runs without that service.
template <typename F, typename... A>
void Call(const F& f, A... args) {
  if (f) f(args...);
}
}  // namespace

void WimoWORKS::SetOverlay(bool active) {
  engine::Transform* overlay = adOverlay.get();
  if (!overlay) return;
  engine::SceneObject* object = overlay->gameObject();
  if (object->activeSelf() != active) object->SetActive(active);
}

void WimoWORKS::Awake() {
  if (instance) {
    // A second object removes itself before it touches adOverlay, which stays with the first.
    engine::DestroyImmediate(gameObject());
    return;
  }
  adOverlay = transform()->Find(AD_OVERLAY_NAME);
  SetOverlay(false);
  instance = this;
  if (transform()->parent()) transform()->SetParent(nullptr, true);
  if (engine::World* world = engine::World::Current()) world->MoveToScene(gameObject(), -1);
  instance->Init();
}

void WimoWORKS::Init() {
  Logging::WimoLogger::Log("Bundle ID: " + SystemUtils::GetBundleID() +
                           ", platform: " + engine::Application::platform() +
                           ", package version: " + AppConfig::PACKAGE_VERSION);
  SavedData::Init(false);
  AppConfig::Init();
  ABTesting::Init();
  Call(KitServices::ad_services_init);
  Call(KitServices::ads_per_minute_init);
  Call(KitServices::fps_tracker_init);
  Call(KitServices::init_debug_service, STATS_TRACKER_SERVICE);
}

void WimoWORKS::Update() {
  if (instance.get() != this) return;
  SavedData::Update();
  AppConfig::Update();
  Call(KitServices::ad_services_update);
  Call(KitServices::ads_per_minute_update);
  Call(KitServices::fps_tracker_update);
  // Polled after ad_services_update, so the overlay follows the state that call leaves; without
  // the hook the state is 0.
  int ad_state = KitServices::ad_services_state ? KitServices::ad_services_state() : 0;
  SetOverlay(ad_state == AD_STATE_SHOWING);
}

void WimoWORKS::OnApplicationQuit() {
  if (instance.get() != this) return;
  // Called before the save, so that whatever the hook puts into SavedData is written too.
  Call(KitServices::ads_per_minute_store);
  SavedData::Save();
  // The process may end right after quit: let the queued writes reach the disk.
  SavedData::WaitForPendingSaves(SavedData::PENDING_WRITE_WAIT_SECONDS);
}

void WimoWORKS::OnApplicationPause(bool paused) {
  if (instance.get() != this) return;
  // Runs on pause and on resume alike, while the save happens only on pause.
  Call(KitServices::ads_per_minute_store);
  // The platform may end a paused app without a quit: keep the last changes.
  if (paused) SavedData::Save();
  Call(KitServices::ad_services_pause, paused);
}

void WimoWORKS::Reset() {
  instance = {};
  adOverlay = {};
}

}  // namespace WimoWORKS
