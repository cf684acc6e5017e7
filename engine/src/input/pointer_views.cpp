/*
 * Supplies the pointer code with views to hit-test and a check for interface under the pointer.
 * Both come from replaceable callbacks, with a default view and "no interface" when none is set.
 */
#include "engine/input/pointer_views.h"

#include "engine/core/screen.h"

namespace engine {

namespace {
// A static inside a function is built on first use, so setters also work during static
// initialisation.
PointerViews::Provider& ProviderSlot() {
  static PointerViews::Provider p;
  return p;
}
PointerViews::InterfaceHitTest& InterfaceSlot() {
  static PointerViews::InterfaceHitTest t;
  return t;
}
}  // namespace

void PointerViews::SetProvider(Provider p) {
  ProviderSlot() = std::move(p);
}
void PointerViews::SetInterfaceHitTest(InterfaceHitTest t) {
  InterfaceSlot() = std::move(t);
}

// Ten world units span the screen height: at 1000 pixels, y = 1000 maps to 5 and the centre to 0.
// A height of zero would divide by zero, hence the early return.
Vector2 PointerViews::DefaultScreenToWorld(Vector2 screen) {
  constexpr float kHalfHeight = 5.0f;
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  if (h <= 0) return {};
  float units_per_pixel = 2 * kHalfHeight / h;
  return {(screen.x - w / 2) * units_per_pixel, (screen.y - h / 2) * units_per_pixel};
}

std::vector<PointerViews::View> PointerViews::Views(Vector2 screen) {
  if (ProviderSlot()) return ProviderSlot()(screen);
  // All layer bits set, which leaves the filtering to the caller's own mask.
  return {{DefaultScreenToWorld(screen), ~0}};
}

bool PointerViews::OverInterface(Vector2 screen) {
  return InterfaceSlot() && InterfaceSlot()(screen);
}

void PointerViews::Reset() {
  ProviderSlot() = nullptr;
  InterfaceSlot() = nullptr;
}

}  // namespace engine
