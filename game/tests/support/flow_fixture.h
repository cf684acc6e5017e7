#pragma once
// A small game for scene-flow tests, written to a temporary asset folder:
// a build list of tiny scenes with templates, the game manager with its fade
// overlay in the title scene, the default sounds (0.5 s each) and a recorder
// of the ad placements the game manager asks for.

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/animation_types.h"
#include "engine/audio/audio_types.h"
#include "engine/core/file_util.h"
#include "engine/core/screen.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/render/texture2d.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/test_world.h"
#include "game/activities/activity_types.h"
#include "game/animation/animation_types.h"
#include "game/audio/audio_player.h"
#include "game/flow/flow_types.h"
#include "game/flow/game_manager.h"
#include "game/flow/scene_fade_overlay.h"
#include "game/objects/object_types.h"
#include "game/particles/particle_types.h"
#include "game/templates/template.h"
#include "game/templates/template_types.h"
#include "game/tests/support/sound_fixture.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace game::testing {

struct SceneSpec {
  std::string name;
  std::string type = "Template";  // empty: no template
  std::string next;
  bool transition = true;
  std::string extra_objects;  // JSON objects appended to the roots, each with a trailing comma
  std::string intro_sound;
  std::string camera_name = "camera";
  std::string soundtrack;
  std::string template_fields;  // more template fields, JSON members with a leading comma
  std::string messages;         // the scene's "messages" list, when not empty
};

inline std::string SceneJson(const SceneSpec& s, bool with_manager) {
  std::string cam = R"({"name": ")" + s.camera_name +
                    R"(", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
      "components": [{"type": "Camera", "fields": {"orthographicSize": 3.84}},
                     {"type": "AudioSource", "fields": {"play_on_awake": false}})";
  if (!s.type.empty()) {
    cam += R"(, {"type": ")" + s.type + R"(", "fields": {"sceneID": ")" + s.name +
           R"(", "nextScene": ")" + s.next + R"(", "transition": )" +
           (s.transition ? "true" : "false");
    if (!s.intro_sound.empty()) cam += R"(, "introSound": ")" + s.intro_sound + R"(")";
    if (!s.soundtrack.empty()) cam += R"(, "soundtrack": ")" + s.soundtrack + R"(")";
    cam += s.template_fields;
    cam += "}}";
  }
  cam += "]}";
  std::string manager = R"(, {"name": "GameManager", "components": [{"type": "GameManager"}],
      "children": [{"name": "mask", "transform": {"scale": [20, 20, 1]}, "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png", "color": [0, 0, 0, 1],
                                             "sortingOrder": 1000}},
        {"type": "SceneFadeOverlay"}]}]})";
  std::string text = R"({"objects": [)" + s.extra_objects + cam + (with_manager ? manager : "") + "]";
  if (!s.messages.empty()) text += R"(, "messages": )" + s.messages;
  return text + "}";
}

inline SceneSpec Spec(std::string name, std::string type, std::string next = "",
                      bool transition = true) {
  SceneSpec s;
  s.name = std::move(name);
  s.type = std::move(type);
  s.next = std::move(next);
  s.transition = transition;
  return s;
}

// The scenes of the test game, in build order: the intro (no template), the
// title (holding the game manager), two maps, plain scenes and the movie theater.
inline std::vector<SceneSpec> DefaultScenes() {
  const std::string sound =
      R"({"audioClip": "resources/sounds/builderCorrect.wav", "soundEndCheck": true})";
  const std::string ender = R"({"name": "Ender", "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
      {"type": "PlayObj", "fields": {"endSound": )" +
                            sound + R"(}}]},)";
  const std::string home =
      R"({"name": "btn_home", "transform": {"position": [3, 3, 0]}, "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
      {"type": "PlayObj"}]},)";
  const std::string music = "resources/sounds/builderCheering.wav";
  std::vector<SceneSpec> out = {
      Spec("WimoWORKS_Intro", ""),
      Spec("Title", "Template", "MapA"),
      Spec("MapA", "Template25", "Play1"),
      Spec("Play1", "Template", "Play2"),
      Spec("Play2", "Template", ""),
      Spec("MapB", "Template25", "Play1"),
      Spec("Theater", "Template39", "Play1"),
      Spec("NoFade", "Template", "Play1", false),
  };
  out[3].extra_objects = ender + home;
  out[3].intro_sound = "resources/sounds/builderUnlock.wav";
  out[3].soundtrack = music;
  out[4].soundtrack = music;
  return out;
}

