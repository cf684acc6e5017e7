/*
 * Runs the WimoTools component against a Java library registered by the test and checks what
 * crosses the bridge in both directions. A test registers the library first, then boots the
 * component, because start-up already calls the bridge and may report an install. Calls going out
 * are read back from JavaCallLog; answers come in as messages that surface in callbacks or static
 * events once frames are pumped. The saved data, the executor, the received answers and the pulse
 * listener are static state, so the order of the set-up calls decides what a test sees.
 */
#include "kit/foundation/tools/wimo_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/file_util.h"
#include "engine/core/time.h"
#include "engine/java/java_bridge.h"
#include "engine/standins/wimo_tools/wimo_tools_library.h"
#include "engine/testing/test_world.h"
#include "kit/foundation/diagnostics/sdk_debug.h"
#include "kit/foundation/executor/main_thread_executor.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/tools/i_vexa_listener.h"
#include "kit/foundation/tools/wimo_pulse_listener.h"

namespace {

using engine::JavaCallLog;
using engine::SceneObject;
using engine::standins::WimoToolsLibrary;
using WimoWORKS::InstallRefererData;
using WimoWORKS::InstallTrackerData;
using WimoWORKS::MainThreadExecutor;
using WimoWORKS::SavedData;
using WimoWORKS::WimoTools;
using Mode = WimoToolsLibrary::Mode;

// Filters the call log, and is also the prefix of the full call texts compared in the first-run
// test.
constexpr const char* kBridge = "com.wimoworks.tools.vexa.VexaBridge";
constexpr int64_t kNow = 1767225600;  // the test clock's start, Unix seconds

// Keeps the JSON of each reported install and ignores the other events. Text is stored rather than
// the data object so that a test can compare a report with the record it put into the library.
class RecordingPulse : public IWimoPulseBaseListener {
 public:
  void TrackConfigLoaded(const std::string&, int) override {}
  void TrackFPS(int, int, int) override {}
  void TrackLocationFPS(const std::string&, int) override {}
  void TrackCustomEvent(const std::string&, const std::string&, const std::string&,
                        const std::string&, std::optional<double>,
                        std::function<void(int)>) override {}
  void TrackPageView(const std::string&, std::optional<int>) override {}
  void TrackAdLoaded(int, bool, const std::string&, int, const std::string&,
                     const std::string&) override {}
  void TrackWimoclubConfigLoaded(const std::string&, int) override {}
  void TrackInstall(const InstallTrackerData& data) override { installs.push_back(data.ToJson()); }
  using Text = std::optional<std::string>;
  void TrackAdFinished(const Text&, const Text&, const Text&, const Text&) override {}
  void TrackAdClick(const Text&, const Text&, const Text&, const Text&) override {}
  void TrackAdMisconfiguration(const std::string&,
                               const std::vector<WimoWORKS::AppConfigAd>&) override {}
  std::vector<std::string> installs;
};

// Goes through the same ToJson as RecordingPulse, so a record added to the library and the one
// reported later must match character for character. The timestamp is in Unix seconds, like kNow.
std::string Record(const std::string& source, const std::string& target, int64_t timestamp) {
  return InstallTrackerData::FromFields(source, "utm_source=" + source, "promo", target, timestamp)
      .ToJson();
}

// Holds the listener, the library and the component for one test. Each test calls Library before
// Boot, and Boot before anything that uses tools.
class WimoToolsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::JavaRegistry::Reset();
    // Set before a test can call Boot, because the install report goes out while the component is
    // being added, with no frame in between.
    WimoWORKS::WimoPulseListener::wimoPulseListener = &pulse;
  }
  void TearDown() override {
    // The pointer refers to a member of this fixture, so it is cleared before that member is
    // destroyed; otherwise the static would dangle into the next test.
    WimoWORKS::WimoPulseListener::wimoPulseListener = nullptr;
    EngineTest::TearDown();
  }

  // The mode picks how the library behaves: answering, never answering, returning malformed
  // records or being absent. The returned object is kept because Pump and the checks on stored
  // data go through it.
  void Library(Mode mode = Mode::Normal) {
    WimoToolsLibrary::Options options;
    options.mode = mode;
    library = WimoToolsLibrary::Register(options);
  }
  // The saved data, optionally the executor, and the component on "WimoTools".
  WimoTools* Boot(bool with_executor = true) {
    // Some tests have already called Init and changed a value, such as first_run. Calling it again
    // here must keep that change, and LaterRunsLeaveTheTrackerRecordsAlone depends on it.
    SavedData::Init();
    // Without the executor, messages from the library are held back instead of being delivered,
    // which is what one test wants to see.
    if (with_executor) MainThreadExecutor::Init();
    tools = SceneObject::Create("WimoTools")->AddComponent<WimoTools>();
    return tools;
  }
  // Frames, each after the library has sent what is due by then.
  void Pump(int frames) {
    // The order makes the result independent of thread timing: messages that are due arrive first,
    // then background work finishes, and only then does the frame run that can act on both. With
    // Step first, an answer could slip to a later frame on a slow machine.
    for (int i = 0; i < frames; ++i) {
      library->WaitForDueMessages();
      WimoTools::WaitForBackgroundWork();
      Step();
    }
  }
  void PumpSeconds(float seconds) {
    // Adding 0.5 rounds to the nearest frame where the cast alone would cut off. A quotient of
    // 593.9 gives 594 frames, not 593, which matters to the tests close to the ten-second limit.
    Pump(static_cast<int>(seconds / engine::testing::TestWorld::kDt + 0.5f));
  }
  // Needs Boot first, since tools is null until then. Tests compare the result with keys the
  // component encrypted itself, so the cipher must give the same output for the same text.
  std::string Encrypted(const std::string& text) { return *tools->aes->Encrypt(text); }
  // Counts logged bridge calls by method name and, if given, by first argument. An empty first_arg
  // means no filter, so it cannot be used to look for calls whose first argument is an empty
  // string. A call without arguments does not match a filter.
  size_t Calls(const std::string& method, const std::string& first_arg = "") {
    size_t n = 0;
    for (auto& c : JavaCallLog::ForClass(kBridge))
      if (c.member == method &&
          (first_arg.empty() || (!c.args.empty() && c.args[0].AsString() == first_arg)))
        ++n;
    return n;
  }

  RecordingPulse pulse;
  std::shared_ptr<WimoToolsLibrary> library;
  // Not owned here: the component belongs to the scene object made in Boot.
  WimoTools* tools = nullptr;
};

