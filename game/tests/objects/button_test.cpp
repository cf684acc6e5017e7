/*
 * Drives a Button through its pointer handlers and follows the object's scale frame by frame to
 * check its pulse animations. The fixture builds a button with a collider and a counting click
 * action, and its Trace steps the engine until the scale has settled. The tests then compare the
 * number of changes and the final size with the expected curve, and count the calls to the action
 * or to an attached item cell.
 */
#include "game/objects/button.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/box_collider2d.h"
#include "engine/testing/test_world.h"

namespace {

using engine::SceneObject;
using game::Button;

// Records the clicks that the button passes on to its cell, apart from the fixture's own count of
// the button's action.
class CountingItem : public game::ScrollViewItemBase {
 public:
  void OnClick() override { ++clicks; }
  int clicks = 0;
};

class ButtonTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    obj = SceneObject::Create("btn_buy");
    // The collider is added before the button, which is expected to have found it once the first
    // step is done.
    obj->AddComponent<engine::BoxCollider2D>();
    button = obj->AddComponent<Button>();
    button->onClick = [this] { ++clicks; };
    Step();
  }
  float ScaleX() const { return obj->transform()->localScale().x; }
  // The local scale x after each frame until it has not changed for 10 frames.
  std::vector<float> Trace() {
    // The first element is the scale before any frame, so a result of size 1 means that nothing
    // moved. Only changes are added; frames of weight 0 leave no entry. The ten still frames let a
    // short pause pass without ending the trace.
    std::vector<float> xs{ScaleX()};
    for (int still = 0; still < 10;) {
      Step();
      if (ScaleX() != xs.back()) {
        xs.push_back(ScaleX());
        still = 0;
      } else {
        ++still;
      }
    }
    return xs;
  }
  SceneObject* obj = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

// The smooth-step curve: 0 at t = 0, 0.5 at 0.5 and 1 at 1, flat at both ends.
float W(float t) {
  return 3 * t * t - 2 * t * t * t;
}

TEST_F(ButtonTest, HoverPulsesTakeSevenSmoothSteps) {
  EXPECT_EQ(button->collider.get(), obj->GetComponent<engine::Collider2D>());
  struct Case {
    void (Button::*handler)();
    float sign;
  };
  for (Case c : {Case{&Button::OnPointerEnter, 1}, Case{&Button::OnPointerExit, -1}}) {
    obj->transform()->SetLocalScale({1, 1, 1});
    (button->*c.handler)();
    std::vector<float> xs = Trace();
    // The first step has weight 0, so 6 of the 7 steps change the scale.
    ASSERT_EQ(xs.size(), 7u);
    float expected = 1;
    for (int i = 1; i <= 6; ++i) {
      // The six weights are 0.028, 0.104, 0.216, 0.352, 0.5 and 0.648. They add up to 1.848, and
      // times 0.025 that is the 0.0462 checked below.
      expected += c.sign * 0.025f * W(0.1f * i);
      EXPECT_NEAR(xs[i], expected, 1e-5) << i;
    }
    EXPECT_NEAR(xs.back(), 1 + c.sign * 0.0462f, 1e-5);
    EXPECT_NEAR(obj->transform()->localScale().z, xs.back(), 1e-6);
  }
}

TEST_F(ButtonTest, ATapCallsTheActionAndShrinksAndReturns) {
  button->OnPointerClick();
  EXPECT_EQ(clicks, 1);
  std::vector<float> xs = Trace();
  // 13 steps down (the first of weight 0), 13 back up.
  ASSERT_EQ(xs.size(), 25u);
  // Index 0 is the start and the first step changes nothing, so twelve changes lead to the
  // smallest scale here and twelve more lead back: 1 + 12 + 12 = 25 entries.
  EXPECT_NEAR(xs[12], 1 - 0.1875f, 1e-5);
  EXPECT_NEAR(*std::min_element(xs.begin(), xs.end()), 1 - 0.1875f, 1e-5);
  EXPECT_NEAR(xs.back(), 1, 1e-5);
}

TEST_F(ButtonTest, ADisabledButtonOnlyForwardsToItsItemCell) {
  auto* item = SceneObject::Create("cell")->AddComponent<CountingItem>();
  button->AttachItem(item);
  // Turns off the button's own action and its pulses, but the click still reaches the cell.
  button->enabledClick = false;
  button->OnPointerClick();
  button->OnPointerEnter();
  EXPECT_EQ(item->clicks, 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Trace().size(), 1u);  // no pulse
  button->ForcePulsate();         // regardless of the settings
  EXPECT_EQ(Trace().size(), 25u);
}

TEST_F(ButtonTest, WithoutTheClickAnimationATapOnlyCalls) {
  button->playClickAnimation = false;
  button->OnPointerClick();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Trace().size(), 1u);
}

TEST_F(ButtonTest, PulsesAddUp) {
  // Both pulses start before any frame runs. They add to the current scale rather than setting it,
  // so neither overwrites the other.
  button->OnPointerEnter();
  button->OnPointerEnter();
  Trace();
  EXPECT_NEAR(ScaleX(), 1 + 2 * 0.0462f, 1e-5);
}

}  // namespace
