// The analytics client's track path on an initialised client posting to a
// local server, its event JSON against nlohmann-json, and a 100-record body.
//
// Allocations on the calling thread are counted by a replaced operator new
// with a per-thread counter; "allocs/call" of BM_TrackEvent is the number of
// heap allocations one TryTrackEvent makes on the main thread once the pool
// and the buffers are warm.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/support/allocation_counter.h"
#include "engine/core/application.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/net/publisher_hosts.h"
#include "engine/testing/local_server.h"
#include "kit/analytics/wimo_pulse/event_sender.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_event.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_wrapper.h"
#include "kit/foundation/saved_data/saved_data.h"


namespace {

using namespace WimoWORKS::WimoPulse;

const EventParameters& SixParameters() {
  // Built once and kept until the program ends, so the address handed to events and track calls
  // stays valid, and building the map is not part of a timed call after the first use.
  static const EventParameters p = {{"level", "12"},       {"scene", "forest_clearing"},
                                    {"duration", "37"},    {"stars", "3"},
                                    {"result", "success"}, {"source", "map"}};
  return p;
}

void Fill(WimoPulseEvent& e) {
  e.eventName.Set("level_complete");
  // Read as Unix milliseconds, the install time is 2026-01-01T00:00:00Z and the event comes 123 ms
  // later.
  e.timeStamp = 1767225600123;
  e.installTimeStamp.Set("1767225600000");
  e.userID = -4505496979452554709;
  e.sessionNumber = 12;
  e.appID.Set("682");
  e.appVersionCode = 1002003;
  e.country.Set("DE");
  e.platform = 1;
  e.deviceID.Set("5f0c6d1e-2b7a-4c39-9e84-a1d3f6b2c705");
  e.majorVersion = 2;
  e.minorVersion = 1;
  e.installSourceName.Set("spring_sale");
  e.installSourceMedium.Set("organic");
  e.installSourceSource.Set("google-play");
  e.abTestId = 104;
  e.abTestVariantId = 2;
  e.deviceType = DeviceType::tablet;
  e.SetEventParameters(&SixParameters());
  // Already JSON text; the nlohmann benchmark writes the same pair as an object of its own.
  e.userParameters.Set("{\"m\":\"n\"}");
}

// An initialised client whose configuration and tracking endpoint are a
// local server; the engine world steps a manual clock.
class Client {
 public:
  Client() {
    data_ = (std::filesystem::temp_directory_path() / "wimo_analytics_bench").string();
    // Starts from an empty folder, so saved data left by an interrupted run cannot change this
    // one.
    std::filesystem::remove_all(data_);
    std::filesystem::create_directories(data_);
    clock_ = std::make_shared<engine::ManualClock>();
    // The clock, data path, server routes and hosts are all set before the world and the wrapper
    // component exist, so both start with them in place.
    engine::Time::SetClock(clock_);
    engine::Application::SetPersistentDataPath(data_);
    server_.SetRoute("POST", "/track", engine::testing::ScriptedResponse::Text(200, "ok"));
    // The outer braces make an array of one rule. Its "ev" is the name BM_TrackEvent sends, so the
    // two must change together.
    nlohmann::json rules = nlohmann::json::array(
        {{{"ev", "level_complete"}, {"en", true}, {"mts", -1}, {"mp", 8}, {"p", 1}}});
    nlohmann::json config = {{"country", "DE"},
                             {"trackingEndpoint", server_.Url("/track")},
                             {"defaultEventsEnabled", true},
                             {"customEventsEnabled", true},
                             {"maxSessionLength", 1e9},
                             {"platformId", 1},
                             {"timestamp", 1767225600000},
                             {"defaultEvents", nlohmann::json::array()},
                             {"customEvents", rules}};
    server_.SetRoute(
        "GET", WimoPulseWrapper::CONFIG_PATH,
        engine::testing::ScriptedResponse::Text(200, config.dump(), "application/json"));
    // Changes a copy of the current settings, so the other hosts keep their values.
    engine::PublisherHostSettings hosts = engine::PublisherHosts::Get();
    hosts.analytics_config = server_.base();
    engine::PublisherHosts::Set(hosts);
    world_ = std::make_unique<engine::World>();
    WimoWORKS::SavedData::Init(true);
    // The native answers, as the tools component would deliver them.
    WimoWORKS::InstallRefererData referrer(
        std::string("utm_source=google-play&utm_medium=organic"));
    WimoPulseWrapper::OnReceivedInstallReferrer(&referrer);
    WimoPulseWrapper::OnReceivedDeviceID(std::string("5f0c6d1e-2b7a-4c39-9e84-a1d3f6b2c705"));
    engine::SceneObject::Create("WimoPulse")->AddComponent<WimoPulseWrapper>();
    // At most 600 steps of 1/60 s, 10 s of game time. Running out of steps is not reported here;
    // the caller must ask ready().
    for (int i = 0; i < 600 && !WimoPulseWrapper::IsInitialized(); ++i) Step();
  }
  ~Client() {
    // The wrapper is reset while the world and the server still exist. The server is a member, so
    // it outlives this whole body, and the folder is removed only after the world has ended.
    WimoPulseWrapper::Reset();
    world_.reset();
    engine::PublisherHosts::Reset();
    std::filesystem::remove_all(data_);
  }
  bool ready() const { return WimoPulseWrapper::IsInitialized(); }
  // Every POST answered and its results run.
  void Settle() {
    WimoPulseWrapper::WaitForRequests(10);
    WimoPulseWrapper::PollRequests();
  }
  void Step() {
    // Waits for the requests first, so that the step finds their answers instead of racing the
    // server.
    WimoPulseWrapper::WaitForRequests(10);
    world_->Step(1.0f / 60.0f);
  }

