// A stand-in library answering through object messages, as the own ad
// network's native library does: it is told an object name and receiver
// names over the bridge and later messages them from its own thread.

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/tasks.h"
#include "engine/java/java_bridge.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/messaging.h"
#include "engine/testing/test_world.h"

using namespace engine;

namespace {

constexpr const char* kAdBridge = "com.test.ads.Bridge";

// Keeps one log for both receivers, so the order of entries is the order of delivery across them.
struct AdReceiver : Component {
  std::vector<std::string> got;
  void OnLoaded(const std::string& text) {
    // The prefix records the delivering thread: a message handled on the worker would read "other
    // first".
    got.push_back((MainThread::IsMainThread() ? "main " : "other ") + text);
  }
  void OnClosed(const std::string& text) { got.push_back("closed " + text); }
};

struct AdLibrary {
  std::string object;
  std::string loaded;
  std::string closed;
};

// Both handlers capture the same AdLibrary, so the names stored by setStaticEvents are the ones
// loadInterstitial sends to. Calling them the other way round would send to empty names.
void RegisterAdLibrary(std::shared_ptr<AdLibrary> lib) {
  JavaClassDef def(kAdBridge);
  def.Static("setStaticEvents", {JavaKind::String, JavaKind::String, JavaKind::String},
             [lib](const JavaArgs& a) -> JavaResult {
               lib->object = a[0].AsString();
               lib->loaded = a[1].AsString();
               lib->closed = a[2].AsString();
               return {};
             });
  def.Static("loadInterstitial", {JavaKind::Object}, [lib](const JavaArgs&) -> JavaResult {
    std::thread worker([lib] {
      Messaging::SendMessage(lib->object, lib->loaded, "first");
      Messaging::SendMessage(lib->object, lib->closed, "second");
      Messaging::SendMessage(lib->object, lib->loaded, "third");
    });
    // Joining means all three sends have been made before loadInterstitial returns, which leaves
    // delivery as the only thing still open.
    worker.join();
    return {};
  });
  JavaRegistry::Register(def);
}

class JavaMessagingTest : public engine::testing::EngineTest {};

TEST_F(JavaMessagingTest, StandInMessagesAComponentOnTheMainThreadInOrder) {
  JavaRegistry::Reset();
  auto lib = std::make_shared<AdLibrary>();
  RegisterAdLibrary(lib);
  ComponentRegistry::Instance()
      .Register<AdReceiver>("AdReceiver")
      .Message("OnInterstitialLoadedCallback", &AdReceiver::OnLoaded)
      .Message("OnInterstitialClosedCallback", &AdReceiver::OnClosed);
  // The object name has to equal the first argument of setStaticEvents below, since messages find
  // their target by name.
  auto* receiver = static_cast<AdReceiver*>(
      ComponentRegistry::Instance().Find("AdReceiver")->AddTo(SceneObject::Create("WimoAds")));

  JavaClass bridge(kAdBridge);
  ASSERT_TRUE(bridge
                  .CallStatic("setStaticEvents", "WimoAds", "OnInterstitialLoadedCallback",
                              "OnInterstitialClosedCallback")
                  .ok());
  ASSERT_TRUE(bridge.CallStatic("loadInterstitial", JavaHostActivity::ApplicationContext()).ok());
  // The sends are over but nothing has arrived: messages from another thread wait for the Step
  // below, which delivers all three in sending order.
  EXPECT_TRUE(receiver->got.empty());
  Step();
  EXPECT_EQ(receiver->got, (std::vector<std::string>{"main first", "closed second", "main third"}));
}

}  // namespace
