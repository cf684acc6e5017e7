// The demo's play-object scene, loaded from the build's copy of the demo
// assets, answers a tap with the default click and its CLICK animation.

#include <gtest/gtest.h>

#include "engine/animation/animation_types.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_types.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/test_world.h"
#include "game/animation/animation_types.h"
#include "game/audio/audio_player.h"
#include "game/objects/object_types.h"
#include "game/objects/play_obj.h"
#include "game/particles/particle_types.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace {

using engine::SceneObject;
using game::PlayObj;

// Loads a real scene file instead of building objects by hand, so component registration, asset
// loading, input, audio and animation are tested together.
class DemoSceneTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The component types are registered before the scene is loaded, since loading creates
    // components from the types named in the file.
    auto& r = engine::ComponentRegistry::Instance();
    engine::RegisterRenderTypes(r);
    engine::RegisterPhysicsTypes(r);
    engine::RegisterAudioTypes(r);
    engine::RegisterAnimationTypes(r);
    game::RegisterGameAnimationTypes(r);
    game::RegisterGameParticleTypes(r);
    game::RegisterGameObjectTypes(r);
    WimoWORKS::SavedData::Init();
    // The build list comes first because LoadScene looks the scene up by its name. A failure here
    // stops the test before it searches a scene that is not there.
    ASSERT_TRUE(engine::SceneManager::LoadBuildList(WIMO_DEMO_ASSETS_DIR));
    game::AudioPlayer::Reset();
    ASSERT_TRUE(engine::SceneManager::LoadScene("PlayObjects"));
  }
};

TEST_F(DemoSceneTest, ATapPlaysTheClickAndMovesTheSquare) {
  Step(5);
  SceneObject* o = SceneObject::Find("btn_square");
  ASSERT_NE(o, nullptr);
  auto* p = o->GetComponent<PlayObj>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->isButton);
  EXPECT_FALSE(p->audioIsPlaying());
  // Taken before the touch, as the reference for both position checks at the end.
  const float x0 = o->transform()->position().x;

  engine::Input::FeedTouch(0, engine::TouchPhase::Began, {512, 384});
  // Began and Ended are fed in separate frames, so the object is seen as touched before the
  // release completes the tap.
  Step();
  EXPECT_TRUE(p->isTouching);
  engine::Input::FeedTouch(0, engine::TouchPhase::Ended, {512, 384});
  Step();
  ASSERT_TRUE(p->audioIsPlaying());
  EXPECT_EQ(p->audioSource->clip, game::AudioPlayer::defaultSounds()->builderClick);
  StepSeconds(1);
  EXPECT_GT(o->transform()->position().x, x0 + 1);  // the CLICK slot slides it right
  // PlayObj keeps its own position apart from the transform's. The animation shifts only what is
  // displayed, so the object can return to its place.
  EXPECT_FLOAT_EQ(p->position().x, x0);             // the base pose is unchanged
  // Covers the loading of the scene as well as the tap, so an asset or type that logs an error
  // fails here.
  EXPECT_EQ(logs().ErrorCount(), 0);
}

}  // namespace
