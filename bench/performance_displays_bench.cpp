// The performance displays' per-frame work: the pop-up's update with both
// graphs storing a value every frame (target under 1 us and no heap
// allocation: the "allocs" counter), a 300-point line taking a value (under
// 1 us, no allocation), and the frame-time overlay painting its column of 600
// pixels and marking the texture changed (under 20 us).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "bench/support/allocation_counter.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "kit/console/performance/graph.h"
#include "kit/console/performance/indicator.h"
#include "kit/console/performance/performance_monitor.h"
#include "kit/console/performance/performance_pop_up.h"
#include "kit/foundation/tools/wimo_tools.h"
#include "kit/foundation/tools/wimo_tools_dummy.h"


namespace {

namespace G = WimoWORKS::PerformanceMonitor::Graph;
namespace PM = WimoWORKS::PerformanceMonitor;
using engine::SceneObject;

// Fixed memory figures, so the pop-up's own work is what is measured.
class FixedMemoryTools : public WimoWORKS::WimoToolsDummy {
 public:
  int32_t GetCurrentlyUsedMemory() override { return 1234; }
  int32_t GetTotalAvailableMemory() override { return 3800; }
};

// Both anchors and the pivot sit at the same corner, so size is the rectangle's own size and does
// not stretch with the parent, and pos is the offset from the parent's corner.
engine::RectTransform* Rect(SceneObject* o, engine::Vector2 pos, engine::Vector2 size) {
  auto* r = o->AddComponent<engine::RectTransform>();
  r->SetAnchorMin({0, 0});
  r->SetAnchorMax({0, 0});
  r->SetPivot({0, 0});
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(pos);
  return r;
}

G::GraphVerticalSection Band(int value, int size) {
  G::GraphVerticalSection s;
  s.value = value;
  s.size = size;
  return s;
}

// Builds Graph, then Background inside it, then Line inside that, and wires the references between
// them. The background starts at 30 and is 100 high, so it ends at the graph's full height of 130.
// The graph is returned without Init having been called here.
G::Graph* MakeGraph(engine::Transform* parent, int data_length) {
  SceneObject* g = SceneObject::Create("Graph", parent);
  Rect(g, {0, 0}, {300, 130});
  auto* graph = g->AddComponent<G::Graph>();
  // Values run from high to low, and the sizes 50, 25 and 25 add up to 100.
  graph->sections = {Band(60, 50), Band(30, 25), Band(15, 25)};
  SceneObject* bg = SceneObject::Create("Background", g->transform());
  Rect(bg, {0, 30}, {300, 100});
  graph->backgroundRenderer = bg->AddComponent<G::BackgroundRenderer>();
  SceneObject* line = SceneObject::Create("Line", bg->transform());
  Rect(line, {0, 0}, {0, 0});
  auto* lr = line->AddComponent<G::UILineRenderer>();
  // Set before the caller's next world step or Init call, so the line has its length by then.
  lr->dataLength = data_length;
  graph->lineRenderer = lr;
  return graph;
}

struct Scene {
  // Members are built in order of declaration, so the world must stay above the canvas that is
  // created in it.
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  SceneObject* canvas = SceneObject::Create("Canvas");
  Scene() {
    canvas->AddComponent<engine::Canvas>();
    world->Step(1.0f / 60);
  }
  // The body runs before the world member is destroyed. Both pointers are static; without the
  // reset, the fixed-memory tools of one benchmark would still be there in the next.
  ~Scene() {
    WimoWORKS::WimoTools::instance.reset();
    WimoWORKS::WimoTools::wimoTools.reset();
  }
};

void BM_PopUpFrameUpdate(benchmark::State& state) {
  Scene scene;
  // Put in place before the WimoTools component is added and before any world step.
  WimoWORKS::WimoTools::wimoTools = std::make_shared<FixedMemoryTools>();
  SceneObject::Create("WimoTools")->AddComponent<WimoWORKS::WimoTools>();
  SceneObject* panel = SceneObject::Create("PopUp", scene.canvas->transform());
  Rect(panel, {100, 100}, {400, 400});
  PM::PerformancePopUp* popUp = panel->AddComponent<PM::PerformancePopUp>();
  // Builds the same indicator twice and stores each through the address of the pop-up's field, so
  // the two differ only in which field holds them.
  for (auto* slot : {&popUp->frameIndicator, &popUp->memoryIndicator}) {
    SceneObject* o = SceneObject::Create("Indicator", panel->transform());
    Rect(o, {0, 0}, {400, 30});
    auto* ind = o->AddComponent<PM::Indicator>();
    SceneObject* t = SceneObject::Create("Text", o->transform());
    Rect(t, {0, 0}, {400, 30});
    ind->valueText = t->AddComponent<engine::Text>();
    ind->graph = MakeGraph(o->transform(), 60);
    *slot = ind;
  }
  // First-frame work happens in these untimed steps, before the period is read and the allocations
  // are counted.
  scene.world->Step(1.0f / 60);
  scene.world->Step(1.0f / 60);
  // A whole period per frame: both graphs store and shift every time.
  const float period = popUp->frameIndicator->graph->lineRenderer->minTimeForElement;
  // Taken after all setup, so the difference below covers the loop and not the building of the
  // scene.
  const long before = bench::ProcessAllocations();
  for (auto _ : state) {
    // Advances the clock without stepping the world, so only Refresh does work in the frame.
    engine::Time::BeginFrame(period);
    popUp->Refresh();
  }
  // kAvgIterations divides by the iteration count: 500 allocations over 1000 iterations show as
  // 0.5.
  state.counters["allocs"] =
      benchmark::Counter(double(bench::ProcessAllocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PopUpFrameUpdate);

void BM_LineAddValue300(benchmark::State& state) {
  Scene scene;
  G::Graph* graph = MakeGraph(scene.canvas->transform(), 300);
  scene.world->Step(1.0f / 60);
  graph->Init();
  // Fetched once, so the loop does not go through the graph's reference each time.
  G::UILineRenderer* lr = graph->lineRenderer.get();
  float value = 0;
  const long before = bench::ProcessAllocations();
  for (auto _ : state) {
    engine::Time::BeginFrame(lr->minTimeForElement);
    lr->AddValue(value);
    // Climbs 0, 1.5, 3 and so on up to 70.5, the first value above 70, then returns to 0. The
    // 48-value cycle passes the section values 15, 30 and 60.
    value = value > 70 ? 0 : value + 1.5f;
  }
  state.counters["allocs"] =
      benchmark::Counter(double(bench::ProcessAllocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LineAddValue300);

void BM_OverlayLogUpdate(benchmark::State& state) {
  Scene scene;
  // This PerformanceMonitor is a class at global scope, not the WimoWORKS::PerformanceMonitor
  // namespace that PM stands for.
  SceneObject::Create("Copy")->AddComponent<PerformanceMonitor>();
  scene.world->Step(1.0f / 60);
  PerformanceMonitor* m = nullptr;
  // The monitor to time is the one flagged as created, which need not be the component added
  // above, so it is searched for after the step. If several match, the last one is used.
  for (auto* c : SceneObject::FindObjectsOfType<PerformanceMonitor>(true))
    if (c->created) m = c;
  if (!m) {
    state.SkipWithError("no overlay");
    return;
  }
  for (auto _ : state) m->LogUpdate();
}
BENCHMARK(BM_OverlayLogUpdate);

}  // namespace

BENCHMARK_MAIN();
