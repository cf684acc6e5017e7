/*
 * Builds the object trees the performance display tests run on and keeps process-wide state from
 * passing between tests. SetUp clears the tools statics and makes the canvas. A test then calls
 * Tools if it wants memory figures, followed by MakePopUp or MakeGraph, and steps the world so the
 * new components start. The builders return plain pointers to objects in the scene and delete
 * nothing themselves. TearDown takes the world down and then clears the statics, the library
 * registration and the Java registry.
 */
#pragma once
// A world with a 1024x768 overlay canvas (scale 1) and builders for the
// performance displays, made in code so each test shows its own layout.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/java/java_registry.h"
#include "engine/standins/wimo_tools/wimo_tools_library.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gl.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "kit/console/performance/graph.h"
#include "kit/console/performance/indicator.h"
#include "kit/console/performance/performance_pop_up.h"
#include "kit/foundation/tools/wimo_tools.h"

namespace performance_test {

namespace G = WimoWORKS::PerformanceMonitor::Graph;
namespace PM = WimoWORKS::PerformanceMonitor;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;

// These statics outlive a test's world, so the fixture clears them at both ends. A test that
// doesn't call Tools then starts without a tools component, which the test for unavailable memory
// relies on.
inline void ResetToolsStatics() {
  WimoWORKS::WimoTools::instance.reset();
  WimoWORKS::WimoTools::wimoTools.reset();
  WimoWORKS::WimoTools::isInitialized = false;
  engine::GL::Reset();
}

// `value` is the upper bound of the band: with bands 60, 30 and 15, a reading of 32.47 is above 30
// and so belongs to the 60 band.
inline G::GraphVerticalSection Band(int value, int size, engine::Color indicator = {}) {
  G::GraphVerticalSection s;
  s.value = value;
  s.size = size;
  s.color = engine::Color(0.2f, 0.2f, 0.2f, 1);
  s.indicatorColor = indicator;
  return s;
}

class PerformanceTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetToolsStatics();
    engine::Screen::SetResolution(1024, 768);
    canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }
  void TearDown() override {
    // The world goes first, so whatever its components do on the way out happens before the
    // statics and registries are cleared.
    EngineTest::TearDown();
    ResetToolsStatics();
    engine::standins::WimoToolsLibrary::Unregister();
    engine::JavaRegistry::Reset();
  }

  // A rectangle with a bottom-left pivot and anchor at `pos` of its parent's
  // bottom-left corner.
  static RectTransform* Rect(SceneObject* o, Vector2 pos, Vector2 size) {
    // Reuses a rectangle the object already has, so the helper works whether or not another
    // component brought one along.
    auto* r = o->GetComponent<RectTransform>();
    if (!r) r = o->AddComponent<RectTransform>();
    // With both anchors on one point the size delta is the size itself, and with a zero pivot the
    // position is that of the bottom-left corner.
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({0, 0});
    r->SetPivot({0, 0});
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(pos);
    return r;
  }

  // A graph at (100, 100) of the canvas, 300 wide, with the given bands
  // (unsorted is fine) and `labels` time labels. Not yet initialised.
  G::Graph* MakeGraph(std::vector<G::GraphVerticalSection> bands, int data_length = 60,
                      int labels = 0, engine::Transform* parent = nullptr) {
    // Without a parent the graph goes on the canvas; MakePopUp passes an indicator, and the (100,
    // 100) then counts from that indicator's corner.
    SceneObject* g = SceneObject::Create("Graph", parent ? parent : canvas->transform());
    Rect(g, {100, 100}, {300, 10});
    auto* graph = g->AddComponent<G::Graph>();
    graph->sections = std::move(bands);
    // Matches the background's y of 30 below. A label at -20 in the background, 20 high, thus
    // spans 10 to 30 of the graph, inside this padding.
    graph->bottomPadding = 30;
    SceneObject* bg = SceneObject::Create("Background", g->transform());
    Rect(bg, {0, 30}, {300, 10});
    auto* background = bg->AddComponent<G::BackgroundRenderer>();
    for (int i = 0; i < labels; ++i) {
      SceneObject* l = SceneObject::Create("Time", bg->transform());
      Rect(l, {0, -20}, {40, 20});
      background->horizontalSection.push_back(l->AddComponent<engine::Text>());
    }
    SceneObject* line = SceneObject::Create("Line", bg->transform());
    Rect(line, {0, 0}, {0, 0});
    auto* lr = line->AddComponent<G::UILineRenderer>();
    // With the default of 60 the samples have indices 0 to 59.
    lr->dataLength = data_length;
    lr->lineWidth = 4;
    lr->startValue = 0;
    graph->backgroundRenderer = background;
    graph->lineRenderer = lr;
    return graph;
  }

  // The stand-in tools library answering these memory figures, and the kit's
  // tools component over it.
  void Tools(int used_mb, int total_mb) {
    // The library is registered before the component is created, so the figures are there when it
    // starts. Negative figures pass through unchanged; the pop-up tests use -1 for one that is
    // unavailable.
    engine::standins::WimoToolsLibrary::Options options;
    options.used_memory_mb = used_mb;
    options.total_memory_mb = total_mb;
    engine::standins::WimoToolsLibrary::Register(options);
    SceneObject::Create("WimoTools")->AddComponent<WimoWORKS::WimoTools>();
  }

  // The graphs have no pointers of their own here: they are reached through `graph` of each
  // indicator, which is left unset when the pop-up is built without them.
  struct PopUpParts {
    PM::PerformancePopUp* popUp = nullptr;
    PM::Indicator* frame = nullptr;
    PM::Indicator* memory = nullptr;
    engine::Text* buttonText = nullptr;
  };
  // A header (40 high) with the expand button, and two indicators (30 high),
  // each with a graph when `graphs`; the panel starts at its children's
  // height plus the padding.
  PopUpParts MakePopUp(bool graphs) {
    PopUpParts p;
    SceneObject* panel = SceneObject::Create("PopUp");
    // Kept inactive while it is built, so that its components start with their references already
    // in place; the activation at the end sets them going together.
    panel->SetActive(false);
    panel->transform()->SetParent(canvas->transform(), false);
    // The header's 40 and two indicators of 30 make 100 of these 150.
    Rect(panel, {200, 300}, {400, 150});
    SceneObject* header = SceneObject::Create("Header", panel->transform());
    Rect(header, {0, 0}, {400, 40});
    auto* button = header->AddComponent<engine::Button>();
    SceneObject* label = SceneObject::Create("Label", header->transform());
    Rect(label, {0, 0}, {100, 40});
    p.buttonText = label->AddComponent<engine::Text>();
    auto make_indicator = [&](const char* name) {
      SceneObject* o = SceneObject::Create(name, panel->transform());
      Rect(o, {0, 0}, {400, 30});
      auto* ind = o->AddComponent<PM::Indicator>();
      SceneObject* t = SceneObject::Create("Text", o->transform());
      Rect(t, {0, 0}, {380, 30});
      ind->valueText = t->AddComponent<engine::Text>();
      SceneObject* swatch = SceneObject::Create("Swatch", o->transform());
      Rect(swatch, {380, 0}, {20, 30});
      ind->image = swatch->AddComponent<engine::Image>();
      if (graphs) {
        G::Graph* g = MakeGraph({Band(60, 50), Band(30, 25), Band(15, 25)}, 60, 0, o->transform());
        // Hidden from the start, which is the collapsed state the pop-up opens in.
        g->gameObject()->SetActive(false);
        ind->graph = g;
      }
      return ind;
    };
    p.frame = make_indicator("Frame");
    p.memory = make_indicator("Memory");
    p.popUp = panel->AddComponent<PM::PerformancePopUp>();
    p.popUp->expandCollapseButton = button;
    p.popUp->expandCollapseButtonText = p.buttonText;
    p.popUp->frameIndicator = p.frame;
    p.popUp->memoryIndicator = p.memory;
    panel->SetActive(true);
    return p;
  }

  static std::string Text(const PM::Indicator* i) { return i->valueText->text; }

  SceneObject* canvas = nullptr;
};

}  // namespace performance_test
