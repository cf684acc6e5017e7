#pragma once
// The line of a scrolling graph: a fixed row of points whose heights shift
// left as values arrive (at most one stored value per `minTimeForElement`
// seconds), drawn in screen pixels with the immediate-mode GL after every
// frame. Adding a value allocates nothing. A layout with fewer than two
// points or a drawn height of 0 or less stores and draws nothing.

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/ui/rect_transform.h"
#include "kit/console/performance/graph_vertical_section.h"

namespace WimoWORKS::PerformanceMonitor::Graph {

class UILineRenderer : public engine::Component {
 public:
  int dataLength = 60;
  std::vector<engine::Vector2> data;
  float lineWidth = 2;
  engine::Color color = engine::Color::white();
  float startValue = 0;
  std::shared_ptr<engine::Material> lineMaterial;
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::RectTransform> parentRectTransform;
  std::vector<GraphVerticalSection> sections;
  float canvasScaleFactor = 1;
  engine::Vector2 minCorner;
  engine::Vector2 maxCorner;
  float maxVerticalValue = 1;
  float spaceBetweenPoints = 0;
  float minTimeForElement = 1;
  float lastUpdated = 0;
  int totalSectionsSize = 0;
  float minValue = 0;
  float maxValue = 0;
  engine::Color minValueColor = engine::Color::white();
  engine::Color maxValueColor = engine::Color::white();

  void Init(float secondsToSave, engine::RectTransform* background);
  void SetSections(const std::vector<GraphVerticalSection>& list);
  void AddValue(float value);
  float RecalculateValue(float value) const;
  engine::Color GetColorForGraphValue(float height) const;
  void RecalculateMinValue();
  void RecalculateMaxValue();
  void RenderGraph();
  void DrawQuads() const;
  bool TryGetIndex(int& index) const;
  static void GLVector(float x, float y);

  float MinValue() const { return minValue; }
  float MaxValue() const { return maxValue; }
  engine::Color MinValueColor() const { return minValueColor; }
  engine::Color MaxValueColor() const { return maxValueColor; }
  static float CurrentTime();
  // The drawn height in screen pixels.
  float Height() const { return maxCorner.y - minCorner.y; }

  void OnEnable() override;
  void Update() override;
  const char* TypeName() const override { return "UILineRenderer"; }

 private:
  bool Usable() const { return data.size() >= 2 && Height() > 0; }
  int Steps() const;
  void UpdateCorners();
};

}  // namespace WimoWORKS::PerformanceMonitor::Graph
