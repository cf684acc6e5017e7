// The scrub and album scene templates: when each starts its end, and the
// state path it takes there.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/file_util.h"
#include "engine/render/png_codec.h"
#include "engine/ui/ui_types.h"
#include "game/activities/image_file_list.h"
#include "game/activities/photo_gallery.h"
#include "game/activities/photo_gallery_card.h"
#include "game/activities/template34_layer.h"
#include "game/activity_templates/activity_template_types.h"
#include "game/activity_templates/template34.h"
#include "game/activity_templates/template53.h"
#include "game/tests/support/flow_fixture.h"

namespace {

using engine::SceneObject;
using game::Template;
using game::Template34;
using game::testing::SceneSpec;
using game::testing::Spec;

std::string Layer(const std::string& name) {
  return R"({"name": ")" + name + R"(", "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
      {"type": "PlayObj"}, {"type": "Template34Layer"}]},)";
}
const std::string kNext = R"({"name": "btn_next", "transform": {"position": [3, -3, 0]},
    "components": [{"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
                   {"type": "PlayObj"}]},)";

SceneSpec Scene(std::string name, std::string type, std::string objects, std::string fields = "") {
  SceneSpec s = Spec(std::move(name), std::move(type), "Play1");
  s.extra_objects = std::move(objects);
  s.template_fields = std::move(fields);
  return s;
}

class ActivityTemplateTest : public game::testing::FlowTest {
 protected:
  void SetUp() override {
    std::vector<SceneSpec> scenes = game::testing::DefaultScenes();
    scenes.push_back(Scene("ScrubEmpty", "Template34", kNext));
    scenes.push_back(Scene("Scrub", "Template34", Layer("a") + Layer("b") + kNext));
    scenes.push_back(Scene("ScrubNext", "Template34", Layer("a") + kNext,
                           R"(, "showNextButton": true, "animateOnHold": true)"));
    scenes.push_back(Scene("ScrubNoButton", "Template34", Layer("a")));
    scenes.push_back(Scene("Album", "Template53", AlbumObjects(), R"(, "photoGallery": "album")"));
    SetUpGame(scenes);
    // The interface's "Button" gives way to the game's at registration, with an error line.
    logs().Clear();
  }
  void RegisterExtraTypes(engine::ComponentRegistry& r) override {
    engine::RegisterUiTypes(r);
    game::RegisterGameActivityTemplateTypes(r);
  }
  static std::string AlbumObjects() {
    return R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "viewport", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [1024, 580]}}],
         "children": [{"name": "content", "components": [{"type": "RectTransform",
            "fields": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "sizeDelta": [100, 580]}}]}]},
        {"name": "card", "active": false, "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [400, 400]}}, {"type": "Image"},
            {"type": "PhotoGalleryCard", "fields": {"image": "Canvas/card/picture"}}],
         "children": [{"name": "picture", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [360, 360]}}, {"type": "Image"}]}]}]},
      {"name": "album", "components": [{"type": "PhotoGallery", "fields": {
          "scrollView": "Canvas/viewport", "cont": "Canvas/viewport/content", "photoCardObj": "Canvas/card"}}]},)";
  }
  Template34* Scrub() const { return dynamic_cast<Template34*>(Template::activeInstance.get()); }
  void CompleteLayers(int count) {
    auto layers = SceneObject::FindObjectsOfType<game::Template34Layer>();
    for (int i = 0; i < count && i < static_cast<int>(layers.size()); ++i)
      layers[i]->isLayerCompleted = true;
  }
};

TEST_F(ActivityTemplateTest, AScrubSceneEndsInTheFrameItsLastLayerCompletes) {
  struct Case {
    const char* scene;
    int layers;
    int state_after;  // once every layer is completed
    bool button_shown;
  };
  const Case cases[] = {
      {"ScrubEmpty", 0, Template::STAT_TIMEOUT, false},
      {"Scrub", 2, Template::STAT_TIMEOUT, false},
      {"ScrubNext", 1, Template::STAT_WAITING_NEXT, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    StartIn(c.scene);
    Template34* t = Scrub();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(static_cast<int>(t->allLayers.size()), c.layers);
    SceneObject* next = SceneObject::Find("btn_next");
    if (c.layers > 0) {
      EXPECT_FALSE(next && next->activeSelf()) << "hidden while the layers are worked";
      Step(5);
      EXPECT_EQ(t->state, Template::STAT_ENABLED);
      CompleteLayers(c.layers - 1);
      Step();
      EXPECT_EQ(t->state, Template::STAT_ENABLED) << "one layer still open";
      CompleteLayers(c.layers);
      Step();
    }
    EXPECT_EQ(t->state, c.state_after);
    EXPECT_EQ(t->btnNext->gameObject()->activeSelf(), c.button_shown);
    if (c.button_shown) {
      EXPECT_TRUE(t->allLayers[0]->animateOnHold);
      Step(5);
      EXPECT_EQ(t->state, Template::STAT_WAITING_NEXT) << "waits for the button";
      t->btnNext->onClick();
      EXPECT_EQ(t->state, Template::STAT_TIMEOUT);
    }
    EXPECT_EQ(logs().ErrorCount(), 0);
  }
}

TEST_F(ActivityTemplateTest, AScrubSceneWithoutItsNextButtonLogsOnceAndStillEnds) {
  StartIn("ScrubNoButton");
  EXPECT_EQ(logs().ErrorCount(), 1);
  EXPECT_TRUE(logs().Contains("btn_next"));
  CompleteLayers(1);
  Step();
  EXPECT_EQ(Scrub()->state, Template::STAT_TIMEOUT);
  EXPECT_EQ(logs().ErrorCount(), 1);
}

TEST_F(ActivityTemplateTest, TheAlbumSceneShowsTheFolderPhotos) {
  const std::string folder = game::ImageFileList::PhotoFolder("Album");
  ASSERT_TRUE(engine::files::CreateDirectories(folder));
  std::vector<engine::Color32> px(16, engine::Color32{0, 0, 255, 255});
  const std::string png = engine::PngCodec::Encode(4, 4, px.data());
  for (const char* name : {"one.png", "two.png"})
    ASSERT_TRUE(engine::files::WriteFileAtomic(folder + name, png));
  StartIn("Album");
  auto* album = dynamic_cast<game::Template53*>(Template::activeInstance.get());
  ASSERT_NE(album, nullptr);
  game::PhotoGallery* g = album->photoGallery.get();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->state, game::PhotoGallery::PhotoGalleryState::ENABLED);
  ASSERT_EQ(g->photos.size(), 2u);
  EXPECT_TRUE(g->photos[0]->gameObject()->activeInHierarchy());
  EXPECT_EQ(album->state, Template::STAT_ENABLED);
}

}  // namespace
