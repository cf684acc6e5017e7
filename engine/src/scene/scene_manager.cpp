/*
 * Loads scenes from the build list into the current world and keeps a record of each. A load
 * checks its index, gets a template from the cache or the file, and then Activate swaps scenes and
 * raises the events. Asynchronous loads parse JSON on a worker, while Pump does the rest on the
 * main thread in request order. Everything shares one State, and public calls that touch scene
 * records go through Bind first, which starts the records over when the world has changed.
 */
#include "engine/scene/scene_manager.h"

#include <filesystem>
#include <map>

#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "engine/core/tasks.h"
#include "engine/core/world.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_template.h"

namespace engine {

namespace {

// Holds objects that outlive scene changes. It has a record but is not in State::order, so it is
// not counted, found by name or destroyed by a Single load.
constexpr int kKeptScene = -1;

// Records remain after unloading with loaded set to false, so a Scene handle given to an unload
// listener still has its name and path.
struct SceneInfo {
  std::string name;
  std::string path;
  int build_index = -1;
  bool loaded = true;
};

// One asynchronous load, from request to activation. read turns true once the template step has
// been tried, so it runs a single time even if activation is held back for long.
struct PendingLoad {
  std::shared_ptr<AsyncOperation> op;
  int build_index;
  LoadSceneMode mode;
  bool read = false;
  std::shared_ptr<SceneTemplate> tpl;
  // The file read and JSON parse run on a worker while the frame goes on.
  Task<std::shared_ptr<const json::Document>> parse;
  // Shared with the worker's lambda, which may still be running after this record has been
  // dropped.
  std::shared_ptr<std::string> parse_error;
};

// Checked scene files, reused while the file is unchanged.
struct CachedScene {
  std::filesystem::file_time_type mtime;
  uintmax_t size = 0;
  std::shared_ptr<SceneTemplate> tpl;
};

struct State {
  BuildList list;
  bool has_list = false;
  std::string asset_dir;
  World* world = nullptr;
  std::map<int, SceneInfo> scenes;
  std::vector<int> order;  // loaded scene ids, oldest first
  std::vector<std::shared_ptr<PendingLoad>> pending;
  bool pump_scheduled = false;
  std::map<std::string, CachedScene> cache;
};

State& S() {
  static State s;
  return s;
}

// Scene records belong to one world; a new world starts them afresh.
World* Bind() {
  State& s = S();
  World* w = World::Current();
  if (w != s.world) {
    s.world = w;
    s.scenes.clear();
    s.order.clear();
    s.pending.clear();
    s.pump_scheduled = false;
    // Scene 0 stands for the world's initial scene: it has no name or path, its build index is -1,
    // and it counts as loaded.
    s.scenes[0] = SceneInfo{};
    s.order.push_back(0);
    s.scenes[kKeptScene] = SceneInfo{"DontDestroyOnLoad", "", -1, true};
  }
  return w;
}

// The pointer leads into the scene map and is lost when Bind clears it for another world.
const SceneInfo* Info(int handle) {
  Bind();
  auto it = S().scenes.find(handle);
  return it == S().scenes.end() ? nullptr : &it->second;
}

// The index must already have passed CheckIndex, because the build list is accessed without a
// test. Old scenes go before the new one is created, and listeners for loading run after
// everything is built.
bool Activate(int build_index, const SceneTemplate& tpl, LoadSceneMode mode) {
  State& s = S();
  World* w = Bind();
  if (!w) return false;
  const BuildList::Entry& entry = s.list.scenes()[static_cast<size_t>(build_index)];
  Scene old_active(w->activeSceneId());
  if (mode == LoadSceneMode::Single) {
    // Works on a copy, since the loop removes ids from the list it would otherwise be walking.
    std::vector<int> old = s.order;
    for (int id : old) {
      w->DestroyScene(id);
      // The record is updated before the event, so listeners asking isLoaded get false.
      s.scenes[id].loaded = false;
      std::erase(s.order, id);
      SceneManager::sceneUnloaded.Invoke(Scene(id));
    }
  }
  int id = w->CreateSceneId();
  s.scenes[id] = SceneInfo{entry.name, entry.path, build_index, true};
  s.order.push_back(id);
  int previous = w->activeSceneId();
  // Build is not told a scene id, so the new scene is made active before it runs.
  w->SetActiveSceneId(id);
  tpl.Build(nullptr);
  // An additive load gives the active role back and raises no change event. If the previous scene
  // is no longer loaded, the new one stays active and the event is raised as for Single.
  if (mode == LoadSceneMode::Additive && s.scenes[previous].loaded)
    w->SetActiveSceneId(previous);
  else
    SceneManager::activeSceneChanged.Invoke(old_active, Scene(id));
  SceneManager::sceneLoaded.Invoke(Scene(id), mode);
  return true;
}

int ResolveIndex(const std::string& name) {
  State& s = S();
  int i = s.has_list ? s.list.IndexOf(name) : -1;
  if (i < 0)
    Debug::LogError("Scene '" + name +
                    "' couldn't be loaded because it is not in the build list (build.json)");
  return i;
}

bool CheckIndex(int i) {
  State& s = S();
  // Valid indices run from 0 to size - 1: with three scenes 2 passes and 3 fails. Without a build
  // list all are refused.
  if (!s.has_list || i < 0 || i >= s.list.size()) {
    Debug::LogError("Scene with build index " + std::to_string(i) +
                    " couldn't be loaded: the build list has " +
                    std::to_string(s.has_list ? s.list.size() : 0) + " scenes");
    return false;
  }
  return true;
}

// Both outputs are usable only when true is returned; a missing file gives false rather than an
// exception.
bool FileStamp(const std::string& path, std::filesystem::file_time_type* mtime, uintmax_t* size) {
  std::error_code ec;
  *mtime = std::filesystem::last_write_time(path, ec);
  if (ec) return false;
  *size = std::filesystem::file_size(path, ec);
  return !ec;
}

std::shared_ptr<SceneTemplate> Cached(const BuildList::Entry& e) {
  State& s = S();
  auto it = s.cache.find(e.path);
  if (it == s.cache.end()) return nullptr;
  std::filesystem::file_time_type mtime;
  uintmax_t size = 0;
  // The template is reused only if both time and size match. Otherwise the entry is removed and
  // the caller reads the file again.
  if (!FileStamp(files::Join(s.asset_dir, e.path), &mtime, &size) || mtime != it->second.mtime ||
      size != it->second.size) {
    s.cache.erase(it);
    return nullptr;
  }
  return it->second.tpl;
}

void Remember(const BuildList::Entry& e, const std::shared_ptr<SceneTemplate>& tpl) {
  CachedScene c;
  // Failed reads are not remembered, so a broken scene is read and reported anew each time.
  if (!tpl || !FileStamp(files::Join(S().asset_dir, e.path), &c.mtime, &c.size)) return;
  c.tpl = tpl;
  S().cache[e.path] = std::move(c);
}

std::shared_ptr<SceneTemplate> Read(int build_index) {
  const BuildList::Entry& e = S().list.scenes()[static_cast<size_t>(build_index)];
  if (auto t = Cached(e)) return t;
  std::vector<std::string> errors;
  auto tpl = SceneManager::ReadScene(e, &errors);
  for (auto& err : errors) Debug::LogError(err);
  Remember(e, tpl);
  return tpl;
}

// Finishes a load whose JSON was parsed on a worker.
std::shared_ptr<SceneTemplate> ReadParsed(PendingLoad& p) {
  const BuildList::Entry& e = S().list.scenes()[static_cast<size_t>(p.build_index)];
  // On a cache hit the worker's result is ignored and there is no wait for it.
  if (auto t = Cached(e)) return t;
  // Blocks the main thread if the worker has not finished. It must precede Result and the use of
  // parse_error, which the worker fills in.
  p.parse.Wait();
  auto doc = p.parse.Result();
  if (!doc) {
    Debug::LogError(*p.parse_error);
    return nullptr;
  }
  std::vector<std::string> errors;
  auto tpl = SceneTemplate::FromDocument(e.path, doc, SceneTemplate::Kind::Scene,
                                         ComponentRegistry::Instance(), &errors);
  for (auto& err : errors) Debug::LogError(err);
  Remember(e, tpl);
  return tpl;
}

// Declared ahead because Pump and SchedulePump refer to each other.
void SchedulePump();

void Pump() {
  State& s = S();
  // Cleared first, so that SchedulePump can queue another run from within this one.
  s.pump_scheduled = false;
  // A run queued for an earlier world must not build scenes into the present one.
  if (World::Current() != s.world) return;
  bool blocked = false;
  for (size_t i = 0; i < s.pending.size();) {
    // Holding the shared pointer keeps the load alive after it is erased from the list below.
    auto p = s.pending[i];
    if (!p->read) {
      p->read = true;
      p->tpl = ReadParsed(*p);
      if (!p->tpl) {
        s.pending.erase(s.pending.begin() + static_cast<long>(i));
        // Finish gets true when no template could be made and false after an activation. A failed
        // load does not hold up those behind it.
        p->op->Finish(true);
        continue;
      }
      p->op->SetProgress(0.9f);
    }
    // Activation follows request order. If A is held and B is allowed, B is still read and shows
    // 0.9, but it waits until A has been activated.
    if (!blocked && p->op->allowSceneActivation()) {
      // Removed before Activate, whose listeners may start further loads and so change this list.
      s.pending.erase(s.pending.begin() + static_cast<long>(i));
      Activate(p->build_index, *p->tpl, p->mode);
      p->op->Finish(false);
      continue;
    }
    blocked = true;
    ++i;
  }
  // While a load remains held, a new run is queued each time, which is how a later permission to
  // activate is noticed.
  if (!s.pending.empty()) SchedulePump();
}

void SchedulePump() {
  State& s = S();
  // However many loads are started, only one run is queued at a time.
  if (s.pump_scheduled) return;
  s.pump_scheduled = true;
  MainThread::Post(Pump);
}

std::shared_ptr<AsyncOperation> StartAsync(int i, LoadSceneMode mode) {
  Bind();
  auto p = std::make_shared<PendingLoad>();
  p->op = std::make_shared<AsyncOperation>();
  p->build_index = i;
  p->mode = mode;
  const BuildList::Entry& e = S().list.scenes()[static_cast<size_t>(i)];
  // Copies for the worker, which must not read the build list or State while the main thread may
  // change them.
  std::string label = e.path, full = files::Join(S().asset_dir, e.path), name = e.name;
  auto error = std::make_shared<std::string>();
  p->parse_error = error;
  p->parse = Tasks::Run([label, full, name, error]() -> std::shared_ptr<const json::Document> {
    auto text = files::ReadFile(full);
    if (!text) {
      *error = label + ": scene file of '" + name + "' not found";
      return nullptr;
    }
    std::string why;
    auto doc = json::ParseShared(*text, &why);
    if (!doc) *error = label + ": not valid JSON: " + why;
    return doc;
  });
  S().pending.push_back(p);
  SchedulePump();
  return p->op;
}

}  // namespace

// ---- Scene -------------------------------------------------------------------

bool Scene::IsValid() const {
  // True for unloaded scenes as well, as their records are kept; isLoaded tells the two apart.
  return Info(handle_) != nullptr;
}

bool Scene::isLoaded() const {
  const SceneInfo* i = Info(handle_);
  return i && i->loaded;
}

const std::string& Scene::name() const {
  // Returned by reference for unknown handles, so it has to outlive the call.
  static const std::string empty;
  const SceneInfo* i = Info(handle_);
  return i ? i->name : empty;
}

const std::string& Scene::path() const {
  static const std::string empty;
  const SceneInfo* i = Info(handle_);
  return i ? i->path : empty;
}

int Scene::buildIndex() const {
  const SceneInfo* i = Info(handle_);
  return i ? i->build_index : -1;
}

int Scene::rootCount() const {
  return static_cast<int>(GetRootGameObjects().size());
}

std::vector<SceneObject*> Scene::GetRootGameObjects() const {
  std::vector<SceneObject*> out;
  World* w = Bind();
  if (!w || !isLoaded()) return out;
  for (SceneObject* o : w->RootObjects(handle_))
    if (o->IsAlive()) out.push_back(o);
  return out;
}

// ---- SceneManager ------------------------------------------------------------

bool SceneManager::LoadBuildList(const std::string& asset_dir, std::string* error) {
  std::string why;
  auto list = BuildList::Load(asset_dir, &why);
  if (!list) {
    Debug::LogError(why);
    if (error) *error = why;
    return false;
  }
  SetBuildList(std::move(*list), asset_dir);
  return true;
}

void SceneManager::SetBuildList(BuildList list, const std::string& asset_dir) {
  State& s = S();
  s.list = std::move(list);
  s.has_list = true;
  s.asset_dir = asset_dir;
  // Templates are keyed by paths relative to the asset folder, so entries from the previous folder
  // could be mistaken for new ones.
  s.cache.clear();
  Resources::SetAssetRoot(asset_dir);
}

const BuildList& SceneManager::buildList() {
  return S().list;
}
const std::string& SceneManager::assetFolder() {
  return S().asset_dir;
}
int SceneManager::sceneCountInBuildSettings() {
  return S().has_list ? S().list.size() : 0;
}

bool SceneManager::LoadFirstScene() {
  Application::RunStartupHooks(StartupStage::BeforeFirstScene);
  bool ok = LoadScene(0);
  // The later hooks run even when the first scene failed to load; only the return value shows the
  // failure.
  Application::RunStartupHooks(StartupStage::AfterFirstSceneLoad);
  return ok;
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  int i = ResolveIndex(name);
  return i >= 0 && LoadScene(i, mode);
}

bool SceneManager::LoadScene(int build_index, LoadSceneMode mode) {
  if (!Bind() || !CheckIndex(build_index)) return false;
  auto tpl = Read(build_index);
  return tpl && Activate(build_index, *tpl, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode) {
  int i = ResolveIndex(name);
  return i < 0 ? nullptr : LoadSceneAsync(i, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int build_index, LoadSceneMode mode) {
  if (!Bind() || !CheckIndex(build_index)) return nullptr;
  return StartAsync(build_index, mode);
}

Scene SceneManager::GetActiveScene() {
  World* w = Bind();
  return w ? Scene(w->activeSceneId()) : Scene();
}

bool SceneManager::SetActiveScene(Scene scene) {
  World* w = Bind();
  if (!w || !scene.isLoaded() || scene.handle() == kKeptScene) return false;
  Scene old(w->activeSceneId());
  // Choosing the scene that is already active succeeds without raising the event.
  if (old == scene) return true;
  w->SetActiveSceneId(scene.handle());
  activeSceneChanged.Invoke(old, scene);
  return true;
}

Scene SceneManager::GetSceneByName(const std::string& name) {
  Bind();
  // Searches loaded scenes only, oldest first, so with two of the same name the earlier one is
  // returned. An empty name matches the initial scene while it is loaded.
  for (int id : S().order)
    if (S().scenes[id].name == name) return Scene(id);
  return Scene();
}

Scene SceneManager::GetSceneByBuildIndex(int build_index) {
  Bind();
  for (int id : S().order)
    if (S().scenes[id].build_index == build_index) return Scene(id);
  return Scene();
}

int SceneManager::sceneCount() {
  Bind();
  return static_cast<int>(S().order.size());
}

Scene SceneManager::GetSceneAt(int index) {
  Bind();
  auto& o = S().order;
  return index >= 0 && index < static_cast<int>(o.size()) ? Scene(o[static_cast<size_t>(index)])
                                                          : Scene();
}

// Reads and parses without touching the template cache. The error list must not be null, since
// messages are appended to it directly.
std::shared_ptr<SceneTemplate> SceneManager::ReadScene(const BuildList::Entry& entry,
                                                       std::vector<std::string>* errors) {
  auto text = files::ReadFile(files::Join(S().asset_dir, entry.path));
  if (!text) {
    errors->push_back(entry.path + ": scene file of '" + entry.name + "' not found");
    return nullptr;
  }
  return SceneTemplate::Parse(entry.path, *text, SceneTemplate::Kind::Scene,
                              ComponentRegistry::Instance(), errors);
}

std::vector<std::string> SceneManager::Validate(const std::string& asset_dir) {
  std::vector<std::string> errors;
  std::string why;
  auto list = BuildList::Load(asset_dir, &why);
  if (!list) return {why};
  std::string old_root = Resources::assetRoot();
  std::string old_dir = S().asset_dir;
  // ReadScene takes its folder from State and assets resolve against the Resources root, so both
  // are switched for the check and restored afterwards. No scene is built, but the asset cache is
  // emptied by each switch.
  S().asset_dir = asset_dir;
  Resources::SetAssetRoot(asset_dir);
  for (auto& e : list->scenes()) ReadScene(e, &errors);
  S().asset_dir = old_dir;
  Resources::SetAssetRoot(old_root);
  return errors;
}

void SceneManager::Reset() {
  State& s = S();
  // This also forgets the world, so the next Bind with a current world sets up fresh records.
  s = State{};
  sceneLoaded.Clear();
  sceneUnloaded.Clear();
  activeSceneChanged.Clear();
}

void DontDestroyOnLoad(Object* o) {
  SceneObject* so = dynamic_cast<SceneObject*>(o);
  // A component stands for the object it belongs to. Null ends at the check below, because
  // dynamic_cast of null gives null.
  if (!so)
    if (auto* c = dynamic_cast<Component*>(o)) so = c->gameObject();
  World* w = Bind();
  if (!so || !so->IsAlive() || !w) return;
  if (so->transform()->parent()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root objects ('" + so->name() + "')");
    return;
  }
  w->MoveToScene(so, kKeptScene);
}

}  // namespace engine
