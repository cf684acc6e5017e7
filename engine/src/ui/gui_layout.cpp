/*
 * Stacks controls from top to bottom inside areas, in two passes. In the Layout pass each control
 * records its height and EndArea turns the heights into rectangles; in the Repaint pass the same
 * calls read them back and draw. Both passes must therefore make the same calls in the same order,
 * with each BeginArea matched by an EndArea.
 */
#include "engine/ui/gui_layout.h"

#include "engine/ui/gui.h"
#include "engine/ui/gui_layout_utility.h"
#include "ui_system.h"

namespace engine {

namespace {
GuiState* State() {
  UiSystem* s = UiSystem::Find();
  return s && s->gui().active && s->gui().cache ? &s->gui() : nullptr;
}
}  // namespace

void GUILayout::BeginArea(const Rect& r) {
  GuiState* s = State();
  if (!s) return;
  auto& groups = s->cache->groups;
  // Stays -1 for an area that Layout did not record; its controls then get empty rectangles.
  int idx = -1;
  if (s->pass == GuiPass::Layout) {
    groups.push_back({r, {}, {}, 0});
    idx = int(groups.size()) - 1;
  } else if (s->cache->group_cursor < groups.size()) {
    idx = int(s->cache->group_cursor);
    groups[size_t(idx)].cursor = 0;
  }
  ++s->cache->group_cursor;
  const Vector2 o = s->offset();
  // An index and not a pointer, since a nested area can make groups reallocate.
  s->open.push_back(idx);
  // Offsets add up: an area at (10, 20) inside one at (100, 50) starts at (110, 70).
  s->offsets.push_back({o.x + r.x, o.y + r.y});
}

void GUILayout::EndArea() {
  GuiState* s = State();
  if (!s || s->open.empty()) return;
  const int idx = s->open.back();
  if (s->pass == GuiPass::Layout && idx >= 0) {
    GuiLayoutGroup& g = s->cache->groups[size_t(idx)];
    float fixed = 0;
    int flexible = 0;
    for (const auto& e : g.entries) {
      if (e.flexible)
        ++flexible;
      else
        fixed += e.height;
    }
    // Flexible entries split what is left evenly: a height of 100 with 50 fixed and two flexible
    // gives 25 each. If the fixed heights overflow, the share is zero and the rectangles run past
    // the area.
    const float share = flexible ? std::max(0.0f, g.area.height - fixed) / float(flexible) : 0;
    float y = 0;
    g.rects.clear();
    for (const auto& e : g.entries) {
      const float h = e.flexible ? share : e.height;
      g.rects.push_back({0, y, g.area.width, h});
      y += h;
    }
  }
  s->open.pop_back();
  s->offsets.pop_back();
}

void GUILayout::Label(const std::string& text) {
  Label(text, GUI::skin().label);
}
void GUILayout::Label(const std::string& text, const GUIStyle& style) {
  const Rect r = GUILayoutUtility::GetRect(text, style);
  GUI::Label(r, text, style);
}
void GUILayout::Box(const std::string& text) {
  Box(text, GUI::skin().box);
}
void GUILayout::Box(const std::string& text, const GUIStyle& style) {
  const Rect r = GUILayoutUtility::GetRect(text, style);
  GUI::Box(r, text, style);
}
bool GUILayout::Button(const std::string& text) {
  return Button(text, GUI::skin().button);
}
bool GUILayout::Button(const std::string& text, const GUIStyle& style) {
  const Rect r = GUILayoutUtility::GetRect(text, style);
  return GUI::Button(r, text, style);
}
void GUILayout::FlexibleSpace() {
  GUILayoutUtility::GetFlexibleRect();
}
void GUILayout::Space(float pixels) {
  GUILayoutUtility::GetRect(0, pixels);
}

}  // namespace engine
