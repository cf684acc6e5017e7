/*
 * Follows an install referrer along its whole path: the registered Java-side library answers
 * WimoTools, the text is parsed and stored in SavedData, and the event delivers it to subscribers.
 * The test then restarts the world and checks that the stored record is delivered in place of a
 * new answer. Boot has to run again after a restart, because the library registration and the
 * scene are set up there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/java/java_bridge.h"
#include "engine/standins/wimo_tools/wimo_tools_library.h"
#include "kit/foundation/tools/install_referer_data.h"
#include "kit/foundation/executor/main_thread_executor.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/tools/wimo_tools.h"
#include "kit/tests/support/kit_ads_fixture.h"

namespace {

using engine::standins::WimoToolsLibrary;
using WimoWORKS::InstallRefererData;
using WimoWORKS::MainThreadExecutor;
using WimoWORKS::SavedData;
using WimoWORKS::WimoTools;

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

class InstallReferrerTest : public WimoWORKS::testing::KitAdsTest {
 protected:
  void SetUp() override {
    KitAdsTest::SetUp();
    engine::JavaRegistry::Reset();
  }
  void TearDown() override {
    // The handler captures the fixture, so it must be gone before the fixture is destroyed.
    WimoTools::onReceivedInstallReferer.Remove(handle);
    WimoToolsLibrary::Unregister();
    engine::JavaRegistry::Reset();
    KitAdsTest::TearDown();
  }
  // The library is registered and saved data is ready before the component exists, so its first
  // frame already finds both.
  void Boot(const std::string& referrer) {
    WimoToolsLibrary::Options options;
    options.install_referrer = referrer;
    library = WimoToolsLibrary::Register(options);
    SavedData::Init(true);
    MainThreadExecutor::Init();
    tools = engine::SceneObject::Create("WimoTools")->AddComponent<WimoTools>();
    Step();
  }
  // Waiting for the library and the background work before each step makes the result depend on
  // the frame count and not on thread timing.
  void Pump(int frames) {
    for (int i = 0; i < frames; ++i) {
      library->WaitForDueMessages();
      WimoTools::WaitForBackgroundWork();
      Step();
    }
  }

  std::shared_ptr<WimoToolsLibrary> library;
  WimoTools* tools = nullptr;
  engine::EventHandle handle = 0;
  std::vector<std::string> received;
};

// Bytes that are not UTF-8 used to make the JSON writer throw before the
// record was stored or delivered, at every start.
TEST_F(InstallReferrerTest, AReferrerThatIsNotUtf8IsStillBuiltStoredDeliveredAndRestored) {
  // FF and FE are each invalid alone. C3 opens a two-byte sequence that 28, "(", cannot continue,
  // so only C3 is replaced. C3 A9 is a valid "é" and stays.
  Boot("utm_source=%FF%FE&utm_campaign=%C3%28&utm_medium=caf%C3%A9");
  handle = WimoTools::onReceivedInstallReferer.Add(
      [this](const InstallRefererData& r) { received.push_back(r.ToString()); });
  tools->RequestInstallReferer();
  Pump(20);
  const std::string expected = "Name: '" + kReplacement + "(', medium: 'caf\xC3\xA9', source: '" +
                               kReplacement + kReplacement + "'";
  EXPECT_EQ(received, std::vector<std::string>{expected});
  EXPECT_EQ(logs().ErrorCount(), 0);
  ASSERT_TRUE(SavedData::HasKey(InstallRefererData::SAVED_DATA_KEY));

  ASSERT_TRUE(SavedData::Save());
  // The restart below stands for a new process, so the file must be written by then.
  ASSERT_TRUE(SavedData::WaitForPendingSaves(10));
  // The component does not outlive the restart; the pointer is dropped until Boot sets it again.
  tools = nullptr;
  WimoTools::onReceivedInstallReferer.Remove(handle);
  tw().Restart();
  engine::JavaRegistry::Reset();
  // A different referrer now, so the old text can only come from the store.
  Boot("utm_source=other");
  std::optional<InstallRefererData> back;
  ASSERT_TRUE(InstallRefererData::TryGetFromSavedData(&back));
  EXPECT_EQ(back->ToString(), expected);
  received.clear();
  handle = WimoTools::onReceivedInstallReferer.Add(
      [this](const InstallRefererData& r) { received.push_back(r.ToString()); });
  tools->RequestInstallReferer();
  // No Pump before this check: with a stored record the event is raised inside the request itself.
  EXPECT_EQ(received, std::vector<std::string>{expected}) << "from the stored record, at once";
}

}  // namespace
