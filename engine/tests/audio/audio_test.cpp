/*
 * Plays constant-valued clips through sources in a test world and checks the outcome in three
 * ways: by stepping the frame clock, by rendering into a float buffer, and by writing and reading
 * back WAV bytes. Playback tests count frames, so a clip's length divided by the frame time gives
 * the step on which it must end. Mixer tests use the flat value of the clip to predict the output
 * by multiplication. The WAV tests need no world and work on bytes alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/testing/test_world.h"

using namespace engine;

namespace {

// The sample count is seconds times rate cut to an integer, so 0.5 s at 1000 Hz gives 500 equal
// samples on one channel.
std::shared_ptr<AudioClip> Tone(float seconds, float value = 0.5f, int rate = 1000) {
  return std::make_shared<AudioClip>("tone", 1, rate,
                                     std::vector<float>(size_t(seconds * rate), value));
}

class AudioTest : public engine::testing::EngineTest {
 protected:
  // Puts the source on an object of its own and leaves it silent until the test calls Play.
  AudioSource* Source(std::shared_ptr<AudioClip> clip) {
    auto* s = SceneObject::Create("speaker")->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    return s;
  }
};

TEST_F(AudioTest, PlaysForTheClipLengthOnTheFrameClock) {
  AudioSource* s = Source(Tone(0.5f));
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  // At 60 frames a second the clip lasts exactly 30 frames: 29 leave it at 0.483 s, and the next
  // one ends it.
  Step(29, 1.0f / 60);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 29.0f / 60, 1e-4f);
  Step(1, 1.0f / 60);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PausedApplicationAndTimeScaleDoNotShortenASound) {
  AudioSource* s = Source(Tone(0.5f));
  s->Play();
  // 15 frames use up 0.25 s of the clip, and the 600 paused frames must add nothing to that.
  Step(15);
  Application::SetPaused(true);
  Step(600);
  tw().clock().Advance(60);  // wall time passing while paused changes nothing
  Application::SetPaused(false);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.25f, 1e-3f);
  Time::SetTimeScale(0);  // sounds run on unscaled time
  Step(15);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PauseResumeStopAndLoop) {
  AudioSource* s = Source(Tone(0.5f));
  s->Play();
  Step(15);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  Step(120);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  // The 120 frames spent paused do not count, so 15 + 14 frames still play and one more makes 30.
  Step(14);
  EXPECT_TRUE(s->isPlaying());
  Step(1);
  EXPECT_FALSE(s->isPlaying());
  s->loop = true;
  s->Play();
  Step(100);
  EXPECT_TRUE(s->isPlaying());
  // 100 frames are 1.667 s, which is three full rounds of 0.5 s and 0.167 s into the fourth.
  EXPECT_NEAR(s->time(), 100.0f / 60 - 1.5f, 1e-3f);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayClipAtPointCleansUpAfterTheClip) {
  AudioSource* s = AudioSource::PlayClipAtPoint(Tone(0.25f), {1, 2, 0}, 0.5f);
  ASSERT_NE(s, nullptr);
  // The handle is taken while the object lives, since the raw pointer s cannot be used once the
  // object is destroyed.
  Ref<SceneObject> obj(s->gameObject());
  EXPECT_EQ(obj->transform()->position(), Vector3(1, 2, 0));
  EXPECT_TRUE(s->isPlaying());
  StepSeconds(0.3f);
  EXPECT_FALSE(obj);
  EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, {}), nullptr);
}

TEST_F(AudioTest, MixerAppliesSourceAndMasterVolume) {
  AudioSource* a = Source(Tone(0.01f, 0.5f, 1000));  // 10 samples
  a->volume = 0.5f;
  a->Play();
  AudioListener::SetVolume(0.5f);
  // Two floats per frame: the 10 mono samples fill out[0] to out[19] on both channels, and out[20]
  // starts frame 10.
  std::vector<float> out(2 * 20);
  AudioMixer::Render(out.data(), 20, 1000);
  // Sample 0.5 times source volume 0.5 times master volume 0.5.
  EXPECT_FLOAT_EQ(out[0], 0.125f);
  EXPECT_FLOAT_EQ(out[19], 0.125f);
  EXPECT_FLOAT_EQ(out[20], 0.0f);  // the clip has ended
  a->mute = true;
  a->Play();
  // The buffer still holds 0.125 from the first call, so silence here also shows that Render
  // overwrites instead of adding.
  AudioMixer::Render(out.data(), 20, 1000);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  // The master volume is static and would otherwise stay halved for later code in the process.
  AudioListener::SetVolume(1);
}

TEST(AudioClipTest, WavRoundTripAndLength) {
  std::vector<float> samples;
  // Even indexes are the first channel and odd ones the second, so swapped channels would show.
  // 8000 values make 4000 frames, or 0.5 s.
  for (int i = 0; i < 8000; ++i) samples.push_back(i % 2 ? 0.5f : -0.25f);
  AudioClip clip("beep", 2, 8000, samples);
  EXPECT_FLOAT_EQ(clip.length(), 0.5f);
  std::string err;
  auto back = AudioClip::FromWav(clip.ToWav16(), "beep", &err);
  ASSERT_TRUE(back) << err;
  EXPECT_EQ(back->channels(), 2);
  EXPECT_EQ(back->frequency(), 8000);
  EXPECT_EQ(back->samples(), 4000);
  EXPECT_NEAR(back->data()[1], 0.5f, 1e-4f);
  EXPECT_NEAR(back->data()[0], -0.25f, 1e-4f);
}

TEST(AudioClipTest, ADecoded16BitFileWritesBackUnchanged) {
  // Full scale both ways, a step each side of zero, and mid values.
  std::vector<int16_t> values = {-32768, -32767, -16384, -1, 0, 1, 12345, 16384, 32766, 32767};
  std::vector<float> samples;
  // A 16-bit value divided by a power of two is exact in a float, which allows the comparisons
  // below to be for equality.
  for (int16_t v : values) samples.push_back(v / 32768.0f);
  std::vector<uint8_t> wav = AudioClip("c", 1, 8000, samples).ToWav16();
  std::string err;
  auto back = AudioClip::FromWav(wav, "c", &err);
  ASSERT_TRUE(back) << err;
  EXPECT_EQ(back->data(), samples);
  EXPECT_EQ(back->ToWav16(), wav);
}

TEST(AudioClipTest, BrokenWavFilesAreRejectedWithAReason) {
  AudioClip clip("c", 1, 100, std::vector<float>(50, 0.1f));
  std::vector<uint8_t> good = clip.ToWav16();
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> edit;
    const char* error;
  } cases[] = {
      {"empty", [](auto& b) { b.clear(); }, "not a RIFF WAVE file"},
      {"no data", [](auto& b) { b.resize(36); }, "no data chunk"},
      {"huge fmt",
       [](auto& b) {
         // Bytes 16 and 17 are the low half of the fmt chunk's length, which becomes at least
         // 65535 and reaches past the end of the file.
         b[16] = 0xFF;
         b[17] = 0xFF;
       },
       "broken fmt chunk"},
      {"adpcm", [](auto& b) { b[20] = 2; }, "unsupported sample format"},
      {"no channels", [](auto& b) { b[22] = 0; }, "unsupported channel count or rate"},
  };
  for (auto& c : cases) {
    std::vector<uint8_t> b = good;
    c.edit(b);
    std::string err;
    EXPECT_FALSE(AudioClip::FromWav(b, "c", &err)) << c.name;
    EXPECT_NE(err.find(c.error), std::string::npos) << c.name << ": " << err;
  }
  // A truncated data chunk keeps the samples that are there.
  std::vector<uint8_t> cut(good.begin(), good.end() - 20);
  std::string err;
  auto part = AudioClip::FromWav(cut, "c", &err);
  ASSERT_TRUE(part) << err;
  // The 20 bytes cut off are 10 samples of two bytes, out of 50.
  EXPECT_EQ(part->samples(), 40);
}

}  // namespace
