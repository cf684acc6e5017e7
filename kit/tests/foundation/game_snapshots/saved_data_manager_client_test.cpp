/*
 * Checks the online half of the snapshot controller against a scripted HTTP server running on the
 * same machine. A test sets a route's reply and a session token, starts a login, upload, listing,
 * deletion or download, and steps frames until no request is pending. It then compares the request
 * the server received with the messages, events, log lines and files that resulted. The token is
 * static and the counters belong to the fixture, so tests that loop over a table of replies must
 * clear the counts and set the token again for each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <set>
#include <thread>

#include "engine/net/web_request.h"
#include "engine/testing/local_server.h"
#include "kit/foundation/zip/zip_archive.h"
#include "snapshot_test_support.h"
#include "stored_zip.h"

using namespace snapshot_test;
using engine::testing::LocalServer;
using engine::testing::ScriptedResponse;
using WimoWORKS::LoginResponse;

namespace {

constexpr const char* kBundle = "com.wimo.snaptest";

// The content type matters most for downloads, where it decides whether the body is read as a
// status or as an archive.
ScriptedResponse Json(int status, const std::string& body) {
  return ScriptedResponse::Text(status, body, "application/json");
}

class OnlineTest : public SnapshotTest {
 protected:
  void SetUp() override {
    SnapshotTest::SetUp();
    // The current set of hosts is copied and only one entry changed, so the others keep their
    // values.
    auto hosts = engine::PublisherHosts::Get();
    hosts.saved_data_manager = server_.base();
    engine::PublisherHosts::Set(hosts);
    // The identifier is global to the application. It is remembered here and put back in TearDown,
    // while the fixed one lets tests spell out the expected queries.
    identifier_ = engine::Application::identifier();
    engine::Application::SetIdentifier(kBundle);
    failed_sub_ =
        GameSnapshotController::FailedCommunicatingWithServerEvent.Add([this] { ++failed_; });
    // Comparing the message inside the handler checks every occurrence, so tests only need to
    // count.
    auth_sub_ = GameSnapshotController::NotAuthenticatedActionEvent.Add([this](const Msg& m) {
      EXPECT_EQ(m, GameSnapshotController::not_authenticated_message);
      ++not_authenticated_;
    });
    deleted_sub_ = GameSnapshotController::OnSnapshotDeletedEvent.Add(
        [this](const GameSnapshot& s) { deleted_.push_back(s); });
  }
  void TearDown() override {
    engine::Application::SetIdentifier(identifier_);
    SnapshotTest::TearDown();
  }

  // Steps frames until every request has been handled.
  void Settle() {
    // Gives up after 3000 frames, each followed by a sleep of at least 1 ms, so a stuck request
    // fails the test after some seconds instead of hanging it. Callbacks hold references to a
    // test's local variables, so this has to run before those go out of scope.
    for (int i = 0; i < 3000 && GameSnapshotController::PendingRequestCount() > 0; ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(GameSnapshotController::PendingRequestCount(), 0u);
  }
  // Leaves the session token and the routes alone; a test that changes them has to set them
  // itself.
  void ClearCounts() {
    messages_.clear();
    deleted_.clear();
    failed_ = not_authenticated_ = 0;
    server_.ClearRequests();
    logs().Clear();
  }
  // No log line carries the token or an address.
  void ExpectNothingSecretLogged(const std::string& token) {
    // The token must not be empty, because an empty text is found in every line. It should also be
    // unusual enough not to occur in ordinary log text.
    for (auto& line : logs().Messages()) {
      EXPECT_EQ(line.find(token), std::string::npos) << line;
      EXPECT_EQ(line.find("http://"), std::string::npos) << line;
    }
  }

  std::string identifier_;
  LocalServer server_;
  int failed_ = 0, not_authenticated_ = 0;
  std::vector<GameSnapshot> deleted_;
  engine::EventHandle failed_sub_ = 0, auth_sub_ = 0, deleted_sub_ = 0;
};

// ---- login -----------------------------------------------------------------

TEST_F(OnlineTest, LoginSendsEscapedHeadersAndNeverLogsThem) {
  server_.SetRoute("GET", "/saved_data_manager/login",
                   Json(200, R"({"status":"success","SID":"s1"})"));
  std::optional<LoginResponse> got;
  // The name and password cover a space, a two-byte UTF-8 letter and a reserved sign. They become
  // %20, %C3%A4 and %24, which keeps the header values plain ASCII.
  GameSnapshotController::Authenticate("dev user", "p\xC3\xA4$s", [&](auto& r) { got = r; });
  Settle();
  ASSERT_EQ(server_.RequestCount(), 1u);
  auto req = server_.Requests()[0];
  EXPECT_EQ(req.method, "GET");
  // The credentials travel in headers only and leave no trace in the address.
  EXPECT_EQ(req.query, "");
  EXPECT_EQ(req.Header("login-username"), "dev%20user");
  EXPECT_EQ(req.Header("login-password"), "p%C3%A4%24s");
  ASSERT_TRUE(got);
  EXPECT_EQ(got->status, "success");
  EXPECT_EQ(GameSnapshotController::session_token, "s1");
  for (auto& line : logs().Messages()) {
    // "dev" is the same before and after escaping, so this finds the name in either form.
    EXPECT_EQ(line.find("dev"), std::string::npos) << line;
    EXPECT_EQ(line.find("p\xC3\xA4"), std::string::npos) << line;
  }
}

TEST_F(OnlineTest, TheTokenComesOnlyFromASuccessfulLogin) {
  // The field record tells whether the callback receives a parsed reply, token is the session
  // token expected afterwards, and failed is the number of communication failures reported.
  struct Case {
    const char* what;
    ScriptedResponse reply;
    bool record;
    std::string token;  // after a login that started with "old"
    int failed;
  };
  // A reply that can be parsed replaces the token: with its SID if the login succeeded, otherwise
  // with nothing. A reply that cannot be parsed, or none at all, leaves "old" in place. The HTTP
  // 500 case does both things: its body is delivered, but the token is cleared despite "success"
  // and a failure is reported.
  const std::vector<Case> cases = {
      {"success", Json(200, R"({"status":"success","SID":"new"})"), true, "new", 0},
      {"failed", Json(200, R"({"status":"failed"})"), true, "", 0},
      {"failed with SID", Json(200, R"({"status":"failed","SID":"x"})"), true, "", 0},
      {"success without SID", Json(200, R"({"status":"success"})"), true, "", 0},
      {"another status", Json(200, R"({"status":"later","SID":"y"})"), true, "", 0},
      {"unauthenticated", Json(200, R"({"status":"unauthenticated"})"), true, "", 0},
      {"no body", Json(200, ""), false, "old", 0},
      {"not JSON", ScriptedResponse::Text(200, "<html>"), false, "old", 0},
      {"HTTP 500 with a JSON body", Json(500, R"({"status":"success","SID":"z"})"), true, "", 1},
      {"dropped", ScriptedResponse::Dropped(), false, "old", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearCounts();
    server_.SetRoute("GET", "/saved_data_manager/login", c.reply);
    // Set anew for each case, so that a kept token can be told from a cleared one.
    GameSnapshotController::session_token = "old";
    bool called = false;
    std::optional<LoginResponse> got;
    GameSnapshotController::Authenticate("u", "p", [&](auto& r) {
      called = true;
      got = r;
    });
    Settle();
    // The callback runs even when there is no record, so a caller waiting for the login is not
    // left hanging.
    EXPECT_TRUE(called);
    EXPECT_EQ(got.has_value(), c.record);
    EXPECT_EQ(GameSnapshotController::session_token, c.token);
    EXPECT_EQ(failed_, c.failed);
    // Only an HTTP error or a lost connection is logged as an error. An empty or unreadable body
    // with status 200 is not.
    EXPECT_EQ(logs().ErrorCount(), c.failed);
  }
}

TEST_F(OnlineTest, ARefusedLoginConnectionReportsAndKeepsTheToken) {
  auto hosts = engine::PublisherHosts::Get();
  // Nothing is expected to listen on this port, so the connection is refused before any reply
  // exists.
  hosts.saved_data_manager = "http://127.0.0.1:1";
  engine::PublisherHosts::Set(hosts);
  GameSnapshotController::session_token = "old";
  bool called = false;
  GameSnapshotController::Authenticate("u", "p", [&](auto& r) {
    called = true;
    EXPECT_FALSE(r);
  });
  Settle();
  EXPECT_TRUE(called);
  EXPECT_EQ(failed_, 1);
  EXPECT_EQ(GameSnapshotController::session_token, "old");
  // A failed connection is where an address would most easily slip into the log, so the check is
  // made here too.
  ExpectNothingSecretLogged("old");
}

TEST_F(OnlineTest, GetSessionTokenLeavesTheTokenAlone) {
  server_.SetRoute("GET", "/saved_data_manager/login",
                   Json(200, R"({"status":"success","SID":"n"})"));
  std::optional<LoginResponse> got;
  GameSnapshotController::GetSessionToken("u", "p", [&](auto& r) { got = r; });
  Settle();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->SID, "n");
  // The SID reaches only the callback. Storing it is what sets Authenticate apart from this call.
  EXPECT_FALSE(GameSnapshotController::HasSessionToken());
}

// ---- without a token -------------------------------------------------------

TEST_F(OnlineTest, EveryOperationWithoutATokenSendsNothing) {
  // The path points at the running server, so a download started by mistake would be counted as a
  // request.
  const GameSnapshot online{SnapshotStorageType::Online, {}, "s", server_.Url("/file.zip")};
  bool listed = false;
  GameSnapshotController::CreateSnapshot("s", SnapshotStorageType::Online);
  // The list callback still runs, with an empty list, so the caller gets an answer as well as the
  // event.
  GameSnapshotController::GetSnapshots(SnapshotStorageType::Online, [&](auto& list) {
    listed = true;
    EXPECT_TRUE(list.empty());
  });
  GameSnapshotController::Load(online);
  GameSnapshotController::RemoveSnapshot(online);
  Settle();
  EXPECT_TRUE(listed);
  // One event for each of the four calls: create, list, load and remove.
  EXPECT_EQ(not_authenticated_, 4);
  EXPECT_EQ(server_.RequestCount(), 0u);
  // The token has to be checked before the temporary snapshot for the upload is made, otherwise
  // this folder would exist.
  EXPECT_FALSE(fs::exists(GameSnapshotController::snapshots_folder_path()));
}

// ---- upload ----------------------------------------------------------------

TEST_F(OnlineTest, UploadSendsOnePartWithARelativeArchiveAndCleansUp) {
  server_.SetRoute("POST", "/saved_data_manager/upload", Json(200, R"({"status":"success"})"));
  Write("photo.png", "P");
  Write("album/page/one.txt", "one");
  Write("cache/skip.bin", "S");
  // The token contains signs with a meaning in queries. It is expected in the address exactly as
  // given, without escaping.
  GameSnapshotController::session_token = "t0k+/=";
  GameSnapshotController::CreateSnapshot("My snap \xC3\xA4", SnapshotStorageType::Online);
  // While the upload runs its temporary snapshot is listed like any other.
  auto during = GameSnapshotController::GetLocalSnapshots();
  ASSERT_EQ(during.size(), 1u);
  // The temporary snapshot gets a generated name in place of the chosen one, so an upload cannot
  // collide with a local snapshot of the same name.
  const std::string guid = during[0].name;
  EXPECT_TRUE(std::regex_match(
      guid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
  Settle();

  ASSERT_EQ(server_.RequestCount(), 1u);
  auto req = server_.Requests()[0];
  EXPECT_EQ(req.method, "POST");
  EXPECT_EQ(req.query, std::string("t0k+/=&bundle_id=") + kBundle);
  ASSERT_EQ(req.parts.size(), 1u);
  // The part carries the chosen name as raw UTF-8, unlike the login headers and the delete query,
  // where it would be escaped.
  EXPECT_EQ(req.parts[0].name, "My snap \xC3\xA4");
  EXPECT_EQ(req.parts[0].file_name, "My snap \xC3\xA4.zip");
  EXPECT_EQ(req.parts[0].content_type, "application/zip");
  std::string error;
  auto zip = WimoWORKS::ZipArchive::OpenBytes(req.parts[0].content, &error);
  ASSERT_TRUE(zip) << error;
  std::set<std::string> names;
  for (auto& e : zip->Entries()) names.insert(e.FullName);
  EXPECT_TRUE(names.count("photo.png"));
  EXPECT_TRUE(names.count("album/page/one.txt"));
  for (auto& n : names) {
    EXPECT_EQ(n.find("cache/"), std::string::npos) << n;
    // Entry names start below the temporary folder. If its generated name were included, a restore
    // would put everything one folder too deep.
    EXPECT_EQ(n.find(guid), std::string::npos) << n;
    EXPECT_NE(n.front(), '/');
  }

  EXPECT_EQ(Texts(), (std::vector<std::string>{"Creating 'My snap \xC3\xA4' snapshot...",
                                               "Successfully uploaded game snapshot to server."}));
  // Cleaning up goes through the normal removal, so listeners also see an event for the temporary
  // snapshot, with its generated name and Local as storage type.
  ASSERT_EQ(deleted_.size(), 1u);
  EXPECT_EQ(deleted_[0].name, guid);
  EXPECT_EQ(deleted_[0].storage_type, SnapshotStorageType::Local);
  EXPECT_FALSE(Has(guid));
  EXPECT_TRUE(GameSnapshotController::GetLocalSnapshots().empty());
}

TEST_F(OnlineTest, UploadRepliesAndFailures) {
  struct Case {
    const char* what;
    ScriptedResponse reply;
    std::string last_message;  // "" when none follows the progress line
    int failed;
  };
  // There are two kinds of failure. A reply with HTTP status 200 that does not say "success" shows
  // a message and raises no event, while an HTTP error or a dropped connection raises the event
  // and adds no message. With HTTP 500 the status decides, even though the body says "success".
  const std::vector<Case> cases = {
      {"success", Json(200, R"({"status":"success"})"),
       "Successfully uploaded game snapshot to server.", 0},
      {"failed", Json(200, R"({"status":"failed"})"), "Failed uploading to server", 0},
      {"unauthenticated", Json(200, R"({"status":"unauthenticated"})"),
       "Failed uploading to server", 0},
      {"another status", Json(200, R"({"status":"x"})"), "Failed uploading to server", 0},
      {"no body", Json(200, ""), "Failed uploading to server", 0},
      {"HTTP 500", Json(500, R"({"status":"success"})"), "", 1},
      {"dropped", ScriptedResponse::Dropped(), "", 1},
  };
  Write("photo.png", "P");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearCounts();
    server_.SetRoute("POST", "/saved_data_manager/upload", c.reply);
    GameSnapshotController::session_token = "secret-token";
    GameSnapshotController::CreateSnapshotOnline("n");
    Settle();
    ASSERT_FALSE(messages_.empty());
    // When no message is expected, the progress line must still be the last one.
    EXPECT_EQ(messages_.back().text,
              c.last_message.empty() ? "Creating 'n' snapshot..." : c.last_message);
    EXPECT_EQ(failed_, c.failed);
    if (c.failed) {
      EXPECT_TRUE(logs().Contains("Failed communicating with server, error: "));
    }
    // The temporary snapshot is removed exactly once whatever the outcome, so failed uploads do
    // not pile up on the device.
    EXPECT_EQ(deleted_.size(), 1u);
    EXPECT_TRUE(GameSnapshotController::GetLocalSnapshots().empty());
    ExpectNothingSecretLogged("secret-token");
  }
}

TEST_F(OnlineTest, UploadRefusesNamesUnfitForAPathOrAHeader) {
  GameSnapshotController::session_token = "t";
  // Two groups of names: the first three cannot serve as a folder name, while the quote, line
  // break and tab would break the header that carries the name of the uploaded part.
  for (const std::string& name :
       {std::string(""), std::string(".."), std::string("a/b"), std::string("a\"b"),
        std::string("a\r\nb"), std::string("a\tb")}) {
    SCOPED_TRACE(name);
    GameSnapshotController::CreateSnapshotOnline(name);
    GameSnapshotController::CreateSnapshot(name, SnapshotStorageType::Online);
  }
  // Requests are given the time to arrive, so that a count of zero means none was sent and not
  // that one was still on its way.
  Settle();
  EXPECT_EQ(server_.RequestCount(), 0u);
  EXPECT_TRUE(messages_.empty());
  EXPECT_FALSE(fs::exists(GameSnapshotController::snapshots_folder_path()));
}

// ---- listing ---------------------------------------------------------------

TEST_F(OnlineTest, ListingRepliesMapToRecordsAndReports) {
  // Here delivered tells whether the callback runs at all, which is different from running with a
  // count of 0.
  struct Case {
    const char* what;
    ScriptedResponse reply;
    bool delivered;
    size_t count;
    int failed, not_authenticated;
    std::string message;
  };
  // The entries use two date formats, one with T and Z and one with a plain space, and the second
  // has an unknown field. Both must be accepted and the extra field ignored.
  const std::string two =
      R"({"status":"success","files":[{"creation_date":"2026-03-04T05:06:07Z","name":"b","url":"http://h/b.zip"},)"
      R"({"creation_date":"2026-03-05 10:00:00","name":"a","url":"http://h/a.zip","extra":1}]})";
  // Every reply but one leads to a callback, with an empty list if there is nothing to show. The
  // exception is an unreadable date: a single bad entry withholds the whole list, including the
  // good entry before it. The HTTP 500 case raises both events, because its body is still read for
  // "unauthenticated".
  const std::vector<Case> cases = {
      {"success", Json(200, two), true, 2, 0, 0, ""},
      {"success without files", Json(200, R"({"status":"success"})"), true, 0, 0, 0, ""},
      {"failed", Json(200, R"({"status":"failed"})"), true, 0, 0, 0,
       "Failed retrieving snapshots from server"},
      {"unauthenticated", Json(200, R"({"status":"unauthenticated"})"), true, 0, 0, 1, ""},
      {"another status", Json(200, R"({"status":"x","files":[]})"), true, 0, 0, 0, ""},
      {"no body", Json(200, ""), true, 0, 0, 0, ""},
      {"HTTP 500 unauthenticated", Json(500, R"({"status":"unauthenticated"})"), true, 0, 1, 1, ""},
      {"dropped", ScriptedResponse::Dropped(), true, 0, 1, 0, ""},
      {"unreadable date",
       Json(
           200,
           R"({"status":"success","files":[{"creation_date":"2026-03-04T05:06:07Z","name":"a","url":"u"},{"creation_date":"soon","name":"b","url":"u"}]})"),
       false, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearCounts();
    server_.SetRoute("GET", "/saved_data_manager/get", c.reply);
    GameSnapshotController::session_token = "token-in-the-query";
    bool delivered = false;
    GameSnapshotController::SnapshotList list;
    GameSnapshotController::GetSnapshots(SnapshotStorageType::Online, [&](auto& l) {
      delivered = true;
      list = l;
    });
    Settle();
    ASSERT_EQ(server_.RequestCount(), 1u);
    EXPECT_EQ(server_.Requests()[0].query, std::string("token-in-the-query&bundle_id=") + kBundle);
    EXPECT_EQ(delivered, c.delivered);
    EXPECT_EQ(list.size(), c.count);
    EXPECT_EQ(failed_, c.failed);
    EXPECT_EQ(not_authenticated_, c.not_authenticated);
    EXPECT_EQ(Texts(),
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    // Not even an "unauthenticated" reply clears the token when listing; only a login changes it
    // in these tests.
    EXPECT_EQ(GameSnapshotController::session_token, "token-in-the-query");
    ExpectNothingSecretLogged("token-in-the-query");
    if (!c.delivered) {
      // The unreadable text itself has to be in the log, so that the bad entry can be found.
      EXPECT_TRUE(logs().Contains("soon"));
    }
  }
  ClearCounts();
  server_.SetRoute("GET", "/saved_data_manager/get", Json(200, two));
  GameSnapshotController::SnapshotList list;
  GameSnapshotController::GetOnlineSnapshots([&](auto& l) { list = l; });
  Settle();
  ASSERT_EQ(list.size(), 2u);
  // The server's order is kept: b comes first although a follows it in the alphabet the other way
  // round, so callers that want sorting must do it themselves.
  EXPECT_EQ(list[0].name, "b");
  EXPECT_EQ(list[0].path, "http://h/b.zip");
  EXPECT_EQ(list[0].storage_type, SnapshotStorageType::Online);
  // 2026-03-04 is day 20516 after the start of 1970, which gives 1772582400 seconds. Adding 18367
  // for 05:06:07 makes 1772600767, with no shift for a time zone.
  EXPECT_EQ(list[0].creation_date.time_since_epoch(), std::chrono::seconds(1772600767));
  EXPECT_EQ(list[1].name, "a");
}

// ---- deletion --------------------------------------------------------------

TEST_F(OnlineTest, DeleteEscapesTheNameAndFollowsTheStatus) {
  struct Case {
    const char* what;
    ScriptedResponse reply;
    std::vector<std::string> messages;
    size_t deleted;
    int failed, not_authenticated;
  };
  const std::string progress = "Removing my snap \xC3\xA4 snapshot...";
  // The event for a deleted snapshot is raised only on "success". A refused session raises its own
  // event and an HTTP error the failure event, both without a message, while the remaining replies
  // add one message after the progress line.
  const std::vector<Case> cases = {
      {"success", Json(200, R"({"status":"success"})"), {progress}, 1, 0, 0},
      {"failed",
       Json(200, R"({"status":"failed"})"),
       {progress, "Failed deleting snapshot"},
       0,
       0,
       0},
      {"unauthenticated", Json(200, R"({"status":"unauthenticated"})"), {progress}, 0, 0, 1},
      {"another status",
       Json(200, R"({"status":"x"})"),
       {progress, "Unhandled response from server"},
       0,
       0,
       0},
      {"no body", Json(200, ""), {progress, "Unhandled response from server"}, 0, 0, 0},
      {"HTTP 500", Json(500, R"({"status":"success"})"), {progress}, 0, 1, 0},
  };
  // The path lies on a host that is not contacted: the server is told what to delete by name,
  // through its delete route.
  const GameSnapshot snap{SnapshotStorageType::Online, {}, "my snap \xC3\xA4", "http://h/x.zip"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearCounts();
    server_.SetRoute("GET", "/saved_data_manager/delete", c.reply);
    GameSnapshotController::session_token = "token-in-the-query";
    GameSnapshotController::RemoveSnapshot(snap);
    Settle();
    ASSERT_EQ(server_.RequestCount(), 1u);
    // The name is escaped, with %20 for the space, while the token goes in unescaped as it does
    // for the other requests.
    EXPECT_EQ(server_.Requests()[0].query,
              std::string("token-in-the-query&bundle_id=") + kBundle + "&file=my%20snap%20%C3%A4");
    ExpectNothingSecretLogged("token-in-the-query");
    EXPECT_EQ(Texts(), c.messages);
    EXPECT_EQ(deleted_.size(), c.deleted);
    if (c.deleted) {
      EXPECT_EQ(deleted_[0], snap);
    }
    EXPECT_EQ(failed_, c.failed);
    EXPECT_EQ(not_authenticated_, c.not_authenticated);
  }
}

// ---- download --------------------------------------------------------------

class DownloadTest : public OnlineTest {
 protected:
  // Prepares data that a restore would visibly replace: a kept file, an excluded file and a stored
  // value. The save must reach the disk here, because ExpectUntouched looks for the store's file.
  void SetUp() override {
    OnlineTest::SetUp();
    Write("photo.png", "mine");
    Write("app_config_cache.json", "{cfg}");
    SavedData::SetString("level", "3");
    SavedData::Save();
    ASSERT_TRUE(SavedData::WaitForPendingSaves(10));
    GameSnapshotController::session_token = "tk";
  }
  // Downloads from a route answering `reply` and returns the messages.
  std::vector<std::string> Download(ScriptedResponse reply) {
    ClearCounts();
    server_.SetRoute("GET", "/files/s.zip", std::move(reply));
    // The query of the address already holds an escaped slash. It must be sent as it stands:
    // escaping it again would give %252F, and decoding it would give a bare slash.
    GameSnapshotController::Load(
        GameSnapshot{SnapshotStorageType::Online, {}, "s", server_.Url("/files/s.zip?sig=a%2Fb")});
    Settle();
    return Texts();
  }
  // The app's data is as SetUp left it.
  void ExpectUntouched() {
    EXPECT_EQ(Read("photo.png"), "mine");
    EXPECT_EQ(SavedData::GetString("level"), "3");
    EXPECT_TRUE(Has("saved_data.json"));
  }
  // Builds any reply with status 200, whatever its type; the cases below use it for JSON and plain
  // text too.
  static ScriptedResponse Zip(std::string bytes, std::string type = "application/zip") {
    return ScriptedResponse::Text(200, std::move(bytes), std::move(type));
  }
};

TEST_F(DownloadTest, AnArchiveRestoresAtTheGivenAddress) {
  auto texts = Download(Zip(StoredZip({{"photo.png", "theirs"}, {"album/one.txt", "1"}})));
  ASSERT_EQ(server_.RequestCount(), 1u);
  EXPECT_EQ(server_.Requests()[0].path, "/files/s.zip");
  EXPECT_EQ(server_.Requests()[0].query, "sig=a%2Fb");
  // The reset is reported between the two loading messages, since it runs only once the archive
  // has been received and accepted.
  EXPECT_EQ(texts, (std::vector<std::string>{"Loading 's' snapshot...", "Saved data resetted",
                                             "Loaded 's' snapshot"}));
  EXPECT_EQ(Read("photo.png"), "theirs");
  EXPECT_EQ(Read("album/one.txt"), "1");
  EXPECT_EQ(Read("app_config_cache.json"), "{cfg}");
  // The archive brings no store file, so the old level of 3 is gone and the default is returned. A
  // restore replaces the stored values and does not merge them.
  EXPECT_EQ(SavedData::GetString("level", "none"), "none");
  EXPECT_TRUE(SavedData::initialized);
  EXPECT_TRUE(Tree(GameSnapshotController::staging_folder_path()).empty());
}

TEST_F(DownloadTest, RepliesThatRestoreNothing) {
  struct Case {
    const char* what;
    ScriptedResponse reply;
    std::string last;  // the message after "Loading 's' snapshot..."; "" for none
    int failed, not_authenticated;
  };
  // The content type is compared exactly: a charset suffix or capital letters make it unknown.
  // JSON is then judged by its status, and even "success" is unhandled because no file came with
  // it. An archive is refused as a whole if one entry leaves the target folder, is absolute or
  // would land on an excluded file, even when a good entry such as ok.txt comes first.
  const std::vector<Case> cases = {
      {"json failed", Zip(R"({"status":"failed"})", "application/json"),
       "Server failed to return a snapshot.", 0, 0},
      {"json unauthenticated", Zip(R"({"status":"unauthenticated"})", "application/json"), "", 0,
       1},
      {"json other", Zip(R"({"status":"success"})", "application/json"),
       "Unhandled response from server.", 0, 0},
      {"json without body", Zip("", "application/json"), "Unhandled response from server.", 0, 0},
      {"json with charset", Zip(R"({"status":"failed"})", "application/json; charset=utf-8"),
       "Unknown content-type for received file.", 0, 0},
      {"zip upper case", Zip(StoredZip({{"a", "b"}}), "Application/Zip"),
       "Unknown content-type for received file.", 0, 0},
      {"empty body", Zip(""), "Server returned an empty file", 0, 0},
      {"archive without entries", Zip(StoredZip({})), "Server returned an empty file", 0, 0},
      {"entry outside", Zip(StoredZip({{"ok.txt", "1"}, {"../x", "evil"}})), "Failed to load 's'",
       0, 0},
      {"absolute entry", Zip(StoredZip({{"/tmp/evil", "e"}})), "Failed to load 's'", 0, 0},
      {"entry onto an excluded file", Zip(StoredZip({{"app_config_cache.json", "x"}})),
       "Failed to load 's'", 0, 0},
      {"not an archive", Zip("garbage bytes"), "Failed to load 's'", 0, 0},
      {"HTTP 500", Json(500, R"({"status":"failed"})"), "", 1, 0},
      {"dropped", ScriptedResponse::Dropped(), "", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto texts = Download(c.reply);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "Loading 's' snapshot...");
    EXPECT_EQ(texts.back(), c.last.empty() ? "Loading 's' snapshot..." : c.last);
    // No reset may have started, so everything that can be wrong with an archive has to be found
    // before the app's data is touched.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Saved data resetted"), 0);
    EXPECT_EQ(failed_, c.failed);
    EXPECT_EQ(not_authenticated_, c.not_authenticated);
    ExpectUntouched();
    // The entry "../x" could land in different places depending on the folder it is unpacked from,
    // so two possible parents are checked.
    EXPECT_FALSE(fs::exists(tw().root() + "/x"));
    EXPECT_FALSE(fs::exists(fs::path(data()).parent_path() / "x"));
    EXPECT_EQ(Read("app_config_cache.json"), "{cfg}");
    // Staging has to be emptied after a failure as well, or an entry unpacked before the bad one
    // would stay behind.
    EXPECT_TRUE(Tree(GameSnapshotController::staging_folder_path()).empty());
  }
}

}  // namespace