 private:
  std::string data_;
  std::shared_ptr<engine::ManualClock> clock_;
  engine::testing::LocalServer server_;
  std::unique_ptr<engine::World> world_;
};

void BM_TrackEvent(benchmark::State& state) {
  Client client;
  if (!client.ready()) {
    state.SkipWithError("the client did not initialise");
    return;
  }
  const EventParameters& params = SixParameters();
  constexpr int kBurst = 50;  // calls between two settles, well under the pool's 100
  // Four bursts of 50 make 200 untimed calls that fill the pool and grow the buffers, so the
  // counter shows the steady state.
  for (int warm = 0; warm < 4; ++warm) {
    for (int i = 0; i < kBurst; ++i)
      WimoPulseWrapper::TryTrackEvent("level_complete", &params, EventType::customEvent);
    client.Settle();
  }
  size_t allocations = 0, calls = 0;
  int in_burst = 0;
  for (auto _ : state) {
    // The two readings enclose the track call alone; what Settle allocates is left out of the
    // counter.
    size_t before = bench::ThreadAllocations();
    WimoPulseWrapper::TryTrackEvent("level_complete", &params, EventType::customEvent);
    allocations += bench::ThreadAllocations() - before;
    ++calls;
    // Settling after 50 calls keeps the unanswered events below the pool's size, and the pause
    // keeps the waiting out of the time.
    if (++in_burst == kBurst) {
      state.PauseTiming();
      client.Settle();
      in_burst = 0;
      state.ResumeTiming();
    }
  }
  // Answers a last, partly filled burst before the client is destroyed. With 2000 iterations there
  // is none, as 2000 is 40 full bursts.
  client.Settle();
  state.counters["allocs/call"] =
      benchmark::Counter(calls ? static_cast<double>(allocations) / static_cast<double>(calls) : 0);
}
// A fixed count, because the library would otherwise choose one from the timed part alone, and the
// untimed settles could make the run very long.
BENCHMARK(BM_TrackEvent)->Iterations(2000);

void BM_EventToJson(benchmark::State& state) {
  WimoPulseEvent e;
  Fill(e);
  // Declared outside the loop, so its buffer can be reused from one round to the next.
  std::string out;
  for (auto _ : state) {
    e.WriteJson(&out);
    benchmark::DoNotOptimize(out.data());
  }
  // Each round writes the same event, so the last length stands for all of them.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_EventToJson);

// The same object built and written with nlohmann-json, the peer to beat.
void BM_EventToJsonNlohmann(benchmark::State& state) {
  WimoPulseEvent e;
  Fill(e);
  std::string out;
  for (auto _ : state) {
    // The ordered variant keeps the keys in the order they are added here, where the plain json
    // type would sort them.
    nlohmann::ordered_json j;
    j["ev"] = e.eventName.Value();
    j["t"] = std::to_string(e.timeStamp);
    j["it"] = e.installTimeStamp.Value();
    j["uid"] = std::to_string(e.userID);
    j["sn"] = std::to_string(e.sessionNumber);
    j["aid"] = e.appID.Value();
    j["av"] = std::to_string(e.appVersionCode);
    j["c"] = e.country.Value();
    j["p"] = std::to_string(e.platform);
    j["did"] = e.deviceID.Value();
    j["wpmaj"] = std::to_string(e.majorVersion);
    j["wpmin"] = std::to_string(e.minorVersion);
    j["istn"] = e.installSourceName.Value();
    j["istm"] = e.installSourceMedium.Value();
    j["ists"] = e.installSourceSource.Value();
    // Both test ids are optional, and reading them unchecked relies on Fill having set them.
    j["abid"] = std::to_string(*e.abTestId);
    j["abv"] = std::to_string(*e.abTestVariantId);
    j["dt"] = DeviceTypeName(e.deviceType);
    nlohmann::ordered_json ep;
    for (const auto& [k, v] : SixParameters())
      if (v) ep[k] = *v;
    j["ep"] = std::move(ep);
    j["up"] = {{"m", "n"}};
    out = j.dump();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_EventToJsonNlohmann);

void BM_BatchBody100(benchmark::State& state) {
  std::vector<std::unique_ptr<WimoPulseEvent>> records;
  for (int i = 0; i < 100; ++i) {
    records.push_back(std::make_unique<WimoPulseEvent>());
    Fill(*records.back());
    // Each record's JSON is written before the loop, so this work is not part of the measured
    // time.
    records.back()->WriteJson(&records.back()->sendJson);
  }
  std::string body;
  for (auto _ : state) {
    EventSender::GeneratePostParam(records, "", &body);
    benchmark::DoNotOptimize(body.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_BatchBody100);

}  // namespace

BENCHMARK_MAIN();
