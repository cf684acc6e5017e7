// Drag pieces and targets, moved by the pointer: snapping, gliding home,
// targets taken or shared, and the turn-and-scale routine's fixed steps.

#include "game/activities/draggable.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/render_hooks/render_hooks.h"
#include "game/activities/target.h"
#include "game/objects/play_obj.h"
#include "game/tests/activities/coin_fixture.h"

namespace {

using engine::Vector3;
using game::Draggable;
using game::Target;

// Builds drag pieces and target spots at run time in an otherwise plain coin scene, then drags
// them with fed pointer events and checks where they end, whether the spot is taken and how many
// coins were paid. Piece and Spot make the objects, and a Step is needed after them for
// first-frame set-up before any drag. Press, MoveTo and Release each feed one event and run one
// frame; Drag chains them. A piece matches a spot when both show the same sprite, so the two
// shared sprites decide which pairs fit.
class DragTest : public game::testing::CoinTest {
 protected:
  void SetUp() override {
    CoinTest::SetUp();
    WimoWORKS::SavedData::SetInt("coins", 0);
    StartIn("Coins");
    // The pointer meets the world through the scene's camera.
    engine::RenderHooks::Install();
    auto tex = engine::Texture2D::Create(50, 50);
    red_ = engine::Sprite::Create(tex);
    // Made from the same texture as the red one, so a piece that refuses a blue spot is comparing
    // sprites and not textures.
    blue_ = engine::Sprite::Create(tex);
  }
  void TearDown() override {
    // Undone before the base fixture takes the scene down, the reverse of the order in SetUp.
    engine::RenderHooks::Uninstall();
    CoinTest::TearDown();
  }
  engine::SpriteRenderer* Sprite(engine::SceneObject* o, const std::shared_ptr<engine::Sprite>& s) {
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sprite = s;
    return r;
  }
  Draggable* Piece(const std::string& name, const std::shared_ptr<engine::Sprite>& s, Vector3 at) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    // Placed before the components are added, so the first position they can see is the piece's
    // home.
    o->transform()->SetPosition(at);
    Sprite(o, s);
    o->AddComponent<game::PlayObj>();
    return o->AddComponent<Draggable>();
  }
  Target* Spot(const std::string& name, const std::shared_ptr<engine::Sprite>& s, Vector3 at,
               bool multi = false) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->transform()->SetPosition(at);
    Sprite(o, s);
    Target* t = o->AddComponent<Target>();
    t->targetAcceptsMultipleObjects = multi;
    return t;
  }
  static engine::Vector2 Screen(Vector3 world) {
    // Goes through the live main camera, so a scene with a main camera must be running; the depth
    // is dropped.
    const Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  void Press(Vector3 at) {
    engine::Input::FeedMouseButton(0, true, Screen(at));
    Step();
  }
  void MoveTo(Vector3 at) {
    engine::Input::FeedMouseMove(Screen(at));
    Step();
  }
  void Release(Vector3 at) {
    engine::Input::FeedMouseButton(0, false, Screen(at));
    Step();
  }
  // Picks the piece up at its centre and drops it at `to`.
  void Drag(Draggable* d, Vector3 to) {
    // Read at the moment of the drag, so a piece that has already snapped is gripped where it now
    // lies.
    const Vector3 from = d->transform()->position();
    Press(from);
    // The stop half way gives the piece a frame of real movement before it reaches the drop point.
    MoveTo((from + to) * 0.5f);
    MoveTo(to);
    Release(to);
  }
  static float Dist(Vector3 a, Vector3 b) { return Vector3::Distance(a, b); }
  int Coins() const { return Counter()->currentCoins; }

  std::shared_ptr<engine::Sprite> red_, blue_;
};

TEST_F(DragTest, APieceDroppedNearAMatchingTargetSnapsAndPays) {
  Draggable* d = Piece("piece", red_, {-2, 0, 0});
  Target* t = Spot("spot", red_, {2, 0, 0});
  Step();
  // The spot's own picture is hidden by the first frame; it serves as the pattern to match.
  EXPECT_FLOAT_EQ(t->GetComponent<engine::SpriteRenderer>()->color.a, 0);
  // About 0.58 units from the spot's centre: near enough to snap, yet far enough that the piece
  // still has to glide.
  Drag(d, {2.5f, 0.3f, 0});
  EXPECT_TRUE(d->isDragged);
  EXPECT_TRUE(d->goToCorrect);
  EXPECT_FALSE(d->canFollowMouse);
  EXPECT_TRUE(t->IsSpotTaken());
  EXPECT_EQ(Coins(), 10);
  StepSeconds(1);
  EXPECT_LT(Dist(d->transform()->position(), t->transform()->position()), 1e-3f);
  // It cannot be lifted again.
  Drag(d, {-2, 0, 0});
  EXPECT_LT(Dist(d->transform()->position(), t->transform()->position()), 1e-3f);
  EXPECT_EQ(Coins(), 10);
}

