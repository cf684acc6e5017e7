/*
 * Operates buttons, toggles, drop-downs, input fields and scroll views the way a user does, by
 * feeding pointer, key and text input and running frames. Each input helper steps at least one
 * frame itself, so a test can check the outcome straight after the call. Listeners write into
 * counters and lists, which show missing events as well as surplus ones. The fixtures build on
 * each other: the base one makes the canvas, and the input field and scroll fixtures add their
 * widget to it. Several tests also place a collider behind the interface to see which side gets
 * the pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider2d.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// The middle of the 1024 x 768 screen, where elements created with an empty position are centred.
const Vector2 kCentre{512, 384};

class WidgetTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    // The base has to run first, as it resets the screen and sets the resolution that the canvas
    // is made for.
    UiTest::SetUp();
    canvas = MakeCanvas();
  }
  template <typename T>
  T* Widget(const std::string& name, Vector2 pos, Vector2 size, Transform* parent = nullptr) {
    RectTransform* rt = Box(name, parent ? parent : canvas->transform(), pos, size);
    // The image gives the widget an area that the pointer can hit. It is added before the widget,
    // and the tint test relies on a button having a target graphic without one being assigned.
    rt->gameObject()->AddComponent<Image>();
    return rt->gameObject()->AddComponent<T>();
  }
  Canvas* canvas = nullptr;
};

TEST_F(WidgetTest, ButtonClickCallsListenersUntilRemovedAndOnlyWhileInteractable) {
  auto* b = Widget<Button>("b", {}, {200, 100});
  int first = 0, second = 0;
  // Only this handle is kept, so the later removal must take out the first listener and leave the
  // second one working.
  EventHandle h = b->onClick.AddListener([&] { ++first; });
  b->onClick.AddListener([&] { ++second; });
  Tap(kCentre);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  b->onClick.RemoveListener(h);
  Tap(kCentre);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  // Released elsewhere: no click. Pressed elsewhere and released over it: none either.
  Press(kCentre);
  Release({10, 10});
  Press({10, 10});
  Release(kCentre);
  EXPECT_EQ(second, 2);
  b->interactable = false;
  Tap(kCentre);
  EXPECT_EQ(second, 2);
  // Switched back on so that the missing click below can only be due to the removed listeners.
  b->interactable = true;
  b->onClick.RemoveAllListeners();
  Tap(kCentre);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(b->onClick.listenerCount(), 0u);
}

TEST_F(WidgetTest, PressedButtonIsTintedAndADisabledOneGreyed) {
  auto* b = Widget<Button>("b", {}, {200, 100});
  Graphic* g = b->targetGraphic.get();
  ASSERT_TRUE(g);
  // Leaves the button held down, because the pressed tint lasts only until the release.
  Press(kCentre);
  EXPECT_EQ(g->tint(), b->colors.pressedColor);
  Release(kCentre);
  EXPECT_EQ(g->tint(), b->colors.normalColor);
  b->interactable = false;
  // Assigning the field does not repaint by itself; the tint is read after a frame has taken in
  // the change.
  Step();
  EXPECT_EQ(g->tint(), b->colors.disabledColor);
}

// Counts the world pointer hooks of a collider.
class WorldTarget : public Component {
 public:
  int downs = 0;
  void OnMouseDown() override { ++downs; }
};

TEST_F(WidgetTest, InterfaceElementsTakeThePointerBeforeTheWorld) {
  SceneObject* thing = SceneObject::Create("thing");  // 1 x 1 units at the origin: +-38 px
  thing->AddComponent<BoxCollider2D>();
  auto* target = thing->AddComponent<WorldTarget>();
  // Half of 40 is 20, so the button covers only the middle of the collider and leaves a ring from
  // 20 to 38 pixels for the tap at 30.
  auto* b = Widget<Button>("b", {}, {40, 40});
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  Tap(kCentre);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(target->downs, 0);
  Tap(kCentre + Vector2{30, 0});  // the collider only
  EXPECT_EQ(target->downs, 1);
  // A graphic that is no raycast target lets the pointer through.
  b->GetComponent<Image>()->raycastTarget = false;
  Tap(kCentre);
  EXPECT_EQ(target->downs, 2);
  EXPECT_EQ(clicks, 1);
  // So does a hidden element.
  b->GetComponent<Image>()->raycastTarget = true;
  // The image is a raycast target again at this point, so only the inactive object can explain why
  // the tap gets through.
  b->gameObject()->SetActive(false);
  Tap(kCentre);
  EXPECT_EQ(target->downs, 3);
}

TEST_F(WidgetTest, ToggleRaisesItsEventOnlyWhenTheValueChanges) {
  auto* t = Widget<Toggle>("t", {}, {50, 50});
  std::vector<bool> seen;
  t->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
  EXPECT_TRUE(t->isOn());
  // A toggle starts switched on, so this call changes nothing. Of the five calls here only the
  // first change to false raises the event; the silent ones set the value without it.
  t->SetIsOn(true);
  t->SetIsOn(false);
  t->SetIsOn(false);
  t->SetIsOnWithoutNotify(true);
  t->SetIsOnWithoutNotify(true);
  EXPECT_EQ(seen, (std::vector<bool>{false}));
  // The silent calls left the toggle on, so the first tap switches it off and the second on again.
  Tap(kCentre);
  EXPECT_FALSE(t->isOn());
  Tap(kCentre);
  EXPECT_TRUE(t->isOn());
  EXPECT_EQ(seen, (std::vector<bool>{false, false, true}));
}

TEST_F(WidgetTest, DropdownKeepsItsValueWithinTheOptionsAndNotifiesOnlyChanges) {
  auto* d = Widget<Dropdown>("d", {}, {200, 30});
  auto* caption = Box("caption", d->transform(), {}, {200, 30})->gameObject()->AddComponent<Text>();
  // The caption covers the whole drop-down and would otherwise be in the pointer's way.
  caption->raycastTarget = false;
  d->captionText = caption;
  d->AddOptions({"A", "B", "C"});
  std::vector<int> seen;
  d->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
  // Leaves out only the event: the value and the caption still change.
  d->SetValueWithoutNotify(2);
  EXPECT_EQ(d->value(), 2);
  EXPECT_EQ(caption->text, "C");
  d->SetValue(2);
  d->SetValue(7);  // clamped to 2: no change
  EXPECT_EQ(d->value(), 2);
  // Clamped to 0, which differs from 2 and so raises the single event expected below.
  d->SetValue(-3);
  EXPECT_EQ(d->value(), 0);
  EXPECT_EQ(seen, (std::vector<int>{0}));
  // Open the list and pick the second item (just under the drop-down).
  Tap(kCentre);
  ASSERT_TRUE(d->expanded());
  // The drop-down ends at 384 - 15 = 369. Another 45 down is one and a half rows of 30, the middle
  // of the second item.
  Tap({512, 369 - 45});
  EXPECT_FALSE(d->expanded());
  EXPECT_EQ(d->value(), 1);
  EXPECT_EQ(caption->text, "B");
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
  // The list counts as closed at once, but its object is looked for only after another frame.
  Step();
  EXPECT_EQ(SceneObject::Find("Dropdown List"), nullptr);
  // A press outside the open list closes it without a pick.
  Tap(kCentre);
  ASSERT_TRUE(d->expanded());
  // Choosing nothing keeps the value at 1 and must not move it back to the first option.
  Tap({50, 700});
  EXPECT_FALSE(d->expanded());
  EXPECT_EQ(d->value(), 1);
  // Without options the value falls back to 0 and the caption is emptied, so no old text stays
  // behind.
  d->ClearOptions();
  EXPECT_EQ(d->value(), 0);
  EXPECT_EQ(caption->text, "");
}

class InputFieldTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    field = Widget<InputField>("field", {}, {300, 40});
    shown = Box("text", field->transform(), {}, {300, 40})->gameObject()->AddComponent<Text>();
    // The field keeps its own text and writes what is to be displayed into this component; the two
    // differ for passwords.
    field->textComponent = shown;
    field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
  }
  // Press and release go into separate frames, so that both are noticed and the same key can be
  // pressed again afterwards.
  void Key(KeyCode k) {
    Input::FeedKey(k, true);
    Step();
    Input::FeedKey(k, false);
    Step();
  }
  // Typed characters come in as UTF-8 text, apart from the key codes that Key feeds.
  void Type(const std::string& s) {
    TextInput::Feed(s);
    Step();
  }
  InputField* field = nullptr;
  Text* shown = nullptr;
  std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypingEditsTheFocusedFieldAndReturnEndsTheEdit) {
  Type("ignored");  // not focused
  EXPECT_EQ(field->text(), "");
  Tap(kCentre);
  ASSERT_TRUE(field->isFocused());
  Type("abc");
  Type("d\xC3\xA9");  // UTF-8 e-acute
  // Has to remove the whole two-byte character; taking off one byte would leave broken UTF-8
  // behind.
  Key(KeyCode::Backspace);
  EXPECT_EQ(field->text(), "abcd");
  EXPECT_EQ(shown->text, "abcd");
  Key(KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  // One event for each frame that changed the text. The ignored typing and the return key add
  // none.
  EXPECT_EQ(changes, (std::vector<std::string>{"abc", "abcd\xC3\xA9", "abcd"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"abcd"}));
  Type("x");
  EXPECT_EQ(field->text(), "abcd");
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEditAndPasswordsAreMasked) {
  field->contentType = ContentType::Password;
  field->characterLimit = 5;
  Tap(kCentre);
  Type("secret!");
  // The limit of 5 cuts the seven typed characters while keeping those that fit.
  EXPECT_EQ(field->text(), "secre");
  // One asterisk for each character, and only on display: text() still returns what was typed.
  EXPECT_EQ(shown->text, "*****");
  EXPECT_TRUE(ends.empty());
  // The field covers x 362 to 662 and y 364 to 404, so this press is well outside it and ends the
  // edit.
  Tap({20, 20});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"secre"}));
  // Set from code: no end of edit; without notification: no change event either.
  field->SetTextWithoutNotify("ab");
  // The display is brought up to date during a frame, so it is read after this one.
  Step();
  EXPECT_EQ(shown->text, "**");
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_EQ(ends.size(), 1u);
}

class ScrollTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    RectTransform* view = Box("view", canvas->transform(), {}, {200, 200});
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<RectMask2D>();
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    // Fixed to the top of the view, so its y is 0 at the top of the list and grows as the content
    // moves up. 600 units in a view of 200 leave a scroll range of 400.
    content = Element("content", view->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 600});
    scroll->content = content;
    // Lays out the view and its content once, so that their sizes are known before the first drag.
    Step();
  }
  // Press at the centre, move past the drag threshold, then by `dy` more.
  void Drag(float dy) {
    // The pointer stays down when this returns, so the caller has to release it. The first 20
    // pixels only start the drag and do not scroll: the content follows `dy` alone.
    Press(kCentre);
    MoveTo(kCentre + Vector2{0, 20});
    MoveTo(kCentre + Vector2{0, 20 + dy});
  }
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
};

TEST_F(ScrollTest, DraggingScrollsAndNormalisedPositionsFollow) {
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4);
  Drag(100);
  EXPECT_NEAR(content->anchoredPosition().y, 100, 1e-3);
  // The position counts from 1 at the top to 0 at the bottom: 1 - 100 / 400 = 0.75.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-4);
  Release(kCentre + Vector2{0, 120});
  // Takes away the speed left over from the drag; otherwise inertia would carry the content on
  // during the ten frames below.
  scroll->StopMovement();
  const float stopped = content->anchoredPosition().y;
  Step(10);
  EXPECT_EQ(content->anchoredPosition().y, stopped);
  scroll->SetVerticalNormalizedPosition(0);
  // 0 is the bottom of the list, the full range of 400, and a half is 200.
  EXPECT_NEAR(content->anchoredPosition().y, 400, 1e-3);
  scroll->SetNormalizedPosition({0, 0.5f});
  EXPECT_NEAR(content->anchoredPosition().y, 200, 1e-3);
}

TEST_F(ScrollTest, ElasticContentStretchesPastTheLimitAndSpringsBack) {
  Drag(-100);  // pull the top down, past its limit
  const float y = content->anchoredPosition().y;
  // The pointer pulled 100 past the limit in a view 200 high; the content gives way by the damped
  // amount only.
  EXPECT_NEAR(y, -ScrollRect::RubberDelta(100, 200), 1e-3);
  EXPECT_LT(y, 0);
  EXPECT_GT(y, -100);  // less than the pointer moved
  // Lets go exactly where the drag ended, at 20 - 100 = -80, so the release itself adds no
  // movement.
  Release(kCentre + Vector2{0, -80});
  const float after_release = content->anchoredPosition().y;
  Step();
  EXPECT_GT(content->anchoredPosition().y, after_release);  // on its way back
  StepSeconds(1.0f);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
  // The spring has to come to a full stop, not just to a speed close to zero.
  EXPECT_EQ(scroll->velocity(), (Vector2{}));
}

TEST_F(ScrollTest, ClampedContentStopsAtTheLimitAndInertiaGlidesUntilStopped) {
  scroll->movementType = MovementType::Clamped;
  Drag(-100);
  // Clamped content does not stretch, so the same pull that moved the elastic one leaves it at the
  // top.
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-4);
  Release(kCentre + Vector2{0, -80});
  // A quick upward flick glides on after the release.
  Press(kCentre);
  MoveTo(kCentre + Vector2{0, 20});
  // Two moves after the drag has begun, in frames of their own, give the content a speed to glide
  // on with.
  MoveTo(kCentre + Vector2{0, 60});
  MoveTo(kCentre + Vector2{0, 100});
  Release(kCentre + Vector2{0, 100});
  const float released = content->anchoredPosition().y;
  EXPECT_GT(scroll->velocity().y, 0);
  Step(3);
  EXPECT_GT(content->anchoredPosition().y, released);
  scroll->StopMovement();
  const float stopped = content->anchoredPosition().y;
  Step(5);
  EXPECT_EQ(content->anchoredPosition().y, stopped);
}

TEST_F(ScrollTest, ADragStartedOnAButtonScrollsWithoutClickingAndTheMaskHidesWhatIsOutside) {
  // Rows of the list: one at the top (visible), one below the view.
  RectTransform* top = Element("top", content->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 50});
  top->gameObject()->AddComponent<Image>()->color = Color::red();
  auto* b = top->gameObject()->AddComponent<Button>();
  RectTransform* low =
      Element("low", content->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -300}, {0, 50});
  low->gameObject()->AddComponent<Image>()->color = Color::green();
  auto* hidden = low->gameObject()->AddComponent<Button>();
  int clicks = 0, hidden_clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  hidden->onClick.AddListener([&] { ++hidden_clicks; });
  Step();
  // The view's upper edge is at 384 + 100 = 484, and the middle of a row 50 high lies 25 below it,
  // at 459.
  const Vector2 on_top{512, 384 + 75};
  Tap(on_top);
  EXPECT_EQ(clicks, 1);
  // The hidden row lies at y 384 + 100 - 325 = 159, outside the 200-pixel view.
  Tap({512, 159});
  // The mask has to keep the pointer out as well as the drawing, or rows scrolled out of sight
  // could be clicked.
  EXPECT_EQ(hidden_clicks, 0);
  EXPECT_EQ(Pixel(512, 159), (Color32{0, 0, 0, 0}));
  EXPECT_EQ(Pixel(512, 384 + 75), (Color32{255, 0, 0, 255}));
  Press(on_top);
  MoveTo(on_top + Vector2{0, 20});
  MoveTo(on_top + Vector2{0, 60});
  // The pointer went up 60 in all, and the first 20 only started the drag, which leaves 40 of
  // scrolling.
  EXPECT_NEAR(content->anchoredPosition().y, 40, 1e-3);
  Release(on_top + Vector2{0, 60});
  // Still the one click from the tap above: a press that turned into a drag no longer counts as a
  // click.
  EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

// Counts every world pointer hook of a collider.
class WorldCell : public Component {
 public:
  // `ups` counts every release that follows a press on the collider, `clicks` only those that
  // happen while still over it.
  int downs = 0, ups = 0, clicks = 0;
  void OnMouseDown() override { ++downs; }
  void OnMouseUp() override { ++ups; }
  void OnMouseUpAsButton() override { ++clicks; }
};

TEST_F(ScrollTest, ACanvasThatPassesThePointerLetsWorldCollidersTakeItWhileItsListScrolls) {
  // A world collider under the list (1 x 1 units at the origin: +-38 px).
  SceneObject* thing = SceneObject::Create("cell");
  thing->AddComponent<BoxCollider2D>();
  auto* cell = thing->AddComponent<WorldCell>();
  // The view's image covers the collider, so by default the tap stops at the canvas.
  Tap(kCentre);
  EXPECT_EQ(cell->downs, 0) << "a blocking canvas keeps the pointer";

  // From here on the same press can serve both the list and the collider behind it.
  canvas->passPointerToWorld = true;
  Tap(kCentre);
  EXPECT_EQ(cell->downs, 1);
  EXPECT_EQ(cell->clicks, 1);
  // A drag of the list: the collider sees the press, the list scrolls.
  Drag(30);
  EXPECT_NEAR(content->anchoredPosition().y, 30, 1e-3);
  EXPECT_EQ(cell->downs, 2);
  // The drag ended 20 + 30 = 50 pixels above the centre, beyond the collider's 38. It still hears
  // of the release, because it took the press, but this is no click.
  Release(kCentre + Vector2{0, 50});
  EXPECT_EQ(cell->ups, 2);
  EXPECT_EQ(cell->clicks, 1) << "released off the collider";

  // Another canvas above still blocks: a popup over the menu.
  Canvas* popup = MakeCanvas("popup");
  // Places the popup in front of the list's canvas. It keeps the default of not passing the
  // pointer on.
  popup->sortingOrder = 5;
  Box("panel", popup->transform(), {}, {300, 300})->gameObject()->AddComponent<Image>();
  Step();
  Tap(kCentre);
  // The lower canvas still passes the pointer, so the unchanged counts show that the canvas in
  // front decides.
  EXPECT_EQ(cell->downs, 2);
  EXPECT_EQ(cell->clicks, 1);
}

}  // namespace
