// The scrub and album scene templates: when each starts its end, and the
// state path it takes there.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/file_util.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/png_codec.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/ui/ui_types.h"
#include "game/activities/clickable.h"
#include "game/activities/coin_system.h"
#include "game/activities/coin_tree_coin.h"
#include "game/activities/draggable.h"
#include "game/activities/erase_layer.h"
#include "game/activities/image_file_list.h"
#include "game/activities/photo_gallery.h"
#include "game/activities/photo_gallery_card.h"
#include "game/activities/template34_layer.h"
#include "game/activity_templates/activity_template_types.h"
#include "game/activity_templates/template20.h"
#include "game/activity_templates/template21.h"
#include "game/activity_templates/template23.h"
#include "game/activity_templates/template34.h"
#include "game/activity_templates/template49.h"
#include "game/activity_templates/template53.h"
#include "game/tests/activities/coin_fixture.h"
#include "game/tests/support/flow_fixture.h"

namespace {

using engine::SceneObject;
using game::Template;
using game::Template34;
using game::testing::SceneSpec;
using game::testing::Spec;

// Loads small scenes, one or more per template, and checks when each template leaves STAT_ENABLED
// and whether it goes straight to STAT_TIMEOUT or first waits in STAT_WAITING_NEXT for its button.
// The helpers return JSON objects that end in a comma, so they can be joined freely, and Scene
// wraps them into a spec that SetUp registers before any test starts one. The tests mostly set the
// completion flags of layers, pieces and covers by hand and step a frame, because the subject is
// the template's reaction and not the gestures. Template::activeInstance is the shared entry point
// and changes with every scene start.
std::string Layer(const std::string& name) {
  return R"({"name": ")" + name + R"(", "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
      {"type": "PlayObj"}, {"type": "ScriptedAnimationController"}, {"type": "Template34Layer"}]},)";
}
std::string Piece(const std::string& name) {
  return R"({"name": ")" + name + R"(", "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
      {"type": "PlayObj"}, {"type": "Draggable"}]},)";
}
std::string Tap(const std::string& name) {
  return R"({"name": ")" + name + R"(", "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}}, {"type": "Clickable"}]},)";
}
// The cover has neither sprite nor collider: the scratch test sets isDone itself, so nothing has
// to be rubbed.
std::string Cover(const std::string& name) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "EraseLayer"}]},)";
}
const std::string kNext = R"({"name": "btn_next", "transform": {"position": [3, -3, 0]},
    "components": [{"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
                   {"type": "PlayObj"}]},)";

// Every scene here leads on to "Play1", which the tap test waits for. `fields` is appended to the
// template's other fields, so a text that is not empty has to begin with a comma.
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
    // Deliberately lacks btn_next, for the test of the missing button.
    scenes.push_back(Scene("ScrubNoButton", "Template34", Layer("a")));
    scenes.push_back(Scene("Album", "Template53", AlbumObjects(), R"(, "photoGallery": "album")"));
    scenes.push_back(Scene("DragEmpty", "Template20", kNext));
    scenes.push_back(Scene("Drag", "Template20", Piece("p1") + Piece("p2") + kNext));
    scenes.push_back(
        Scene("DragNext", "Template20", Piece("p1") + kNext, R"(, "showNextButton": true)"));
    scenes.push_back(Scene("Tap", "Template21", Tap("t1") + Tap("t2")));
    // The same kind of scene as "Tap", but its file sends the timer message to the camera, the
    // object that carries the template.
    SceneSpec timed = Scene("TapTimed", "Template21", Tap("t1"));
    timed.messages = R"([{"object": "camera", "method": "AddAutoEndTimer", "text": "2.5"}])";
    scenes.push_back(timed);
    scenes.push_back(Scene("ScratchEmpty", "Template23", ""));
    scenes.push_back(Scene("Scratch", "Template23", Cover("c1") + Cover("c2")));
    scenes.push_back(Scene("Plain49", "Template49", kNext));
    // Plain51 and Coins49 hold the same counter object and differ only in their template type, so
    // any difference in the coin display comes from the template.
    scenes.push_back(Scene("Plain51", "Template51", game::testing::CounterJson()));
    scenes.push_back(Scene("Coins49", "Template49", game::testing::CounterJson()));
    SetUpGame(scenes);
    // The interface's "Button" gives way to the game's at registration, with an error line.
    logs().Clear();
  }
  // The interface types are registered before the game's because both claim the name "Button" and
  // the game's has to win. The clash logs the error line that SetUp clears, so that the tests can
  // count errors from zero.
  void RegisterExtraTypes(engine::ComponentRegistry& r) override {
    engine::RegisterUiTypes(r);
    engine::files::CreateDirectories(tw().root() + "/assets/prefabs");
    engine::files::WriteFileAtomic(tw().root() + "/assets/prefabs/coin.prefab",
                                   R"({"name": "coin", "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}}]})",
                                   nullptr);
    game::RegisterGameActivityTemplateTypes(r);
  }
  // The card is an inactive model that the gallery refers to by path. The content strip is
  // anchored and pivoted at its left edge, so a change of width extends it to the right.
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
  // Steps until the active template leaves STAT_ENABLED; the seconds it took.
  float SecondsUntilTheEnd(float max = 20) {
    // Time is measured on the scene clock. If the template never ends, the loop gives up after
    // `max` seconds and the returned value, about `max`, fails the caller's comparison.
    const float start = engine::Time::time();
    while (Template::activeInstance->state == Template::STAT_ENABLED &&
           engine::Time::time() - start < max)
      Step();
    return engine::Time::time() - start;
  }
  // Null when the active template is of another type, which is why the tests assert on it before
  // use.
  Template34* Scrub() const { return dynamic_cast<Template34*>(Template::activeInstance.get()); }
  // Counts from the first layer on each call, so the number is a total and not an increment: with
  // two layers, a call with 1 and then one with 2 completes the second. A count above the number
  // of layers is cut off.
  void CompleteLayers(int count) {
    auto layers = SceneObject::FindObjectsOfType<game::Template34Layer>();
    for (int i = 0; i < count && i < static_cast<int>(layers.size()); ++i)
      layers[i]->isLayerCompleted = true;
  }
};

