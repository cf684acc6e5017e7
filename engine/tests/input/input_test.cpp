/*
 * Feeds touches, mouse buttons and keys to Input and checks what the following frames show, as
 * polled state and as pointer hooks on the object hit. A Feed call queues an event, Step runs a
 * frame that takes queued events in, and the nearest collider under the pointer decides whose
 * hooks run. A press and its release fed together are spread over two frames, so tests must step
 * once for each change they want to see. The later tests let an InputScript do the feeding, and
 * the last ones check its error messages.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/input/input_script.h"
#include "engine/input/pointer_views.h"
#include "engine/physics/box_collider2d.h"
#include "engine/testing/test_world.h"

using namespace engine;

namespace {

// Records the pointer hooks of its object.
class PointerLog : public Component {
 public:
  std::vector<std::string> events;
  // One entry for each drag hook, read from Input while the hook runs.
  std::vector<Vector2> drag_deltas;
  void OnMouseDown() override { events.push_back("down"); }
  void OnMouseDrag() override {
    events.push_back("drag");
    drag_deltas.push_back(Input::pointerDelta());
  }
  void OnMouseUp() override { events.push_back("up"); }
  void OnMouseUpAsButton() override {
    events.push_back("button");
    // Lets a test find the click in the log as well as in events.
    Debug::Log("tapped " + name());
  }
  void OnMouseEnter() override { events.push_back("enter"); }
  void OnMouseExit() override { events.push_back("exit"); }
};

using Events = std::vector<std::string>;

class InputTest : public engine::testing::EngineTest {
 protected:
  // A unit box centred at world (x, y) at depth z.
  PointerLog* Box(const std::string& name, float x, float y, float z) {
    SceneObject* o = SceneObject::Create(name);
    o->transform()->SetPosition({x, y, z});
    // The collider is what the pointer can hit; without it the hooks below would never be called.
    o->AddComponent<BoxCollider2D>();
    return o->AddComponent<PointerLog>();
  }
  // Screen pixel of a world point under the default view (1024 x 768, 5 units half-height).
  static Vector2 Px(float x, float y) { return {512 + x * 76.8f, 384 + y * 76.8f}; }
};

TEST_F(InputTest, DownGoesToTheNearestColliderThenTheNewest) {
  PointerLog* back = Box("back", 0, 0, 1);
  PointerLog* front = Box("front", 0.4f, 0, -1);
  // x = 0.2 lies in both boxes: back spans -0.5 to 0.5 and front -0.1 to 0.9. Front wins because
  // its z of -1 is nearer to the camera than 1.
  Input::FeedTouch(0, TouchPhase::Began, Px(0.2f, 0));
  Step();
  EXPECT_EQ(front->events, (Events{"enter", "down"}));
  EXPECT_TRUE(back->events.empty());
  Input::FeedTouch(0, TouchPhase::Ended, Px(0.2f, 0));
  Step();
  // It covers exactly the place of front, so only the order of creation can decide between them.
  PointerLog* twin = Box("twin", 0.4f, 0, -1);  // same depth, newer
  Input::FeedTouch(0, TouchPhase::Began, Px(0.2f, 0));
  Step();
  EXPECT_EQ(twin->events, (Events{"enter", "down"}));
  // Outside the front boxes the back one is hit.
  Input::FeedTouch(0, TouchPhase::Ended, Px(0.2f, 0));
  // -0.3 is left of the edge of the front boxes at -0.1 but still inside back. The release and the
  // new press are queued together for the same finger.
  Input::FeedTouch(0, TouchPhase::Began, Px(-0.3f, 0));
  Step();  // the finger changes once per frame: it goes down in the next one
  EXPECT_TRUE(back->events.empty());
  Step();
  EXPECT_EQ(back->events, (Events{"enter", "down"}));
}

TEST_F(InputTest, ReleaseGoesToThePressedObjectAndClicksOnlyOverIt) {
  PointerLog* a = Box("a", -2, 0, 0);
  PointerLog* b = Box("b", 2, 0, 0);
  Input::FeedMouseButton(0, true, Px(-2, 0));
  Step();
  Input::FeedMouseMove(Px(2, 0));
  Step();
  Input::FeedMouseButton(0, false, Px(2, 0));
  Step();
  // The press ties the pointer to a: it goes on getting the drag and the release after the pointer
  // has left. There is no "button", as the release is not over it.
  EXPECT_EQ(a->events, (Events{"enter", "down", "exit", "drag", "up"}));
  EXPECT_EQ(b->events, (Events{"enter"}));  // hovered, never pressed or released on
  Input::FeedMouseButton(0, true, Px(2, 0));
  Step();
  Input::FeedMouseMove(Px(-2, 0));
  Step();
  Input::FeedMouseMove(Px(2.1f, 0));  // back over it before the release
  Step();
  Input::FeedMouseButton(0, false, Px(2.1f, 0));
  Step();
  // The first "enter" is left from the first half, and the pointer was still over b when it was
  // pressed. In each frame the hover change comes before the drag. Leaving and coming back does
  // not cancel the click, since only the place of the release counts.
  EXPECT_EQ(b->events, (Events{"enter", "down", "exit", "drag", "enter", "drag", "up", "button"}));
}

TEST_F(InputTest, PressedObjectGetsUpEvenWhenReleasedOverNothing) {
  PointerLog* a = Box("a", 0, 0, 0);
  Input::FeedTouch(0, TouchPhase::Began, Px(0, 0));
  Input::FeedTouch(0, TouchPhase::Moved, Px(3, 3));
  Input::FeedTouch(0, TouchPhase::Ended, Px(3, 3));
  Step(3);
  // The three events are fed at once and the move gets no held frame of its own, so there is no
  // "drag" between the exit and the release. The release still reaches the object that was
  // pressed.
  EXPECT_EQ(a->events, (Events{"enter", "down", "exit", "up"}));
}

TEST_F(InputTest, TouchIsNeverAlsoAMouseEvent) {
  PointerLog* a = Box("a", 0, 0, 0);
  Input::FeedTouch(0, TouchPhase::Began, Px(0, 0));
  Input::FeedMouseButton(0, true, Px(0, 0));  // what a platform synthesises from the touch
  Step();
  EXPECT_EQ(a->events, (Events{"enter", "down"}));
  // Polling code can use the mouse calls for a touch too: the finger counts as button 0.
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::touchCount(), 1);
  Input::FeedTouch(0, TouchPhase::Ended, Px(0, 0));
  Input::FeedMouseButton(0, false, Px(0, 0));
  Step();
  // After the click the finger is gone and so is its hover, hence the last "exit". A mouse stays
  // over the object after its release and gives none.
  EXPECT_EQ(a->events, (Events{"enter", "down", "up", "button", "exit"}));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // Two more frames would bring out a mouse event that was only delayed instead of dropped.
  Step(2);
  EXPECT_EQ(a->events.size(), 5u);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ButtonStatesLastOneFrameEvenWhenFedTogether) {
  Input::FeedMouseButton(0, true, {10, 20});
  Input::FeedMouseButton(0, false, {10, 20});
  Input::FeedKey(KeyCode::Escape, true);
  Input::FeedKey(KeyCode::Escape, false);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  // The release of the mouse button waits for the second frame, and the key press fed after it
  // waits behind it. The key's own release then moves to the third frame.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));  // events keep their order
  EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
  Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  // The press and the release each get a frame in which polling can see them, although both were
  // queued before the first.
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  Step();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, TouchPhasesAndTheMultiTouchSwitch) {
  Input::FeedTouch(0, TouchPhase::Began, {100, 100});
  Input::FeedTouch(1, TouchPhase::Began, {300, 100});
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  Input::FeedTouch(1, TouchPhase::Moved, {310, 100});
  Step();
  // Finger 0 is down but got no event in this frame.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  // The movement since the last frame: 310 - 300 in x.
  EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(10, 0));
  EXPECT_EQ(Input::mousePosition(), Vector3(100, 100, 0));  // the first finger is the pointer
  Input::FeedTouch(0, TouchPhase::Ended, {100, 100});
  Input::FeedTouch(1, TouchPhase::Ended, {310, 100});
  // Lets both touches end and leave the list before the switch is changed.
  Step(2);
  EXPECT_EQ(Input::touchCount(), 0);

  Input::SetMultiTouchEnabled(false);
  Input::FeedTouch(3, TouchPhase::Began, {100, 100});
  Input::FeedTouch(4, TouchPhase::Began, {300, 100});
  Input::FeedTouch(4, TouchPhase::Moved, {320, 100});
  Step();
  // With the switch off the first finger down is kept, and the press and the move of finger 4 are
  // dropped.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  // The setting is static, so it is turned back on here.
  Input::SetMultiTouchEnabled(true);
}

TEST_F(InputTest, DragRunsEveryHeldFrameWithTheMovement) {
  PointerLog* a = Box("a", 0, 0, 0);
  Input::FeedTouch(0, TouchPhase::Began, {512, 384});
  Step();
  Input::FeedTouch(0, TouchPhase::Moved, {530, 380});
  Step();
  Step();
  // The frame of the press gives no drag. The next gives (530 - 512, 380 - 384) = (18, -4), and
  // the third, with no event fed, still runs the hook with a zero movement.
  EXPECT_EQ(a->drag_deltas, (std::vector<Vector2>{{18, -4}, {0, 0}}));
}

TEST_F(InputTest, ReplacedViewsAndTheInterfaceDecideWhatIsHit) {
  // Far outside the default view, which ends below x = 7, so only the replaced view can reach it.
  PointerLog* a = Box("a", 100, 0, 0);
  // Maps a screen point to a point in the world: pixel (0, 0) becomes (100, 0), the centre of the
  // box.
  PointerViews::SetProvider([](Vector2 s) {
    return std::vector<PointerViews::View>{{{100 + s.x / 1000, s.y / 1000}, ~0}};
  });
  Input::FeedTouch(0, TouchPhase::Began, {0, 0});
  Step();
  EXPECT_EQ(a->events, (Events{"enter", "down"}));
  Input::FeedTouch(0, TouchPhase::Ended, {0, 0});
  Step();
  // Cleared so that an empty list below speaks for the second touch alone.
  a->events.clear();
  // Claims the whole screen for the interface, which keeps the touch from the objects behind it.
  PointerViews::SetInterfaceHitTest([](Vector2) { return true; });
  Input::FeedTouch(0, TouchPhase::Began, {0, 0});
  Step();
  EXPECT_TRUE(a->events.empty());
  // Both functions are static state, so they are taken out again.
  PointerViews::Reset();
}

TEST_F(InputTest, HooksRunOnlyOnEnabledComponentsOfTheObjectHit) {
  PointerLog* a = Box("a", 0, 0, 0);
  // A second log on the same object, disabled, so that the two differ in nothing else.
  auto* off = a->gameObject()->AddComponent<PointerLog>();
  off->SetEnabled(false);
  Input::FeedTouch(0, TouchPhase::Began, Px(0, 0));
  Step();
  // "enter" and "down".
  EXPECT_EQ(a->events.size(), 2u);
  EXPECT_TRUE(off->events.empty());
  // Destroying the pressed object mid-press is harmless.
  Destroy(a->gameObject());
  Step();
  // The release finds its target gone. The pointer a must not be read from here on, as its object
  // was destroyed.
  Input::FeedTouch(0, TouchPhase::Ended, Px(0, 0));
  Step();
}

TEST_F(InputTest, ScriptedTapAndDragDriveTheScene) {
  PointerLog* a = Box("a", 0, 0, 0);
  PointerLog* b = Box("b", 3, 0, 0);
  InputScript script;
  std::string err;
  Vector2 pa = Px(0, 0), pb = Px(3, 0);
  // A tap is a press and a release one frame later, so a is pressed in frame 2 and released in
  // frame 3. The drag presses b in frame 5, moves in 6, holds in 7 and releases in 8.
  std::string text =
      "# tap a, then drag from b to a\n"
      "2 tap " +
      std::to_string(pa.x) + " " + std::to_string(pa.y) + "\n" + "5 press " + std::to_string(pb.x) +
      " " + std::to_string(pb.y) + "\n" + "6 move " + std::to_string(pa.x) + " " +
      std::to_string(pa.y) + "\n" +
      "8 release\n"
      "9 key escape\n";
  ASSERT_TRUE(InputScript::Parse(text, &script, &err)) << err;
  script.Attach();
  bool escape_seen = false;
  for (int i = 0; i < 10; ++i) {
    Step();
    // A key counts as down for one frame only, so it is looked for after each step and remembered.
    escape_seen |= Input::GetKeyDown(KeyCode::Escape);
  }
  EXPECT_TRUE(logs().Contains("tapped a"));
  // The tap gives the first five events. The last two come from the drag, which passes over a
  // without pressing it and ends there.
  EXPECT_EQ(a->events, (Events{"enter", "down", "up", "button", "exit", "enter", "exit"}));
  // The two drags are frames 6 and 7. The release in frame 8 is over a, so b gets "up" without
  // "button".
  EXPECT_EQ(b->events, (Events{"enter", "down", "exit", "drag", "drag", "up"}));
  EXPECT_TRUE(escape_seen);
}

// Logs its updates (with the frame) and the application's pause and resume.
class PauseLog : public Component {
 public:
  std::vector<std::string> events;
  void Update() override { events.push_back("update " + std::to_string(Time::frameCount())); }
  void OnApplicationPause(bool paused) override {
    events.push_back(std::string(paused ? "pause " : "resume ") +
                     std::to_string(Time::frameCount()));
  }
};

TEST_F(InputTest, AScriptedPauseHoldsTheAppForItsSecondsThenLaterStepsRunOn) {
  PointerLog* a = Box("a", 0, 0, 0);
  auto* log = SceneObject::Create("log")->AddComponent<PauseLog>();
  const Vector2 p = Px(0, 0);
  InputScript script;
  std::string err;
  std::string text = "2 pause 0.5\n3 tap ";
  text += std::to_string(p.x);
  text += " ";
  text += std::to_string(p.y);
  ASSERT_TRUE(InputScript::Parse(text, &script, &err)) << err;
  script.Attach();
  int held = 0;
  for (int i = 0; i < 12; ++i) {
    // A step held by the pause leaves the frame count as it was, which is how the loop tells it
    // from a frame that ran.
    const int before = Time::frameCount();
    Step(1, 0.1f);
    if (Time::frameCount() == before) {
      ++held;
      EXPECT_TRUE(a->events.empty()) << "no input while paused";
    }
  }
  EXPECT_EQ(held, 5);  // 0.5 s of 0.1 s steps
  EXPECT_FALSE(Application::isPaused());
  // Twelve steps less the five held ones.
  EXPECT_EQ(Time::frameCount(), 7);
  // The pause comes in frame 2's input phase, so frame 2 still updates; the
  // resume comes in the fifth paused step, before frame 3.
  EXPECT_EQ(log->events, (Events{"update 1", "pause 2", "update 2", "resume 2", "update 3",
                                 "update 4", "update 5", "update 6", "update 7"}));
  EXPECT_TRUE(logs().Contains("tapped a"));
}

TEST_F(InputTest, AScriptedPauseEndsWithTheFirstFrameAfterAnotherResume) {
  InputScript script;
  std::string err;
  ASSERT_TRUE(InputScript::Parse("1 pause 100\n", &script, &err)) << err;
  script.Attach();
  // The first step runs frame 1, in which the pause begins; the other two are held.
  Step(3);
  EXPECT_TRUE(Application::isPaused());
  Application::SetPaused(false);  // resumed by something else
  // Frames that run again tell the script that its pause is over, so it forgets the time it had
  // left.
  Step(2);
  Application::SetPaused(true);
  // 200 s is well past the 100 s the script asked for, so a pause it still counted would end here.
  StepSeconds(200);  // the script's pause is over: it does not resume this one
  EXPECT_TRUE(Application::isPaused());
  Application::SetPaused(false);
}

TEST(InputScriptTest, BadLinesAreReportedWithTheirNumber) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"1 tap 10", "line 1: tap needs X and Y"},
      {"\n\nx press 1 2", "line 3: expected a frame number and an action"},
      {"-1 press 1 2", "line 1: expected a frame number and an action"},
      {"3 jump 1 2", "line 1: unknown action jump"},
      {"3 key shift", "line 1: unknown key"},
      {"3 release 1", "line 1: release takes no position or X and Y"},
      {"3 move 1 nan", "line 1: move needs X and Y"},
      {"2147483647 tap 1 2", "line 1: tap needs a frame after it to release"},
      {"1 tap 1 2\n2147483647 key space", "line 2: key needs a frame after it to release"},
      {"2147483648 press 1 2", "line 1: expected a frame number and an action"},
      {"3 pause", "line 1: pause needs a number of seconds above 0"},
      {"3 pause 0", "line 1: pause needs a number of seconds above 0"},
      {"3 pause -2", "line 1: pause needs a number of seconds above 0"},
      {"3 pause inf", "line 1: pause needs a number of seconds above 0"},
      {"3 pause 1 2", "line 1: pause needs a number of seconds above 0"},
  };
  for (const Case& c : cases) {
    InputScript s;
    std::string err;
    EXPECT_FALSE(InputScript::Parse(c.text, &s, &err)) << c.text;
    EXPECT_EQ(err, c.error) << c.text;
  }
  InputScript s;
  std::string err;
  ASSERT_TRUE(InputScript::Parse("mouse\n4 tap 1 2 # comment\ntouch\n1 key space\n", &s, &err));
  // A tap and a key make two steps each, a press and a release. Sorted, the key takes frames 1 and
  // 2 and the tap frames 4 and 5, so index 2 is the press of the tap and index 3 its release.
  ASSERT_EQ(s.steps().size(), 4u);
  EXPECT_EQ(s.steps()[0].frame, 1);  // sorted by frame
  // The tap was written under "mouse"; the "touch" line after it affects later lines only.
  EXPECT_FALSE(s.steps()[2].touch);
  EXPECT_EQ(s.steps()[3].action, InputScript::Step::Action::Release);
  // A press alone needs no later frame, so the largest frame is allowed for it, and a tap one
  // frame earlier still has room to release.
  ASSERT_TRUE(InputScript::Parse("2147483647 press 1 2\n2147483646 tap 3 4", &s, &err)) << err;
  EXPECT_EQ(s.steps().back().frame, 2147483647);
}

TEST(InputScriptTest, LoadRefusesMissingFilesAndFolders) {
  engine::testing::TempDir dir;
  InputScript s;
  std::string err;
  EXPECT_FALSE(InputScript::Load(dir.File("missing.txt"), &s, &err));
  EXPECT_EQ(err, "cannot read " + dir.File("missing.txt"));
  // A folder has its own message, so a wrong path is not taken for a missing file.
  EXPECT_FALSE(InputScript::Load(dir.path(), &s, &err));
  EXPECT_EQ(err, dir.path() + " is a folder, not a script file");
}

}  // namespace
