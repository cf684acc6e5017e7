// The drawing and colouring scene templates: the drawing scene ending by
// itself and its tools stopping, the colouring scene's buttons and clear,
// and the unlocked tools restored from the stored list.

#include "game/activities/painting_templates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/texture2d.h"
#include "game/activities/template44_layer.h"
#include "game/activities/template44_tool.h"
#include "game/activities/tool.h"
#include "game/objects/play_obj.h"
#include "game/tests/activities/locks_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using game::Template;
using game::Template40;
using game::Template44;
using game::Tool;
using WimoWORKS::SavedData;

// Saved list of unlocked tool ids for the "Colour" scene. A test has to write it before Open,
// because the list is read while the scene starts.
constexpr const char* kColourKey = "Scene_id_Colour_Purchased_Tools";

// A locked crayon carrying a Tool (which makes its lock) and its placeholder.
std::string LockedCrayon(const std::string& name, Vector3 at, int id) {
  // The id goes into imgID, which is the number the stored list refers to; the price is fixed at
  // 30. The text ends in a comma, so pieces can be chained with +.
  return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(at.x) +
         ", " + std::to_string(at.y) + R"(, 0], "scale": [0.2, 0.2, 1]}, "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
      {"type": "PlayObj", "fields": {"imgID": )" +
         std::to_string(id) + R"(, "lockedWithCoins": 30}},
      {"type": "CircleCollider2D", "fields": {"radius": 0.5}},
      {"type": "Template44Tool", "fields": {"toolColor": "255"}},
      {"type": "Tool", "fields": {"disabled": true}}], "children": [{"name": "placeholder"}]},)";
}

// The button lists no collider, so those the tests find on btn_clear and btn_next were added at
// run time.
std::string Button(const std::string& name, Vector3 at) {
  return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(at.x) +
         ", " + std::to_string(at.y) + R"(, 0], "scale": [0.4, 0.4, 1]}, "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}}, {"type": "PlayObj"}]},)";
}

// Adds a drawing and a colouring scene to the lock fixture. Tests that unlock something open their
// scene with 50 against a price of 30; the others pass 0.
class PaintingTemplatesTest : public game::testing::LocksTest {
 protected:
  // Only the colouring scene gets an object with a layer, the picture. The drawing scene has none,
  // which is the condition its first test relies on. Ids 5 and 8 belong to the drawing tools, 4
  // and 6 to the crayons.
  std::vector<game::testing::SceneSpec> ExtraScenes() override {
    const std::string tool = R"({"name": "brush", "transform": {"position": [3, -2, 0]},
        "components": [{"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
                       {"type": "PlayObj", "fields": {"imgID": 5}}, {"type": "Tool"}]},)";
    const std::string picture = R"({"name": "picture", "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
        {"type": "PlayObj"}, {"type": "Template44Layer", "fields": {"hardEdges": true}}]},)";
    const std::string colour =
        game::testing::PopupJson() + picture + LockedCrayon("blue", {-2, -3, 0}, 4) +
        LockedCrayon("green", {-1, -3, 0}, 6) + Button("btn_next", {4, -3, 0}) +
        Button("btn_clear", {4, 0, 0}) + Button("btn_magic", {4, 1, 0}) +
        Button("btn_back", {-4, 3, 0}) + Button("btn_take_photo", {4, 2, 0}) +
        R"({"name": "slider", "children": [{"name": "slider_obj"}]},
           {"name": "color_slider"},)";
    const std::string locked = R"({"name": "locked_brush", "transform": {"position": [-3, -2, 0]},
        "components": [{"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
                       {"type": "PlayObj", "fields": {"imgID": 8, "lockedWithCoins": 30}},
                       {"type": "Tool"}], "children": [{"name": "placeholder"}]},)";
    return {game::testing::CoinScene("Drawing", "Template40",
                                     game::testing::PopupJson() + tool + locked),
            game::testing::CoinScene("Colour", "Template44", colour)};
  }
  template <typename T>
  static T* Active() {
    // Gives null when the running template is of another type, so call it after Open and check the
    // result before use.
    return dynamic_cast<T*>(Template::activeInstance.get());
  }
  // Goes from the named object to its tool, on the object or below it, and from there to the
  // PlayObj that holds the price. Callers use the result unchecked, so the name must exist in the
  // open scene.
  static game::PlayObj* CrayonObj(const char* name) {
    SceneObject* o = SceneObject::Find(name);
    auto* t = o ? o->GetComponentInChildren<game::Template44Tool>() : nullptr;
    return t ? t->playObj.get() : nullptr;
  }
};

TEST_F(PaintingTemplatesTest, ADrawingSceneWithoutLayersEndsAtOnceAndItsToolsStop) {
  Open("Drawing", 0);
  Template40* t = Active<Template40>();
  ASSERT_NE(t, nullptr);
  // With no layers there is nothing left to draw, so the scene already counts as completed.
  EXPECT_TRUE(t->SceneCompleted());
  EXPECT_NE(t->state, Template::STAT_ENABLED) << "the end sequence ran";
  Tool* brush = SceneObject::Find("brush")->GetComponent<Tool>();
  EXPECT_TRUE(brush->disabled);
  // The brush's JSON has no collider, so this one was added during setup. Switching it off as well
  // keeps the stopped tool from receiving touches.
  EXPECT_FALSE(brush->GetComponent<engine::BoxCollider2D>()->enabled());
}

