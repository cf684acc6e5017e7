// Reading a large app configuration document and the packaged one into their
// records, and the main-thread executor draining a full queue.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#if WIMO_HAVE_SIMDJSON
#include "simdjson_walk.h"
#endif

#include "engine/core/world.h"
#include "kit/foundation/config/app_config_data.h"
#include "kit/foundation/executor/main_thread_executor.h"

namespace {

using WimoWORKS::AppConfigData;

// A realistic document grown to just over `bytes`: many placements with several
// ads, networks, priorities, rates and A/B tests.
std::string MakeDocument(size_t bytes) {
  AppConfigData d;
  d.info.bundle_id = "com.wimo.demo";
  d.info.platform = "Android";
  d.settings.ads_enabled = true;
  d.settings.privacy_policy_link = "https://www.wimoworks.example/privacy-policy";
  // The ads and priorities below name networks 17, 7, 4 and 3; network 100 is only listed.
  for (int n : {3, 4, 7, 17, 100}) {
    WimoWORKS::AppConfigAdNetwork net;
    net.ad_network_id = n;
    net.keyword = "network" + std::to_string(n);
    net.title = "Network " + std::to_string(n);
    net.settings.enabled = true;
    net.settings.key1 = "key1-" + std::to_string(n);
    net.settings.key1_no_comp = "key1-nc-" + std::to_string(n);
    d.ad_networks.push_back(net);
  }
  for (int t = 0; t < 8; ++t) {
    WimoWORKS::AppConfigAdPriorities p;
    p.type = "video";
    p.campaign_id = t;
    p.ad_networks = {17, 7, 4, 3};
    d.settings.ad_priorities.push_back(p);
    WimoWORKS::AppConfigABTest test;
    test.test_id = 100 + t;
    test.percentage = 0.25;
    test.enabled_countries = "US;GB;DE";
    // Each variant carries JSON text inside a string, such as {"variant":2}, so the document also
    // has escaped quotes to read.
    for (int v = 1; v <= 3; ++v)
      test.variants.push_back({v, "{\"variant\":" + std::to_string(v) + "}"});
    d.settings.ab_tests.tests.push_back(test);
  }
  int location = 0;
  // The whole document is written out again before each new placement, which is slow but exact to
  // one placement. If the fixed part already reaches the size, no placement is added.
  while (d.ToJson().size() < bytes) {
    {
      WimoWORKS::AppConfigLocation loc;
      // The increment comes first, so keyword and location_id both start at 1 and stay in step.
      loc.keyword = "placement_" + std::to_string(++location);
      loc.location_id = location;
      for (int n : {17, 7, 4, 3}) {
        WimoWORKS::AppConfigAd ad;
        ad.campaign_id = location;
        // For location 2 and network 7 this gives ad_id 27, and the keys below become unit_2_7 and
        // unit_2_7_nc.
        ad.ad_id = location * 10 + n;
        ad.ad_network_id = n;
        ad.fill_rate = 100;
        ad.priority = n;
        ad.enabled = true;
        ad.key = "unit_" + std::to_string(location) + "_" + std::to_string(n);
        ad.key_no_comp = ad.key + "_nc";
        ad.type = "interstitial";
        loc.ad.push_back(ad);
      }
      d.ads.push_back(loc);
    }
  }
  return d.ToJson();  // compact, as the server sends it
}

const std::string& Document200KB() {
  // Built on the first call and kept, so the benchmarks that use it measure the same 204,800 or
  // more bytes. They fetch it before their loops, which keeps the building out of the timing.
  static const std::string doc = MakeDocument(200 * 1024);
  return doc;
}

// The configuration the demo ships with.
const std::string& DemoDocument() {
  static const std::string doc = [] {
    // A file that cannot be opened raises no error here and leaves the text empty.
    std::ifstream in(std::string(WIMO_DEMO_ASSETS) + "/resources/app_config.android.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }();
  return doc;
}

void BM_ParseDemoConfig(benchmark::State& state) {
  const std::string& doc = DemoDocument();
  // One untimed read comes first, so a document that does not parse is reported as an error
  // instead of being timed.
  if (!AppConfigData::Parse(doc)) {
    state.SkipWithError("the packaged configuration does not read");
    return;
  }
  for (auto _ : state) {
    // The records are destroyed at the end of each pass, so freeing them is part of the measured
    // time.
    auto data = AppConfigData::Parse(doc);
    benchmark::DoNotOptimize(data);
  }
  // Total bytes over all passes, from which the library reports a rate that can be compared
  // between documents of different size.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
  state.counters["doc_bytes"] = static_cast<double>(doc.size());
}
BENCHMARK(BM_ParseDemoConfig)->Unit(benchmark::kMicrosecond);

void BM_ParseConfig200KB(benchmark::State& state) {
  const std::string& doc = Document200KB();
  for (auto _ : state) {
    auto data = AppConfigData::Parse(doc);
    benchmark::DoNotOptimize(data);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
  state.counters["doc_bytes"] = static_cast<double>(doc.size());
}
BENCHMARK(BM_ParseConfig200KB)->Unit(benchmark::kMillisecond);

// Baseline: the JSON tree alone, without reading it into records.
void BM_JsonTreeOnly200KB(benchmark::State& state) {
  const std::string& doc = Document200KB();
  for (auto _ : state) {
    // As with the records, the tree is freed inside the pass and that time counts too.
    auto j = nlohmann::json::parse(doc);
    benchmark::DoNotOptimize(j);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_JsonTreeOnly200KB)->Unit(benchmark::kMillisecond);

#if WIMO_HAVE_SIMDJSON
// Baselines: simdjson reading every value (On-Demand), and its DOM parse.
void BM_SimdjsonOnDemand200KB(benchmark::State& state) {
  // simdjson may read past the end of the text, so it needs a copy with spare bytes behind it. The
  // copy is made once, outside the timing, and size() leaves the spare bytes out.
  const simdjson::padded_string padded(Document200KB());
  // One parser serves all passes and keeps its buffers, so later passes need not allocate them
  // again.
  simdjson::ondemand::parser parser;
  // On-Demand parses a value only when it is asked for, so the document has to be walked for a
  // fair comparison.
  for (auto _ : state) benchmark::DoNotOptimize(bench_json::WalkDocument(parser, padded));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * padded.size()));
  // One more walk after the timing, just to report how many values were read.
  state.counters["values"] = double(bench_json::WalkDocument(parser, padded));
}
BENCHMARK(BM_SimdjsonOnDemand200KB)->Unit(benchmark::kMillisecond);

void BM_SimdjsonDom200KB(benchmark::State& state) {
  const simdjson::padded_string padded(Document200KB());
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    // What is kept from the optimizer is the error code that get returns. The root only points
    // into the parser's own storage, which the next parse overwrites.
    benchmark::DoNotOptimize(parser.parse(padded).get(root));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * padded.size()));
}
BENCHMARK(BM_SimdjsonDom200KB)->Unit(benchmark::kMillisecond);

// Uses the same document and time unit as BM_ParseDemoConfig, so the two results can be set side
// by side.
void BM_SimdjsonDomDemoConfig(benchmark::State& state) {
  const simdjson::padded_string padded(DemoDocument());
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    benchmark::DoNotOptimize(parser.parse(padded).get(root));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * padded.size()));
}
BENCHMARK(BM_SimdjsonDomDemoConfig)->Unit(benchmark::kMicrosecond);
#endif

void BM_ExecutorDrain10000(benchmark::State& state) {
  engine::World world;
  auto* executor = WimoWORKS::MainThreadExecutor::Init();
  // The queued calls hold a reference to this counter, so it must outlive them.
  long counter = 0;
  for (auto _ : state) {
    // Filling the queue is not timed, only the Update that drains it. Stopping and starting the
    // clock has a cost of its own, which 10000 calls per pass make small.
    state.PauseTiming();
    for (int i = 0; i < 10000; ++i) executor->Execute([&counter] { ++counter; });
    state.ResumeTiming();
    executor->Update();
  }
  benchmark::DoNotOptimize(counter);
  // Counts queued calls, not passes, so the reported rate is calls per second.
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ExecutorDrain10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
