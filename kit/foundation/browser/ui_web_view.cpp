/*
 * Keeps the browser's subview aligned with a canvas rectangle. OnEnable claims the shared
 * currentInstance, measures the rectangle, shows the subview and starts forwarding script
 * callbacks; OnDisable undoes this. In between, mesh rebuilds and LateUpdate both lead to Follow,
 * which measures again and resizes only when the whole-pixel margins differ from those last sent,
 * kept in shown_.
 */
#include "kit/foundation/browser/ui_web_view.h"

#include <algorithm>

#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "kit/foundation/browser/wimo_in_app_browser.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS::IABrowser {

using engine::Vector3;

UIWebView::UIWebView() {
  worldCorner.fill(Vector3());
}

engine::FieldTable<UIWebView> UIWebView::Fields() {
  return engine::FieldTable<UIWebView>()
      .Field("color", &UIWebView::color)
      .Field("raycastTarget", &UIWebView::raycastTarget);
}

void UIWebView::SetLink(const std::string& url) {
  WimoInAppBrowser::instance().OpenSubviewUrl(url);
}

void UIWebView::SetHtml(const std::string& html) {
  WimoInAppBrowser::instance().OpenSubviewHtml(html);
}

void UIWebView::Awake() {
  if (!rectTransform()) gameObject()->AddComponent<engine::RectTransform>();
}

void UIWebView::GetScreenCorners(std::array<Vector3, 4>& corners) const {
  engine::RectTransform* rt = rectTransform();
  // Without a RectTransform all four corners collapse to the object's position, giving a rectangle
  // of zero size.
  if (!rt) {
    corners.fill(transform()->position());
    return;
  }
  // An overlay canvas's world space is screen pixels; a camera's canvas goes through its camera.
  engine::Canvas* c = canvas();
  // Layout runs before the corners are read, so they reflect the current canvas size and not that
  // of an earlier layout.
  if (c) c->Layout();
  Vector3 world[4];
  rt->GetWorldCorners(world);
  const engine::Matrix4x4 to_screen = c ? c->worldToTargetMatrix() : engine::Matrix4x4::identity();
  for (int i = 0; i < 4; ++i) corners[i] = to_screen.MultiplyPoint(world[i]);
}

void UIWebView::RecalculatePoints() {
  GetScreenCorners(worldCorner);
  float min_x = worldCorner[0].x, max_x = worldCorner[0].x;
  float min_y = worldCorner[0].y, max_y = worldCorner[0].y;
  // The minimum and maximum are taken over all four corners because a rotated or mirrored
  // rectangle need not have corner 0 at its bottom left.
  for (const Vector3& c : worldCorner) {
    min_x = std::min(min_x, c.x);
    max_x = std::max(max_x, c.x);
    min_y = std::min(min_y, c.y);
    max_y = std::max(max_y, c.y);
  }
  const float width = max_x - min_x;
  const float height = max_y - min_y;
  minCorner = engine::Vector2(min_x, min_y);
  // On a 1080 x 1920 screen, a rectangle from (100, 200) to (980, 1700) is 880 x 1500, so right is
  // 1080 - 100 - 880 = 100 and top is 1920 - 200 - 1500 = 220. A rectangle reaching past an edge
  // gives a negative margin there.
  maxCorner = engine::Vector2(static_cast<float>(engine::Screen::width()) - min_x - width,
                              static_cast<float>(engine::Screen::height()) - min_y - height);
}

std::array<int, 4> UIWebView::WholeMargins() const {
  // Truncation toward zero, as the library takes whole pixels.
  return {static_cast<int>(maxCorner.y), static_cast<int>(minCorner.y),
          static_cast<int>(minCorner.x), static_cast<int>(maxCorner.x)};
}

void UIWebView::OnEnable() {
  if (currentInstance) {
    Logging::WimoLogger::LogWarning(
        "Only one instance can be active at the time. Disabling latest...");
    gameObject()->SetActive(false);
    return;
  }
  currentInstance = this;
  Graphic::OnEnable();
  RecalculatePoints();
  shown_ = WholeMargins();
  WimoInAppBrowser::instance().Show(shown_[0], shown_[1], shown_[2], shown_[3]);
  js_handler_ = WimoInAppBrowser::instance().BrowserJSCallbackEvent.Add(
      [this](const std::string& text) { OnJsValueReceived.Invoke(text); });
}

void UIWebView::OnDisable() {
  Graphic::OnDisable();
  // An element that was refused in OnEnable also gets here when it is deactivated; it must not
  // hide the subview that the owner is using.
  if (currentInstance.get() != this) return;
  WimoInAppBrowser& b = WimoInAppBrowser::instance();
  // The handler captures this element's pointer, so it must be gone before the element is.
  b.BrowserJSCallbackEvent.Remove(js_handler_);
  js_handler_ = 0;
  b.Hide();
  currentInstance.reset();
}

void UIWebView::Follow() {
  if (currentInstance.get() != this) return;
  RecalculatePoints();
  const std::array<int, 4> now = WholeMargins();
  // Movement within a pixel sends nothing: a left margin going from 100.2 to 100.6 stays 100.
  if (now == shown_) return;
  shown_ = now;
  WimoInAppBrowser::instance().Resize(now[0], now[1], now[2], now[3]);
}

void UIWebView::OnPopulateMesh(engine::VertexHelper& vh) {
  Graphic::OnPopulateMesh(vh);
  Follow();
}

void UIWebView::LateUpdate() {
  // A new canvas scale or screen size moves the corners without changing the local rectangle.
  if (currentInstance.get() != this) return;
  std::array<Vector3, 4> now;
  GetScreenCorners(now);
  // Corners are compared first, so a still rectangle costs no margin calculation or bridge call.
  if (now != worldCorner) Follow();
}

void UIWebView::Reset() {
  currentInstance = {};
}

}  // namespace WimoWORKS::IABrowser
