/*
 * Checks calls made by name: messages sent to a named object from any thread, and delayed calls on
 * a component. Sending only queues a message, and a step on the main thread delivers it, so the
 * tests look at the receiver before and after stepping. Delayed calls follow scaled time and can
 * be cancelled by name or all at once.
 */
#include "engine/scene/messaging.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/time.h"
#include "scene_fixture.h"

using namespace engine;
using scene_test::Receiver;

namespace {

using MessagingTest = scene_test::SceneTest;

TEST_F(MessagingTest, MessagesFromManyThreadsArriveOnTheMainThreadInOrder) {
  auto* r = ComponentRegistry::Instance().Find("Receiver")->AddTo(SceneObject::Create("Bridge"));
  auto* receiver = static_cast<Receiver*>(r);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 50; ++i)
        Messaging::SendMessage("Bridge", "OnText", std::to_string(t) + ":" + std::to_string(i));
    });
  // Joining first means all 200 messages are queued before the checks, and no sender is still
  // running when the queue is drained.
  for (auto& t : threads) t.join();
  EXPECT_TRUE(receiver->got.empty());  // nothing before the main thread drains
  Step();
  ASSERT_EQ(receiver->got.size(), 200u);
  std::vector<int> next(4, 0);
  for (const std::string& m : receiver->got) {
    // A message such as "2:17" holds the sender in its first character and the running number from
    // index 2. One digit is enough for four senders.
    int t = m[0] - '0';
    // Senders may interleave freely, so each one has its own counter.
    EXPECT_EQ(m.substr(2), std::to_string(next[t]++));  // each sender's order is kept
  }
}

TEST_F(MessagingTest, MainThreadMessagesKeepTheirOrderAndUnknownTargetsWarn) {
  auto* receiver = static_cast<Receiver*>(
      ComponentRegistry::Instance().Find("Receiver")->AddTo(SceneObject::Create("Bridge")));
  Messaging::SendMessage("Bridge", "OnText", "a");
  Messaging::SendMessage("Nobody", "OnText", "b");
  // Object and method fail separately: "Nobody" does not exist, while "Bridge" exists but lacks
  // the method. Neither failure holds up the "Ping" that follows.
  Messaging::SendMessage("Bridge", "Missing", "c");
  Messaging::SendMessage("Bridge", "Ping", "");
  Step();
  EXPECT_EQ(receiver->got, (std::vector<std::string>{"a", "ping"}));
  EXPECT_TRUE(logs().Contains("SendMessage OnText: no active object named 'Nobody'"));
  EXPECT_TRUE(logs().Contains("SendMessage Missing: object 'Bridge' has no receiver for it"));
  EXPECT_EQ(logs().Count(LogType::Warning), 2);
}

TEST_F(MessagingTest, InvokeCallsARegisteredMessageAfterScaledTime) {
  auto* receiver = static_cast<Receiver*>(
      ComponentRegistry::Instance().Find("Receiver")->AddTo(SceneObject::Create("Bridge")));
  receiver->Invoke("Ping", 1.0f);
  EXPECT_TRUE(receiver->IsInvoking("Ping"));
  // Stops short of the delay of 1 second; the next 0.2 brings the total to 1.1.
  StepSeconds(0.9f);
  EXPECT_TRUE(receiver->got.empty());
  StepSeconds(0.2f);
  EXPECT_EQ(receiver->got, std::vector<std::string>{"ping"});
  EXPECT_FALSE(receiver->IsInvoking("Ping"));

  // A time scale of 0 holds a pending call.
  receiver->got.clear();
  receiver->Invoke("Ping", 0.5f);
  Time::SetTimeScale(0);
  // Three seconds would be plenty for a delay of 0.5, but at scale 0 none of it counts, so the
  // call still needs its full delay afterwards.
  StepSeconds(3);
  EXPECT_TRUE(receiver->got.empty());
  Time::SetTimeScale(1);
  StepSeconds(0.6f);
  EXPECT_EQ(receiver->got, std::vector<std::string>{"ping"});
}

TEST_F(MessagingTest, CancelInvokeDropsPendingCallsAndUnknownMethodsWarn) {
  auto* receiver = static_cast<Receiver*>(
      ComponentRegistry::Instance().Find("Receiver")->AddTo(SceneObject::Create("Bridge")));
  receiver->Invoke("Ping", 0.5f);
  receiver->Invoke("Ping", 0.7f);
  receiver->Invoke("Missing", 0.1f);
  // Drops both pending "Ping" calls and leaves the other name alone.
  receiver->CancelInvoke("Ping");
  EXPECT_FALSE(receiver->IsInvoking("Ping"));
  // A name without a receiver is still accepted as pending; the result is a warning and no call.
  EXPECT_TRUE(receiver->IsInvoking("Missing"));
  StepSeconds(1);
  EXPECT_TRUE(receiver->got.empty());
  EXPECT_TRUE(logs().Contains("Invoke Missing:"));

  receiver->Invoke("Ping", 0.2f);
  receiver->Invoke("Ping", 0.3f);
  // Without a name it clears the pending calls of this component whatever they are called.
  receiver->CancelInvoke();
  StepSeconds(1);
  EXPECT_TRUE(receiver->got.empty());
}

}  // namespace
