/*
 * Measures the frame rate and draws each frame's duration as a bar in one of two textures that
 * scroll left behind a mask. A monitor placed in a scene only bootstraps: its Start creates a
 * lasting canvas with a second monitor on it and then destroys itself. From then on each Update
 * computes the rate, writes one column, checks for the toggle touch and moves both images by one
 * unit. OnGUI prints the rate as text.
 */
#include "kit/console/performance/performance_monitor.h"

#include <cstdio>

#include "engine/core/application.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/gui.h"
#include "engine/ui/gui_style.h"
#include "engine/ui/rect_transform.h"
#include "kit/foundation/time_utils.h"

namespace {
constexpr float kCornerWidth = 0.12f;
constexpr float kCornerTop = 0.935f;
const engine::Color32 kBar{0, 255, 0, 255};
}  // namespace

engine::SceneObject* PerformanceMonitor::CreateCanvas() {
  engine::SceneObject* o = engine::SceneObject::Create("PerformanceMonitorCanvas");
  o->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::ScreenSpaceOverlay;
  return o;
}

void PerformanceMonitor::Start() {
  // The monitor on the canvas already has created set, so it stops here instead of building
  // another canvas and destroying itself.
  if (created) return;
  // The search counts this component too, so fewer than two means that no other monitor exists.
  if (engine::SceneObject::FindObjectsOfType<PerformanceMonitor>(true).size() < 2) {
    engine::SceneObject* c = CreateCanvas();
    transform()->SetParent(nullptr);
    engine::DontDestroyOnLoad(c);
    c->AddComponent<PerformanceMonitor>()->AddComponents(c);
  }
  engine::Destroy(this);
}

void PerformanceMonitor::AddComponents(engine::SceneObject* canvas_object) {
  canvas = canvas_object;
  CreateImages();
  // Set within the same call that adds the component, before its Start can run.
  created = true;
}

void PerformanceMonitor::CreateImages() {
  engine::SceneObject* c = canvas.get();
  if (!c) return;
  const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
  auto* scaler = c->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
  // The reference equals the current screen size, so one canvas unit is one pixel at the size the
  // screen has now.
  scaler->referenceResolution = {w, h};
  scaler->screenMatchMode = engine::ScreenMatchMode::MatchWidthOrHeight;
  if (auto* cv = c->GetComponent<engine::Canvas>()) cv->Layout();

  engine::SceneObject* mask = engine::SceneObject::Create("Mask", c->transform());
  auto* rect = mask->AddComponent<engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetSizeDelta({float(maxMsCount), float(2 * maxMsCount)});
  // The anchors are at the bottom-left corner. With a centred pivot, adding half the width leaves
  // a left margin of 2.5% of the screen, or 25 pixels on a width of 1000.
  rect->SetAnchoredPosition(
      {w * 0.025f + float(maxMsCount) * 0.5f, h * 0.025f + float(maxMsCount / 4)});
  // The textures are twice as high as wide; this scale flattens the bars on screen without
  // changing the drawing code.
  mask->transform()->SetLocalScale({1, 0.15f, 1});
  rectMask2D = mask->AddComponent<engine::RectMask2D>();

  // The mask and the background colour must both be set before the images are made, because
  // CreateImageAndTexture parents to the one and fills with the other.
  backgroundColor = engine::Color(0, 0, 0, 0.2f);
  CreateImageAndTexture(texture1, rawImage1);
  CreateImageAndTexture(texture2, rawImage2);
  if (auto* r = rawImage2 ? rawImage2->rectTransform() : nullptr) {
    const engine::Vector2 a = r->anchoredPosition();
    // The images start 300 units apart, and MoveImages keeps that distance as each wraps round.
    r->SetAnchoredPosition({a.x + 300, a.y});
  }
  currentTexture = texture2;
}

void PerformanceMonitor::CreateImageAndTexture(std::shared_ptr<engine::Texture2D>& texture,
                                               engine::Ref<engine::RawImage>& image) {
  engine::SceneObject* o =
      engine::SceneObject::Create("RawImage", rectMask2D ? rectMask2D->transform() : nullptr);
  auto* rect = o->AddComponent<engine::RectTransform>();
  rect->SetAnchoredPosition({0, 0});
  auto* raw = o->AddComponent<engine::RawImage>();
  texture = engine::Texture2D::Create(maxMsCount, 2 * maxMsCount);
  // Point filtering keeps neighbouring one-pixel columns from blending.
  texture->filterMode = engine::FilterMode::Point;
  texture->Fill(engine::Color32::From(backgroundColor));
  texture->Apply();
  raw->texture = texture;
  rect->SetSizeDelta({float(texture->width()), float(texture->height())});
  o->transform()->SetLocalScale({1, 1, 1});
  image = raw;
}