class FlowTest : public engine::testing::EngineTest {
 protected:
  struct AdAsk {
    std::string placement;
    int frame;
  };

  void SetUp() override { SetUpGame(DefaultScenes()); }

  void SetUpGame(const std::vector<SceneSpec>& scenes) {
    EngineTest::SetUp();
    // A small screen keeps the cameras' frames cheap; the layout is not tested here.
    engine::Screen::SetResolution(128, 96);
    auto& r = engine::ComponentRegistry::Instance();
    engine::RegisterRenderTypes(r);
    engine::RegisterPhysicsTypes(r);
    engine::RegisterAudioTypes(r);
    engine::RegisterAnimationTypes(r);
    game::RegisterGameAnimationTypes(r);
    game::RegisterGameParticleTypes(r);
    game::RegisterGameObjectTypes(r);
    game::RegisterGameFlowTypes(r);
    game::RegisterGameTemplateTypes(r);
    game::RegisterGameActivityTypes(r);
    RegisterExtraTypes(r);
    WimoWORKS::SavedData::Init();
    root_ = tw().root() + "/assets";
    InstallDefaultSounds(root_);
    AudioPlayer::Reset();
    auto white = engine::Texture2D::Create(100, 100);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) white->SetPixel(x, y, engine::Color(1, 1, 1, 1));
    engine::files::WriteFileAtomic(root_ + "/resources/white.png", white->EncodeToPNG(), nullptr);
    std::string list = R"({"scenes": [)";
    engine::files::CreateDirectories(root_ + "/scenes");
    for (size_t i = 0; i < scenes.size(); ++i) {
      list += (i ? ", \"" : "\"") + scenes[i].name + "\"";
      engine::files::WriteFileAtomic(root_ + "/scenes/" + scenes[i].name + ".json",
                                     SceneJson(scenes[i], scenes[i].name == "Title"), nullptr);
    }
    engine::files::WriteFileAtomic(root_ + "/build.json", list + "]}", nullptr);
    ASSERT_TRUE(engine::SceneManager::LoadBuildList(root_));
    GameManager::showAd() = [this](const WimoWORKS::AdLocationKeyword& k,
                                   WimoWORKS::AdServices::OnAdFinished done) {
      asks_.push_back({k.ToString(), engine::Time::frameCount()});
      if (!show_ads_) return false;
      pending_ad_ = std::move(done);
      return true;
    };
  }

  virtual void RegisterExtraTypes(engine::ComponentRegistry&) {}

  void TearDown() override {
    GameManager::ResetStatics();
    Template::activeInstance.reset();
    EngineTest::TearDown();
  }

  // Loads the title (which makes the game manager), then `scene` at once,
  // and runs a frame so the template's first frame has run.
  void StartIn(const std::string& scene) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Title"));
    if (scene != "Title") {
      ASSERT_TRUE(engine::SceneManager::LoadScene(scene));
    }
    Step();
  }

  std::string Active() const { return engine::SceneManager::GetActiveScene().name(); }
  SceneFadeOverlay* Overlay() const {
    GameManager* gm = GameManager::instance.get();
    return gm ? gm->m_fadeOverlay.get() : nullptr;
  }
  // Steps until the active scene is `scene`; false after `max_frames`.
  bool StepUntilScene(const std::string& scene, int max_frames = 400) {
    for (int i = 0; i < max_frames && Active() != scene; ++i) Step();
    return Active() == scene;
  }
  std::vector<std::string> Placements() const {
    std::vector<std::string> out;
    for (const auto& a : asks_) out.push_back(a.placement);
    return out;
  }

  std::string root_;
  std::vector<AdAsk> asks_;
  bool show_ads_ = false;
  WimoWORKS::AdServices::OnAdFinished pending_ad_;
};

}  // namespace game::testing
