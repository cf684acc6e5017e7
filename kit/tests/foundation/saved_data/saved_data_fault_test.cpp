// Saves on a failing disk: each step of a save fails in turn (ENOSPC, EIO),
// with and without a power cut right after. The failure is logged as an error
// and retried at the next autosave, and the next start always loads a whole
// store: the last one written, or the one being written.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "engine/core/object.h"
#include "engine/core/stored_settings.h"
#include "engine/testing/fault_file_system.h"
#include "engine/testing/test_world.h"
#include "kit/foundation/saved_data/error_report_transport.h"
#include "kit/foundation/saved_data/firebase_event_sink.h"
#include "kit/foundation/saved_data/saved_data.h"

using namespace engine;
using engine::testing::FaultFileSystem;
using engine::testing::ScopedFileSystem;
using WimoWORKS::ErrorReportTransport;
using WimoWORKS::FirebaseEventSink;
using WimoWORKS::SavedData;

namespace {

constexpr int kKeys = 12;

struct Ticker : Component {
  void Update() override { SavedData::Update(); }
};

class SavedDataFaultTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ErrorReportTransport::Set(std::make_shared<ErrorReportTransport>());
    FirebaseEventSink::Set(nullptr);
    SceneObject::Create("ticker")->AddComponent<Ticker>();
  }
  void TearDown() override {
    SavedData::WaitForPendingSaves(10);
    EngineTest::TearDown();
  }

  // A start of the app on `root`, as after a restart of the process.
  void Start(const std::string& root) {
    ASSERT_TRUE(SavedData::WaitForPendingSaves(10));
    Application::SetPersistentDataPath(root + "/data");
    StoredSettings::SetFilePath(root + "/settings/stored_settings.json");
    StoredSettings::Reload();
    SavedData::initialized = false;
    SavedData::Init();
    ASSERT_TRUE(SavedData::WaitForPendingSaves(10));
  }
  // Built by appending: GCC 12's -Wrestrict misfires on "x" + std::string at -O3.
  static std::string Tagged(char tag, int k) {
    std::string text(1, tag);
    text += std::to_string(k);
    return text;
  }
  static void Write(char version) {
    for (int k = 0; k < kKeys; ++k) SavedData::SetString(Tagged('k', k), Tagged(version, k));
  }
  // The version every key of the loaded store has, or '?' when they differ
  // or a key is missing.
  static char Loaded() {
    auto first = SavedData::pairs.Find("k0");
    if (!first || first->empty()) return '?';
    char v = (*first)[0];
    for (int k = 0; k < kKeys; ++k) {
      auto s = SavedData::pairs.Find(Tagged('k', k));
      if (!s || *s != Tagged(v, k)) return '?';
    }
    return v;
  }
};

TEST_F(SavedDataFaultTest, EachFailedStepIsLoggedRetriedAndLeavesAWholeStore) {
  // The steps of one save, counted on a healthy disk.
  int steps = 0;
  {
    std::string root = tw().root() + "/count";
    Start(root);
    Write('a');
    SavedData::Save();
    ASSERT_TRUE(SavedData::WaitForPendingSaves(10));
    auto fs = std::make_shared<FaultFileSystem>(root);
    ScopedFileSystem use(fs);
    Write('b');
    SavedData::Save();
    ASSERT_TRUE(SavedData::WaitForPendingSaves(10));
    steps = static_cast<int>(fs->Steps().size());
  }
  ASSERT_GT(steps, 8);

  int cases = 0;
  for (int error : {ENOSPC, EIO}) {
    for (bool power_cut : {false, true}) {
      // One past the last step: nothing fails, and a power cut keeps everything.
      for (int step = 1; step <= steps + 1; ++step) {
        std::string root = tw().root() + "/case" + std::to_string(++cases);
        Start(root);
        Write('a');
        SavedData::Save();
        ASSERT_TRUE(SavedData::WaitForPendingSaves(10));

        auto fs = std::make_shared<FaultFileSystem>(root);
        std::vector<std::string> taken;
        bool failed = false;
        {
          ScopedFileSystem use(fs);
          logs().Clear();
          Write('b');
          fs->FailStep(step, error);
          SavedData::Save();
          ASSERT_TRUE(SavedData::WaitForPendingSaves(10));
          taken = fs->Steps();
          fs->ClearFaults();
          std::string at = step <= static_cast<int>(taken.size()) ? taken[step - 1] : "none";
          SCOPED_TRACE("errno " + std::to_string(error) + (power_cut ? ", power cut" : "") +
                       ", failing step " + std::to_string(step) + ": " + at);
          Step();  // delivers the worker's log lines and picks up the failure
          failed = logs().ErrorCount() > 0;
          EXPECT_EQ(SavedData::has_modifications, failed)
              << "a failed save is retried, a good one is not";
          if (!fs->Fired()) {
            EXPECT_FALSE(failed);
          } else if (!failed) {
            // The one step a save gets around: without a hard link the backup is a copy.
            EXPECT_EQ(at.rfind("link ", 0), 0u) << "a failure went unreported";
          }
          if (power_cut) {
            fs->PowerCut();
          } else if (failed) {
            // The next autosave writes the data on the mended disk.
            StepSeconds(static_cast<float>(SavedData::autosave_timeout) + 0.1f);
            ASSERT_TRUE(SavedData::WaitForPendingSaves(10));
            EXPECT_FALSE(SavedData::has_modifications);
          }
        }
        std::string at = step <= static_cast<int>(taken.size()) ? taken[step - 1] : "none";
        SCOPED_TRACE("errno " + std::to_string(error) + (power_cut ? ", power cut" : "") +
                     ", failing step " + std::to_string(step) + ": " + at);
        FirebaseEventSink::Set(nullptr);
        Start(root);
        char loaded = Loaded();
        EXPECT_TRUE(loaded == 'a' || loaded == 'b') << "loaded '" << loaded << "'";
        if (!power_cut || !failed) {
          EXPECT_EQ(loaded, 'b');
        }
        EXPECT_TRUE(FirebaseEventSink::Current().Logged().empty()) << "fell back to the mirror";
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

}  // namespace
