#pragma once
// The immediate-mode GUI's state during a pass (private to the module).

#include <map>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/gui.h"

namespace engine {

class GuiBehaviour;

struct GuiLayoutEntry {
  float height = 0;
  bool flexible = false;
};

struct GuiLayoutGroup {
  Rect area;
  std::vector<GuiLayoutEntry> entries;
  std::vector<Rect> rects;
  size_t cursor = 0;
};

struct GuiLayoutCache {
  std::vector<GuiLayoutGroup> groups;
  size_t group_cursor = 0;
};

struct GuiState {
  bool active = false;  // inside OnGUI
  GuiPass pass = GuiPass::Layout;
  GuiLayoutCache* cache = nullptr;
  std::vector<int> open;         // indices of open groups
  std::vector<Vector2> offsets;  // of open groups, cumulative
  std::map<const GuiBehaviour*, GuiLayoutCache> caches;
  // Screen rectangles of the boxes and buttons drawn (this frame, last frame).
  std::vector<Rect> blocking, blocking_last;
  // The pointer press the buttons compare against.
  Vector2 press_position;
  bool pressed = false;

  Vector2 offset() const { return offsets.empty() ? Vector2{} : offsets.back(); }
};

}  // namespace engine
