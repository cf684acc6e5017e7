// The engine's physics, input, audio and animation types authored in a scene
// file and driven by an input script, as the headless runner does.

#include <gtest/gtest.h>

#include "../scene/scene_fixture.h"
#include "engine/animation/animation_types.h"
#include "engine/animation/animator.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_types.h"
#include "engine/input/input_script.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody2d.h"

using namespace engine;

namespace {

// Plays its source and its animator's "pop" state when tapped.
struct Tapper : Component {
  // Runs when a press is released over the same object. It uses both components without a check,
  // so the scene must put an AudioSource and an Animator beside it.
  void OnMouseUpAsButton() override {
    Debug::Log("tapped " + name());
    GetComponent<AudioSource>()->Play();
    GetComponent<Animator>()->Play("pop");
  }
};

class AuthoringTest : public scene_test::SceneTest {
 protected:
  // The "type" strings of a scene file are looked up in this registry, so the types must be
  // registered before a test loads its scene. The base class goes first, as it sets up what the
  // tests build on.
  void SetUp() override {
    SceneTest::SetUp();
    auto& r = ComponentRegistry::Instance();
    RegisterPhysicsTypes(r);
    RegisterAudioTypes(r);
    RegisterAnimationTypes(r);
    r.Register<Tapper>("Tapper");
  }
};

TEST_F(AuthoringTest, SceneFileObjectsAnswerAScriptedTap) {
  // 50 samples at 100 per second make the 0.5 s checked after loading.
  AudioClip beep("beep", 1, 100, std::vector<float>(50, 0.1f));
  std::vector<uint8_t> wav = beep.ToWav16();
  Write("sounds/beep.wav", std::string(wav.begin(), wav.end()));
  Write("anim/pop.controller",
        R"({"states": [{"name": "idle", "loop": true}, {"name": "pop", "length": 0.5}]})");
  Write("anim/coins.skeleton", R"({"animations": [{"name": "idle", "duration": 1}]})");
  Write("scenes/Play.json", R"({"objects": [
    {"name": "button", "transform": {"position": [1, 0, 0]}, "components": [
      {"type": "BoxCollider2D", "fields": {"size": [2, 1], "is_trigger": true}},
      {"type": "Rigidbody2D", "fields": {"body_type": "Kinematic"}},
      {"type": "AudioSource", "fields": {"clip": "sounds/beep.wav", "play_on_awake": false}},
      {"type": "Animator", "fields": {"controller": "anim/pop.controller"}},
      {"type": "SkeletonAnimation", "fields": {"skeleton_data": "anim/coins.skeleton",
                                               "animation_name": "idle", "loop": true}},
      {"type": "Tapper"}]}]})");
  UseBuildList({"Play"});
  // On failure the log is printed, since that is where the reason for a failed load would be
  // found.
  ASSERT_TRUE(SceneManager::LoadScene(0)) << ::testing::PrintToString(logs().Messages());
  Step();
  SceneObject* button = SceneObject::Find("button");
  ASSERT_NE(button, nullptr);
  // These checks cover a vector, an enum given by name and an animation chosen by name, each
  // turned from JSON into its typed field.
  EXPECT_EQ(button->GetComponent<BoxCollider2D>()->size, Vector2(2, 1));
  EXPECT_EQ(button->GetComponent<Rigidbody2D>()->body_type, RigidbodyType2D::Kinematic);
  EXPECT_EQ(button->GetComponent<SkeletonAnimation>()->AnimationName(), "idle");
  AudioSource* src = button->GetComponent<AudioSource>();
  // The path in the file has become a loaded clip. The test stops here if it has not, because the
  // next line reads through it.
  ASSERT_TRUE(src->clip);
  EXPECT_FLOAT_EQ(src->clip->length(), 0.5f);
  // Silent before the tap, so playing later can only come from Tapper.
  EXPECT_FALSE(src->isPlaying());

  // World x 1.8 is screen pixel 512 + 1.8 * 76.8 under the default view.
  InputScript script;
  std::string err;
  // The box is centred at x = 1 and 2 wide, so it spans 0 to 2 and the tap at 1.8 hits it. A box
  // of width 1 would end at 1.5 and be missed, so the hit also shows that the collider uses the
  // size from the file.
  ASSERT_TRUE(InputScript::Parse("touch\n3 tap 650.24 384\n", &script, &err)) << err;
  script.Attach();
  // One frame has already run, so these are frames 2 to 4: the tap presses in frame 3 and releases
  // in frame 4, where the click hook runs.
  Step(3);
  EXPECT_TRUE(logs().Contains("tapped button"));
  EXPECT_TRUE(src->isPlaying());
  EXPECT_TRUE(button->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("pop"));
}

TEST_F(AuthoringTest, BrokenClipFilesFailToLoadWithAReason) {
  // RIFF and WAVE stand at their proper offsets, so the loader gets past the header and fails on
  // the chunks after it.
  Write("sounds/bad.wav", "RIFF....WAVEjunk");
  std::string err;
  EXPECT_FALSE(Resources::LoadAsset<AudioClip>("sounds/bad.wav", &err));
  EXPECT_NE(err.find("no fmt chunk"), std::string::npos) << err;
}

}  // namespace
