#pragma once
// An interface element on a canvas that places the browser library's web
// subview over its rectangle, and draws that rectangle in its colour like
// any plain interface graphic.
//
// The rectangle is the element's RectTransform (added when missing), laid
// out by its canvas from the screen and the canvas scaler. Its corners are
// taken to screen pixels (origin bottom left) through the canvas; the
// margins passed to the library are the distances from their axis-aligned
// bounds to the screen's edges, truncated toward zero. When the layout
// changes (the element's rectangle, its placement, the canvas scale or the
// screen size) the subview is resized to the new margins.
//
// At most one element owns the subview (`currentInstance`): it shows the
// subview when enabled and hides it (keeping its content) when disabled; a
// second element enabled meanwhile logs a warning and deactivates its object.
// Main thread.

#include <array>
#include <string>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"
#include "engine/scene/field_table.h"
#include "engine/ui/graphic.h"

namespace WimoWORKS::IABrowser {

class UIWebView : public engine::Graphic {
 public:
  // Back to the state at process start (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
  UIWebView();

  // x = left margin, y = bottom margin, in screen pixels.
  engine::Vector2 minCorner;
  // x = right margin, y = top margin, in screen pixels.
  engine::Vector2 maxCorner;
  // Each script callback text of the browser while this element owns the subview.
  engine::Event<const std::string&> OnJsValueReceived;
  static inline engine::Ref<UIWebView> currentInstance;
  // The rectangle's corners in screen pixels, from the last recalculation.
  std::array<engine::Vector3, 4> worldCorner;

  void SetLink(const std::string& url);
  void SetHtml(const std::string& html);
  // Margins from the rectangle as it is laid out now.
  void RecalculatePoints();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  const char* TypeName() const override { return "UIWebView"; }

  static engine::FieldTable<UIWebView> Fields();

 protected:
  // The plain rectangle; a rebuilt rectangle also resizes the subview.
  void OnPopulateMesh(engine::VertexHelper& vh) override;

 private:
  void GetScreenCorners(std::array<engine::Vector3, 4>& corners) const;
  // Top, bottom, left, right as the library takes them.
  std::array<int, 4> WholeMargins() const;
  // Recalculates and resizes the subview when its margins changed.
  void Follow();

  engine::EventHandle js_handler_ = 0;
  std::array<int, 4> shown_{};
};

}  // namespace WimoWORKS::IABrowser
