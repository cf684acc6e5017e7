// The own ad network facade's receivers: a callback without handlers must
// allocate nothing (the "allocs" counter, per call) and stay under 50 ns; one
// with two handlers under 300 ns.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/support/allocation_counter.h"
#include "kit/ads/networks/wimo_ads/wimo_ads.h"

#pragma GCC diagnostic pop

namespace {

using WimoWORKS::Ads::WimoAds;
using WimoWORKS::Ads::WimoAdsEvent;

// Times one receiver call on the ad facade, first with nothing listening and then with two lambdas
// on the static OnInterstitialLoaded event. Both runs share that static state, so each calls Reset
// before its setup and again after its loop.
void BM_ReceiverWithoutHandlers(benchmark::State& state) {
  WimoAds::Reset();
  WimoAds facade;
  // At 33 characters this exceeds the inline buffer of common std::string implementations, so a
  // copy made per call would show up in the counter.
  const std::string message = "interstitial loaded after a while";
  long before = bench::ProcessAllocations();
  for (auto _ : state) facade.OnInterstitialLoadedCallback(message);
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench::ProcessAllocations() - before),
                                                benchmark::Counter::kAvgIterations);
  WimoAds::Reset();
}
BENCHMARK(BM_ReceiverWithoutHandlers);

void BM_ReceiverWithTwoHandlers(benchmark::State& state) {
  WimoAds::Reset();
  WimoAds facade;
  int seen = 0;
  WimoAds::OnInterstitialLoaded.Add([&](const WimoAdsEvent& e) { seen += e.data() ? 1 : 0; });
  WimoAds::OnInterstitialLoaded.Add([&](const WimoAdsEvent&) { ++seen; });
  const std::string message = "interstitial loaded after a while";
  // Read after the handlers and message exist, so their setup allocations stay out of the
  // difference.
  long before = bench::ProcessAllocations();
  for (auto _ : state) facade.OnInterstitialLoadedCallback(message);
  // kAvgIterations divides by the iteration count: 3000 allocations over 1000 iterations report 3.
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench::ProcessAllocations() - before),
                                                benchmark::Counter::kAvgIterations);
  benchmark::DoNotOptimize(seen);
  // The handlers capture the local seen by reference, so they must not be raised after this
  // function returns.
  WimoAds::Reset();
}
BENCHMARK(BM_ReceiverWithTwoHandlers);

}  // namespace

BENCHMARK_MAIN();
