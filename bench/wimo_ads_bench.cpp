// The own ad network facade's receivers: a callback without handlers must
// allocate nothing (the "allocs" counter, per call) and stay under 50 ns; one
// with two handlers under 300 ns.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "kit/ads/networks/wimo_ads/wimo_ads.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counts every allocation of the process (the delete pair matches this new).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using WimoWORKS::Ads::WimoAds;
using WimoWORKS::Ads::WimoAdsEvent;

void BM_ReceiverWithoutHandlers(benchmark::State& state) {
  WimoAds::Reset();
  WimoAds facade;
  const std::string message = "interstitial loaded after a while";
  long before = g_allocations.load();
  for (auto _ : state) facade.OnInterstitialLoadedCallback(message);
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before),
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
  long before = g_allocations.load();
  for (auto _ : state) facade.OnInterstitialLoadedCallback(message);
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before),
                                                benchmark::Counter::kAvgIterations);
  benchmark::DoNotOptimize(seen);
  WimoAds::Reset();
}
BENCHMARK(BM_ReceiverWithTwoHandlers);

}  // namespace

BENCHMARK_MAIN();
