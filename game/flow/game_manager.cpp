/*
 * Carries a scene change from request to reveal. A request picks the target and starts the fade,
 * ShowAdThen holds the load back until an ad closes, StartSceneLoading keeps the held operation in
 * a static, and Update polls it and lets it activate. The static entry points share that
 * operation, the map queue and `instance` with the one live component, so they look the manager up
 * at each call and cope with its absence. Awake also sets up the layout and the one-time import,
 * and templates reach all this through SceneFlow's calls.
 */
#include "game/flow/game_manager.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/async_operation.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/common/coin_counter.h"
#include "game/common/scene_flow.h"
#include "game/flow/scene_fade_overlay.h"
#include "game/legacy_import/legacy_value_import.h"
#include "game/legacy_import/saved_assets.h"
#include "game/objects/play_obj.h"
#include "game/templates/template.h"
#include "game/templates/template25.h"
#include "game/templates/template39.h"
#include "kit/ads/ad_location.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/system_utils.h"

namespace game {

using engine::SceneManager;
using engine::SceneObject;
using WimoWORKS::AdLocation;

namespace {

constexpr const char* AIR_DATA_LOADED = "AIR_data_loaded";

GameManager::ShowAdFn DefaultShowAd() {
  return
      [](const WimoWORKS::AdLocationKeyword& placement, WimoWORKS::AdServices::OnAdFinished done) {
        return WimoWORKS::AdServices::ShowAd(placement, std::move(done));
      };
}

}  // namespace

// The function-local static is built on first use, so it does not depend on the initialization
// order of other source files. The reference lets a caller assign a replacement.
GameManager::ShowAdFn& GameManager::showAd() {
  static ShowAdFn fn = DefaultShowAd();
  return fn;
}

// The show call is put back too, so a recorder set by one test does not reach the next.
// SceneFlow's calls stay installed.
void GameManager::ResetStatics() {
  instance.reset();
  hasInstance = false;
  s_currentSceneOperation.reset();
  s_isLoadingScene = false;
  s_mapSceneQueue.reset();
  size_x = size_y = ratio = border_x = border_y = 0;
  showAd() = DefaultShowAd();
}

// ---------------------------------------------------------------- lifecycle

void GameManager::InstallSceneFlow() {
  // This runs during static initialization, before a manager exists. The lambdas therefore read
  // `instance` when they are called, not when they are installed.
  SceneFlow::Calls& c = SceneFlow::calls;
  c.loadScene = &GameManager::LoadScene;
  c.loadNextScene = &GameManager::LoadNextScene;
  c.loadLastMapScene = &GameManager::LoadLastMapScene;
  c.tryLoadSceneViaTemplate = &GameManager::TryLoadSceneViaTemplate;
  c.tryRebuildMapQueueWith = &GameManager::TryRebuildMapQueueWith;
  c.coinsEnabled = [] {
    GameManager* gm = instance.get();
    return gm && gm->coinsEnabled;
  };
  c.hasManager = [] { return static_cast<bool>(instance); };
  c.setBorders = [] {
    if (GameManager* gm = instance.get()) gm->SetBorders();
  };
  c.isFirstMap = &GameManager::IsFirstMap;
  c.templateAwake = [] {
    if (GameManager* gm = instance.get()) {
      gm->transform()->SetPosition({0, 0, -9});
      gm->CheckNotchPosition();
    }
  };
  c.changeSoundtrack = [](const std::shared_ptr<engine::AudioClip>& clip) {
    GameManager* gm = instance.get();
    if (!gm) return;
    engine::AudioSource* music = gm->soundtrack.get();
    // With no music source yet, PlaySoundtrack creates one and takes the clip from the active
    // template; later calls reuse that source.
    if (!music) {
      gm->PlaySoundtrack();
      return;
    }
    // Two scenes with the same clip share it without a restart.
    if (music->clip == clip) return;
    music->Stop();
    music->clip = clip;
    music->loop = true;
    music->Play();
  };
  c.forceOverlayAlpha = [](float alpha) {
    GameManager* gm = instance.get();
    // False tells the caller that no manager took the request.
    if (!hasInstance || !gm) return false;
    gm->ForceOverlayAlpha(alpha);
    return true;
  };
  c.soundtrack = []() -> engine::AudioSource* {
    GameManager* gm = instance.get();
    return gm ? gm->soundtrack.get() : nullptr;
  };
}

void GameManager::Awake() {
  // The first manager to wake claims `instance`; a manager waking while that one lives takes the
  // else branch and is destroyed.
  if (!instance) {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    Init();
    hasInstance = true;
    m_fadeOverlay = GetComponentInChildren<SceneFadeOverlay>(true);
    // A scene without an overlay component gets one on its child named "mask". With neither,
    // m_fadeOverlay stays null and scene changes run without a fade.
    if (!m_fadeOverlay)
      if (engine::Transform* mask = transform()->Find("mask"))
        m_fadeOverlay = mask->gameObject()->AddComponent<SceneFadeOverlay>();
    // The first game scene fades in from black; no template is called back.
    if (SceneFadeOverlay* overlay = m_fadeOverlay.get())
      overlay->SetFade(SceneFadeOverlay::Mode::OUT);
  } else if (instance.get() != this) {
    engine::DestroyImmediate(gameObject());
  }
  // Reached by a duplicate as well, so the surviving manager's coinsEnabled also decides for the
  // coin counter of a later scene. Only statics are read here, because the duplicate has just been
  // destroyed.
  if (GameManager* gm = instance.get())
    if (!gm->coinsEnabled)
      if (CoinCounter* coins = CoinCounter::instance.get()) coins->gameObject()->SetActive(false);
}

void GameManager::Init() {
  SetSize(static_cast<float>(engine::Screen::width()),
          static_cast<float>(engine::Screen::height()));
  engine::Application::SetTargetFrameRate(60);
  background_size = 2732;
  // The two tables are parallel: "app_data_setting_bg_width_3160" matches at position 2, which
  // gives 3160. A string that matches no entry keeps 2732.
  for (size_t i = 0; i < SETIING_BG_SIZE_TRANS.size(); ++i)
    if (SETIING_BG_SIZE_TRANS[i] == backgroundSizeString)
      background_size = SETIING_BG_SIZE_VALUES[i];
  CopyAIRVersionData();
}

void GameManager::CopyAIRVersionData() {
  using WimoWORKS::SavedData;
  if (SavedData::HasKey(AIR_DATA_LOADED)) return;
  SavedData::SetInt(AIR_DATA_LOADED, 1);
  SavedAssets::Init(WimoWORKS::SystemUtils::GetBundleID(), std::to_string(game_id));
  // The titles double as folder names, and "all_photos" also switches on the sub-folder for each
  // scene, so the spelling matters.
  CopyAIRVersionSavedImages("smart", SavedAssets::GetSmarts());
  CopyAIRVersionSavedImages("all_photos", SavedAssets::GetAllPhotos());
  LegacyValueImport::StoreValues(SavedAssets::GetSharedObject());
}

void GameManager::CopyAIRVersionSavedImages(const std::string& title,
                                            const std::vector<std::string>& paths) {
  namespace files = engine::files;
  // Returning here avoids creating an empty folder.
  if (paths.empty()) return;
  std::string target = engine::Application::persistentDataPath();
  if (target.empty()) {
    engine::Debug::LogWarning("CopyAIRVersionSavedImages: no data folder");
    return;
  }
  target += "/";
  target += title;
  target += "/";
  if (!files::CreateDirectories(target)) {
    engine::Debug::LogWarning("CopyAIRVersionSavedImages: cannot make " + target);
    return;
  }
  const bool photos = title == "all_photos";
  for (const std::string& path : paths) {
    // For "old/Template12/a.png" the name is "a.png", the parent "old/Template12", its last part
    // "Template12" and the id "12", so the copy goes to "all_photos/12/a.png" in the data folder.
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string folder = target;
    if (photos) {
      // The scene id is in the name of the photo's own folder ("Template12"),
      // never taken from the folders above it.
      std::string parent = slash == std::string::npos ? "" : path.substr(0, slash);
      size_t up = parent.rfind('/');
      std::string own = up == std::string::npos ? parent : parent.substr(up + 1);
      size_t at = own.find("Template");
      // A photo whose own folder does not contain "Template" is copied straight into the title's
      // folder.
      if (at != std::string::npos) {
        std::string id = own.substr(at + 8);
        // An empty id or "." would put the photo in the title's folder itself, and ".." in the
        // folder above it. The id holds no slash, since it comes from after the last one.
        if (id.empty() || id == "." || id == "..") {
          engine::Debug::LogWarning("CopyAIRVersionSavedImages: " + path +
                                    " is in no scene's folder; skipped");
          continue;
        }
        folder += id;
        folder += "/";
      }
    }
    std::optional<std::string> bytes = files::ReadFile(path);
    if (!bytes) {
      engine::Debug::LogWarning("CopyAIRVersionSavedImages: cannot read " + path);
      continue;
    }
    std::string error;
    // The folder is made for each file because photos can go to different scenes. If that fails
    // the write is not tried, and the logged error text stays empty.
    if (!files::CreateDirectories(folder) || !files::WriteFileAtomic(folder + name, *bytes, &error))
      engine::Debug::LogWarning("CopyAIRVersionSavedImages: cannot write " + folder + name + ": " +
                                error);
  }
}

void GameManager::OnDestroy() {
  // A duplicate destroyed in Awake also ends here; without this test it would clear the surviving
  // manager's registration.
  if (instance.get() == this) {
    instance.reset();
    hasInstance = false;
  }
}

void GameManager::Update() {
  if (instance.get() != this) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) LoadLastMapScene();
  CarryObjectsFromNotch();

