// One ad impression through the Firebase and Singular trackers, both ready
// and recording; and one frame of the ads-per-play-time tracker plus the
// Singular first-open countdown.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/standins/firebase_analytics/firebase_analytics_stand_in.h"
#include "engine/standins/singular/singular_stand_in.h"
#include "kit/analytics/ads_per_minute_tracker.h"
#include "kit/analytics/analytics_helper.h"
#include "kit/analytics/firebase_ad_tracking_listener.h"
#include "kit/analytics/firebase_wrapper.h"
#include "kit/analytics/singular_ad_tracking.h"
#include "kit/analytics/singular_wrapper.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace {

using namespace WimoWORKS;

struct Connectors {
  engine::World world;
  std::shared_ptr<engine::standins::FirebaseAnalyticsStandIn> firebase;
  engine::standins::SingularStandIn* singular = nullptr;
  SingularWrapper* wrapper = nullptr;

  Connectors() {
    firebase = engine::standins::FirebaseAnalyticsStandIn::Install();
    AppConfig::settings.emplace();
    AppConfig::settings->ga_disabled_countries = "us";
    AppConfig::info.emplace();
    // Differs from the one disabled country set above, "us".
    AppConfig::info->country = "fr";
    engine::SceneObject* o = engine::SceneObject::Create("Singular");
    singular = o->AddComponent<engine::standins::SingularStandIn>();
    wrapper = o->AddComponent<SingularWrapper>();
    SingularWrapper::Init("key", "secret");
    SingularWrapper::first_open_tracked = true;
    AppConfig::SetState(AppConfig::STATE_LOADED);
    FirebaseWrapper* fw = engine::SceneObject::Create("Firebase")->AddComponent<FirebaseWrapper>();
    fw->InitializeFirebase();
    FirebaseAdTrackingListener::Init();
    SingularAdTracking::Init();
    // The integer division drops the fraction before the cast, so 1999 ms becomes 1.0.
    SavedData::first_launch_timestamp = static_cast<double>(engine::Time::UtcMilliseconds() / 1000);
  }
  ~Connectors() {
    // AppConfig's settings and info are not reset here; the next constructor replaces both through
    // emplace.
    AnalyticsHelper::Reset();
    FirebaseWrapper::Reset();
    SingularWrapper::Reset();
    FirebaseAdTrackingListener::Reset();
    SingularAdTracking::Reset();
    AdsPerMinuteTracker::Reset();
    engine::sdk::firebase::FirebaseAnalytics::Install(nullptr);
    world.Shutdown();
  }
};

void BM_ImpressionThroughFirebaseAndSingular(benchmark::State& state) {
  Connectors c;
  // Stops before the loop, so a half-started setup is reported as an error and not as a very fast
  // time.
  if (!FirebaseWrapper::is_initialized() || !SingularWrapper::is_initialized()) {
    state.SkipWithError("connectors not ready");
    return;
  }
  ImpressionData d;
  d.ad_platform = "IronSource";
  d.ad_source = "Kidoz";
  d.ad_unit_id = "unit-1";
  d.ad_unit_name = "unit";
  d.ad_format = "rewarded";
  d.currency = "eur";
  d.value = 0.01;
  // Tracker values are combined as bits, so one mask selects both trackers for each call.
  const int mask = static_cast<int>(Trackers::firebase) | static_cast<int>(Trackers::singular);
  int64_t n = 0;
  for (auto _ : state) {
    AnalyticsHelper::TrackAdImpressionEvent("IronSource", "video", "10", std::nullopt, mask, &d);
    AnalyticsHelper::TrackAdDayImpressionEvents("IronSource", "video", "10", mask);
    // The recorders keep every call; keep their memory flat.
    if ((++n & 1023) == 0) {
      // Runs on iterations 1024, 2048 and so on, when the low ten bits of n are zero. It is inside
      // the timed loop, so its cost is spread over 1024 iterations.
      c.firebase->ClearCalls();
      c.singular->ClearCalls();
    }
  }
}
BENCHMARK(BM_ImpressionThroughFirebaseAndSingular);

void BM_AdsPerMinuteUpdateAndSingularCountdown(benchmark::State& state) {
  Connectors c;
  SavedData::initialized = true;
  SavedData::first_run = true;
  AdsPerMinuteTracker::Init();
  SavedData::total_play_time = 10 * 60;  // below every threshold
  for (auto _ : state) {
    // Both updates are called directly, not through a world step, so nothing else in the world is
    // timed.
    AdsPerMinuteTracker::Update();
    c.wrapper->Update();
  }
  benchmark::DoNotOptimize(c.wrapper->first_open_timeout);
  // SavedData is static and outlives this benchmark's Connectors.
  SavedData::initialized = false;
}
BENCHMARK(BM_AdsPerMinuteUpdateAndSingularCountdown);

}  // namespace

BENCHMARK_MAIN();
