#pragma once
// An interface element that places the browser library's web subview over
// its rectangle.
//
// The rectangle is `rect`, in the object's local space; its world positions
// are taken as screen pixels with the origin at the bottom left (the canvas
// that holds the element is expected to map world units to pixels). The
// margins passed to the library are the distances from that rectangle's
// axis-aligned bounds to the screen's edges, truncated toward zero.
//
// At most one element owns the subview (`currentInstance`): it shows the
// subview when enabled and hides it (keeping its content) when disabled; a
// second element enabled meanwhile logs a warning and deactivates its object.
// A change of the rectangle or of its world placement resizes the subview.
// Main thread.

#include <array>
#include <string>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"
#include "engine/scene/field_table.h"

namespace WimoWORKS::IABrowser {

class UIWebView : public engine::Component {
 public:
  // Back to the state at process start (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
  UIWebView();

  // The element's rectangle in local space, and the colour it is drawn in.
  engine::Rect rect;
  engine::Color color = engine::Color::white();

  // x = left margin, y = bottom margin, in screen pixels.
  engine::Vector2 minCorner;
  // x = right margin, y = top margin, in screen pixels.
  engine::Vector2 maxCorner;
  // Each script callback text of the browser while this element owns the subview.
  engine::Event<const std::string&> OnJsValueReceived;
  static inline engine::Ref<UIWebView> currentInstance;
  // The rectangle's corners in world space, from the last recalculation.
  std::array<engine::Vector3, 4> worldCorner;

  void SetLink(const std::string& url);
  void SetHtml(const std::string& html);
  // Changes the rectangle; the subview follows.
  void SetRect(const engine::Rect& r);
  void RecalculatePoints();

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  const char* TypeName() const override { return "UIWebView"; }

  static engine::FieldTable<UIWebView> Fields();

 private:
  void GetWorldCorners(std::array<engine::Vector3, 4>& corners) const;
  // What the element does when its geometry is rebuilt.
  void Rebuild();
  void ShowMargins(bool resize);

  engine::EventHandle js_handler_ = 0;
};

}  // namespace WimoWORKS::IABrowser