TEST_F(DragTest, APieceWithoutAReachableFreeMatchGlidesHome) {
  struct Case {
    const char* what;
    bool same_sprite;
    Vector3 drop;
  };
  // The first drop is about 3.2 units from a matching spot; the second is right on a spot that
  // does not match. Each case breaks one condition and keeps the other.
  const Case cases[] = {
      {"released far from the target", true, {0, -2.5f, 0}},
      {"only a target of another sprite", false, {2, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vector3 home{-2, 1, 0};
    Draggable* d = Piece(std::string("piece ") + c.what, red_, home);
    d->transformScaleAndRotationOnPickUp = true;
    Target* t = Spot(std::string("spot ") + c.what, c.same_sprite ? red_ : blue_, {2, 0, 0});
    // The spot is turned and shrunk so that the pick-up visibly changes the piece, and coming home
    // has something to undo.
    t->transform()->SetEulerAngles({0, 0, 90});
    t->transform()->SetLocalScale({0.5f, 0.5f, 1});
    Step();
    Drag(d, c.drop);
    EXPECT_FALSE(d->isDragged);
    EXPECT_FALSE(d->goToCorrect);
    EXPECT_FALSE(t->IsSpotTaken());
    // The pick-up's turn and scale run out, then it is back in every respect.
    StepSeconds(4);
    EXPECT_LT(Dist(d->transform()->position(), home), 1e-3f);
    const float z = d->transform()->eulerAngles().z;
    // Angles wrap, so a hair below 0 may read as nearly 360; the smaller of the two distances
    // counts.
    EXPECT_LT(std::min(std::fabs(z), std::fabs(z - 360)), 0.01f);
    EXPECT_LT(Dist(d->transform()->localScale(), {1, 1, 1}), 1e-3f);
    EXPECT_EQ(Coins(), 0);
    engine::DestroyImmediate(d->gameObject());
    // Needed between the cases: the first case's red spot, left at (2, 0), would accept the second
    // case's red piece.
    engine::DestroyImmediate(t->gameObject());
  }
}

TEST_F(DragTest, ATargetAcceptingSeveralPiecesIsNeverTaken) {
  Draggable* a = Piece("a", red_, {-2, 1, 0});
  Draggable* b = Piece("b", red_, {-2, -1, 0});
  Target* t = Spot("spot", red_, {2, 0, 0}, true);
  Step();
  Drag(a, {2, 0.2f, 0});
  Drag(b, {2, -0.2f, 0});
  EXPECT_TRUE(a->isDragged);
  EXPECT_TRUE(b->isDragged);
  EXPECT_FALSE(t->IsSpotTaken());
  EXPECT_EQ(Coins(), 20);
}

TEST_F(DragTest, SnapWhileMovingOverSnapsBeforeTheRelease) {
  Draggable* d = Piece("piece", red_, {-2, 0, 0});
  d->snapWhileMovingOver = true;
  Target* t = Spot("spot", red_, {2, 0, 0});
  Step();
  Press({-2, 0, 0});
  MoveTo({0, 0, 0});
  // Still 2 units away, so passing over empty space does not snap it.
  EXPECT_FALSE(d->isDragged);
  MoveTo({1.5f, 0, 0});
  Step();
  EXPECT_TRUE(d->isDragged);
  EXPECT_FALSE(d->followingMouse);
  EXPECT_TRUE(t->IsSpotTaken());
  Release({1.5f, 0, 0});
  // The button came up after the snap, and that release must not pay a second time.
  EXPECT_EQ(Coins(), 10);
}

TEST_F(DragTest, OfTwoTargetsAtTheSameDistanceTheLaterOneWins) {
  Draggable* d = Piece("piece", red_, {-2, 0, 0});
  Spot("first", red_, {1, 0.5f, 0});
  Target* second = Spot("second", red_, {1, -0.5f, 0});
  Step();
  // The drop point is exactly 0.5 from both spots, so distance cannot decide between them.
  Drag(d, {1, 0, 0});
  EXPECT_EQ(d->target.get(), second->transform());
  EXPECT_TRUE(second->IsSpotTaken());
}

TEST_F(DragTest, ALiftedPieceDroppedFarReturnsToItsOwnTargetEvenWhenTaken) {
  Draggable* a = Piece("a", red_, {-2, 1, 0});
  // Lets the piece be lifted again after it has snapped, which the first test shows is otherwise
  // refused.
  a->unsnapableObject = true;
  Draggable* b = Piece("b", red_, {-2, -1, 0});
  Target* t = Spot("spot", red_, {2, 0, 0});
  Step();
  Drag(a, {2, 0, 0});
  ASSERT_EQ(a->target.get(), t->transform());
  StepSeconds(1);
  // Lifted: its spot is free, and b takes it.
  Press(a->transform()->position());
  EXPECT_FALSE(t->IsSpotTaken());
  MoveTo({0, 2, 0});
  // b is placed by a second finger while a is held.
  b->followingMouse = true;
  // The one fed pointer is busy holding a, so b's state is set by hand, 0.2 units from the spot,
  // and its snap is called directly.
  b->playObj->m_position = {2.2f, 0, 0};
  b->SnappToTarget();
  EXPECT_EQ(b->target.get(), t->transform());
  // About 2.8 units from the spot, too far for an ordinary snap, so it is the remembered target
  // that brings a back.
  Release({0, 2, 0});
  EXPECT_EQ(a->target.get(), t->transform());
  EXPECT_TRUE(a->goToCorrect);
  EXPECT_TRUE(t->IsSpotTaken());
  // Each snap pays, the lifted piece's second one too.
  EXPECT_EQ(Coins(), 30);
  StepSeconds(1);
  EXPECT_LT(Dist(a->transform()->position(), t->transform()->position()), 1e-3f);
}

TEST_F(DragTest, TheTurnAndScaleAdvanceByTheFixedStepWhateverTheFrameTime) {
  // Both frame times run against the same expected numbers, so a step scaled by time would fail at
  // one of them.
  for (float dt : {1.0f / 60, 1.0f / 20}) {
    SCOPED_TRACE(dt);
    Draggable* d = Piece("piece", red_, {-2, 0, 0});
    d->transformScaleAndRotationOnPickUp = true;
    Target* t = Spot("spot", red_, {2, 0, 0});
    t->transform()->SetEulerAngles({0, 0, 90});
    t->transform()->SetLocalScale({0.5f, 0.5f, 1});
    Step();
    game::PlayObj* p = d->playObj.get();
    // From a pose put back before each frame, a frame's move shows its
    // fractions: r turns 0 toward 90 degrees, s scales 1 toward 0.5.
    auto reset = [&] {
      // Without this each step would start from the last one's result and the fractions would pile
      // up. From a fresh pose, the first step reads as 9 degrees and a scale of 0.997.
      p->m_eulerAngles = {0, 0, 0};
      p->m_scale = {1, 1, 1};
    };
    reset();
    d->OnMouseDown();  // the routine's first step runs here
    for (int n = 1; n <= 170; ++n) {
      const float r = p->m_eulerAngles.z / 90, s = 2 * (1 - p->m_scale.x);
      // The turn is complete from frame 10, but the scale needs 167 frames, as 0.006 x 166 is
      // 0.996. Frame 168 is the changeover and is left unchecked.
      if (n < 168) {
        EXPECT_NEAR(r, std::min(1.0f, 0.1f * n), 1e-4f) << n;
        EXPECT_NEAR(s, std::min(1.0f, 0.006f * n), 1e-3f) << n;
      } else if (n > 168) {
        EXPECT_EQ(r, 0) << n;  // ended: nothing moves the pose any more
        EXPECT_EQ(s, 0) << n;
      }
      reset();
      Step(1, dt);
    }
    // The pick-up was called directly, so no release will arrive to end it; the flag is cleared by
    // hand before the piece is destroyed.
    d->followingMouse = false;
    engine::DestroyImmediate(d->gameObject());
    engine::DestroyImmediate(t->gameObject());
    Step();
  }
}

}  // namespace
