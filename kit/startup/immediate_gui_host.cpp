#include "kit/startup/immediate_gui_host.h"

#include <algorithm>

namespace WimoWORKS {

engine::EventHandle ImmediateGUIHost::Add(std::function<void()> fn) {
  callbacks_.emplace_back(++next_id_, std::move(fn));
  return next_id_;
}

void ImmediateGUIHost::Remove(engine::EventHandle id) {
  std::erase_if(callbacks_, [id](const auto& c) { return c.first == id; });
}

void ImmediateGUIHost::OnGUI() {
  // A callback may add or remove others; run the ones there were at the start.
  const auto now = callbacks_;
  for (const auto& [id, fn] : now) {
    const bool still_there = std::any_of(callbacks_.begin(), callbacks_.end(),
                                         [id](const auto& c) { return c.first == id; });
    if (still_there) fn();
  }
}

}  // namespace WimoWORKS
