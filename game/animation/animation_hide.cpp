/*
 * Switches an object off or on in a single step once its wait is over. Hiding notes each component
 * it disables in a HiddenBehaviours record on the same object. Showing enables just the recorded
 * ones, so a component that was already disabled before the hide stays disabled.
 */
#include "game/animation/animation_hide.h"

#include <cstring>

#include "engine/render/renderer.h"
#include "game/animation/hidden_behaviours.h"

namespace game {
namespace {

bool StaysAsItIs(engine::Component* c) {
  if (dynamic_cast<engine::Renderer*>(c) || dynamic_cast<HiddenBehaviours*>(c)) return true;
  // These two are matched by name, so the strings must equal what their TypeName returns.
  const char* name = c->TypeName();
  return std::strcmp(name, "ScriptedAnimationController") == 0 || std::strcmp(name, "PlayObj") == 0;
}

}  // namespace

void Animation_hide::Preheat() {
  CheckProgress();
  m_progress.SetAlpha(m_settings->m_invert ? 0 : 1);
  Activate();
}

void Animation_hide::PlayCurrentFrame(float /*_deltaTime*/) {
  if (!isPlaying() || m_progress.timeout != 0) return;
  const float alpha = m_settings->m_invert ? 1 : 0;
  m_progress.SetAlpha(alpha);
  SwitchObject(mainTransform(), alpha == 1);
  // The switch has no in-between, so the cycle is complete at once.
  m_progress.SetCompleted(1);
}

void Animation_hide::SwitchObject(engine::Transform* _object, bool _on) {
  if (!_object) return;
  for (engine::Transform* child : _object->children()) child->gameObject()->SetActive(_on);
  engine::SceneObject* go = _object->gameObject();
  auto* record = go->GetComponent<HiddenBehaviours>();
  if (_on) {
    if (!record) return;
    // A recorded component may have been destroyed since, which leaves its ref null.
    for (const auto& c : record->disabled)
      if (c) c->SetEnabled(true);
    record->disabled.clear();
    return;
  }
  if (!record) record = go->AddComponent<HiddenBehaviours>();
  for (const auto& c : go->components()) {
    engine::Component* comp = c.get();
    // Skipping disabled components also keeps a second hide from recording the same ones twice.
    if (comp == _object || StaysAsItIs(comp) || !comp->enabled()) continue;
    comp->SetEnabled(false);
    record->disabled.emplace_back(comp);
  }
}

}  // namespace game