// Covers no layers, two layers, and one layer with a next button to wait for. The state is checked
// one frame after each change, so an end that came later would fail.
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
    // A scene without layers has already ended during StartIn, so there is nothing to step through
    // and only the final state is checked.
    if (c.layers > 0) {
      EXPECT_FALSE(next && next->activeSelf()) << "hidden while the layers are worked";
      Step(5);
      EXPECT_EQ(t->state, Template::STAT_ENABLED);
      // Leaves exactly one layer open. For the scene with a single layer this completes none, and
      // the following check still holds.
      CompleteLayers(c.layers - 1);
      Step();
      EXPECT_EQ(t->state, Template::STAT_ENABLED) << "one layer still open";
      CompleteLayers(c.layers);
      Step();
    }
    EXPECT_EQ(t->state, c.state_after);
    // The button is reached through the template and not by Find, which would return null for a
    // hidden object.
    EXPECT_EQ(t->btnNext->gameObject()->activeSelf(), c.button_shown);
    if (c.button_shown) {
      // The flag was set on the template in the scene file; finding it on the layer shows that the
      // template passes it on.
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
  // Still one: the end of the scene copes with the missing button without reporting it a second
  // time.
  EXPECT_EQ(logs().ErrorCount(), 1);
}

TEST_F(ActivityTemplateTest, TheAlbumSceneShowsTheFolderPhotos) {
  const std::string folder = game::ImageFileList::PhotoFolder("Album");
  ASSERT_TRUE(engine::files::CreateDirectories(folder));
  // Sixteen pixels for the 4 by 4 picture encoded below; the encoder is given only a pointer, so
  // the buffer has to match the size.
  std::vector<engine::Color32> px(16, engine::Color32{0, 0, 255, 255});
  const std::string png = engine::PngCodec::Encode(4, 4, px.data());
  for (const char* name : {"one.png", "two.png"})
    ASSERT_TRUE(engine::files::WriteFileAtomic(folder + name, png));
  // The pictures must be in the folder before the scene starts, because the gallery has already
  // read it when the checks run.
  StartIn("Album");
  auto* album = dynamic_cast<game::Template53*>(Template::activeInstance.get());
  ASSERT_NE(album, nullptr);
  game::PhotoGallery* g = album->photoGallery.get();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->state, game::PhotoGallery::PhotoGalleryState::ENABLED);
  ASSERT_EQ(g->photos.size(), 2u);
  EXPECT_TRUE(g->photos[0]->gameObject()->activeInHierarchy());
  // Showing photos does not end the scene, unlike the other templates here, which finish at once
  // when they have nothing to do.
  EXPECT_EQ(album->state, Template::STAT_ENABLED);
}

