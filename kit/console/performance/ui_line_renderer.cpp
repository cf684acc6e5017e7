/*
 * Keeps a row of points as pixel offsets from minCorner, converts incoming values to heights
 * through weighted sections, and draws the row as quads. Init measures the parent rectangle and
 * fills the row, SetSections supplies the scale, and AddValue shifts the row and refreshes the
 * extremes. Update only keeps the corners current, while an end-of-frame routine does the drawing.
 * Heights are stored already scaled, so a later change of size or sections does not rescale older
 * points.
 */
#include "kit/console/performance/ui_line_renderer.h"

#include <algorithm>

#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gl.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS::PerformanceMonitor::Graph {

namespace {
engine::Routine RenderLoop(UILineRenderer* self) {
  while (true) {
    co_await engine::EndOfFrame();
    self->RenderGraph();
  }
}
}  // namespace

float UILineRenderer::CurrentTime() {
  return engine::Time::unscaledTime();
}

// The parent's rectangle is in canvas units and is scaled to pixels: a width of 200 at a factor of
// 1.5 spans 300. Without a parent both corners coincide, Height is 0, and nothing is stored or
// drawn.
void UILineRenderer::UpdateCorners() {
  const engine::Vector3 p = transform()->position();
  minCorner = {p.x, p.y};
  engine::RectTransform* parent = parentRectTransform.get();
  const engine::Rect r = parent ? parent->rect() : engine::Rect{};
  maxCorner = {minCorner.x + r.width * canvasScaleFactor,
               minCorner.y + r.height * canvasScaleFactor};
}

void UILineRenderer::Init(float secondsToSave, engine::RectTransform* background) {
  data.assign(size_t(std::max(0, dataLength)), engine::Vector2{});
  rectTransform = GetComponent<engine::RectTransform>();
  parentRectTransform = background;
  if (!parentRectTransform && transform()->parent())
    parentRectTransform =
        transform()->parent()->gameObject()->GetComponent<engine::RectTransform>();
  engine::Canvas* canvas = nullptr;
  if (engine::RectTransform* parent = parentRectTransform.get())
    canvas = parent->GetComponentInParent<engine::Canvas>(true);
  canvasScaleFactor = canvas ? canvas->scaleFactor() : 1.0f;
  // Must follow the canvas lookup, because the corners depend on canvasScaleFactor.
  UpdateCorners();
  const float h = Height();
  minValue = h;
  if (dataLength < 2 || h <= 0) {
    Logging::WimoLogger::LogError(
        "UILineRenderer: needs at least 2 points and a drawn height above 0");
    // An empty row makes Usable false, which turns AddValue and RenderGraph into no-ops.
    data.clear();
    return;
  }
  // There is one gap fewer than points: 60 points across 590 pixels stand 10 apart. The time per
  // point divides by the full count, so 30 seconds give 0.5 each.
  spaceBetweenPoints = (maxCorner.x - minCorner.x) / float(dataLength - 1);
  minTimeForElement = secondsToSave / float(dataLength);
  for (int i = 0; i < dataLength; ++i)
    data[size_t(i)] = {float(i) * spaceBetweenPoints, h * startValue};
}

// RecalculateValue and GetColorForGraphValue walk the list from its end, so it must be ordered
// with the largest value first.
void UILineRenderer::SetSections(const std::vector<GraphVerticalSection>& list) {
  sections = list;
  totalSectionsSize = 0;
  int largest = 0;
  for (const GraphVerticalSection& s : sections) {
    totalSectionsSize += s.size;
    largest = std::max(largest, s.value);
  }
  // At least 1, so that RecalculateValue can divide by it.
  maxVerticalValue = float(std::max(1, largest));
}

// Each section takes a share of the height by its size and is linear inside. With a height of 200
// and sections (value 100, size 1) and (value 50, size 3), a value of 75 passes the lower section
// for 150 pixels, then goes halfway through the upper 50, giving 175.
float UILineRenderer::RecalculateValue(float value) const {
  const float h = Height();
  if (value >= maxVerticalValue) return h;
  if (value <= 0) return 0;
  if (sections.size() < 2 || totalSectionsSize <= 0) return value / maxVerticalValue * h;
  const float total = float(totalSectionsSize);
  float passed = 0, last = 0;
  for (auto it = sections.rbegin(); it != sections.rend(); ++it) {
    const float top = float(it->value);
    if (!(top < value)) {
      const float span = top - last;
      const float within = span > 0 ? (value - last) / span : 0;
      return h * passed / total + within * h * float(it->size) / total;
    }
    passed += float(it->size);
    last = top;
  }
  return h * passed / total;
}