TEST_F(WimoToolsTest, KitBootsOnTheStandInWithEveryCallOfTheBridgeInTheLog) {
  Library();
  SavedData::Init();
  // Stored before Boot so that the value is there when the first frame runs Start, which reads it
  // and switches the library to debug mode.
  SavedData::SetInt(WimoWORKS::SDKDebug::TestModeKey(WimoWORKS::SDKDebug::ServiceName::WimoTools),
                    1);
  Boot();
  EXPECT_EQ(WimoTools::instance.get(), tools);
  EXPECT_EQ(tools->gameObject()->sceneId(), -1) << "survives scene loads";
  Step();  // Start: the service's test mode turns the library's debug mode on
  EXPECT_TRUE(library->debugMode());
  EXPECT_EQ(library->platformName(), "android");
  EXPECT_EQ(library->productionAppId(), "1442");

  tools->SetValue(std::string("k"), std::string("v"));
  EXPECT_EQ(tools->GetValue(std::string("k"), "d"), "v");
  tools->RemoveValue(std::string("k"));
  tools->ContainsDataInPackage("com.google.android.gms.permission.AD_ID");
  EXPECT_EQ(WimoTools::GetDeviceLanguage(), "en-US");
  tools->RequestDeviceId();
  tools->RequestInstallReferer();
  EXPECT_EQ(tools->GetInstalledAppsString(), "");
  EXPECT_EQ(tools->GetCurrentlyUsedMemory(), 212);
  EXPECT_EQ(tools->GetTotalAvailableMemory(), 3712);
  EXPECT_EQ(tools->GetSharedPrefValue("x"), "");
  // Saved under the target com.b, so the lookup below finds exactly this one record.
  tools->SaveInstallTracker(
      InstallTrackerData(std::string("kw"), std::string("com.b"), std::nullopt));
  EXPECT_EQ(tools->GetInstallTrackerByTarget("com.b")->size(), 1u);
  tools->RemoveInstallTackerBySource("com.wimo.demo");
  tools->RemoveInstallTackerOlderThan(kNow);
  // Each callback adds 1 only if it got the right result, so the final 2 means that the write
  // succeeded and the read returned "1". A callback that is not called, or that fails, leaves the
  // sum lower.
  int answered = 0;
  tools->SetValueAsync(std::string("a"), std::string("1"), [&](bool ok) { answered += ok; });
  // Queued behind the write on the same key, which is why it can expect "1" although no frame has
  // run yet.
  tools->GetValueAsync(
      std::string("a"), [&](const std::string& v) { answered += v == "1"; }, "");
  // Goes through the static wimoTools object and takes the key already encrypted, unlike the two
  // calls above, which are given plain text.
  WimoTools::wimoTools->RemoveValueAsync(Encrypted("a"));
  Pump(40);
  EXPECT_EQ(answered, 2);

  // A set drops repeats and order, so the comparison below is about which methods were called and
  // nothing else.
  std::set<std::string> called;
  for (auto& c : JavaCallLog::ForClass(kBridge)) {
    EXPECT_TRUE(c.exception.empty()) << c.ToString();
    if (c.kind == engine::JavaCallKind::StaticCall) called.insert(c.member);
  }
  // Compared for equality: a bridge method that is newly called or no longer called fails the test
  // until this list follows. Some names come from start-up and not from the calls above;
  // removeInstallTrackerByTarget, for example, belongs to the first-run step.
  std::set<std::string> expected = {"getInstance",
                                    "setEventObjectName",
                                    "setEventDispatcherListener",
                                    "init",
                                    "initAnrWatchdog",
                                    "setDebugMode",
                                    "setValue",
                                    "getValue",
                                    "removeValue",
                                    "containsDataInPackage",
                                    "getDeviceLanguage",
                                    "requestDeviceId",
                                    "requestInstallReferer",
                                    "setProductionAppId",
                                    "setPlatformName",
                                    "getValueAsync",
                                    "setValueAsync",
                                    "removeValueAsync",
                                    "getInstalledAppsString",
                                    "getCurrentlyUsedMemory",
                                    "getTotalAvailableMemory",
                                    "getSharedPrefsValue",
                                    "getInstallTrackerByTarget",
                                    "saveInstallTrackerData",
                                    "removeInstallTrackerByTarget",
                                    "removeInstallTrackerBySource",
                                    "removeInstallTrackerOlderThan"};
  EXPECT_EQ(called, expected);
  EXPECT_EQ(logs().ErrorCount(), 0);
}

