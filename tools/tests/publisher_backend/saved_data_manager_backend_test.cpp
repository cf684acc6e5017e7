// The kit's snapshot client against the local backend's saved-data manager:
// log in, upload, list, download and restore, delete.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "engine/net/publisher_hosts.h"
#include "engine/testing/test_world.h"
#include "kit/foundation/game_snapshots/game_snapshot_controller.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "publisher_backend.h"

namespace {

namespace fs = std::filesystem;
using WimoWORKS::GameSnapshot;
using WimoWORKS::GameSnapshotController;
using WimoWORKS::LoginResponse;
using WimoWORKS::SavedData;
using WimoWORKS::SnapshotStorageType;

// Joins the real snapshot client to a backend in the same process. The controller, the publisher
// hosts and the application identifier are global state, so SetUp points them at this test and
// TearDown puts them back. The identifier set here is the bundle id under which the backend files
// the snapshots.
class SavedDataManagerBackendTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameSnapshotController::Reset();
    engine::PublisherHosts::Set(backend.hosts());
    // Kept before it is overwritten, so that TearDown can restore it for later tests.
    identifier_ = engine::Application::identifier();
    engine::Application::SetIdentifier("com.wimo.roundtrip");
    SavedData::Init(true);
    sub_ = GameSnapshotController::MessageEvent.Add(
        [this](const GameSnapshotController::Message& m) { messages.push_back(m.text); });
  }
  void TearDown() override {
    engine::Application::SetIdentifier(identifier_);
    GameSnapshotController::Reset();
    engine::PublisherHosts::Reset();
    // A save may still be under way; it is waited for before the base fixture is torn down.
    SavedData::WaitForPendingSaves(10);
    EngineTest::TearDown();
  }
  // Steps the engine until the controller has no request pending. The 3000 rounds sleep at least 1
  // ms each, so a stuck request fails after three seconds or more. The assertion leaves only this
  // helper, and the calling test goes on.
  void Settle() {
    for (int i = 0; i < 3000 && GameSnapshotController::PendingRequestCount() > 0; ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(GameSnapshotController::PendingRequestCount(), 0u);
  }
  // The callback writes to a local variable, so the request must be settled before returning. A
  // refused login also gives a value, with the status "failed"; no value means that the callback
  // never ran.
  std::optional<LoginResponse> LogIn(const std::string& user, const std::string& password) {
    std::optional<LoginResponse> got;
    GameSnapshotController::Authenticate(user, password, [&](auto& r) { got = r; });
    Settle();
    return got;
  }
  // An empty result can mean no snapshots, a refused request or a callback that never ran, so a
  // test that must tell these apart needs another sign, such as the event counted in the token
  // test.
  GameSnapshotController::SnapshotList List() {
    GameSnapshotController::SnapshotList list;
    GameSnapshotController::GetSnapshots(SnapshotStorageType::Online, [&](auto& l) { list = l; });
    Settle();
    return list;
  }
  std::string Path(const std::string& rel) const {
    return engine::Application::persistentDataPath() + "/" + rel;
  }
  void Write(const std::string& rel, const std::string& text) const {
    fs::create_directories(fs::path(Path(rel)).parent_path());
    std::ofstream(Path(rel), std::ios::binary) << text;
  }
  // A missing file reads as a marker text, so a test can expect absence with a plain comparison.
  std::string Read(const std::string& rel) const {
    return engine::files::ReadFile(Path(rel)).value_or("<absent>");
  }

  engine::testing::TempDir configs;
  tools::PublisherBackend backend{configs.path()};
  std::vector<std::string> messages;
  engine::EventHandle sub_ = 0;
  std::string identifier_;
};

TEST_F(SavedDataManagerBackendTest, LoginNeedsAConfiguredUser) {
  EXPECT_EQ(backend.saved_data().UserCount(), 0u);
  auto none = LogIn("admin", "admin");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->status, "failed");

  engine::testing::TempDir dir;
  // Two users in four lines: the comment and the blank line do not count. The name ends at the
  // first colon, so the password keeps its second one, and the carriage return is not part of it.
  // The space and the non-ASCII letter test the encoding of the login headers.
  std::ofstream(dir.File("users")) << "# developers\n\ndev user:p\xC3\xA4$s:x\r\nqa:qa\n";
  std::string error;
  ASSERT_TRUE(backend.saved_data().LoadUsers(dir.File("users"), &error)) << error;
  EXPECT_EQ(backend.saved_data().UserCount(), 2u);
  std::ofstream(dir.File("bad")) << "nocolon\n";
  EXPECT_FALSE(backend.saved_data().LoadUsers(dir.File("bad"), &error));
  EXPECT_NE(error.find(":1:"), std::string::npos);

  // Had the line been split at the last colon, or the password cut there, this shorter password
  // would be accepted.
  EXPECT_EQ(LogIn("dev user", "p\xC3\xA4$s")->status, "failed");
  auto ok = LogIn("dev user", "p\xC3\xA4$s:x");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->status, "success");
  EXPECT_EQ(ok->SID.size(), 48u);
  EXPECT_EQ(GameSnapshotController::session_token, ok->SID);
  EXPECT_NE(LogIn("qa", "qa")->SID, ok->SID);
}

