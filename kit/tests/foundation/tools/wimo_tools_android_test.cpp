#include "kit/foundation/tools/wimo_tools_android.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/java/java_bridge.h"
#include "engine/standins/wimo_tools/wimo_tools_library.h"
#include "engine/testing/test_world.h"

namespace {

using engine::JavaCall;
using engine::JavaCallLog;
using engine::JavaKind;
using engine::standins::WimoToolsLibrary;
using WimoWORKS::InstallTrackerData;
using WimoWORKS::WimoToolsAndroid;

// Used to pick this class's entries out of the shared Java call log.
constexpr const char* kBridge = "com.wimoworks.tools.vexa.VexaBridge";

class WimoToolsAndroidTest : public engine::testing::EngineTest {
 protected:
  // The order matters: the reset drops what an earlier test registered, and the library must be
  // registered before Init looks for it. In Absent mode that lookup fails.
  void Boot(WimoToolsLibrary::Mode mode) {
    engine::JavaRegistry::Reset();
    WimoToolsLibrary::Options options;
    options.mode = mode;
    // This is what ContainsDataInPackage finds; other names give false.
    options.package_data = {"com.google.android.gms.permission.AD_ID"};
    options.installed_apps = "com.wimoworks.app.a.free";
    // Kept so that a test can look at what arrived on the library's side.
    library = WimoToolsLibrary::Register(options);
    bridge.Init("WimoTools");
  }
  std::vector<JavaCall> BridgeCalls() { return JavaCallLog::ForClass(kBridge); }

