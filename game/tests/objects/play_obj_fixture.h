#pragma once
// A world with the default sounds installed, a main camera at (0, 0, -10)
// and helpers to make play objects and a test animation kind.

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/render/camera.h"
#include "engine/testing/test_world.h"
#include "game/animation/scripted_animation.h"
#include "game/animation/scripted_animation_controller.h"
#include "game/objects/play_obj.h"
#include "game/tests/support/sound_fixture.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace game::testing {

// While it plays it offsets the pose by fixed amounts.
class FixedPoseAnimation : public ScriptedAnimation {
 public:
  static inline engine::Vector3 kPosition{1, 2, 0};
  static inline engine::Vector3 kScale{0.5f, 0.25f, 0};
  static constexpr float kRotation = 30;
  std::unique_ptr<ScriptedAnimation> Copy() const override { return CopyAs<FixedPoseAnimation>(); }
  void PlayCurrentFrame(float) override {
    m_progress.SetPosition(kPosition);
    m_progress.SetScale(kScale);
    m_progress.SetRotation(kRotation);
  }
};

class PlayObjTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    InstallDefaultSounds(tw().root() + "/assets");
    WimoWORKS::SavedData::Init();
    engine::SceneObject* cam = engine::SceneObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
  }
  PlayObj* Make(const std::string& name, engine::Vector3 at = {}) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->transform()->SetPosition(at);
    return o->AddComponent<PlayObj>();
  }
  // A controller on the object with a fixed-pose animation in `key`'s slot
  // (1 cycle of 0.2 s).
  ScriptedAnimationController* Animate(PlayObj* p, PlayObj::Event key) {
    auto* c = p->GetComponent<ScriptedAnimationController>();
    if (!c) c = p->gameObject()->AddComponent<ScriptedAnimationController>();
    c->SetAnimation(key, std::make_shared<FixedPoseAnimation>());
    return c;
  }
};

}  // namespace game::testing
