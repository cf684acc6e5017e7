// Scene and prefab files: a file either gives a template and no error, or
// no template and at least one error; the text is read both as a scene and
// as a prefab, with the render, audio, animation and physics component types
// known.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/animation_types.h"
#include "engine/audio/audio_types.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_template.h"
#include "fuzz_check.h"

using namespace engine;

namespace {

const ComponentRegistry& Registry() {
  static ComponentRegistry* r = [] {
    auto* reg = new ComponentRegistry();
    RegisterRenderTypes(*reg);
    RegisterAudioTypes(*reg);
    RegisterAnimationTypes(*reg);
    RegisterPhysicsTypes(*reg);
    return reg;
  }();
  return *r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (auto kind : {SceneTemplate::Kind::Scene, SceneTemplate::Kind::Prefab}) {
    std::vector<std::string> errors;
    auto t = SceneTemplate::Parse("fuzz.json", text, kind, Registry(), &errors);
    FUZZ_CHECK((t == nullptr) == !errors.empty());
    if (!t) continue;
    for (const auto& o : t->objects()) {
      FUZZ_CHECK(o.parent < static_cast<int>(t->objects().size()));
      for (const auto& c : o.components) FUZZ_CHECK(c.type != nullptr);
    }
  }
  return 0;
}