  WimoToolsAndroid bridge;
  std::shared_ptr<WimoToolsLibrary> library;
};

TEST_F(WimoToolsAndroidTest, StartUpReachesTheLibraryInOrder) {
  Boot(WimoToolsLibrary::Mode::Normal);
  std::string host = engine::JavaHostActivity::kClassName;
  // The log writes Java objects as class@id. The ids are read from the bridge after start-up
  // instead of being assumed.
  std::string activity = host + "@" + std::to_string(bridge.activity.id());
  std::string context = std::string(engine::JavaHostActivity::kContextClassName) + "@" +
                        std::to_string(bridge.context.id());
  std::string proxy = "com.wimoworks.tools.vexa.IVexaListener@" +
                      std::to_string(bridge.listenerProxy()->object().id());
  std::string b = kBridge;
  // The whole log is compared, so an extra or reordered call fails too. The constructor line
  // follows getInstance because the instance is created inside that call. The event name and the
  // listener are set before init runs.
  std::vector<std::string> expected = {
      host + ".currentActivity",
      host + ".getApplicationContext()",
      b + ".getInstance(" + activity + ")",
      "new " + b + "()",
      b + ".setEventObjectName(\"WimoTools\")",
      b + ".setEventDispatcherListener(" + proxy + ")",
      b + ".init(" + activity + ", " + context + ")",
      b + ".initAnrWatchdog(3000)",
  };
  EXPECT_EQ(JavaCallLog::Lines(), expected);
  EXPECT_TRUE(library->initialized());
  EXPECT_EQ(library->watchdogTimeout(), 3000);
  EXPECT_EQ(library->eventObjectName(), "WimoTools");
  EXPECT_TRUE(library->hasListener());
  EXPECT_EQ(logs().ErrorCount(), 0);
}

// Each operation: the Java method it calls (none for "") and the argument kinds.
struct WireCase {
  // Names the operation in failure messages.
  const char* operation;
  // Takes the bridge as an argument, so the table can be built without one.
  std::function<void(WimoToolsAndroid&)> call;
  const char* method;
  // The expected Java types in order; an empty list means a call without arguments.
  std::vector<JavaKind> kinds;
};

std::vector<WireCase> WireCases() {
  using K = JavaKind;
  // The lambda below captures this record by value, because the table outlives this function's
  // locals.
  InstallTrackerData record = InstallTrackerData::FromFields("com.a;1;0;0", "r", "k", "com.b", 9);
  // An empty method name marks operations that must not touch Java. GetSharedPrefsValue takes a
  // key yet sends no argument. The Tacker spelling belongs to the C++ names, while the Java
  // methods say Tracker, so both must be matched as they stand. A whole record travels as one
  // string, and the age limit as a Java long.
  return {
      {"SetDebugMode", [](auto& b) { b.SetDebugMode(true); }, "setDebugMode", {K::Bool}},
      {"SetValue", [](auto& b) { b.SetValue("k", "v"); }, "setValue", {K::String, K::String}},
      {"GetValue", [](auto& b) { b.GetValue("k", "d"); }, "getValue", {K::String, K::String}},
      {"RemoveValue", [](auto& b) { b.RemoveValue("k"); }, "removeValue", {K::String}},
      {"ContainsDataInPackage",
       [](auto& b) { b.ContainsDataInPackage("x"); },
       "containsDataInPackage",
       {K::String}},
      {"GetDeviceLanguage", [](auto& b) { b.GetDeviceLanguage(); }, "getDeviceLanguage", {}},
      {"RequestDeviceId", [](auto& b) { b.RequestDeviceId(); }, "requestDeviceId", {}},
      {"RequestInstallReferer",
       [](auto& b) { b.RequestInstallReferer(); },
       "requestInstallReferer",
       {}},
      {"SetProductionAppId",
       [](auto& b) { b.SetProductionAppId("1442"); },
       "setProductionAppId",
       {K::String}},
      {"SetPlatformName",
       [](auto& b) { b.SetPlatformName("android"); },
       "setPlatformName",
       {K::String}},
      {"GetValueAsync",
       [](auto& b) { b.GetValueAsync("k", "d"); },
       "getValueAsync",
       {K::String, K::String}},
      {"SetValueAsync",
       [](auto& b) { b.SetValueAsync("k", "v"); },
       "setValueAsync",
       {K::String, K::String}},
      {"RemoveValueAsync",
       [](auto& b) { b.RemoveValueAsync("k"); },
       "removeValueAsync",
       {K::String}},
      {"GetSharedStoragePath", [](auto& b) { b.GetSharedStoragePath(); }, "", {}},
      {"encryptAES256", [](auto& b) { b.encryptAES256("x"); }, "", {}},
      {"decryptAES256", [](auto& b) { b.decryptAES256("x"); }, "", {}},
      {"GetInstalledAppsString",
       [](auto& b) { b.GetInstalledAppsString(); },
       "getInstalledAppsString",
       {}},
      {"GetCurrentlyUsedMemory",
       [](auto& b) { b.GetCurrentlyUsedMemory(); },
       "getCurrentlyUsedMemory",
       {}},
      {"GetTotalAvailableMemory",
       [](auto& b) { b.GetTotalAvailableMemory(); },
       "getTotalAvailableMemory",
       {}},
      {"GetSharedPrefsValue",
       [](auto& b) { b.GetSharedPrefsValue("any key"); },
       "getSharedPrefsValue",
       {}},
      {"GetInstallTrackerByTarget",
       [](auto& b) { b.GetInstallTrackerByTarget("com.b"); },
       "getInstallTrackerByTarget",
       {K::String}},
      {"SaveInstallTracker",
       [record](auto& b) { b.SaveInstallTracker(record); },
       "saveInstallTrackerData",
       {K::String}},
      {"RemoveInstallTackerByTarget",
       [](auto& b) { b.RemoveInstallTackerByTarget("com.b"); },
       "removeInstallTrackerByTarget",
       {K::String}},
      {"RemoveInstallTackerBySource",
       [](auto& b) { b.RemoveInstallTackerBySource("com.a"); },
       "removeInstallTrackerBySource",
       {K::String}},
      {"RemoveInstallTackerOlderThan",
       [](auto& b) { b.RemoveInstallTackerOlderThan(int64_t{1767225600}); },
       "removeInstallTrackerOlderThan",
       {K::Long}},
  };
}

TEST_F(WimoToolsAndroidTest, EveryOperationCallsItsJavaMethodWithItsArgumentKinds) {
  Boot(WimoToolsLibrary::Mode::Normal);
  for (const WireCase& c : WireCases()) {
    // Clearing per operation ties the logged calls to the one made next.
    JavaCallLog::Clear();
    c.call(bridge);
    auto calls = BridgeCalls();
    if (std::string(c.method).empty()) {
      // Looks at the entire log, not just the bridge class, so a call to another Java class would
      // fail as well.
      EXPECT_TRUE(JavaCallLog::Entries().empty()) << c.operation << " must not reach Java";
      continue;
    }
    // Must stop here on a mismatch, since the checks below index the first call.
    ASSERT_EQ(calls.size(), 1u) << c.operation;
    EXPECT_EQ(calls[0].kind, engine::JavaCallKind::StaticCall) << c.operation;
    EXPECT_EQ(calls[0].member, c.method) << c.operation;
    EXPECT_EQ(calls[0].kinds(), c.kinds) << c.operation;
    // The log keeps an exception with its call, so this catches a Java failure that the bridge
    // swallowed.
    EXPECT_TRUE(calls[0].exception.empty()) << c.operation << ": " << calls[0].exception;
  }
  EXPECT_EQ(logs().ErrorCount(), 0);
}

TEST_F(WimoToolsAndroidTest, AnswersOfTheLibrary) {
  Boot(WimoToolsLibrary::Mode::Normal);
  bridge.SetValue("k", "v");
  bridge.SetValue("empty", "");
  EXPECT_EQ(bridge.GetValue("k", "d"), "v");
  EXPECT_EQ(bridge.GetValue("empty", "d"), "d");  // an empty answer gives the default
  EXPECT_EQ(bridge.GetValue("missing", "d"), "d");
  EXPECT_TRUE(bridge.ContainsDataInPackage("com.google.android.gms.permission.AD_ID"));
  EXPECT_FALSE(bridge.ContainsDataInPackage("other"));
  EXPECT_EQ(bridge.GetDeviceLanguage(), "en-US");
  EXPECT_EQ(bridge.GetCurrentlyUsedMemory(), 212);
  EXPECT_EQ(bridge.GetTotalAvailableMemory(), 3712);
  EXPECT_EQ(bridge.GetInstalledAppsString(), "com.wimoworks.app.a.free");
  // These two have no Java method behind them, so they give no path and empty text even with the
  // library present.
  EXPECT_EQ(bridge.GetSharedStoragePath(), std::nullopt);
  EXPECT_EQ(bridge.encryptAES256("x"), "");
  bridge.SaveInstallTracker(InstallTrackerData::FromFields("com.a;1;0;0", "r", "k", "com.b", 9));
  // The answer is the text of a JSON array, with the saved record as its one element.
  EXPECT_EQ(bridge.GetInstallTrackerByTarget("com.b"),
            "[{\"source\":\"com.a;1;0;0\",\"referrer\":\"r\",\"keyword\":\"k\",\"target\":"
            "\"com.b\",\"timestamp\":9}]");
}

TEST_F(WimoToolsAndroidTest, WithoutTheLibraryEveryCallAnswersItsGuardedResult) {
  Boot(WimoToolsLibrary::Mode::Absent);
  // A null bridge is the state in which the calls below fall back to their guarded results.
  EXPECT_TRUE(bridge.nativeBridge.IsNull());
  EXPECT_TRUE(logs().Contains("getInstance"));
  EXPECT_TRUE(logs().Contains("native start-up skipped"));
  // The attempt to reach the library is the only bridge call; no init, no watchdog.
  auto attempts = BridgeCalls();
  // One entry is enough to show that start-up stopped after the failed getInstance.
  ASSERT_EQ(attempts.size(), 1u);
  EXPECT_EQ(attempts[0].member, "getInstance");
  EXPECT_EQ(attempts[0].exception, "java.lang.ClassNotFoundException");

  JavaCallLog::Clear();
  // GetDeviceLanguage is left out because it goes to Java even without a started bridge and would
  // put an entry in the log.
  for (const WireCase& c : WireCases())
    if (std::string(c.method) != "getDeviceLanguage") c.call(bridge);
  EXPECT_TRUE(JavaCallLog::Entries().empty());
  EXPECT_EQ(bridge.GetValue("k", "d"), "d");
  EXPECT_FALSE(bridge.ContainsDataInPackage("x"));
  // The memory calls answer -1, which can't be confused with a real reading such as 212.
  EXPECT_EQ(bridge.GetCurrentlyUsedMemory(), -1);
  EXPECT_EQ(bridge.GetTotalAvailableMemory(), -1);
  EXPECT_EQ(bridge.GetInstalledAppsString(), "");
  // Some results are absent and others are empty text, so a caller has to check each one in its
  // own way.
  EXPECT_EQ(bridge.GetSharedPrefsValue("k"), std::nullopt);
  EXPECT_EQ(bridge.GetInstallTrackerByTarget("com.b"), std::nullopt);
  EXPECT_EQ(bridge.GetSharedStoragePath(), std::nullopt);
  EXPECT_EQ(bridge.decryptAES256("x"), "");
  // Needs no start-up, and fails soft without the library.
  EXPECT_EQ(bridge.GetDeviceLanguage(), "");
  EXPECT_TRUE(logs().Contains("getDeviceLanguage"));
}

// The exception is logged with the method's name and goes no further. Start-up carries on to the
// watchdog, which still gets its 3000, and later calls reach the library as usual.
TEST_F(WimoToolsAndroidTest, FailingNativeInitIsLoggedAndTheBridgeStaysUsable) {
  Boot(WimoToolsLibrary::Mode::FailingInit);
  EXPECT_TRUE(
      logs().Contains("WimoToolsAndroid: \"init\" failed: java.lang.IllegalStateException"));
  EXPECT_FALSE(library->initialized());
  EXPECT_EQ(library->watchdogTimeout(), 3000);
  EXPECT_EQ(bridge.GetTotalAvailableMemory(), 3712);
}

}  // namespace