  engine::AsyncOperation* op = s_currentSceneOperation.get();
  // Activation is held from StartSceneLoading until the release below, so 0.9 is accepted as
  // loaded. Clearing s_isLoadingScene makes this happen once per load.
  if (s_isLoadingScene && op && (op->isDone() || op->progress() >= 0.9f)) {
    SceneFadeOverlay* overlay = m_fadeOverlay.get();
    // An overlay still fading delays activation, so the old scene is not swapped while partly
    // visible. Without an overlay there is nothing to wait for.
    if (!overlay || overlay->isIdle()) {
      Template* t = Template::activeInstance.get();
      // An idle overlay counts as faded in only when its alpha is 1, so a change made without a
      // fade starts no reveal. The template read here is still the leaving one, since activation
      // comes after; in STAT_SKIP it leaves the overlay as it is.
      if (overlay && overlay->isFadeIn() && !(t && t->state == Template::STAT_SKIP))
        overlay->SetFade(SceneFadeOverlay::Mode::OUT, &Template::PassOnSceneFadeEnd);
      op->SetAllowSceneActivation(true);
      s_isLoadingScene = false;
    }
  }

  // The overlay stays in front of the camera that carries the template.
  if (Template* t = Template::activeInstance.get())
    transform()->SetPosition(t->transform()->position() + engine::Vector3(0, 0, 1));
}

