// Cost of web requests against a local server: 100 sequential small GETs
// (target: under 1 s), against cpp-httplib's own blocking client as the
// baseline, and the cost of polling a pending request (target: under 1 us).

#include <benchmark/benchmark.h>
#include <httplib.h>

#include "engine/net/web_request.h"
#include "engine/testing/local_server.h"

namespace {

using engine::WebRequest;
using engine::testing::LocalServer;
using engine::testing::ScriptedResponse;

// All three benchmarks talk to a LocalServer inside the same process, so no outside network
// affects the times. Two of them fetch the same small JSON a hundred times in a row, through
// WebRequest and through the httplib client, and can be compared directly. The third holds one
// request open and times only the questions asked of it.
void BM_HundredSequentialGets(benchmark::State& state) {
  LocalServer server;
  server.SetRoute("GET", "/small",
                  ScriptedResponse::Text(200, "{\"status\":\"success\"}", "application/json"));
  const std::string url = server.Url("/small");
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      WebRequest req = WebRequest::Get(url);
      req.Send();
      // Wait comes first, so the result is read only once the request has finished within its 10
      // seconds.
      if (!req.Wait(10) || req.result() != engine::WebRequestResult::Success) {
        state.SkipWithError("request failed");
        return;
      }
      benchmark::DoNotOptimize(req.text().size());
    }
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_HundredSequentialGets)->Unit(benchmark::kMillisecond);

void BM_HundredSequentialGets_HttplibClientBaseline(benchmark::State& state) {
  LocalServer server;
  server.SetRoute("GET", "/small",
                  ScriptedResponse::Text(200, "{\"status\":\"success\"}", "application/json"));
  // One client object serves all the requests, while the WebRequest loop makes a new object for
  // each.
  httplib::Client client("127.0.0.1", server.port());
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      auto res = client.Get("/small");
      if (!res || res->status != 200) {
        state.SkipWithError("request failed");
        return;
      }
      benchmark::DoNotOptimize(res->body.size());
    }
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_HundredSequentialGets_HttplibClientBaseline)->Unit(benchmark::kMillisecond);

void BM_PollPendingRequest(benchmark::State& state) {
  LocalServer server;
  server.SetRoute("GET", "/never", ScriptedResponse::Never());
  WebRequest req = WebRequest::Get(server.Url("/never"));
  req.Send();
  // Polling starts once the server has the request, so connecting is not part of what is measured.
  server.WaitForRequests(1, 10);
  for (auto _ : state) {
    benchmark::DoNotOptimize(req.isDone());
    benchmark::DoNotOptimize(req.result());
  }
  // The route never answers, so the request must be aborted; the Wait then lets it finish before
  // the server is destroyed.
  req.Abort();
  req.Wait(10);
}
BENCHMARK(BM_PollPendingRequest)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
