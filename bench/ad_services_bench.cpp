// The ad services mediator: its per-frame step in ENABLED with 100 unique ads
// and 50 placements (target under 2 us per frame), CanShowAd over 50
// placements of one keyword whose ready ad is the last (under 1 us, and no
// heap allocation: the "allocs" counter), and the selection of ShowAd among
// 10 ready candidates (under 3 us), alone and inside a ShowAd whose adapter
// refuses every candidate.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "bench/support/allocation_counter.h"
#include "kit/ads/ad_services.h"
#include "kit/foundation/app_config/app_config.h"


namespace {

using namespace WimoWORKS;

// Loads nothing and refuses every show, so the state stays ENABLED.
class IdleAdapter : public AdService {
 public:
  explicit IdleAdapter(int id) { service_id = id; }
  void Init() override { state = STATE_ENABLED; }
  bool LoadAd(const std::shared_ptr<AdData>&, const AdPreferences&) override { return true; }
  bool ShowAd(const std::shared_ptr<AdData>&) override { return false; }
};

AppConfigAd Ad(int network, std::string key, int priority) {
  AppConfigAd ad;
  ad.ad_network_id = network;
  ad.key = std::move(key);
  ad.type = AdData::TYPE_VIDEO;
  ad.priority = priority;
  ad.enabled = true;
  return ad;
}

// Networks 7 and 17 and the placements given, read as the mediator reads them.
void Configure(const std::vector<AppConfigLocation>& placements) {
  AdServices::Reset();
  AppConfig::Reset();
  AppConfig::settings.emplace();
  AppConfig::settings->ads_enabled = true;
  AppConfig::settings->rewarded_ads_enabled = true;
  for (int id : {7, 17}) {
    AppConfigAdNetwork network;
    network.ad_network_id = id;
    network.title = "Net" + std::to_string(id);
    network.settings.enabled = true;
    AppConfig::ad_networks.push_back(network);
    AdServices::unintialized_ad_services.push_back(AdService::Create<IdleAdapter>(id));
  }
  AppConfig::ads = placements;
  AdServices::SetState(AdServices::STATE_LOADING_CONFIG);
  AdServices::ReadAppConfig();
}

// Built by appending: GCC 12's -Wrestrict misfires on "x" + std::string at -O3.
std::string Name(char prefix, int i) {
  std::string name(1, prefix);
  name += std::to_string(i);
  return name;
}

void BM_UpdateEnabled(benchmark::State& state) {
  std::vector<AppConfigLocation> placements;
  for (int i = 0; i < 50; ++i)
    placements.push_back({Name('k', i), i,
                          {Ad(7, Name('a', i), 1), Ad(17, Name('b', i), 2)}});
  Configure(placements);
  // Half of the ads loaded, half waiting for a retry.
  for (size_t i = 0; i < AdServices::unique_ads.size(); ++i) {
    AdData& ad = *AdServices::unique_ads[i];
    if (i % 2) {
      ad.SetLoaded();
    } else {
      ad.state = AdData::STATE_EMPTY;
      ad.preload_timeout = 1e12;
    }
  }
  for (auto _ : state) AdServices::Update();
  state.counters["ads"] = double(AdServices::unique_ads.size());
  AdServices::Reset();
}
BENCHMARK(BM_UpdateEnabled);

void BM_CanShowAdReadyLast(benchmark::State& state) {
  AppConfigLocation placement{"movie_theater", 1, {}};
  for (int i = 0; i < 50; ++i) placement.ad.push_back(Ad(7, Name('v', i), i));
  Configure({placement});
  AdServices::unique_ads.back()->SetLoaded();
  const AdLocationKeyword keyword("movie_theater");
  long before = bench::ProcessAllocations();
  for (auto _ : state) benchmark::DoNotOptimize(AdServices::CanShowAd(keyword));
  state.counters["allocs"] =
      benchmark::Counter(double(bench::ProcessAllocations() - before), benchmark::Counter::kAvgIterations);
  AdServices::Reset();
}
BENCHMARK(BM_CanShowAdReadyLast);

void ConfigureTenReady() {
  AppConfigLocation placement{"movie_theater", 1, {}};
  for (int i = 0; i < 10; ++i) placement.ad.push_back(Ad(i % 2 ? 17 : 7, Name('v', i), 10 - i));
  Configure({placement});
  for (auto& ad : AdServices::unique_ads) ad->SetLoaded();
}

void BM_SelectTenReady(benchmark::State& state) {
  ConfigureTenReady();
  for (auto _ : state) benchmark::DoNotOptimize(AdServices::SelectLocations("movie_theater"));
  AdServices::Reset();
}
BENCHMARK(BM_SelectTenReady);

void BM_ShowAdTenRefused(benchmark::State& state) {
  ConfigureTenReady();
  const AdLocationKeyword keyword("movie_theater");
  for (auto _ : state) benchmark::DoNotOptimize(AdServices::ShowAd(keyword));
  AdServices::Reset();
}
BENCHMARK(BM_ShowAdTenRefused);

}  // namespace

BENCHMARK_MAIN();
