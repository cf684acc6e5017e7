/*
 * Shared base for the scene tests. SceneTest::SetUp empties the process-wide scene, resource,
 * registry and journal state, registers the component types below and points Resources at a
 * temporary folder. A test then writes JSON into that folder, loads it and compares the journal,
 * where the components append their calls in one common order. A derived fixture has to call
 * SceneTest::SetUp before it registers or writes anything of its own.
 */
#pragma once
// A world with an asset folder of its own, test component types in the
// registry, and a journal of lifecycle calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/file_util.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/prefab.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/text_asset.h"
#include "engine/testing/test_world.h"

namespace scene_test {

// The static inside an inline function is one vector for the whole program, whichever source file
// calls it. It outlives a test, so SetUp clears it.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

// Notes its lifecycle in the journal as "Awake:<object>" and so on.
struct Probe : engine::Component {
  std::string label;
  void Awake() override { Journal().push_back("Awake:" + name()); }
  void Start() override { Journal().push_back("Start:" + name()); }
  void OnDestroy() override { Journal().push_back("OnDestroy:" + name()); }
};

// Links to other objects and components, for reference tests.
struct Linker : engine::Component {
  engine::Ref<engine::SceneObject> target;
  engine::Ref<Probe> probe;
  engine::Ref<engine::Transform> anchor;
  std::vector<engine::Ref<engine::SceneObject>> group;
  // Scene files name a prefab as {"prefab": "Name"}, while notes takes the path of an asset file.
  std::shared_ptr<engine::Prefab> spawn;
  std::shared_ptr<engine::TextAsset> notes;
  // Non-zero defaults let a test tell a field the file leaves out from one set to zero.
  int count = 7;
  float speed = 1.5f;
};

// Receives object messages.
struct Receiver : engine::Component {
  std::vector<std::string> got;
  void OnText(const std::string& t) { got.push_back(t); }
  void Ping() { got.push_back("ping"); }
};

// A probe that scene messages can call: "Call:<object>:<text>".
struct Callee : Probe {
  // Awake, Start and OnDestroy come from Probe, so messages and lifecycle calls land in the same
  // journal and their order can be compared.
  void Call(const std::string& t) { Journal().push_back("Call:" + name() + ":" + t); }
};

inline void RegisterProbeTypes(engine::ComponentRegistry& r) {
  r.Register<Callee>("Callee").Message("Call", &Callee::Call);
  r.Register<Probe>("Probe", engine::FieldTable<Probe>().Field("label", &Probe::label));
  r.Register<Linker>("Linker", engine::FieldTable<Linker>()
                                   .Field("target", &Linker::target)
                                   .Field("probe", &Linker::probe)
                                   .Field("anchor", &Linker::anchor)
                                   .Field("group", &Linker::group)
                                   .Field("spawn", &Linker::spawn)
                                   .Field("notes", &Linker::notes)
                                   .Field("count", &Linker::count)
                                   .Field("speed", &Linker::speed));
  r.Register<Receiver>("Receiver")
      .Message("OnText", &Receiver::OnText)
      .Message("Ping", &Receiver::Ping);
}

class SceneTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Journal().clear();
    engine::SceneManager::Reset();
    engine::Resources::Reset();
    // Cleared before registering, so types added by an earlier test are gone.
    engine::ComponentRegistry::Instance().Clear();
    RegisterProbeTypes(engine::ComponentRegistry::Instance());
    engine::Resources::SetAssetRoot(assets.path());
  }
  void TearDown() override {
    engine::SceneManager::Reset();
    engine::Resources::Reset();
    EngineTest::TearDown();
  }
  void Write(const std::string& rel, const std::string& text) {
    // Missing folders are created first, so rel may name a subfolder such as scenes/Title.json. A
    // failed ASSERT here leaves this helper but not the test that called it.
    std::string path = assets.File(rel);
    engine::files::CreateDirectories(engine::files::ParentPath(path));
    ASSERT_TRUE(engine::files::WriteFileAtomic(path, text));
  }
  // Writes build.json naming the scenes and makes it the build list.
  void UseBuildList(const std::vector<std::string>& names) {
    std::string list = "{\"scenes\": [";
    // Names A and B give {"scenes": ["A", "B"]}. They go in without escaping, so they must hold no
    // quotes or backslashes; BuildList also refuses an empty list and repeated names.
    for (size_t i = 0; i < names.size(); ++i) list += (i ? ", \"" : "\"") + names[i] + "\"";
    Write("build.json", list + "]}");
    ASSERT_TRUE(engine::SceneManager::LoadBuildList(assets.path()));
  }
  engine::testing::TempDir assets;
};

}  // namespace scene_test