// Setting isDragged stands for a piece snapping into place. The pieces are finished one at a time
// to show that only the last one ends the scene.
TEST_F(ActivityTemplateTest, ADragSceneEndsWhenItsLastPieceSnaps) {
  struct Case {
    const char* scene;
    int pieces;
    int state_after;
  };
  const Case cases[] = {
      {"DragEmpty", 0, Template::STAT_TIMEOUT},
      {"Drag", 2, Template::STAT_TIMEOUT},
      {"DragNext", 1, Template::STAT_WAITING_NEXT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    StartIn(c.scene);
    auto* t = dynamic_cast<game::Template20*>(Template::activeInstance.get());
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(static_cast<int>(t->draggables.size()), c.pieces);
    if (c.pieces > 0) {
      EXPECT_FALSE(t->btnNext->activeSelf());
      Step(3);
      EXPECT_EQ(t->state, Template::STAT_ENABLED);
      for (int i = 0; i < c.pieces; ++i) {
        // Checked before each piece is finished. In "Drag" the second pass thus proves that one
        // snapped piece out of two was not enough.
        EXPECT_EQ(t->state, Template::STAT_ENABLED) << "pieces left";
        t->draggables[i]->isDragged = true;
        Step();
      }
    }
    EXPECT_EQ(t->state, c.state_after);
    if (c.state_after == Template::STAT_WAITING_NEXT) {
      EXPECT_TRUE(t->btnNext->activeSelf());
      // The button needs a collider to receive taps, so showing it alone would not be enough.
      EXPECT_NE(t->btnNext->GetComponent<engine::BoxCollider2D>(), nullptr);
      // Pieces are no longer tested; the button ends the scene.
      t->draggables[0]->isDragged = false;
      Step(3);
      EXPECT_EQ(t->state, Template::STAT_WAITING_NEXT);
      t->btnNext->GetComponent<game::PlayObj>()->onClick();
      EXPECT_EQ(t->state, Template::STAT_TIMEOUT);
    }
    EXPECT_EQ(logs().ErrorCount(), 0);
  }
}

TEST_F(ActivityTemplateTest, ATapSceneEndsWhenItsLastObjectHasGoneOrItsTimerRunsOut) {
  StartIn("Tap");
  auto* t = dynamic_cast<game::Template21*>(Template::activeInstance.get());
  ASSERT_NE(t, nullptr);
  auto taps = SceneObject::FindObjectsOfType<game::Clickable>();
  ASSERT_EQ(taps.size(), 2u);
  // Five seconds is longer than the default timer of 4, so a timer running unasked would have
  // ended the scene by now. The next check finds it still at 4.
  StepSeconds(5);
  EXPECT_EQ(t->state, Template::STAT_ENABLED) << "no timer without AddAutoEndTimer";
  EXPECT_FLOAT_EQ(t->currentTimer, 4);
  taps[0]->OnMouseUpAsButton();
  taps[1]->OnMouseUpAsButton();
  EXPECT_NEAR(SecondsUntilTheEnd(), 0.1f, 0.02f) << "the tapped objects stay 0.1 s";
  // The ended scene must have moved on before "Tap" is started again, or its pending change could
  // interfere with the new start.
  ASSERT_TRUE(StepUntilScene("Play1"));

  struct Case {
    const char* text;
    float seconds;
  };
  // "0" keeps the default of 4 seconds, while a positive text such as "2.5" replaces it.
  for (const Case& c : {Case{"0", 4}, Case{"2.5", 2.5f}}) {
    SCOPED_TRACE(c.text);
    StartIn("Tap");
    t = dynamic_cast<game::Template21*>(Template::activeInstance.get());
    ASSERT_NE(t, nullptr);
    t->AddAutoEndTimerText(c.text);
    EXPECT_TRUE(t->autoEnd);
    // A pause holds the timer.
    t->OnPauseButtonClick();
    // Ten seconds exceed both timers. The value must be unchanged afterwards, and the full time
    // must still pass once the scene continues.
    StepSeconds(10);
    EXPECT_FLOAT_EQ(t->currentTimer, c.seconds);
    t->OnContinueButtonClick();
    EXPECT_NEAR(SecondsUntilTheEnd(), c.seconds, 0.05f);
    ASSERT_TRUE(StepUntilScene("Play1"));
  }
  EXPECT_EQ(logs().ErrorCount(), 0);
  StartIn("Tap");
  // A text that is not a number is reported with one error. The count was zero just before, so
  // that error can only come from this call.
  dynamic_cast<game::Template21*>(Template::activeInstance.get())->AddAutoEndTimerText("soon");
  EXPECT_EQ(logs().ErrorCount(), 1);
}

// The scene file's message sets the timer before the first frame runs.
TEST_F(ActivityTemplateTest, ATapSceneTimedByItsSceneFileEndsAfterThoseSeconds) {
  StartIn("TapTimed");
  auto* t = dynamic_cast<game::Template21*>(Template::activeInstance.get());
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->autoEnd);
  const float left = t->currentTimer;  // after the first frame
  // The first frames have already taken a little off the 2.5 seconds, so the value must be below
  // 2.5 but close to it. The remaining wait is then compared with this value and not with 2.5.
  EXPECT_GT(left, 2.3f);
  EXPECT_LT(left, 2.5f);
  EXPECT_NEAR(SecondsUntilTheEnd(), left, 0.05f);
  EXPECT_EQ(logs().ErrorCount(), 0);
}