void PerformanceMonitor::Update() {
  CalculateFps();
  LogUpdate();
  CheckToTurnOffOnGraph();
  MoveImages(rawImage1.get());
  MoveImages(rawImage2.get());
}

void PerformanceMonitor::CalculateFps() {
  frameCount += 1;
  deltaTime += WimoWORKS::TimeUtils::capped_unscaled_delta_time();
  // A rate of zero or less falls back to one update a second.
  const float period = fpsUpdateRate > 0 ? 1 / fpsUpdateRate : 1;
  if (deltaTime > period) {
    fps = float(frameCount) / deltaTime;
    frameCount = 0;
    // The excess carries into the next period. At 4 updates a second the period is 0.25; 16 frames
    // lasting 0.256 seconds give 62.5 fps and leave 0.006.
    deltaTime -= period;
  }
}

void PerformanceMonitor::LogUpdate() {
  engine::Texture2D* t = currentTexture.get();
  // msCount is the column to write, so it must lie within the texture's width before it is used as
  // a pixel offset.
  if (!t || msCount < 0 || msCount >= t->width()) return;
  const int height = t->height();
  // Uses the uncapped frame time, unlike the fps value, so a long stall shows as a full bar. A
  // frame of half maxDeltaTime reaches half the height.
  const float raw = engine::Time::unscaledDeltaTime() * float(height) / maxDeltaTime;
  // Past the column the bar is full anyway; keeps the int conversion defined.
  const int bar = raw < float(height) ? int(raw) : height;
  const engine::Color32 bg = engine::Color32::From(backgroundColor);
  const int w = t->width();
  engine::Color32* px = t->mutableData() + msCount;
  // Stepping by the width walks up a single column. The pixels above the bar are repainted too,
  // because the textures are reused and an older, taller bar would show through.
  for (int i = 0; i < height; ++i) px[size_t(i) * size_t(w)] = i <= bar ? kBar : bg;
  msCount += 1;
  t->Apply();
  // The texture is maxMsCount wide, so its last column was just written; drawing goes on at column
  // 0 of the other texture.
  if (msCount == maxMsCount) {
    msCount = 0;
    currentTexture = currentTexture == texture1 ? texture2 : texture1;
  }
}

void PerformanceMonitor::MoveImages(engine::RawImage* image) {
  if (!image) return;
  engine::RectTransform* r = image->rectTransform();
  if (!r) return;
  const engine::Vector2 a = r->anchoredPosition();
  // An image at -299 jumps to 300 rather than to -300, giving 600 positions per round. Moving one
  // unit per frame matches the one column written per frame, so the newest bar stays in place
  // while older ones slide left.
  if (a.x - 1 <= -300)
    r->SetAnchoredPosition({300, 0});
  else
    r->SetAnchoredPosition({a.x - 1, a.y});
}

void PerformanceMonitor::ApplyToggleRule(float y) {
  if (y < float(engine::Screen::height()) * kCornerTop) return;
  if (engine::RectMask2D* m = rectMask2D.get())
    m->gameObject()->SetActive(!m->gameObject()->activeSelf());
}

void PerformanceMonitor::CheckToTurnOffOnGraph() {
  const std::string& platform = engine::Application::platform();
  if (platform != "Android" && platform != "IPhonePlayer") return;
  if (engine::Input::touchCount() == 0) return;
  const engine::Touch t = engine::Input::GetTouch(0);
  // Only the frame in which the touch begins counts; a held finger would otherwise toggle the
  // graph every frame.
  if (t.phase != engine::TouchPhase::Began) return;
  // On a screen of 1000 by 2000 the touch must have x of at most 120 and y of at least 1870.
  if (t.position.x <= float(engine::Screen::width()) * kCornerWidth) ApplyToggleRule(t.position.y);
}

int PerformanceMonitor::LabelFontSize() {
  // Integer arithmetic: a height of 1080 gives 72.
  return engine::Screen::height() * 2 / 30;
}

engine::Rect PerformanceMonitor::LabelRect() {
  return {0, 0, float(engine::Screen::width()), float(engine::Screen::height() / 50)};
}

std::string PerformanceMonitor::LabelText() const {
  // Large enough for the longest float: a sign, 39 digits, one decimal and the suffix take 46
  // characters plus the terminator.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.1f fps", double(fps));
  return buf;
}

void PerformanceMonitor::OnGUI() {
  engine::GUIStyle style;
  style.alignment = engine::TextAnchor::UpperLeft;
  style.fontSize = LabelFontSize();
  style.normal.textColor = engine::Color(0, 0, 0.5f, 1);
  engine::GUI::Label(LabelRect(), LabelText(), style);
}
