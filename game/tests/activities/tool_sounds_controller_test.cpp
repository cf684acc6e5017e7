// Tool sounds: which sources start and stop for the tool's contacts with
// paint and scratch layers, and the delayed stop after a contact leaves.

#include "game/activities/tool_sounds_controller.h"

#include <gtest/gtest.h>

#include "game/tests/activities/reveal_fixture.h"

namespace {

using engine::Vector2;
using game::DrawLayer;
using game::EraseLayer;
using game::Tool;
using game::ToolSoundsController;

// Checks which audio sources ToolSoundsController starts and stops, depending on whether the tool
// is active and which paint or scratch layers it touches. The scenes are assembled from JSON
// fragments; each table case loads one afresh, puts the tool in position with Place, calls the
// controller directly and reads the playing state of up to four sources. The last test lets real
// contacts drive the controller and measures its delayed stop in scene time.
constexpr const char* kClip = "resources/sounds/builderCheering.wav";

// The text starts with a comma because it is appended to the tool's list of components. Without a
// clip the useSound field is left out altogether, which leaves the controller with no sound of its
// own.
std::string Sounds(bool with_clip) {
  return std::string(R"(, {"type": "ToolSoundsController", "fields": {)") +
         (with_clip ? std::string(R"("useSound": ")") + kClip + R"(", )" : "") +
         R"("audioSource": "tool"}})";
}

class ToolSoundsTest : public game::testing::RevealTest {
 protected:
  std::vector<game::testing::SceneSpec> ExtraScenes() override {
    using game::testing::PaintJson;
    const std::string sound = std::string(R"(, "useSound": ")") + kClip + "\"";
    // Layer a has relation 0, like the tool, and layer b has relation 1. This is what separates
    // "touched" from "touched and related" in the tables below.
    const std::string paint_a = PaintJson("a", "resources/picture60.png", {-1, 0}, 0, 0, sound);
    const std::string tool =
        game::testing::RevealToolJson("tool", {0, -2, 0}, 0.3f, 0, Sounds(true));
    const std::string scratch = game::testing::CoverJson("s", "resources/cover99.png", {1, 0});
    std::string scratch_sound = scratch;
    // The cover's JSON must contain "referenceSprite": the clip is inserted just before it, and a
    // failed find would make insert throw.
    scratch_sound.insert(scratch_sound.find(R"("referenceSprite")"),
                         std::string(R"("useSound": ")") + kClip + R"(", )");
    return {game::testing::CoinScene(
                "SoundsPaint", "Template",
                paint_a + PaintJson("b", "resources/picture60.png", {1, 0}, 1, 0, sound) + tool),
            game::testing::CoinScene("SoundsScratch", "Template", paint_a + scratch_sound + tool),
            game::testing::CoinScene("SoundsMute", "Template",
                                     paint_a + game::testing::RevealToolJson(
                                                   "tool", {0, -2, 0}, 0.3f, 0, Sounds(false)))};
  }
  ToolSoundsController* Controller() const { return Find<ToolSoundsController>("tool"); }
  engine::AudioSource* ToolSource() const { return Controller()->audioSource.get(); }
  // Null when the scene has no such layer, for example b in SoundsScratch. Playing treats null as
  // silent, so one table can serve scenes with different layers.
  static engine::AudioSource* PaintSource(const char* name) {
    DrawLayer* l = Find<DrawLayer>(name);
    return l ? l->useSource() : nullptr;
  }
  static engine::AudioSource* ScratchSource() {
    EraseLayer* l = Find<EraseLayer>("s");
    return l ? l->useSource() : nullptr;
  }
  static bool Playing(engine::AudioSource* s) { return s && s->isPlaying(); }
  // The tool at `at`, held or not, contacts settled, every sound quiet.
  void Place(Vector2 at, bool active) {
    Tool* t = Find<Tool>("tool");
    // The tool is held while it moves even for the inactive cases, so that its contacts exist
    // first; the wanted active flag is set only afterwards.
    Hold(t, true);
    MoveTool(t, at);
    Step(2);
    t->active = active;
    // Moving the tool may have scheduled a delayed stop or started sounds. Both are cleared so
    // that only the call under test decides the outcome.
    Controller()->CancelInvoke();
    for (engine::AudioSource* s :
         {ToolSource(), PaintSource("a"), PaintSource("b"), ScratchSource()})
      if (s) s->Stop();
  }
  void PlayAll() {
    for (engine::AudioSource* s :
         {ToolSource(), PaintSource("a"), PaintSource("b"), ScratchSource()})
      if (s) {
        // A source that has not played yet may have no clip, so it is lent one; otherwise it could
        // not count as playing before the stop.
        if (!s->clip) s->clip = engine::Resources::LoadAsset<engine::AudioClip>(kClip);
        s->Play();
      }
  }
};

constexpr Vector2 kOnA{-1, 0}, kOnRight{1, 0}, kOff{0, -2};

TEST_F(ToolSoundsTest, StartingPlaysTheToolAndTheLayersItTouches) {
  struct Case {
    const char* scene;
    Vector2 at;  // on paint layer a (relation 0), on the right (b, relation 1, or the scratch
                 // layer), off
    bool active;
    bool tool, a, b, scratch;
  } cases[] = {
      {"SoundsPaint", kOnA, true, true, true, false, false},
      {"SoundsPaint", kOnRight, true, true, false, false, false},  // other relation: tool only
      {"SoundsPaint", kOff, true, true, false, false, false},      // no scratch layer: tool anyway
      {"SoundsPaint", kOnA, false, false, false, false, false},
      {"SoundsScratch", kOnA, true, true, true, false, false},
      {"SoundsScratch", kOnRight, true, true, false, false, true},
      {"SoundsScratch", kOff, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " at " + std::to_string(c.at.x) +
                 (c.active ? " held" : ""));
    StartIn(c.scene);
    Place(c.at, c.active);
    Controller()->PlayUseSound();
    EXPECT_EQ(Playing(ToolSource()), c.tool);
    EXPECT_EQ(Playing(PaintSource("a")), c.a);
    EXPECT_EQ(Playing(PaintSource("b")), c.b);
    EXPECT_EQ(Playing(ScratchSource()), c.scratch);
  }
}

// All sources play first, so a false in the table means the call stopped that one. Layer b, of the
// other relation, is spared while the tool is active but stopped once it is not, as the second and
// last rows show.
TEST_F(ToolSoundsTest, StoppingSparesWhatTheToolStillTouches) {
  struct Case {
    const char* scene;
    Vector2 at;
    bool active;
    bool tool, a, b, scratch;  // still playing afterwards
  } cases[] = {
      {"SoundsPaint", kOnA, true, true, true, true, false},
      {"SoundsPaint", kOff, true, false, false, true, false},  // only the tool's relation stops
      {"SoundsScratch", kOnRight, true, true, true, false, true},
      {"SoundsScratch", kOnA, true, false, true, false, false},
      {"SoundsScratch", kOnRight, false, false, false, false, false},
      {"SoundsPaint", kOnA, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " at " + std::to_string(c.at.x) +
                 (c.active ? " held" : ""));
    StartIn(c.scene);
    Place(c.at, c.active);
    PlayAll();
    Controller()->StopUseSound();
    EXPECT_EQ(Playing(ToolSource()), c.tool);
    EXPECT_EQ(Playing(PaintSource("a")), c.a);
    EXPECT_EQ(Playing(PaintSource("b")), c.b);
    EXPECT_EQ(Playing(ScratchSource()), c.scratch);
  }
}

TEST_F(ToolSoundsTest, ASoundWithoutAClipIsNeverStopped) {
  StartIn("SoundsMute");
  Place(kOff, false);
  // The clip is put on the audio source only; the controller's own useSound remains unset, and
  // that is what keeps it from stopping the source.
  ToolSource()->clip = engine::Resources::LoadAsset<engine::AudioClip>(kClip);
  ToolSource()->Play();
  Controller()->StopUseSound();
  EXPECT_TRUE(Playing(ToolSource()));
}

TEST_F(ToolSoundsTest, LeavingStopsASecondLaterUnlessTheToolIsBack) {
  StartIn("SoundsScratch");
  Tool* t = Find<Tool>("tool");
  Place(kOff, true);
  auto move = [&](Vector2 at) { MoveTool(t, at); };
  move(kOnRight);
  Step(2);  // the contact entering starts the sounds
  ASSERT_TRUE(Playing(ToolSource()));
  ASSERT_TRUE(Playing(ScratchSource()));
  move(kOff);
  // The stop comes one second after the contact leaves: the sounds still play at 0.9 s and are
  // silent at 1.1 s.
  StepSeconds(0.9f);
  EXPECT_TRUE(Playing(ToolSource()));
  StepSeconds(0.2f);
  EXPECT_FALSE(Playing(ToolSource()));
  EXPECT_FALSE(Playing(ScratchSource()));

  move(kOnRight);
  Step(2);
  ASSERT_TRUE(Playing(ToolSource()));
  move(kOff);
  StepSeconds(0.5f);
  move(kOnRight);  // back before the stop
  // This ends 1.5 s after the tool left, well past the moment of the delayed stop, so the renewed
  // contact must have kept the sounds alive.
  StepSeconds(1.0f);
  EXPECT_TRUE(Playing(ToolSource()));
  EXPECT_TRUE(Playing(ScratchSource()));
}

}  // namespace