// ---------------------------------------------------------------- scene changes

void GameManager::ShowAdThen(const WimoWORKS::AdLocationKeyword& placement,
                             std::function<void()> next) {
  // The continuation ignores whether the ad was watched to its end.
  auto after_ad = [next](bool) { next(); };
  // A false result means the callback will not come, so the continuation runs here instead.
  // Skipping this would leave the scene change waiting forever.
  if (!showAd()(placement, after_ad)) next();
}

void GameManager::LoadScene(const std::string& name) {
  const engine::Scene active = SceneManager::GetActiveScene();
  if (name == active.name()) {
    // Fading out here would leave the screen black: no load would reveal it.
    engine::Debug::LogWarning("GameManager: scene '" + name +
                              "' is already showing; not loading it");
    return;
  }
  // Read once, so the fade and the choice of ad below follow the same answer.
  const bool use_transition = Template::UseTransition();
  if (Template* t = Template::activeInstance.get())
    t->GenerateSmartObj(SceneObject::Find("smart_obj"));
  if (GameManager* gm = instance.get()) gm->SetTransition(use_transition);

  // The name is captured by value because an ad may close long after the caller's string is gone.
  auto next = [name] { StartSceneLoading(name, false); };
  const int index = active.buildIndex();
  // Build indices 0 and 1 get the start placement whatever the transition setting. Elsewhere, a
  // change without a transition, or one leaving a Template25 or Template39 scene, goes ahead
  // without asking for an ad.
  if (index == 0 || index == TITLE_SCENE_INDEX)
    ShowAdThen(AdLocation::KEYWORD_START, next);
  else if (!use_transition || Template::ActiveTypeIs<Template25, Template39>())
    next();
  else
    ShowAdThen(AdLocation::KEYWORD_BETWEEN_SCENES, next);
}

void GameManager::LoadNextScene() {
  if (!hasInstance) return;
  Template* t = Template::activeInstance.get();
  // A template that names no next scene ends its branch, so the player returns to the map.
  if (!t || t->nextScene.empty())
    LoadLastMapScene();
  else
    LoadScene(t->nextScene);
}

void GameManager::LoadLastMapScene() {
  const int active = SceneManager::GetActiveScene().buildIndex();
  std::function<void()> next;
  // The title scene has nowhere further back to go, so this quits, still by way of the ad request
  // below.
  if (active == TITLE_SCENE_INDEX) {
    next = [] { engine::Application::Quit(); };
  } else {
    const int target = lastMapScene();
    if (target == active) {
      engine::Debug::LogWarning("GameManager: the last map scene (build index " +
                                std::to_string(target) + ") is already showing; not loading it");
      return;
    }
    next = [target] { StartSceneLoading(target, false); };
  }
  // Always asks for the fade, whereas LoadScene follows the template's wish; transitionEnabled can
  // still refuse it.
  if (GameManager* gm = instance.get()) gm->SetTransition(true);
  ShowAdThen(AdLocation::KEYWORD_BRANCH_END, next);
}