TEST_F(WimoToolsTest, FirstRunReportsTheFirstRecordForThisAppAndRemovesThemAll) {
  Library();
  std::string first = Record("com.a.free;1002003;4;2", "com.wimo.demo", kNow - 10);
  std::string second = Record("com.c.free;5;0;0", "com.wimo.demo", kNow - 20);
  std::string other_app = Record("com.a.free;1;0;0", "com.b.free", kNow - 30);
  // The cutoff is 72 hours, or 259200 seconds, before kNow: 1766966400. This record is 73 hours
  // old, with timestamp 1766962800, so it falls 3600 seconds short and is removed.
  std::string stale = Record("com.d.free;1;0;0", "com.wimo.demo", kNow - 73 * 3600);
  // The stale record goes in first, so it would be the one reported if old records were not
  // removed before the lookup.
  for (auto* r : {&stale, &first, &second, &other_app}) ASSERT_TRUE(library->AddTrackerRecord(*r));
  Boot();
  // Checked with no frame after Boot, so the report must be made during start-up itself. The
  // second record for this app is removed without being reported.
  EXPECT_EQ(pulse.installs, std::vector<std::string>{first});
  EXPECT_EQ(library->TrackerRecords(), std::vector<std::string>{other_app});
  // Collects the tracker calls in log order. Removing old records must come before the lookup, or
  // a stale one could be reported; removal by target must come after it, or there would be nothing
  // left to report.
  std::vector<std::string> tail;
  for (auto& c : JavaCallLog::ForClass(kBridge))
    if (c.member.find("Tracker") != std::string::npos) tail.push_back(c.ToString());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      std::string(kBridge) + ".removeInstallTrackerOlderThan(" +
                          std::to_string(kNow - 72 * 3600) + "L)",
                      std::string(kBridge) + ".getInstallTrackerByTarget(\"com.wimo.demo\")",
                      std::string(kBridge) + ".removeInstallTrackerByTarget(\"com.wimo.demo\")"}));
}

