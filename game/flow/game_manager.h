#pragma once
// The game's one persistent manager: every scene change goes through it.
//
// The first game scene holds it; it is kept across loads, and a copy in a
// later scene destroys itself. A scene change covers the screen with the
// fade overlay (when the leaving template asks for a transition), asks the
// ad services for an ad at the placement of that kind of change, loads the
// next scene in the background with its activation held, and activates it in
// the first frame in which the load has reached 0.9 and the overlay is idle,
// starting the reveal. It keeps the queue of visited map scenes (where "back"
// and "home" lead), handles the back key, quits from the title scene, owns
// the music source and computes the screen layout (design space 1024 by 768,
// the borders of wider or taller screens, buttons moved out of cut-outs).
//
// Scene operations are static and run on the main thread. Without a manager
// (`hasInstance` false) LoadNextScene and TryLoadSceneViaTemplate do
// nothing; LoadScene and LoadLastMapScene then load without a fade.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/common/screen_layout.h"
#include "engine/core/static_reset.h"
#include "kit/ads/ad_location_keyword.h"
#include "kit/ads/ad_services.h"

namespace engine {
class AsyncOperation;
class AudioSource;
class Scene;
}  // namespace engine

namespace game {

class SceneFadeOverlay;

class GameManager : public engine::Component, public ScreenLayout {
 public:
  // Wakes after the fade overlay and the coin counter of its scene.
  static constexpr int kExecutionOrder = 10;
  // Design space of the scenes.
  static constexpr float default_width = 1024;
  static constexpr float default_height = 768;
  static constexpr int TITLE_SCENE_INDEX = 1;

  static inline engine::Ref<GameManager> instance;
  static inline bool hasInstance = false;
  static inline std::shared_ptr<engine::AsyncOperation> s_currentSceneOperation;
  static inline bool s_isLoadingScene = false;
  // Build indices of the map scenes from the first map to the current one;
  // none until the first map scene.
  static inline std::optional<std::vector<int>> s_mapSceneQueue;

  // The layout (size_x, size_y, ratio, border_x, border_y) is ScreenLayout's.

  static inline const std::vector<std::string> SETIING_BG_SIZE_TRANS = {
      "app_data_setting_bg_width_2728", "app_data_setting_bg_width_2732",
      "app_data_setting_bg_width_3160", "app_data_setting_bg_width_3600"};
  static inline const std::vector<int> SETIING_BG_SIZE_VALUES = {2728, 2732, 3160, 3600};

  // The ad services' show call; tests put a recorder here. Returns whether
  // an ad is being shown (the callback then runs once when it closes).
  using ShowAdFn =
      std::function<bool(const WimoWORKS::AdLocationKeyword&, WimoWORKS::AdServices::OnAdFinished)>;
  static ShowAdFn& showAd();

  // Authoring values.
  bool coinsEnabled = true;
  bool transitionEnabled = true;
  int game_id = 0;
  std::string backgroundSizeString;
  // Not consulted by the game; kept so scene files may carry them.
  bool levelUpEnabled = false;
  bool hintsEnabled = false;
  bool navigationArrowsEnabled = false;
  bool statusBarsVisible = false;
  bool visualEffectsEnabled = true;

  // Run-time state.
  int background_size = 2732;
  engine::Ref<engine::AudioSource> soundtrack;
  engine::Ref<SceneFadeOverlay> m_fadeOverlay;
  engine::Ref<engine::Transform> leftBorder;
  engine::Ref<engine::Transform> rightBorder;
  // Cut-outs last seen, screen pixels from the bottom-left; none until read.
  std::optional<std::vector<engine::Rect>> cutouts;

  // Scene changes.
  static void LoadScene(const std::string& name);
  static void LoadNextScene();
  static void LoadLastMapScene();
  static void TryLoadSceneViaTemplate(const std::string& scene);
  // Start a background load with activation held; nothing when that scene
  // is the active one or when an earlier load goes on (unless overtaking).
  static void StartSceneLoading(int build_index, bool allowOvertake);
  static void StartSceneLoading(const std::string& name, bool allowOvertake);
  static void StartSceneLoading(
      const std::function<std::shared_ptr<engine::AsyncOperation>()>& load, bool allowOvertake);

  // The map queue.
  static void TryRebuildMapQueueWith(const engine::Scene& scene);
  static void RemoveMapQueueFrom(int index, bool including);
  static bool IsFirstMap(int build_index);
  static int lastMapScene();

  void SetTransition(bool active);
  void PlaySoundtrack();
  void ForceOverlayAlpha(float alpha);
  void DontDestroyObj(const std::string& name);
  void ActivateObjects(const std::vector<engine::SceneObject*>& objects, bool active);
  // The one-time import of the earlier (Flash) version's saved objects: its
  // composed images and photos are copied into the data folder and its
  // saved values into the saved data. "AIR_data_loaded" is stored first, so
  // the import never runs twice, even when it fails halfway.
  void CopyAIRVersionData();
  // Copies the files at `paths` into "<data folder>/<title>/" under their own
  // names; for "all_photos" into the sub-folder of the photo's scene (the
  // name of its own folder after "Template"). An existing file is
  // overwritten; a file that cannot be read or written is logged and skipped.
  static void CopyAIRVersionSavedImages(const std::string& title,
                                        const std::vector<std::string>& paths);

  // Layout.
  void SetSize(float width, float height);
  void SetBorders();
  void CheckNotchPosition();
  bool IsCutoutsPositionChanged();
  void CarryObjectsFromNotch();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "GameManager"; }

  // Forgets the statics (tests).
  static void ResetStatics();
  // Points SceneFlow's calls at this class (see below).
  static void InstallSceneFlow();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&ResetStatics);

 private:
  void Init();
  // Shows an ad at `placement` and runs `next` when it closes, or at once
  // when none is shown.
  static void ShowAdThen(const WimoWORKS::AdLocationKeyword& placement, std::function<void()> next);
};

// Every program that has the game manager includes this header, so the play
// objects and templates below reach it there.
inline const bool kGameManagerSceneFlowInstalled = (GameManager::InstallSceneFlow(), true);

}  // namespace game