void GameManager::TryLoadSceneViaTemplate(const std::string& scene) {
  if (!hasInstance) return;
  Template* t = Template::activeInstance.get();
  if (!t) return;
  // Only hands over the target and starts the template's ending; no load begins here. goToScene is
  // set first so that it is in place when the ending runs.
  t->goToScene = scene;
  t->PlayEndAnimationsAndSounds();
}

void GameManager::StartSceneLoading(int build_index, bool allowOvertake) {
  // Tested again although callers have checked, because the active scene may have changed while an
  // ad was open.
  if (SceneManager::GetActiveScene().buildIndex() == build_index) return;
  StartSceneLoading([build_index] { return SceneManager::LoadSceneAsync(build_index); },
                    allowOvertake);
}

void GameManager::StartSceneLoading(const std::string& name, bool allowOvertake) {
  if (SceneManager::GetActiveScene().name() == name) return;
  StartSceneLoading([name] { return SceneManager::LoadSceneAsync(name); }, allowOvertake);
}

void GameManager::StartSceneLoading(
    const std::function<std::shared_ptr<engine::AsyncOperation>()>& load, bool allowOvertake) {
  engine::AsyncOperation* current = s_currentSceneOperation.get();
  // An operation blocks new loads until it is done, not merely until Update has released it. A
  // refused request is dropped, not queued.
  if (current && !current->isDone() && !allowOvertake) return;
  s_currentSceneOperation = load();
  if (engine::AsyncOperation* op = s_currentSceneOperation.get()) {
    // Held at once, so the new scene cannot appear before Update finds the overlay idle. If load()
    // returned null, there is nothing to hold or release.
    op->SetAllowSceneActivation(false);
    s_isLoadingScene = true;
  }
}

// ---------------------------------------------------------------- map queue

void GameManager::TryRebuildMapQueueWith(const engine::Scene& scene) {
  // Only scenes run by a Template25 enter the queue.
  if (!Template::ActiveTypeIs<Template25>()) return;
  const int index = scene.buildIndex();
  if (!s_mapSceneQueue) s_mapSceneQueue.emplace();
  std::vector<int>& q = *s_mapSceneQueue;
  // With the queue 3, 7, 9, arriving at 7 leaves 3, 7, while arriving at 12 gives 3, 7, 9, 12.
  // Searching first also keeps an index from being queued twice.
  auto it = std::find(q.begin(), q.end(), index);
  if (it != q.end())
    q.erase(it + 1, q.end());  // came back to an earlier map
  else
    q.push_back(index);
  // Reaching a map, new or revisited, starts the branch's coin count afresh.
  CoinCounter::totalEarnedCoinsInBranch = 0;
}

void GameManager::RemoveMapQueueFrom(int index, bool including) {
  if (!s_mapSceneQueue) return;
  std::vector<int>& q = *s_mapSceneQueue;
  // `index` is a position in the queue, not a build index. With 3, 7, 9 and index 1, including
  // leaves 3 and excluding leaves 3, 7. A start outside the queue changes nothing.
  const int start = including ? index : index + 1;
  if (start < 0 || start >= static_cast<int>(q.size())) return;
  q.erase(q.begin() + start, q.end());
}

bool GameManager::IsFirstMap(int build_index) {
  return s_mapSceneQueue && !s_mapSceneQueue->empty() && s_mapSceneQueue->front() == build_index;
}

int GameManager::lastMapScene() {
  if (!s_mapSceneQueue || s_mapSceneQueue->empty()) return TITLE_SCENE_INDEX;
  const std::vector<int>& q = *s_mapSceneQueue;
  // On the newest map, "back" means the one before it. With 3, 7, 9, scene 9 leads to 7 and any
  // other scene to 9; with only 3 queued, scene 3 leads to the title.
  if (SceneManager::GetActiveScene().buildIndex() == q.back())
    return q.size() >= 2 ? q[q.size() - 2] : TITLE_SCENE_INDEX;
  return q.back();
}

// ---------------------------------------------------------------- overlay and music

void GameManager::SetTransition(bool active) {
  SceneFadeOverlay* overlay = m_fadeOverlay.get();
  // False starts nothing and does not stop a running fade. No callback is passed, because Update
  // watches for the overlay to become idle.
  if (transitionEnabled && overlay && active) overlay->SetFade(SceneFadeOverlay::Mode::IN);
}