TEST_F(WimoToolsTest, LaterRunsLeaveTheTrackerRecordsAlone) {
  Library();
  // Carries the current time, so a removal by age could not take it and the record can only vanish
  // through the first-run step.
  std::string record = Record("com.a.free;1;0;0", "com.wimo.demo", kNow);
  ASSERT_TRUE(library->AddTrackerRecord(record));
  SavedData::Init();
  // Must stand between Init and Boot: start-up reads the flag while the component is being added.
  SavedData::first_run = false;
  Boot();
  EXPECT_TRUE(pulse.installs.empty());
  EXPECT_EQ(library->TrackerRecords(), std::vector<std::string>{record});
  EXPECT_EQ(Calls("getInstallTrackerByTarget"), 0u);
}

TEST_F(WimoToolsTest, MalformedRecordsOfOtherAppsAreLoggedAndSkipped) {
  Library(Mode::MalformedRecords);
  std::string good = Record("com.a.free;1;0;0", "com.wimo.demo", kNow);
  ASSERT_TRUE(library->AddTrackerRecord(good));
  Boot();
  // A record that cannot be read costs only itself: the good one is still found and reported, and
  // the removal that follows is still made.
  EXPECT_EQ(pulse.installs, std::vector<std::string>{good});
  EXPECT_EQ(logs().Count(engine::LogType::Error), 2);
  EXPECT_TRUE(logs().Contains("skipped tracker record 0"));
  EXPECT_EQ(Calls("removeInstallTrackerByTarget"), 1u) << "the start-up step went on";
  EXPECT_EQ(WimoTools::instance.get(), tools);
  EXPECT_EQ(tools->gameObject()->sceneId(), -1);
}

TEST_F(WimoToolsTest, RemoveValueRemovesWhatSetValueStoredAndTheFileReadsWithTheKitsCipher) {
  Library();
  Boot();
  // The non-ASCII character shows that multi-byte text survives encryption, the bridge and the
  // JSON store.
  tools->SetValue(std::string("coins"), std::string("10 ü"));
  auto stored = library->StoredValues();
  ASSERT_EQ(stored.size(), 1u);
  // Keys are stored encrypted as well as values. Reading and removing work only because encrypting
  // the same key again gives the same text.
  EXPECT_EQ(stored.begin()->first, Encrypted("coins"));
  // What the native side keeps on disk decrypts with the same settings.
  auto file = engine::files::ReadFile(
      engine::files::Join(engine::Application::persistentDataPath(), WimoToolsLibrary::STORE_FILE));
  ASSERT_TRUE(file);
  auto json = nlohmann::json::parse(*file);
  ASSERT_EQ(json.size(), 1u);
  EXPECT_EQ(tools->aes->Decrypt(json.begin().key()), "coins");
  EXPECT_EQ(tools->aes->Decrypt(json.begin().value().get<std::string>()), "10 ü");
  EXPECT_EQ(tools->GetValue(std::string("coins"), "0"), "10 ü");

  tools->RemoveValue(std::string("coins"));
  EXPECT_TRUE(library->StoredValues().empty());
  // The removal has to pass the encrypted key; the plain one would match nothing in the store.
  EXPECT_EQ(Calls("removeValue", Encrypted("coins")), 1u);
  EXPECT_EQ(tools->GetValue(std::string("coins"), "0"), "0");
  // A null key or value stores nothing.
  tools->SetValue(std::nullopt, std::string("v"));
  tools->SetValue(std::string("k"), std::nullopt);
  EXPECT_TRUE(library->StoredValues().empty());
  // One error for the null key and one for the null value.
  EXPECT_EQ(logs().Count(engine::LogType::Error), 2);
}

