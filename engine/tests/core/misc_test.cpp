/*
 * Covers small core services: events and their subscriptions, random numbers, the clocks, object
 * references, startup hooks and colour parsing. The event tests change the handler list while it
 * is being raised, let handlers throw, and end subscriptions before or after their event, then
 * compare the recorded calls. The clock tests step frames by a chosen length, so the expected
 * times are exact and do not depend on the machine.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/testing/test_world.h"

using namespace engine;

namespace {

class MiscTest : public engine::testing::EngineTest {};

TEST_F(MiscTest, EventChangesDuringRaiseAreSafe) {
  Event<int> ev;
  std::vector<std::string> calls;
  // Declared before the first handler, which captures it by reference, because the handle is known
  // only after the second Add.
  EventHandle second = 0;
  ev.Add([&](int) {
    calls.push_back("a");
    ev.Remove(second);
    ev.Add([&](int) { calls.push_back("late"); });
  });
  second = ev.Add([&](int) { calls.push_back("b"); });
  // The first handler removes "b" before its turn, so "b" is not called at all, and the "late"
  // handler it adds waits for the next raise. In the second raise "a" adds one more "late", which
  // again has to wait, so just one is recorded.
  ev.Invoke(1);
  EXPECT_EQ(calls, std::vector<std::string>{"a"});
  calls.clear();
  ev.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "late"}));
}

TEST_F(MiscTest, AThrowingHandlerLeavesTheEventWhole) {
  Event<int> ev;
  std::vector<std::string> calls;
  EventHandle thrower = ev.Add([&](int) {
    calls.push_back("throw");
    throw std::runtime_error("bad handler");
  });
  ev.Add([&](int v) { calls.push_back("after " + std::to_string(v)); });
  // Invoke lets the exception out; InvokeCatching reports it and goes on.
  EXPECT_THROW(ev.Invoke(1), std::runtime_error);
  std::vector<std::string> errors;
  ev.InvokeCatching([&](const std::string& m) { errors.push_back(m); }, 2);
  // The first "throw" is from Invoke, which stopped there and did not reach the second handler.
  // The other two entries are from InvokeCatching.
  EXPECT_EQ(calls, (std::vector<std::string>{"throw", "throw", "after 2"}));
  EXPECT_EQ(errors, std::vector<std::string>{"bad handler"});
  // Handlers are still added and removed normally after a throw.
  EXPECT_TRUE(ev.Remove(thrower));
  EXPECT_EQ(ev.Count(), 1u);
  calls.clear();
  ev.Invoke(3);
  EXPECT_EQ(calls, std::vector<std::string>{"after 3"});
}

TEST_F(MiscTest, ASubscriptionRemovesItsHandlerWhenItGoes) {
  Event<int> ev;
  ThreadSafeEvent<int> ts;
  std::vector<int> calls;
  {
    Subscription a = ev.Subscribe([&](int v) { calls.push_back(v); });
    // Negates the value so that the shared list shows which of the two events made the call: 1
    // from the plain one, -1 from the thread-safe one.
    Subscription t = ts.Subscribe([&](int v) { calls.push_back(-v); });
    // Moved twice: still exactly one handler, owned by the last holder.
    Subscription moved = std::move(a);
    Subscription held;
    held = std::move(moved);
    EXPECT_FALSE(a);
    EXPECT_TRUE(held);
    ev.Invoke(1);
    ts.Invoke(1);
    EXPECT_EQ(ev.Count(), 1u);
  }
  // The block's end destroyed both subscriptions, so raising with 2 must add nothing to the list.
  ev.Invoke(2);
  ts.Invoke(2);
  EXPECT_EQ(calls, (std::vector<int>{1, -1}));
  EXPECT_TRUE(ev.Empty());

  // Reset inside the raise: the handler is not called again, the others run.
  Subscription self;
  // The handler resets the variable that holds its own subscription, so it captures it by
  // reference and the variable is declared first. The first raise gives 101 and 201, the second
  // only 202.
  self = ev.Subscribe([&](int v) {
    calls.push_back(100 + v);
    self.Reset();
  });
  Subscription other = ev.Subscribe([&](int v) { calls.push_back(200 + v); });
  calls.clear();
  ev.Invoke(1);
  ev.Invoke(2);
  EXPECT_EQ(calls, (std::vector<int>{101, 201, 202}));
  // Assigning over a live subscription removes the handler it held.
  other = Subscription();
  EXPECT_TRUE(ev.Empty());
}

TEST_F(MiscTest, SubscriptionsFollowAMovedEventAndOutliveAFreedOne) {
  // Declared outside the block so that they outlive the events they belong to.
  Subscription plain;
  Subscription threaded;
  {
    Event<> ev;
    ThreadSafeEvent<> ts;
    plain = ev.Subscribe([] {});
    threaded = ts.Subscribe([] {});
    // A copy of the event keeps the handlers but is not the one subscribed to.
    Event<> copy = ev;
    EXPECT_EQ(copy.Count(), 1u);
  }
  EXPECT_FALSE(plain);
  EXPECT_FALSE(threaded);
  plain.Reset();  // under ASan: no touch of the freed events
  threaded.Reset();

  // A moved event takes its subscriptions along.
  int calls = 0;
  std::vector<Event<>> events(1);
  Subscription moved = events[0].Subscribe([&] { ++calls; });
  events.resize(8);  // the vector moves the event elsewhere
  // The subscription has to find the event at its new address: this call counts 1, Reset removes
  // the handler, and the second call leaves the count at 1.
  events[0].Invoke();
  moved.Reset();
  events[0].Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(events[0].Empty());
}

TEST_F(MiscTest, RandomRanges) {
  // A fixed seed makes the draws the same on every run.
  Random::InitState(7);
  std::set<int> ints;
  // Both start at the far end of the range, so the first draws pull them towards the real minimum
  // and maximum.
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    ints.insert(Random::Range(0, 3));
    float f = Random::Range(2.0f, 3.0f);
    lo = std::min(lo, Random::value());
    hi = std::max(hi, Random::value());
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 3.0f);
  }
  // The integer range leaves out its upper bound, so 3 does not appear, while the float checks
  // above accept both ends. An empty integer range, such as 5 to 5, returns its lower bound.
  EXPECT_EQ(ints, (std::set<int>{0, 1, 2}));
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_EQ(Random::Range(5, 5), 5);
  Random::InitState(7);
  float a = Random::value();
  Random::InitState(7);
  EXPECT_EQ(a, Random::value());
}

TEST_F(MiscTest, ClocksAreInjectedAndFollowTheFrames) {
  int64_t utc0 = Time::UtcMilliseconds();
  Time::SetMaximumDeltaTime(0.1f);
  Time::SetTimeScale(2);
  Step(1, 0.5f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.5f);
  // 0.5 is capped to 0.1 and then doubled to 0.2. Scaling first would give 1.0, capped to 0.1. The
  // real-time and UTC clocks still move by the full 0.5 s.
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.2f);  // capped, then scaled
  EXPECT_NEAR(Time::realtimeSinceStartup(), 0.5f, 1e-6f);
  EXPECT_EQ(Time::UtcMilliseconds() - utc0, 500);
  tw().clock().SetUtcMilliseconds(0);
  Time::SetTimeZoneOffsetMinutes(120);
  EXPECT_EQ(
      std::chrono::duration_cast<std::chrono::minutes>(Time::LocalNow().time_since_epoch()).count(),
      120);
  EXPECT_EQ(Time::frameCount(), 1);
}

TEST_F(MiscTest, RefsReadNullAfterDestroy) {
  auto* o = SceneObject::Create("o");
  Ref<SceneObject> r(o);
  Ref<Transform> t(o->transform());
  EXPECT_EQ(r.get(), o);
  DestroyImmediate(o);
  EXPECT_FALSE(r);
  // The transform goes with its object, so a Ref to it must read null as well.
  EXPECT_FALSE(t);
  EXPECT_EQ(Ref<SceneObject>(nullptr).get(), nullptr);
}

TEST_F(MiscTest, StartupHooksRunInRegistrationOrder) {
  std::vector<int> order;
  // Registered first but run last: the stage decides when a hook runs, and registration order
  // counts only within a stage.
  Application::AddStartupHook(StartupStage::AfterFirstSceneLoad, "late",
                              [&] { order.push_back(3); });
  Application::AddStartupHook(StartupStage::BeforeFirstScene, "a", [&] { order.push_back(1); });
  Application::AddStartupHook(StartupStage::BeforeFirstScene, "b", [&] { order.push_back(2); });
  Application::RunStartupHooks(StartupStage::BeforeFirstScene);
  Application::RunStartupHooks(StartupStage::AfterFirstSceneLoad);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(MiscTest, ColorHtmlParsing) {
  Color c;
  EXPECT_TRUE(Color::TryParseHtml("#FF000080", &c));
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  // 0x80 is 128, and 128 / 255 is about 0.502. With six digits the alpha is 1.
  EXPECT_NEAR(c.a, 0.502f, 1e-3f);
  EXPECT_TRUE(Color::TryParseHtml("#00ff00", &c));
  EXPECT_FLOAT_EQ(c.a, 1.0f);
  // Rejected are no text, a lone "#", a missing "#", a digit that is not hexadecimal, and seven
  // digits.
  for (const char* bad : {"", "#", "FF0000", "#GG0000", "#FF00001"})
    EXPECT_FALSE(Color::TryParseHtml(bad, &c)) << bad;
}

}  // namespace
