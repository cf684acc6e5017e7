/*
 * Matches an object's visibility to its Animator: Apply reads the current state name of layer 0,
 * looks it up in states and switches content or, without content, the object's own scale. Start
 * runs it once, LateUpdate every frame.
 */
#include "demo_animator_show.h"

#include <algorithm>

#include "engine/animation/animator.h"

namespace app {

void DemoAnimatorShow::Register(engine::ComponentRegistry& r) {
  using D = DemoAnimatorShow;
  r.Register<D>("DemoAnimatorShow", engine::FieldTable<D>()
                                        .Field("states", &D::states)
                                        .Field("content", &D::content)
                                        .Field("shownScale", &D::shownScale));
}

void DemoAnimatorShow::Apply() {
  auto* animator = GetComponent<engine::Animator>();
  const std::string current = animator ? animator->GetCurrentAnimatorStateInfo(0).name : "";
  const bool shown = std::find(states.begin(), states.end(), current) != states.end();
  if (engine::SceneObject* c = content.get()) {
    // SetActive is called only on a change, since this check repeats every frame.
    if (c->activeSelf() != shown) c->SetActive(shown);
  } else {
    transform()->SetLocalScale(shown ? shownScale : engine::Vector3{0, 0, 0});
  }
}

}  // namespace app