TEST_F(WimoToolsTest, AsyncOperationsOnOneKeyRunInCallOrderWhileAnotherKeyProceeds) {
  Library();
  Boot();
  std::vector<std::string> done;
  tools->SetValueAsync(std::string("k"), std::string("1"), [&](bool ok) {
    done.push_back(std::string("set 1 ") + (ok ? "true" : "false"));
    // Runs when the first write is answered. A count of 1 proves that the second write has not
    // reached the bridge by then, even though it was requested before any frame ran.
    EXPECT_EQ(Calls("setValueAsync"), 1u) << "the second write waits for the first";
  });
  tools->SetValueAsync(std::string("k"), std::string("2"), [&](bool ok) {
    done.push_back(std::string("set 2 ") + (ok ? "true" : "false"));
  });
  tools->GetValueAsync(
      std::string("other"), [&](const std::string& v) { done.push_back("get " + v); }, "fallback");
  // No frame has run, so both writes are still counted under their key. The read has a queue of
  // its own and does not wait for them.
  EXPECT_EQ(WimoTools::PendingOperationCount("k"), 2u);
  EXPECT_EQ(WimoTools::PendingOperationCount("other"), 1u);
  // Stops as soon as the three callbacks have run. The limit of 60 frames turns a lost answer into
  // a failed comparison instead of an endless loop.
  for (int i = 0; i < 60 && done.size() < 3; ++i) Pump(1);
  // The read of a key never written gets the plain default back, which does
  // not decrypt: the caller's default.
  EXPECT_EQ(done, (std::vector<std::string>{"set 1 true", "get fallback", "set 2 true"}));
  EXPECT_EQ(Calls("setValueAsync"), 2u);
  EXPECT_EQ(Calls("getValueAsync", Encrypted("other")), 1u);
  EXPECT_EQ(WimoTools::PendingOperationCount(), 0u);
  EXPECT_EQ(tools->GetValue(std::string("k"), ""), "2");
  // Each answer is taken out when its operation ends, so nothing piles up in the static list.
  EXPECT_TRUE(WimoTools::receivedAsyncValues.empty());
}

TEST_F(WimoToolsTest, OnlyTheAnswerForTheKeyAndOperationEndsAWaitingRead) {
  // The library stays silent here so that the test can hand in the answers itself, in an order it
  // chooses.
  Library(Mode::NeverAnswering);
  Boot();
  std::optional<std::string> got;
  tools->GetValueAsync(
      std::string("k"), [&](const std::string& v) { got = v; }, "d");
  Pump(2);
  std::string key = Encrypted("k");
  // The message is JSON within JSON: "value" holds the inner object as a string, so the receiver
  // has to parse twice. The key and value are passed in encrypted, as the waiting read compares
  // and decrypts them.
  auto answer = [](const char* op, const std::string& key, const std::string& value) {
    return nlohmann::json{
        {"key", "receivedAsyncValue"},
        {"value", nlohmann::json{{"operation", op}, {"key", key}, {"value", value}}.dump()}}
        .dump();
  };
  // Right key but wrong operation, then right operation but wrong key. Neither may end the read,
  // and both stay in the list.
  tools->OnReceiveNativeEvent(answer("set", key, Encrypted("x")));
  tools->OnReceiveNativeEvent(answer("get", Encrypted("other"), Encrypted("y")));
  Pump(5);
  EXPECT_FALSE(got);
  EXPECT_EQ(WimoTools::receivedAsyncValues.size(), 2u);
  tools->OnReceiveNativeEvent(answer("get", key, Encrypted("stored")));
  Pump(5);
  EXPECT_EQ(got, "stored");
  // Three answers came in and the read took its own, which leaves two.
  EXPECT_EQ(WimoTools::receivedAsyncValues.size(), 2u) << "the other answers stay";
}

