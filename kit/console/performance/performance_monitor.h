#pragma once
// The frame-time overlay: a bar chart of the last frames (one column per
// frame, `maxDeltaTime` filling a column) scrolling across the lower left,
// and a frames-per-second label across the top. Placing the component in a
// scene turns it on: the first copy of the run builds the persistent overlay
// on a canvas of its own, and every starting copy then removes itself. On a
// touch platform a tap in the top-left corner hides or shows the chart.

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/render/texture2d.h"
#include "engine/ui/gui_behaviour.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask_2d.h"

class PerformanceMonitor : public engine::Component, public engine::GuiBehaviour {
 public:
  float maxDeltaTime = 0.1f;
  float fpsUpdateRate = 1;
  int maxMsCount = 300;
  int msCount = 0;
  float fps = 0;
  float deltaTime = 0;
  int frameCount = 0;
  std::shared_ptr<engine::Texture2D> texture1;
  std::shared_ptr<engine::Texture2D> texture2;
  std::shared_ptr<engine::Texture2D> currentTexture;
  engine::Color backgroundColor;
  engine::Ref<engine::SceneObject> canvas;
  engine::Ref<engine::RawImage> rawImage1;
  engine::Ref<engine::RawImage> rawImage2;
  engine::Ref<engine::RectMask2D> rectMask2D;
  bool created = false;

  void AddComponents(engine::SceneObject* canvas_object);
  void CalculateFps();
  void LogUpdate();
  void CheckToTurnOffOnGraph();
  static void MoveImages(engine::RawImage* image);
  // The label's font size and rectangle for the current screen.
  static int LabelFontSize();
  static engine::Rect LabelRect();
  std::string LabelText() const;

  void Start() override;
  void Update() override;
  void OnGUI() override;
  const char* TypeName() const override { return "PerformanceMonitor"; }

 private:
  static engine::SceneObject* CreateCanvas();
  void CreateImages();
  void CreateImageAndTexture(std::shared_ptr<engine::Texture2D>& texture,
                             engine::Ref<engine::RawImage>& image);
  void ApplyToggleRule(float y);
};
