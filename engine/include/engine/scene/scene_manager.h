#pragma once
// Loading and switching scenes of the build list.
//
// LoadScene loads at once; LoadSceneAsync in later frames (async_operation.h).
// Single mode destroys every object of the loaded scenes (except those kept
// with DontDestroyOnLoad) before the new scene's objects are made, so the old
// objects' OnDisable/OnDestroy run before any new Awake; the new scene becomes
// the active one. Additive mode keeps the loaded scenes and the active scene.
// After the new objects have woken, `sceneLoaded` is raised; Start follows in
// the next frame as usual. A scene that cannot be found or read is an error:
// it is logged with file, object path and field, and nothing changes.
// Checked scene files are kept and reused while the file is unchanged (same
// modification time and size); a new build list drops them. An async load
// reads and parses its file on a worker. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/static_reset.h"
#include "engine/scene/async_operation.h"
#include "engine/scene/build_list.h"
#include "engine/scene/scene.h"

namespace engine {

class Object;
class SceneTemplate;

enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneManager {
 public:
  // Reads <asset_dir>/build.json and makes asset_dir the root of Resources.
  static bool LoadBuildList(const std::string& asset_dir, std::string* error = nullptr);
  static void SetBuildList(BuildList list, const std::string& asset_dir);
  static const BuildList& buildList();
  static const std::string& assetFolder();
  static int sceneCountInBuildSettings();

  // Runs the BeforeFirstScene start-up hooks, loads build index 0, then runs
  // the AfterFirstSceneLoad hooks. False when the first scene failed.
  static bool LoadFirstScene();

  static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static bool LoadScene(int build_index, LoadSceneMode mode = LoadSceneMode::Single);
  // Null (with an error logged) when the scene is not in the build list.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int build_index,
                                                        LoadSceneMode mode = LoadSceneMode::Single);

  static Scene GetActiveScene();
  static bool SetActiveScene(Scene scene);
  static Scene GetSceneByName(const std::string& name);
  static Scene GetSceneByBuildIndex(int build_index);
  // Loaded scenes, oldest first (the kept-objects scene is not counted).
  static int sceneCount();
  static Scene GetSceneAt(int index);

  // Reads and checks the scene file of a build-list entry without building it.
  static std::shared_ptr<SceneTemplate> ReadScene(const BuildList::Entry& entry,
                                                  std::vector<std::string>* errors);
  // Checks every scene of <asset_dir>/build.json; every error found, with
  // file, object path and field. Empty when all is well.
  static std::vector<std::string> Validate(const std::string& asset_dir);

  static inline Event<Scene, LoadSceneMode> sceneLoaded;
  static inline Event<Scene> sceneUnloaded;
  static inline Event<Scene, Scene> activeSceneChanged;

  // Forgets the build list, loaded-scene records and pending loads (tests).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
};

// Keeps a root object (or the object of a component) across scene loads.
// Objects that are not roots are left alone with a warning.
void DontDestroyOnLoad(Object* o);

}  // namespace engine