TEST_F(WimoToolsTest, UnansweredOperationsEndAfterTenSecondsOfUnscaledTime) {
  Library(Mode::NeverAnswering);
  Boot();
  engine::Time::SetTimeScale(0);  // the time-out counts unscaled time
  std::optional<std::string> read;
  std::optional<bool> wrote;
  tools->GetValueAsync(
      std::string("k"), [&](const std::string& v) { read = v; }, "d");
  tools->SetValueAsync(std::string("k"), std::string("v"), [&](bool ok) { wrote = ok; });
  // Stops just short of the limit. The write shares the key with the read, so it must not have
  // reached the bridge yet.
  PumpSeconds(9.9f);
  EXPECT_FALSE(read);
  EXPECT_EQ(Calls("setValueAsync"), 0u);
  // Brings the total to about 10.1 seconds, past the limit, so the read ends with the caller's
  // default and logs a warning.
  PumpSeconds(0.2f);
  EXPECT_EQ(read, "d");
  EXPECT_TRUE(logs().Contains("asynchronous read of \"k\" got no answer within 10 s"));
  EXPECT_EQ(logs().Count(engine::LogType::Warning), 1);
  // The queue moved on to the write.
  Pump(2);
  EXPECT_EQ(Calls("setValueAsync"), 1u);
  EXPECT_FALSE(wrote);
  // The write has its own ten seconds, counted from when it was sent and not from when it was
  // requested. Otherwise it would have timed out together with the read.
  PumpSeconds(10.1f);
  // The optional must hold false, not be empty: the callback was called and reported failure.
  EXPECT_EQ(wrote, false);
  EXPECT_EQ(WimoTools::PendingOperationCount(), 0u);
}

TEST_F(WimoToolsTest, NullKeysAnswerAtOnce) {
  Library();
  Boot();
  std::optional<std::string> read;
  std::optional<bool> wrote;
  tools->GetValueAsync(
      std::nullopt, [&](const std::string& v) { read = v; }, "d");
  tools->SetValueAsync(std::nullopt, std::string("v"), [&](bool ok) { wrote = ok; });
  // No frame is pumped before these checks, so the callbacks must run inside the calls themselves,
  // and nothing may enter a queue.
  EXPECT_EQ(read, "d");
  EXPECT_EQ(wrote, false);
  EXPECT_EQ(WimoTools::PendingOperationCount(), 0u);
}

TEST_F(WimoToolsTest, MessagesBeforeTheExecutorExistsAreKeptAndDeliveredInOrder) {
  Library();
  Boot(/*with_executor=*/false);
  std::vector<std::string> events;
  WimoTools::onReceivedDeviceAppSetId +=
      [&](const std::string& id) { events.push_back("id " + id); };
  WimoTools::onReceivedInstallReferer +=
      [&](const InstallRefererData& r) { events.push_back("referrer " + r.source.value_or("?")); };
  WimoTools::onReceivedANR += [&](const std::string& n) { events.push_back("anr " + n); };
  tools->RequestDeviceId();
  tools->RequestInstallReferer();
  library->RaiseAnr("main thread blocked");
  // Lets the clock reach the time the messages are due, then waits until the library has sent
  // them, then runs frames that could deliver them.
  StepSeconds(0.2f);
  library->WaitForDueMessages();
  Step(3);
  // The device id, the referrer and the first ANR are held; no handler has seen them.
  EXPECT_EQ(WimoWORKS::Tools::IVexaListener::EarlyMessageCount(), 3u);
  EXPECT_TRUE(events.empty());

  MainThreadExecutor::Init();
  // Sent once the executor exists while three older messages are still waiting. It must come out
  // last, so new messages may not overtake the held ones.
  library->RaiseAnr("later");
  StepSeconds(0.2f);
  library->WaitForDueMessages();
  Step(2);
  EXPECT_EQ(events, (std::vector<std::string>{"id 5f0c6d1e-2b7a-4c39-9e84-a1d3f6b2c705",
                                              "referrer google-play", "anr main thread blocked",
                                              "anr later"}));
  EXPECT_EQ(WimoWORKS::Tools::IVexaListener::EarlyMessageCount(), 0u);
}

TEST_F(WimoToolsTest, RequestInstallRefererAnswersFromTheSavedRecordWithoutAsking) {
  Library();
  Boot();
  std::vector<std::string> sources;
  // The list collects the medium of each record, one entry per time the event is raised.
  WimoTools::onReceivedInstallReferer +=
      [&](const InstallRefererData& r) { sources.push_back(r.medium.value_or("?")); };
  tools->RequestInstallReferer();
  EXPECT_TRUE(sources.empty()) << "nothing until the library answers";
  Pump(20);
  EXPECT_EQ(sources, std::vector<std::string>{"organic"});
  EXPECT_TRUE(SavedData::HasKey(InstallRefererData::SAVED_DATA_KEY));
  tools->RequestInstallReferer();
  // No frame is pumped in between: with a saved record the event is raised inside the call, so a
  // handler must be attached before the request. The bridge count below stays at 1.
  EXPECT_EQ(sources, (std::vector<std::string>{"organic", "organic"})) << "raised before returning";
  EXPECT_EQ(Calls("requestInstallReferer"), 1u);
}

