#pragma once
// Scenes with a coin counter ("Coin System": sprite, balance and amount
// labels as world text, an anchor one unit to its right, a coin prefab) on
// the scene-flow test game, and helpers to read it.

#include <string>
#include <vector>

#include "engine/core/file_util.h"
#include "engine/core/time.h"
#include "engine/ui/ui_types.h"
#include "game/activities/coin_system.h"
#include "game/tests/support/flow_fixture.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace game::testing {

inline std::string CounterJson(const std::string& name = "Coin System") {
  return R"({"name": ")" + name + R"(", "transform": {"position": [0.5, 3, 0]}, "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
      {"type": "CoinSystem", "fields": {"coinPrefab": {"asset": "prefabs/coin.prefab"},
        "coinPos": ")" +
         name + R"(/anchor", "coinMoveSpeed": 10,
        "currentCoinsText": ")" +
         name + R"(/balance", "addedCoinsText": ")" + name + R"(/added"}}],
    "children": [
      {"name": "balance", "components": [{"type": "WorldText"}]},
      {"name": "added", "components": [{"type": "WorldText"}]},
      {"name": "anchor", "transform": {"position": [1, 0, 0]}}]},)";
}

inline SceneSpec CoinScene(std::string name, std::string type, std::string extra = "") {
  SceneSpec s = Spec(std::move(name), std::move(type), "Play1");
  s.extra_objects = CounterJson() + extra;
  return s;
}

class CoinTest : public FlowTest {
 protected:
  void SetUp() override {
    std::vector<SceneSpec> scenes = DefaultScenes();
    for (SceneSpec& s : ExtraScenes()) scenes.push_back(std::move(s));
    SetUpGame(scenes);
    CoinCounter::ResetStatics();
  }
  // Runs before the build list is read, so the prefab is found with it.
  void RegisterExtraTypes(engine::ComponentRegistry& r) override {
    engine::RegisterUiTypes(r);
    engine::files::CreateDirectories(tw().root() + "/assets/prefabs");
    engine::files::WriteFileAtomic(tw().root() + "/assets/prefabs/coin.prefab",
                                   R"({"name": "coin", "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}}]})",
                                   nullptr);
  }
  void TearDown() override {
    CoinCounter::ResetStatics();
    FlowTest::TearDown();
  }
  virtual std::vector<SceneSpec> ExtraScenes() {
    return {CoinScene("Coins", "Template"), CoinScene("Coins2", "Template")};
  }

  CoinSystem* Counter() const { return CoinSystem::Current(); }
  std::string Balance() const { return Counter()->currentCoinsText->text; }
  static int Stored() { return WimoWORKS::SavedData::GetInt("coins", -1); }
  // Flying or pulsing coins under the counter.
  std::vector<engine::SceneObject*> Coins() const {
    std::vector<engine::SceneObject*> out;
    for (engine::Transform* c : Counter()->transform()->children())
      if (c->gameObject()->name() == "coin(Clone)" && c->gameObject()->IsAlive())
        out.push_back(c->gameObject());
    return out;
  }
  // Steps until the balance label reads `text`; false after `max` frames.
  bool StepUntilBalance(const std::string& text, int max = 300) {
    for (int i = 0; i < max && Balance() != text; ++i) Step();
    return Balance() == text;
  }
};

}  // namespace game::testing
