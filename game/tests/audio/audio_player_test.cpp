/*
 * Runs the static AudioPlayer against real AudioSource components in a stepped test world. Each
 * test hands clips to PlayAudioClip or reads the default set, lets time pass where needed, then
 * checks the sources and the player's list. The fourth argument of PlayAudioClip decides whether
 * the source is tracked, the fifth whether it loops, and IsAudioPlaying answers for tracked
 * sources only. The fixture installs the default sounds under the test world's asset root before
 * each test.
 */
#include "game/audio/audio_player.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/testing/test_world.h"
#include "game/tests/support/sound_fixture.h"

namespace {

using engine::AudioSource;
using engine::SceneObject;
using game::AudioPlayer;
using game::testing::Clip;

class AudioPlayerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::testing::InstallDefaultSounds(tw().root() + "/assets");
  }
  AudioSource* Source(const std::string& name) {
    return SceneObject::Create(name)->AddComponent<AudioSource>();
  }
};

TEST_F(AudioPlayerTest, LoadsTheTenPackagedClips) {
  const auto& s = AudioPlayer::defaultSounds();
  ASSERT_NE(s, nullptr);
  for (const auto& clip :
       {s->builderClick, s->builderCompleted, s->builderCorrect, s->builderPhoto, s->builderTrash,
        s->builderUnlock, s->builderWrong, s->builderAdShown, s->builderBuy, s->builderCheering}) {
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  }
  EXPECT_EQ(s->builderClick->name(), "builderClick");
}

TEST_F(AudioPlayerTest, TracksSourcesUntilEveryEarlierOneHasStopped) {
  AudioSource* longer = Source("long");
  AudioSource* shorter = Source("short");
  AudioSource* untracked = Source("untracked");
  AudioPlayer::PlayAudioClip(Clip("a", 1.0f), longer, 0.5f, true, false);
  AudioPlayer::PlayAudioClip(Clip("b", 0.2f), shorter, 1, true, false);
  AudioPlayer::PlayAudioClip(Clip("c", 5.0f), untracked, 1, false, false);
  EXPECT_TRUE(longer->isPlaying());
  EXPECT_FLOAT_EQ(longer->volume, 0.5f);
  EXPECT_FALSE(longer->loop);
  EXPECT_TRUE(AudioPlayer::IsAudioPlaying());
  StepSeconds(0.5f);  // the short one ended, the first still plays
  EXPECT_FALSE(shorter->isPlaying());
  EXPECT_TRUE(AudioPlayer::IsAudioPlaying());
  // The short clip ended at 0.2 s but stays listed, because the earlier entry plays on until 1.0
  // s.
  EXPECT_EQ(AudioPlayer::audioSourceList().size(), 2u);
  // 1.1 s in total: past both tracked clips, while the untracked 5 s clip plays on without
  // counting.
  StepSeconds(0.6f);
  EXPECT_TRUE(untracked->isPlaying());
  EXPECT_FALSE(AudioPlayer::IsAudioPlaying());
  EXPECT_TRUE(AudioPlayer::audioSourceList().empty());
}

TEST_F(AudioPlayerTest, ALoopingTrackedSourcePlaysUntilStopped) {
  AudioSource* music = Source("music");
  AudioPlayer::PlayAudioClip(Clip("loop", 0.1f), music, 1, true, true);
  // Twenty times the clip's 0.1 s, so only looping can keep it playing.
  StepSeconds(2);
  EXPECT_TRUE(AudioPlayer::IsAudioPlaying());
  music->Stop();
  EXPECT_FALSE(AudioPlayer::IsAudioPlaying());
}

TEST_F(AudioPlayerTest, ADestroyedSourceDoesNotHoldTheWait) {
  AudioSource* gone = Source("gone");
  AudioPlayer::PlayAudioClip(Clip("a", 10), gone, 1, true, false);
  engine::Destroy(gone->gameObject());
  // The clip lasts 10 s, so after one step only the destruction can have ended the wait.
  Step();
  EXPECT_FALSE(AudioPlayer::IsAudioPlaying());
}

TEST_F(AudioPlayerTest, WithoutASourceTheMainCamerasSourcePlays) {
  SceneObject* cam = SceneObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<engine::Camera>();
  auto* source = cam->AddComponent<AudioSource>();
  AudioPlayer::PlayAudioClip(Clip("a", 1), nullptr, 1, false, false);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioPlayerTest, WithoutTheDefaultSetNothingPlaysButTheSourceIsTracked) {
  engine::Resources::SetAssetRoot(tw().root() + "/nothing_here");
  AudioPlayer::Reset();
  EXPECT_EQ(AudioPlayer::defaultSounds(), nullptr);
  AudioSource* s = Source("s");
  AudioPlayer::PlayAudioClip(Clip("a", 1), s, 1, true, false);
  EXPECT_FALSE(s->isPlaying());
  // The source is listed although it never started; IsAudioPlaying still says no, as a listed
  // source counts only while it plays.
  EXPECT_EQ(AudioPlayer::audioSourceList().size(), 1u);
  EXPECT_FALSE(AudioPlayer::IsAudioPlaying());
}

}  // namespace
