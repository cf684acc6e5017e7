#include "kit/foundation/browser/ui_web_view.h"

#include <algorithm>

#include "engine/core/screen.h"
#include "kit/foundation/browser/wimo_in_app_browser.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS::IABrowser {

using engine::Vector3;

UIWebView::UIWebView() {
  worldCorner.fill(Vector3());
}

engine::FieldTable<UIWebView> UIWebView::Fields() {
  return engine::FieldTable<UIWebView>()
      .Field("rect", &UIWebView::rect)
      .Field("color", &UIWebView::color);
}

void UIWebView::SetLink(const std::string& url) {
  WimoInAppBrowser::instance().OpenSubviewUrl(url);
}

void UIWebView::SetHtml(const std::string& html) {
  WimoInAppBrowser::instance().OpenSubviewHtml(html);
}

void UIWebView::GetWorldCorners(std::array<Vector3, 4>& corners) const {
  // Bottom left, top left, top right, bottom right.
  const Vector3 local[4] = {{rect.xMin(), rect.yMin(), 0},
                            {rect.xMin(), rect.yMax(), 0},
                            {rect.xMax(), rect.yMax(), 0},
                            {rect.xMax(), rect.yMin(), 0}};
  for (int i = 0; i < 4; ++i) corners[i] = transform()->TransformPoint(local[i]);
}

void UIWebView::RecalculatePoints() {
  GetWorldCorners(worldCorner);
  float min_x = worldCorner[0].x, max_x = worldCorner[0].x;
  float min_y = worldCorner[0].y, max_y = worldCorner[0].y;
  for (const Vector3& c : worldCorner) {
    min_x = std::min(min_x, c.x);
    max_x = std::max(max_x, c.x);
    min_y = std::min(min_y, c.y);
    max_y = std::max(max_y, c.y);
  }
  const float width = max_x - min_x;
  const float height = max_y - min_y;
  minCorner = engine::Vector2(min_x, min_y);
  maxCorner = engine::Vector2(static_cast<float>(engine::Screen::width()) - min_x - width,
                              static_cast<float>(engine::Screen::height()) - min_y - height);
}

void UIWebView::ShowMargins(bool resize) {
  // Truncation toward zero, as the library takes whole pixels.
  const int top = static_cast<int>(maxCorner.y);
  const int bottom = static_cast<int>(minCorner.y);
  const int left = static_cast<int>(minCorner.x);
  const int right = static_cast<int>(maxCorner.x);
  WimoInAppBrowser& b = WimoInAppBrowser::instance();
  if (resize)
    b.Resize(top, bottom, left, right);
  else
    b.Show(top, bottom, left, right);
}

void UIWebView::OnEnable() {
  if (currentInstance) {
    Logging::WimoLogger::LogWarning(
        "Only one instance can be active at the time. Disabling latest...");
    gameObject()->SetActive(false);
    return;
  }
  currentInstance = this;
  RecalculatePoints();
  ShowMargins(false);
  js_handler_ = WimoInAppBrowser::instance().BrowserJSCallbackEvent.Add(
      [this](const std::string& text) { OnJsValueReceived.Invoke(text); });
}

void UIWebView::OnDisable() {
  if (currentInstance.get() != this) return;
  WimoInAppBrowser& b = WimoInAppBrowser::instance();
  b.BrowserJSCallbackEvent.Remove(js_handler_);
  js_handler_ = 0;
  b.Hide();
  currentInstance.reset();
}

void UIWebView::Rebuild() {
  RecalculatePoints();
  ShowMargins(true);
}

void UIWebView::SetRect(const engine::Rect& r) {
  rect = r;
  if (currentInstance.get() == this) Rebuild();
}

void UIWebView::LateUpdate() {
  if (currentInstance.get() != this) return;
  std::array<Vector3, 4> now;
  GetWorldCorners(now);
  if (now != worldCorner) Rebuild();
}

void UIWebView::Reset() {
  currentInstance = {};
}

}  // namespace WimoWORKS::IABrowser
