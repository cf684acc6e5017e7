// The console's Ads tab with 50 ad rows: the per-frame refresh of every row
// (target under 30 us per frame for all 50, and no heap allocation while
// their texts do not change: the "allocs" counter).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/support/allocation_counter.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/prefab.h"
#include "engine/scene/resources.h"
#include "engine/ui/ui_types.h"
#include "kit/ads/ad_location.h"
#include "kit/ads/ad_service.h"
#include "kit/ads/ad_services.h"
#include "kit/console/console.h"
#include "kit/console/console_types.h"
#include "kit/console/debug_console.h"
#include "kit/console/tabs/ad_service_data.h"
#include "kit/console/tabs/console_tab_types.h"
#include "kit/console/tabs/content_ads.h"
#include "kit/foundation/app_config/app_config.h"


namespace {

using WimoWORKS::AdData;
using WimoWORKS::AdService;
using WimoWORKS::AdServiceData;
using WimoWORKS::AdServices;

class BenchNetwork : public AdService {
 public:
  BenchNetwork() {
    title = "Bench network";
    state = STATE_ENABLED;
  }
};

void BM_AdsTabRowsUpdate(benchmark::State& state) {
  // The library may call this function several times to settle the iteration count; the static
  // keeps the registration to once per process.
  static bool registered = [] {
    engine::RegisterUiTypes(engine::ComponentRegistry::Instance());
    WimoWORKS::RegisterConsoleTypes(engine::ComponentRegistry::Instance());
    WimoWORKS::RegisterConsoleTabTypes(engine::ComponentRegistry::Instance());
    engine::Resources::SetAssetRoot(WIMO_DEMO_ASSETS);
    return true;
  }();
  (void)registered;
  engine::Time::SetClock(std::make_shared<engine::ManualClock>());
  engine::Screen::SetResolution(1024, 768);
  auto world = std::make_unique<engine::World>();
  auto network = AdService::Create<BenchNetwork>();
  // Holds a reference to each location until the function ends, past the teardown of the world and
  // the ads.
  std::vector<std::shared_ptr<WimoWORKS::AdLocation>> locations;
  const char* types[] = {"interstitial", "interstitial_video", "video", "panel", "banner"};
  for (int i = 0; i < 50; ++i) {
    locations.push_back(std::make_shared<WimoWORKS::AdLocation>());
    std::string key = "key";
    key += std::to_string(i);
    auto ad = std::make_shared<AdData>(AdService::SERVICE_TEST_ADS, key, "", types[i % 5],
                                       locations.back());
    // A raw pointer: the network must outlive the ads, and it does, since AdServices::Reset() runs
    // while it is still in scope.
    ad->ad_service = network.get();
    // Loaded rows and empty rows waiting a fixed time; none of their texts change.
    ad->state = i % 2 ? AdData::STATE_LOADED : AdData::STATE_EMPTY;
    // Rows 0, 3, 6 and so on get -1, 17 of the 50, and the other 33 get 5. Together with the
    // alternating state this gives four kinds of row.
    ad->max_attempts = i % 3 ? 5 : -1;
    ad->attempt = 1;
    ad->preload_timeout = 2.5;
    AdServices::unique_ads.push_back(ad);
  }
  WimoWORKS::AppConfig::SetState(WimoWORKS::AppConfig::STATE_LOADED);
  AdServices::internalState = AdServices::STATE_ENABLED;
  auto prefab = engine::Resources::LoadAsset<engine::Prefab>("prefabs/console/DebugConsole.prefab");
  auto* console = engine::Instantiate(*prefab)->GetComponent<WimoWORKS::DebugConsole>();
  world->Step(1.0f / 60);
  console->Show();
  WimoWORKS::Console* frame = console->console.get();
  frame->ShowCustomTab(frame->content_ads->gameObject());
  world->Step(1.0f / 60);
  world->Step(1.0f / 60);
  std::vector<AdServiceData*> rows;
  // The cast is unchecked, so content_ads has to hold a ContentAds.
  auto* tab = static_cast<WimoWORKS::ContentAds*>(frame->content_ads.get());
  engine::Transform* panel = tab->scroll_panel->transform();
  // Only direct children of the panel are looked at, and those without an AdServiceData are passed
  // over.
  for (int i = 0; i < panel->childCount(); ++i)
    if (auto* row = panel->GetChild(i)->gameObject()->GetComponent<AdServiceData>())
      rows.push_back(row);
  // This does not leave the function. The timed loop then runs no iterations, and the teardown
  // below still resets the static state.
  if (rows.size() != 50) state.SkipWithError("the tab did not build 50 rows");
  for (AdServiceData* row : rows) row->Update();  // the texts settle
  const long before = bench::ProcessAllocations();
  for (auto _ : state) {
    for (AdServiceData* row : rows) row->Update();
    benchmark::ClobberMemory();
  }
  // The total is divided by the iterations, so even one allocation in a long run shows as a small
  // fraction above 0.
  state.counters["allocs"] =
      benchmark::Counter(double(bench::ProcessAllocations() - before), benchmark::Counter::kAvgIterations);
  state.counters["rows"] = double(rows.size());
  // The console and its rows are destroyed here, before the ad list they show is emptied.
  world.reset();
  WimoWORKS::DebugConsole::Reset();
  AdServices::Reset();
  WimoWORKS::AppConfig::Reset();
}
BENCHMARK(BM_AdsTabRowsUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