engine::Color UILineRenderer::GetColorForGraphValue(float height) const {
  const float h = Height();
  if (h <= 0 || totalSectionsSize <= 0) return engine::Color::white();
  const float f = height / h;
  float running = 0;
  for (auto it = sections.rbegin(); it != sections.rend(); ++it) {
    running += float(it->size) / float(totalSectionsSize);
    // The test for a running sum above 0 keeps a section of size 0 at the bottom from claiming
    // height 0.
    if (running >= f && running > 0) return it->indicatorColor;
  }
  return engine::Color::white();
}

void UILineRenderer::RecalculateMinValue() {
  minValue = Height();
  for (const engine::Vector2& p : data) minValue = std::min(minValue, p.y);
  minValueColor = GetColorForGraphValue(minValue);
}

void UILineRenderer::RecalculateMaxValue() {
  maxValue = 0;
  for (const engine::Vector2& p : data) maxValue = std::max(maxValue, p.y);
  maxValueColor = GetColorForGraphValue(maxValue);
}

// Number of whole time slots since the last stored value: 1.2 seconds at 0.5 per point gives 2.
// The cap leaves at least one old point after a shift, and comparing as float first keeps the int
// conversion in range.
int UILineRenderer::Steps() const {
  if (data.empty() || minTimeForElement <= 0) return 0;
  const float elapsed = (CurrentTime() - lastUpdated) / minTimeForElement;
  const int cap = int(data.size()) - 1;
  if (!(elapsed > 0)) return 0;
  if (elapsed >= float(cap)) return cap;
  return int(elapsed);
}

bool UILineRenderer::TryGetIndex(int& index) const {
  index = Steps();
  return index > 0;
}

void UILineRenderer::AddValue(float value) {
  if (!Usable()) return;
  const float y = RecalculateValue(value);
  const int steps = Steps();
  // The value is dropped, but lastUpdated stays put, so the waiting time keeps adding up.
  if (steps == 0) return;
  const int n = int(data.size());
  // Sources lie to the right of their targets, so copying in ascending order never reads an
  // overwritten point. The new height then fills every freed slot, which covers time slots that
  // received no value.
  for (int i = 0; i < n - steps; ++i) data[size_t(i)].y = data[size_t(i + steps)].y;
  for (int i = n - steps; i < n; ++i) data[size_t(i)].y = y;
  RecalculateMinValue();
  RecalculateMaxValue();
  lastUpdated = CurrentTime();
}

void UILineRenderer::Update() {
  UpdateCorners();
}

void UILineRenderer::OnEnable() {
  StartRoutine(RenderLoop(this));
}

void UILineRenderer::RenderGraph() {
  if (!Usable()) return;
  if (!lineMaterial) {
    lineMaterial = engine::Material::Create("Hidden/Internal-Colored");
    lineMaterial->name = "UILineRenderer";
    lineMaterial->SetInt("_SrcBlend", 5);
    lineMaterial->SetInt("_DstBlend", 10);
    lineMaterial->SetInt("_Cull", 0);
    lineMaterial->SetInt("_ZWrite", 0);
  }
  engine::GL::PushMatrix();
  engine::GL::SetPass(lineMaterial);
  // Lets DrawQuads pass screen pixels directly; the surrounding push and pop restore the previous
  // matrix.
  engine::GL::LoadPixelMatrix();
  DrawQuads();
  engine::GL::PopMatrix();
  engine::GL::SetPass(nullptr);
}

void UILineRenderer::GLVector(float x, float y) {
  engine::GL::Vertex3(x, y, 0);
}

void UILineRenderer::DrawQuads() const {
  if (!Usable()) return;
  engine::GL::Begin(engine::GL::QUADS);
  engine::GL::Color(color);
  const engine::Vector2 h{lineWidth / 2, lineWidth / 2};
  for (size_t i = 1; i < data.size(); ++i) {
    // The corner is added at draw time, so moving the panel moves the line without touching the
    // stored points.
    const engine::Vector2 p0 = minCorner + data[i - 1];
    const engine::Vector2 p1 = minCorner + data[i];
    GLVector(p0.x + h.x, p0.y + h.y);
    GLVector(p0.x - h.x, p0.y - h.y);
    GLVector(p1.x + h.x, p1.y + h.y);
    GLVector(p1.x - h.x, p1.y - h.y);
  }
  engine::GL::End();
}

}  // namespace WimoWORKS::PerformanceMonitor::Graph