// Covers the empty scene, which ends during its start, and then two covers finished one after the
// other, with a check in between that the first alone does not end it.
TEST_F(ActivityTemplateTest, AScratchSceneEndsWhenEveryCoverIsDone) {
  StartIn("ScratchEmpty");
  EXPECT_EQ(Template::activeInstance->state, Template::STAT_TIMEOUT) << "no covers: done at once";

  StartIn("Scratch");
  auto* t = dynamic_cast<game::Template23*>(Template::activeInstance.get());
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->layers.size(), 2u);
  Step(5);
  EXPECT_EQ(t->state, Template::STAT_ENABLED);
  t->layers[0]->isDone = true;
  Step();
  EXPECT_EQ(t->state, Template::STAT_ENABLED) << "one cover left";
  t->layers[1]->isDone = true;
  Step();
  EXPECT_EQ(t->state, Template::STAT_TIMEOUT);
}

TEST_F(ActivityTemplateTest, PlainScenesEndOnTheirNextButton_Template51HidesTheCoins) {
  StartIn("Plain49");
  Step(10);
  EXPECT_EQ(Template::activeInstance->state, Template::STAT_ENABLED);
  // Calls the click handler directly, so this tests the link from button to template and not the
  // hit test of a tap.
  SceneObject::Find("btn_next")->GetComponent<game::PlayObj>()->onClick();
  EXPECT_EQ(Template::activeInstance->state, Template::STAT_TIMEOUT);

  for (const char* scene : {"Coins49", "Plain51"}) {
    SCOPED_TRACE(scene);
    StartIn(scene);
    const bool shown = std::string(scene) == "Coins49";
    // Only the renderer is switched off. The coin object itself stays active, otherwise Find would
    // not return it.
    EXPECT_EQ(SceneObject::Find("Coin System")->GetComponent<engine::SpriteRenderer>()->enabled(),
              shown);
    EXPECT_EQ(Template::activeInstance->coinsBarActive, shown);
  }
}

TEST_F(ActivityTemplateTest, ProgressBarsSitHalfTheCoinSpriteBelowEachCoin) {
  StartIn("Coins49");
  // At 100 pixels per unit, 80 pixels make 0.8 units and half of that is 0.4. The coin's scale
  // differs in x and y so that using the wrong axis would give 1.6 and not the expected 1.4.
  auto tex = engine::Texture2D::Create(60, 80);
  SceneObject* coin = SceneObject::Create("coin tree coin");
  coin->transform()->SetPosition({1, 2, 0});
  coin->transform()->SetLocalScale({1, 1.5f, 1});
  coin->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Create(tex);
  auto* c = coin->AddComponent<game::CoinTreeCoin>();
  SceneObject* bar = SceneObject::Create("bar");
  SceneObject* fill = SceneObject::Create("fill", bar->transform());
  auto* fill_sprite = fill->AddComponent<engine::SpriteRenderer>();
  fill_sprite->sprite = engine::Sprite::Create(tex);
  auto* holder = SceneObject::Create("holder")->AddComponent<game::Template49ProgressBarHolder>();
  holder->progressBarPrefab = bar;
  // The frame lets the new components start before the holder looks for coins and makes their
  // bars.
  Step();
  holder->initialise();
  SceneObject* copy = nullptr;
  // The bar is used as a prefab, and children keep their name when it is copied. The copy is
  // therefore found through its "fill" child, leaving out the original, and its parent is the
  // copied bar.
  for (auto* r : SceneObject::FindObjectsOfType<engine::SpriteRenderer>())
    if (r->gameObject()->name() == "fill" && r != fill_sprite)
      copy = r->transform()->parent()->gameObject();
  ASSERT_NE(copy, nullptr);
  // 80 pixels high: 0.4 units, times the y scale of 1.5.
  const engine::Vector3 at = copy->transform()->position();
  EXPECT_FLOAT_EQ(at.x, 1);
  EXPECT_FLOAT_EQ(at.y, 2 - 0.6f);
  // The bar is placed just in front of the coin, which lies at z 0, so the two do not share a
  // depth.
  EXPECT_FLOAT_EQ(at.z, -0.01f);
  // The coin must refer to the fill of its own copy. Pointing at the prefab's fill would make all
  // coins drive one shared sprite.
  EXPECT_EQ(c->progressbarSprite.get(),
            copy->transform()->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>());
}

}  // namespace