TEST_F(PaintingTemplatesTest, AToolUnlockedInADrawingSceneJoinsTheTemplatesList) {
  // Id 3 matches no tool in this scene. It must still survive in both lists when 8 is added, which
  // shows that a purchase appends to the stored text instead of rebuilding it from the tools
  // present.
  SavedData::SetString("Scene_id_Drawing_Purchased_Tools", "3");
  Open("Drawing", 50);
  Template40* t = Active<Template40>();
  Tool* tool = SceneObject::Find("locked_brush")->GetComponentInChildren<Tool>();
  ASSERT_NE(tool, nullptr);
  tool->OnMouseUp();  // pays
  Step(2);
  EXPECT_EQ(t->unlockedToolsList, (std::vector<int>{3, 8}));
  EXPECT_EQ(SavedData::GetString("Scene_id_Drawing_Purchased_Tools"), "3,8");
}

TEST_F(PaintingTemplatesTest, TheColouringScenesButtonsAreSetUp) {
  Open("Colour", 0);
  Template44* t = Active<Template44>();
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->layers.size(), 1u);
  ASSERT_NE(t->sliderObj.get(), nullptr);
  // sliderObj is the child slider_obj, so the object to check is its parent, which hides the whole
  // slider.
  for (SceneObject* hidden : {t->btnMagic.get(), t->btnBack.get(), t->btnTakePhoto.get(),
                              t->sliderObj->transform()->parent()->gameObject()}) {
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->activeSelf()) << hidden->name();
  }
  EXPECT_NE(t->colorSlider.get(), nullptr);
  EXPECT_NE(SceneObject::Find("btn_clear")->GetComponent<engine::CircleCollider2D>(), nullptr);
  ASSERT_NE(t->btnNext.get(), nullptr);
  EXPECT_NE(t->btnNext->GetComponent<engine::BoxCollider2D>(), nullptr);
  // Calls the handler directly, so this checks the wiring of the button and not the hit test.
  t->btnNext->onClick();
  EXPECT_NE(t->state, Template::STAT_ENABLED) << "next ends the scene";
}

TEST_F(PaintingTemplatesTest, StoredUnlocksAreRestoredOnceEachSkippingGarbage) {
  // Second row: the repeated 4 is dropped and x is skipped, leaving 4 and 6. Third row: " 6" is
  // rejected for its leading space and the gap is skipped, while 7 is kept although no crayon has
  // that id, so both crayons stay locked.
  const struct {
    const char* stored;
    std::vector<int> list;
    bool blue_open, green_open;
  } cases[] = {
      {"4", {4}, true, false},
      {"4,4,x,6", {4, 6}, true, true},
      {" 6,,7", {7}, false, false},
      {"", {}, false, false},
  };
  for (const auto& c : cases) {
    SavedData::SetString(kColourKey, c.stored);
    Open("Colour", 0);
    Template44* t = Active<Template44>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->unlockedToolsList, c.list) << c.stored;
    // A price of 0 means unlocked; a locked crayon still has the 30 from its JSON.
    EXPECT_EQ(CrayonObj("blue")->lockedWithCoins == 0, c.blue_open) << c.stored;
    EXPECT_EQ(CrayonObj("green")->lockedWithCoins == 0, c.green_open) << c.stored;
  }
}

TEST_F(PaintingTemplatesTest, WithoutTheKitsEntryObjectNothingIsRestored) {
  SavedData::SetString(kColourKey, "4");
  // Destroyed at once and before Open, so the object is already gone when the scene would look up
  // the stored list.
  engine::DestroyImmediate(kit_);
  Open("Colour", 0);
  EXPECT_TRUE(Active<Template44>()->unlockedToolsList.empty());
  EXPECT_EQ(CrayonObj("blue")->lockedWithCoins, 30);
}

TEST_F(PaintingTemplatesTest, AnUnlockedCrayonJoinsTheListAndClearKeepsItUnlocked) {
  // Green, id 6, starts unlocked from storage, so the test covers a restored crayon beside one
  // bought during play.
  SavedData::SetString(kColourKey, "6");
  Open("Colour", 50);
  Template44* t = Active<Template44>();
  game::PlayObj* blue = CrayonObj("blue");
  blue->gameObject()->GetComponent<game::Template44Tool>()->OnMouseUp();  // pays
  Step(2);
  EXPECT_EQ(blue->lockedWithCoins, 0);
  // The new id goes after the stored one: "6" becomes 6 then 4.
  EXPECT_EQ(game::Tool::ParsePurchasedTools(SavedData::GetString(kColourKey)),
            (std::vector<int>{6, 4}));
  EXPECT_EQ(t->unlockedToolsList.front(), 6);
  EXPECT_NE(std::find(t->unlockedToolsList.begin(), t->unlockedToolsList.end(), 4),
            t->unlockedToolsList.end());

  game::Template44Layer* layer = t->layers[0].get();
  layer->SetColor({1, 0, 0, 1});
  layer->PaintWithPenBrush({0, 0});
  // Proves that the stroke reached this pixel; otherwise the white found after clearing would show
  // nothing.
  EXPECT_EQ(layer->drawableTexture->GetPixel32(50, 50), (engine::Color32{255, 0, 0, 255}));
  SceneObject::Find("btn_clear")->GetComponent<game::PlayObj>()->onClick();
  EXPECT_EQ(layer->drawableTexture->GetPixel32(50, 50), (engine::Color32{255, 255, 255, 255}));
  EXPECT_EQ(blue->lockedWithCoins, 0) << "still unlocked";
  // Clearing must also leave alone the crayon opened from the stored list, not just the one paid
  // for here.
  EXPECT_EQ(CrayonObj("green")->lockedWithCoins, 0);
}

}  // namespace
