/*
 * Describes the performance display types to a component registry, pairing each listed member with
 * a name string. The graph section goes in as a record and the others as components. The tables of
 * the types whose headers appear here leave out working state, which those classes fill in
 * themselves at run time.
 */
#include "kit/console/performance/performance_types.h"

#include "engine/scene/field_table.h"
#include "kit/console/performance/graph.h"
#include "kit/console/performance/indicator.h"
#include "kit/console/performance/performance_monitor.h"
#include "kit/console/performance/performance_pop_up.h"

namespace WimoWORKS {

using engine::FieldTable;
namespace PM = PerformanceMonitor;
namespace G = PerformanceMonitor::Graph;

// Keeps no state of its own; everything goes into the registry passed in. The name strings are
// independent of the C++ identifiers: renaming a member leaves its registered name unchanged, and
// the compiler cannot notice a misspelt string. For UILineRenderer, PerformancePopUp and
// PerformanceMonitor the type string equals what TypeName returns, so change both together.
void RegisterPerformanceTypes(engine::ComponentRegistry& r) {
  // A section is a plain value, which the line renderer holds by copy in a vector, hence a record
  // and not a component.
  r.RegisterRecord<G::GraphVerticalSection>(
      "GraphVerticalSection", FieldTable<G::GraphVerticalSection>()
                                  .Field("color", &G::GraphVerticalSection::color)
                                  .Field("indicatorColor", &G::GraphVerticalSection::indicatorColor)
                                  .Field("size", &G::GraphVerticalSection::size)
                                  .Field("value", &G::GraphVerticalSection::value)
                                  .Field("textElement", &G::GraphVerticalSection::textElement));
  r.Register<G::Graph>("Graph",
                       FieldTable<G::Graph>()
                           .Field("color", &G::Graph::color)
                           .Field("raycastTarget", &G::Graph::raycastTarget)
                           .Field("sections", &G::Graph::sections)
                           .Field("backgroundRenderer", &G::Graph::backgroundRenderer)
                           .Field("lineRenderer", &G::Graph::lineRenderer)
                           .Field("labelTemplate", &G::Graph::labelTemplate)
                           .Field("secondsToSave", &G::Graph::secondsToSave)
                           .Field("bottomPadding", &G::Graph::bottomPadding)
                           .Field("useMaxValueForIndicator", &G::Graph::useMaxValueForIndicator));
  r.Register<G::BackgroundRenderer>(
      "BackgroundRenderer",
      FieldTable<G::BackgroundRenderer>()
          .Field("color", &G::BackgroundRenderer::color)
          .Field("raycastTarget", &G::BackgroundRenderer::raycastTarget)
          .Field("horizontalSection", &G::BackgroundRenderer::horizontalSection)
          .Field("labelTemplate", &G::BackgroundRenderer::labelTemplate));
  // dataLength takes effect in Init, which sizes the point row from it, and startValue is a
  // fraction of the drawn height there, not a graph value. Sections are absent because SetSections
  // delivers them.
  r.Register<G::UILineRenderer>("UILineRenderer",
                                FieldTable<G::UILineRenderer>()
                                    .Field("dataLength", &G::UILineRenderer::dataLength)
                                    .Field("lineWidth", &G::UILineRenderer::lineWidth)
                                    .Field("color", &G::UILineRenderer::color)
                                    .Field("startValue", &G::UILineRenderer::startValue));
  r.Register<PM::Indicator>("Indicator", FieldTable<PM::Indicator>()
                                             .Field("valueText", &PM::Indicator::valueText)
                                             .Field("image", &PM::Indicator::image)
                                             .Field("graph", &PM::Indicator::graph));
  // The first three members are inherited from WimoDragableUI, so their pointers have the base
  // class's type. The figures and character buffers are not listed, since Start and Refresh
  // rewrite them.
  r.Register<PM::PerformancePopUp>(
      "PerformancePopUp",
      FieldTable<PM::PerformancePopUp>()
          .Field("expandCollapseButton", &PM::PerformancePopUp::expandCollapseButton)
          .Field("expandCollapseButtonText", &PM::PerformancePopUp::expandCollapseButtonText)
          .Field("rootPanel", &PM::PerformancePopUp::rootPanel)
          .Field("frameIndicator", &PM::PerformancePopUp::frameIndicator)
          .Field("memoryIndicator", &PM::PerformancePopUp::memoryIndicator));
  // The leading :: is needed: inside WimoWORKS the bare name finds the namespace
  // PerformanceMonitor, not the global overlay class.
  r.Register<::PerformanceMonitor>("PerformanceMonitor",
                                   FieldTable<::PerformanceMonitor>()
                                       .Field("maxDeltaTime", &::PerformanceMonitor::maxDeltaTime)
                                       .Field("fpsUpdateRate", &::PerformanceMonitor::fpsUpdateRate)
                                       .Field("maxMsCount", &::PerformanceMonitor::maxMsCount));
}

}  // namespace WimoWORKS
