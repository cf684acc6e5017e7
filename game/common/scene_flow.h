#pragma once
// The scene changes that play objects and templates ask of the game manager,
// which sits above them. GameManager::InstallSceneFlow fills in the calls
// (game_manager.h does it in every program that has the manager); until then
// each call does nothing.
// Main thread.

#include <memory>
#include <string>

namespace engine {
class AudioClip;
class AudioSource;
class Scene;
}  // namespace engine

namespace game {

struct SceneFlowCalls {
  void (*loadScene)(const std::string& name) = nullptr;
  void (*loadNextScene)() = nullptr;
  void (*loadLastMapScene)() = nullptr;
  void (*tryLoadSceneViaTemplate)(const std::string& scene) = nullptr;
  void (*tryRebuildMapQueueWith)(const engine::Scene& scene) = nullptr;
  // A template woke: the manager moves in front of it and carries its
  // buttons out of the screen's cut-outs.
  void (*templateAwake)() = nullptr;
  // The music of the woken template: starts it, or switches to its clip.
  void (*changeSoundtrack)(const std::shared_ptr<engine::AudioClip>& clip) = nullptr;
  // Whether the manager shows coins (its `coinsEnabled`); false without one.
  bool (*coinsEnabled)() = nullptr;
  // Sets the manager's fade overlay to `alpha` and stops its fade; false
  // without a manager.
  bool (*forceOverlayAlpha)(float alpha) = nullptr;
  // The manager's music source; null without a manager or before it plays.
  engine::AudioSource* (*soundtrack)() = nullptr;
  // Whether a game manager exists.
  bool (*hasManager)() = nullptr;
  // The manager places its screen border markers at the map's background.
  void (*setBorders)() = nullptr;
  // The build index is the first map of the queue.
  bool (*isFirstMap)(int build_index) = nullptr;
};

class SceneFlow {
 public:
  using Calls = SceneFlowCalls;
  // Wiring, not state: no reset clears it.
  static inline Calls calls;

  static void LoadScene(const std::string& name) {
    if (calls.loadScene) calls.loadScene(name);
  }
  static void LoadNextScene() {
    if (calls.loadNextScene) calls.loadNextScene();
  }
  static void LoadLastMapScene() {
    if (calls.loadLastMapScene) calls.loadLastMapScene();
  }
  static void TryLoadSceneViaTemplate(const std::string& scene) {
    if (calls.tryLoadSceneViaTemplate) calls.tryLoadSceneViaTemplate(scene);
  }
  static void TryRebuildMapQueueWith(const engine::Scene& scene) {
    if (calls.tryRebuildMapQueueWith) calls.tryRebuildMapQueueWith(scene);
  }
  static void TemplateAwake() {
    if (calls.templateAwake) calls.templateAwake();
  }
  static void ChangeSoundtrack(const std::shared_ptr<engine::AudioClip>& clip) {
    if (calls.changeSoundtrack) calls.changeSoundtrack(clip);
  }
  static bool CoinsEnabled() { return calls.coinsEnabled && calls.coinsEnabled(); }
  static bool ForceOverlayAlpha(float alpha) {
    return calls.forceOverlayAlpha && calls.forceOverlayAlpha(alpha);
  }
  static engine::AudioSource* Soundtrack() {
    return calls.soundtrack ? calls.soundtrack() : nullptr;
  }
  static bool HasManager() { return calls.hasManager && calls.hasManager(); }
  static void SetBorders() {
    if (calls.setBorders) calls.setBorders();
  }
  static bool IsFirstMap(int build_index) {
    return calls.isFirstMap && calls.isFirstMap(build_index);
  }
};

}  // namespace game