TEST_F(WimoToolsTest, EventMessagesAreDispatchedByKey) {
  Library();
  Boot();
  // Start-up may have logged something, and the check for silence below looks at the whole log.
  logs().Clear();
  std::vector<std::string> anr;
  WimoTools::onReceivedANR += [&](const std::string& n) { anr.push_back(n); };
  // Throws std::out_of_range to reach the branch that reports too few event arguments. The
  // exception must be caught there and not leave OnReceiveNativeEvent.
  WimoTools::onReceivedDeviceAppSetId +=
      [](const std::string&) { throw std::out_of_range("index"); };
  tools->OnReceiveNativeEvent("");
  tools->OnReceiveNativeEvent("{\"value\":\"no key\"}");
  EXPECT_TRUE(logs().entries().empty()) << "dropped silently";
  // The additional field must not disturb the dispatch.
  tools->OnReceiveNativeEvent("{\"key\":\"receivedANR\",\"value\":\"blocked\",\"extra\":1}");
  EXPECT_EQ(anr, std::vector<std::string>{"blocked"});
  tools->OnReceiveNativeEvent("{\"key\":\"somethingElse\",\"value\":\"42\"}");
  EXPECT_TRUE(logs().Contains("Event not registered. Received Key = somethingElse, Values = 42."));
  tools->OnReceiveNativeEvent("{\"key\":\"receivedDeviceAppSetId\",\"value\":\"id\"}");
  EXPECT_TRUE(logs().Contains(
      "Failed invoking 'receivedDeviceAppSetId' event. Too few event arguments provided."));
  tools->OnReceiveNativeEvent("not json");
  // The outer message is valid, but its inner value is an array instead of an object with
  // operation, key and value, so no answer may be stored.
  tools->OnReceiveNativeEvent("{\"key\":\"receivedAsyncValue\",\"value\":\"[1]\"}");
  EXPECT_EQ(logs().Count(engine::LogType::Error), 3);
  EXPECT_TRUE(WimoTools::receivedAsyncValues.empty());
}

TEST_F(WimoToolsTest, ASecondComponentOnAnotherObjectDestroysThatObject) {
  Library();
  Boot();
  // A Ref tests false once its object is destroyed, so the check after the frame needs no raw
  // pointer to a dead object.
  engine::Ref<SceneObject> copy = SceneObject::Create("WimoTools copy");
  copy->AddComponent<WimoTools>();
  Step();
  EXPECT_FALSE(copy);
  EXPECT_EQ(WimoTools::instance.get(), tools);
  // The copy must not repeat the native start-up, and the first component remains the instance.
  EXPECT_EQ(Calls("init"), 1u);
}

TEST_F(WimoToolsTest, WithoutTheLibraryTheKitStartsAndEveryCallAnswersItsDefault) {
  Library(Mode::Absent);
  Boot();
  Step();
  EXPECT_EQ(WimoTools::instance.get(), tools);
  EXPECT_TRUE(logs().Contains("native start-up skipped"));
  EXPECT_EQ(tools->GetValue(std::string("k"), "d"), "d");
  EXPECT_FALSE(tools->ContainsDataInPackage("x"));
  EXPECT_EQ(tools->GetCurrentlyUsedMemory(), -1);
  EXPECT_EQ(tools->GetTotalAvailableMemory(), -1);
  // Without a library the answer is nullopt, which differs from a list with no records in it.
  EXPECT_EQ(tools->GetInstallTrackerByTarget("com.wimo.demo"), std::nullopt);
  EXPECT_EQ(WimoTools::GetDeviceLanguage(), "");
  std::optional<std::string> read;
  tools->GetValueAsync(
      std::string("k"), [&](const std::string& v) { read = v; }, "d");
  // The read is still queued and ends through the ten-second limit. Pumping goes through library,
  // so Register has to return an object in this mode too.
  PumpSeconds(10.1f);
  EXPECT_EQ(read, "d");
}

}  // namespace
