#pragma once
// One read-out line of the performance pop-up: a text, a colour swatch and
// an optional graph below them that expanding shows and collapsing hides.

#include <cstddef>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "kit/console/performance/graph.h"

namespace WimoWORKS::PerformanceMonitor {

class Indicator : public engine::Component {
 public:
  engine::Ref<engine::Text> valueText;
  engine::Ref<engine::Image> image;
  engine::Ref<Graph::Graph> graph;
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Vector2 size;

  void SetValue(engine::Color color, const std::string& value);
  // The text is copied into the label's own buffer; nothing is allocated once
  // the label has held a text of this length.
  void SetValue(const char* text, size_t length, float value);
  void Expand();
  void Collapse();
  void Resize(bool expand);

  void Start() override;
  const char* TypeName() const override { return "Indicator"; }
};

}  // namespace WimoWORKS::PerformanceMonitor