TEST_F(SavedDataManagerBackendTest, UploadListDownloadRestoreAndDelete) {
  backend.saved_data().AddUser("dev", "secret");
  ASSERT_EQ(LogIn("dev", "secret")->status, "success");

  Write("photo.png", "original");
  Write("album/page.txt", "page");
  SavedData::SetString("level", "5");
  // Save can finish in the background, so the wait makes sure that level 5 is stored before the
  // snapshot is taken.
  ASSERT_TRUE(SavedData::Save());
  ASSERT_TRUE(SavedData::WaitForPendingSaves(10));
  GameSnapshotController::CreateSnapshot("round trip", SnapshotStorageType::Online);
  Settle();
  EXPECT_EQ(messages.back(), "Successfully uploaded game snapshot to server.");
  EXPECT_EQ(backend.saved_data().SnapshotNames("com.wimo.roundtrip"),
            std::vector<std::string>{"round trip"});

  auto list = List();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "round trip");
  EXPECT_EQ(list[0].storage_type, SnapshotStorageType::Online);
  // The date has travelled as text. Reading UTC as local time would shift it by the zone's offset,
  // far more than five minutes in most zones.
  EXPECT_LT(std::chrono::abs(list[0].creation_date - std::chrono::system_clock::now()),
            std::chrono::minutes(5));

  // Three kinds of change for the restore to undo: a changed file, an added file and a value set
  // only in memory. album/page.txt stays untouched and must survive.
  Write("photo.png", "changed");
  Write("extra.txt", "extra");
  SavedData::SetString("level", "9");
  // Drops the messages of the upload, so the exact list below holds those of the restore alone.
  messages.clear();
  GameSnapshotController::Load(list[0]);
  Settle();
  EXPECT_EQ(messages,
            (std::vector<std::string>{"Loading 'round trip' snapshot...", "Saved data resetted",
                                      "Loaded 'round trip' snapshot"}));
  EXPECT_EQ(Read("photo.png"), "original");
  EXPECT_EQ(Read("album/page.txt"), "page");
  EXPECT_EQ(Read("extra.txt"), "<absent>");
  EXPECT_EQ(SavedData::GetString("level"), "5");

  std::vector<GameSnapshot> deleted;
  auto h = GameSnapshotController::OnSnapshotDeletedEvent.Add(
      [&](const GameSnapshot& s) { deleted.push_back(s); });
  GameSnapshotController::RemoveSnapshot(list[0]);
  Settle();
  // The handler refers to the local vector and must not outlive it.
  GameSnapshotController::OnSnapshotDeletedEvent.Remove(h);
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0], list[0]);
  // The event shows only the client's view; listing again asks the backend whether the snapshot is
  // really gone.
  EXPECT_TRUE(List().empty());
}

TEST_F(SavedDataManagerBackendTest, ExpiredTokensAreUnauthenticated) {
  backend.saved_data().AddUser("dev", "secret");
  ASSERT_EQ(LogIn("dev", "secret")->status, "success");
  int not_authenticated = 0;
  auto h = GameSnapshotController::NotAuthenticatedActionEvent.Add(
      [&](const GameSnapshotController::Message&) { ++not_authenticated; });
  // Only the backend forgets the token. The client goes on sending it, which is what makes the
  // next two calls fail.
  backend.saved_data().ExpireTokens();
  EXPECT_TRUE(List().empty());
  // The backend has no snapshot "x", yet the answer is about the login: the list and this removal
  // raise the event once each, giving 2.
  GameSnapshotController::RemoveSnapshot(GameSnapshot{SnapshotStorageType::Online, {}, "x", ""});
  Settle();
  GameSnapshotController::NotAuthenticatedActionEvent.Remove(h);
  EXPECT_EQ(not_authenticated, 2);
  // The client keeps the token; a new login replaces it.
  EXPECT_TRUE(GameSnapshotController::HasSessionToken());
}

}  // namespace
