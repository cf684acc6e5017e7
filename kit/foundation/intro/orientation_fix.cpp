/*
 * Sets a fixed scale on the two logo parts once, at start; a later rotation changes nothing, and
 * an unset part is skipped.
 */
#include "kit/foundation/intro/orientation_fix.h"

#include "engine/core/screen.h"

namespace WimoWORKS {

void OrientationFix::Start() {
  if (engine::Screen::orientation() != engine::ScreenOrientation::Portrait) return;
  for (engine::Transform* t : {owl.get(), wimo.get()}) {
    if (!t) continue;
    engine::Vector3 s = t->localScale();
    t->SetLocalScale(engine::Vector3(0.3f, 0.3f, s.z));
  }
}

}  // namespace WimoWORKS