void GameManager::ForceOverlayAlpha(float alpha) {
  if (SceneFadeOverlay* overlay = m_fadeOverlay.get()) {
    // Stopping comes first, or the running fade would move the alpha again next frame. It also
    // drops that fade's callback without calling it.
    overlay->SetFade(SceneFadeOverlay::Mode::NONE);
    overlay->SetAlpha(alpha);
  }
}

void GameManager::PlaySoundtrack() {
  Template* t = Template::activeInstance.get();
  if (!t) return;
  // Each call adds another source, so changeSoundtrack calls this only while `soundtrack` is
  // empty.
  auto* source = gameObject()->AddComponent<engine::AudioSource>();
  soundtrack = source;
  source->clip = t->soundtrack;
  source->loop = true;
  source->Play();
}

void GameManager::DontDestroyObj(const std::string& name) {
  SceneObject* o = SceneObject::Find(name);
  if (!o) return;
  // Detached first, so the object is not destroyed along with a parent that belongs to the old
  // scene.
  o->transform()->SetParent(nullptr);
  engine::DontDestroyOnLoad(o);
}

void GameManager::ActivateObjects(const std::vector<SceneObject*>& list, bool active) {
  // The manager is skipped because deactivating it would stop its own Update, and with it any
  // pending scene change.
  for (SceneObject* o : list)
    if (o && o->name() != "camera" && o->name() != "GameManager") o->SetActive(active);
}

// ---------------------------------------------------------------- layout

void GameManager::SetSize(float width, float height) {
  size_x = width;
  size_y = height;
  if (width / height > 1) {
    ratio = height / default_height;
    border_y = 0;
    // The border is in design units: 1920 by 1080 is about 1365.3 wide at height 768, so each side
    // gets (1365.3 - 1024) / 2, about 170.7.
    border_x = (default_height / height * width - default_width) / 2;
  } else {
    border_x = 0;
    // Square and taller screens fit the width instead: 768 by 1024 is about 1365.3 high at width
    // 1024, which leaves about 298.7 above and below.
    border_y = (default_width / width * height - default_height) / 2;
  }
}

void GameManager::SetBorders() {
  for (engine::Transform* child : transform()->children()) {
    if (child->gameObject()->name() == "border_left") leftBorder = child;
    if (child->gameObject()->name() == "border_right") rightBorder = child;
  }
  for (SceneObject* o : SceneObject::All()) {
    if (o->name() != "bg") continue;
    auto* sprite = o->GetComponent<engine::SpriteRenderer>();
    if (!sprite) continue;
    const engine::Vector3 size = sprite->bounds().size();
    // A background 20 by 10 puts the borders at x -10 and 10, both at y 5. Only its size is used,
    // so this expects it centred on the origin. With several "bg" sprites the last one decides.
    if (engine::Transform* left = leftBorder.get()) left->SetPosition({-size.x / 2, size.y / 2, 0});
    if (engine::Transform* right = rightBorder.get())
      right->SetPosition({size.x / 2, size.y / 2, 0});
  }
}

void GameManager::CheckNotchPosition() {
  // Read before the template test, so `cutouts` holds a value whenever it is dereferenced below.
  // Only the template's buttons are moved here; CarryObjectsFromNotch covers every PlayObj found.
  cutouts = engine::Screen::cutouts();
  Template* t = Template::activeInstance.get();
  if (!t) return;
  for (const auto& ref : t->buttons)
    if (PlayObj* p = ref.get()) p->CarryFromNotch(&*cutouts);
}

bool GameManager::IsCutoutsPositionChanged() {
  const std::vector<engine::Rect>& current = engine::Screen::cutouts();
  // The first reading becomes the baseline and so does not count as a change.
  if (!cutouts) cutouts = current;
  // Only the corner of the first cut-out is compared; a changed size or a second cut-out goes
  // unnoticed, and an empty list is no change. Storing the new list makes a move count once, not
  // every frame.
  const bool changed = !current.empty() && (cutouts->empty() || (*cutouts)[0].x != current[0].x ||
                                            (*cutouts)[0].y != current[0].y);
  if (changed) cutouts = current;
  return changed;
}

void GameManager::CarryObjectsFromNotch() {
  // The cut-out test runs first, so the stored list stays current even while no template is
  // active.
  if (!IsCutoutsPositionChanged() || !Template::activeInstance) return;
  for (PlayObj* p : SceneObject::FindObjectsOfType<PlayObj>()) p->CarryFromNotch(&*cutouts);
}

}  // namespace game
