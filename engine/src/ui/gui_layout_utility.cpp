/*
 * Records each requested height in the innermost open area during Layout, and in the Repaint pass
 * hands back the finished rectangles in call order.
 */
#include "engine/ui/gui_layout_utility.h"

#include "ui_system.h"

namespace engine {

namespace {
GuiState* State() {
  UiSystem* s = UiSystem::Find();
  return s && s->gui().active ? &s->gui() : nullptr;
}

Rect Reserve(float height, bool flexible) {
  GuiState* s = State();
  if (!s || !s->cache || s->open.empty() || s->open.back() < 0) return {};
  GuiLayoutGroup& g = s->cache->groups[size_t(s->open.back())];
  if (s->pass == GuiPass::Layout) {
    g.entries.push_back({height, flexible});
    // Provisional: the real y, and the height of flexible entries, are settled in EndArea.
    return {0, 0, g.area.width, height};
  }
  // Requests beyond those laid out get an empty rectangle.
  return g.cursor < g.rects.size() ? g.rects[g.cursor++] : Rect{};
}

float AreaWidth() {
  GuiState* s = State();
  if (!s || !s->cache || s->open.empty() || s->open.back() < 0) return 0;
  return s->cache->groups[size_t(s->open.back())].area.width;
}
}  // namespace

Rect GUILayoutUtility::GetRect(const std::string& text, const GUIStyle& style) {
  if (!State()) return {};
  // The height of wrapped text depends on the width, so it is measured against the area.
  const float h = style.wordWrap ? style.CalcHeight(text, AreaWidth()) : style.CalcSize(text).y;
  return Reserve(h, false);
}

Rect GUILayoutUtility::GetRect(float /*width*/, float height) {
  return Reserve(height, false);
}

Rect GUILayoutUtility::GetFlexibleRect() {
  return Reserve(0, true);
}

}  // namespace engine
