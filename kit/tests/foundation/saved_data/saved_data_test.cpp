/*
 * Drives the static SavedData store through start-up, change, save and reload, and checks the
 * results in the JSON files, the StoredSettings mirror, the log and two recording sinks. Since
 * writes run on a worker, a test changes values, calls Save or lets the autosave fire, then calls
 * Flush before it looks at a file. Restart waits for the writes and begins a new process image, so
 * that the next Init has to load what was stored. The later tests need no engine world: they check
 * the file text, the record parser and the ordered map directly.
 */
#include "kit/foundation/saved_data/saved_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "engine/core/object.h"
#include "engine/core/stored_settings.h"
#include "engine/testing/test_world.h"
#include "kit/foundation/entry/wimo_works.h"
#include "kit/foundation/saved_data/error_report_transport.h"
#include "kit/foundation/saved_data/firebase_event_sink.h"
#include "kit/foundation/saved_data/prefs_store_wrapper.h"

using namespace engine;
using WimoWORKS::ErrorReportTransport;
using WimoWORKS::FirebaseEventSink;
using WimoWORKS::SavedData;
using WimoWORKS::SavedDataParserPairs;

namespace {

// Ticks the store each frame, as the kit entry object does.
struct Ticker : Component {
  void Update() override { SavedData::Update(); }
};

// A missing file reads as empty text, which the record parser rejects, so FilePairs reports it as
// unreadable and not as an empty store.
std::string Slurp(const std::string& path) {
  return files::ReadFile(path).value_or("");
}

// Binary mode keeps line ends as given, which matters where file sizes and text are compared byte
// for byte. The stream is a temporary, so the file is closed before the function returns.
void Spit(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The key-value pairs a saved-data file holds, or a marker when unreadable.
std::vector<std::pair<std::string, std::string>> FilePairs(const std::string& path) {
  std::string err;
  auto rec = SavedDataParserPairs::Parse(Slurp(path), &err);
  // The marker is itself a pair, so a test that expects an empty list fails on a missing or broken
  // file and passes only for a valid file without pairs.
  if (!rec) return {{"<unreadable>", err}};
  std::vector<std::pair<std::string, std::string>> out;
  for (auto& p : rec->pairs) out.emplace_back(p.k, p.v);
  return out;
}

// Gives the value of the first pair with this key. An unreadable file also yields "<absent>",
// because its only key is the marker.
std::string FileValue(const std::string& path, const std::string& key) {
  for (auto& [k, v] : FilePairs(path))
    if (k == key) return v;
  return "<absent>";
}

std::string Fixture(const std::string& name) {
  return Slurp(std::string(WIMO_FIXTURE_DIR) + "/" + name);
}

// Base of the tests that need an engine world. It works out file paths, waits for the worker,
// simulates restarts and owns the two recorders, which the code under test reaches through static
// Set and Current calls.
class SavedDataTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    transport_ = std::make_shared<ErrorReportTransport>();
    sink_ = std::make_shared<FirebaseEventSink>();
    InstallRecorders();
  }
  // Again after a restart: the statics start over then.
  void InstallRecorders() {
    ErrorReportTransport::Set(transport_);
    FirebaseEventSink::Set(sink_);
  }
  void TearDown() override {
    // Lets queued writes finish before the engine is taken down. The result is ignored here,
    // unlike in Flush, where a timeout fails the test.
    SavedData::WaitForPendingSaves(10);
    EngineTest::TearDown();
  }

  // Paths are worked out at the time of the call from the current data folder, so Main, Temp and
  // Backup follow a later SetPersistentDataPath. A test that needs the old folder has to keep its
  // path.
  std::string Data(const std::string& name) const { return files::Join(dir(), name); }
  std::string dir() const { return Application::persistentDataPath(); }
  std::string Main() const { return Data(SavedData::SAVED_DATA_FILE); }
  std::string Temp() const { return Data(SavedData::SAVED_DATA_FILE_TEMP); }
  std::string Backup() const { return Data(SavedData::SAVED_DATA_FILE_BACKUP); }

  // A failed ASSERT leaves only this function; the calling test goes on, with the failure
  // recorded.
  void Flush() { ASSERT_TRUE(SavedData::WaitForPendingSaves(10)); }
  // Ends the app (waiting for its writes, as quit does) and starts a new process image.
  void Restart() {
    // The wait must come before the new process image, or the next Init could read a file from
    // before the last save.
    Flush();
    tw().Restart();
    InstallRecorders();
  }
  // Gives the causes of the logged recovery events in order and checks on the way that each event
  // has the expected name and parameter. An empty list means that no recovery was reported.
  std::vector<std::string> RecoveryCauses() const {
    std::vector<std::string> out;
    for (auto& e : FirebaseEventSink::Current().Logged()) {
      EXPECT_EQ(e.name, "saved_data_recovered");
      EXPECT_EQ(e.parameter_name, "error_cause");
      out.push_back(e.parameter_value);
    }
    return out;
  }

  // Held by the fixture, so that the recorders outlive a restart and the same objects can be
  // installed again.
  std::shared_ptr<ErrorReportTransport> transport_;
  std::shared_ptr<FirebaseEventSink> sink_;
};

// ---- start-up ------------------------------------------------------------------

TEST_F(SavedDataTest, FirstStartCreatesAPlayerAndStoresTheHeaderAtOnce) {
  SavedData::Init();
  EXPECT_TRUE(SavedData::initialized);
  EXPECT_TRUE(SavedData::first_run);
  EXPECT_EQ(SavedData::session_num, 1);
  // On a first start there is no previous version, so the last launch version equals the first.
  EXPECT_EQ(SavedData::first_launch_version_code, 1000000);  // "1.0.0"
  EXPECT_EQ(SavedData::last_launch_version_code, SavedData::first_launch_version_code);
  EXPECT_EQ(SavedData::first_launch_timestamp, 1767225600.0);
  // The match covers the whole string: three digits, then thirteen digits or capital letters,
  // sixteen characters in total.
  EXPECT_TRUE(std::regex_match(SavedData::player_id, std::regex("[0-9]{3}[0-9A-Z]{13}")))
      << SavedData::player_id;
  EXPECT_TRUE(logs().Contains("SavedData doesn't exist, creating new."));

  // The header keys are in the mirror right after Init and the write is queued.
  EXPECT_EQ(StoredSettings::GetString("session_num"), "1");
  EXPECT_EQ(StoredSettings::GetString("player_id"), SavedData::player_id);
  EXPECT_EQ(StoredSettings::GetString("last_launch_version_code"), "1000000");
  EXPECT_EQ(StoredSettings::GetString("PrefsStore_has_backup"), "1");
  EXPECT_EQ(StoredSettings::GetString("android_persistent_data_path"), dir());
  EXPECT_EQ(SavedData::QueuedWriteCount(), 1u);

  Flush();
  EXPECT_EQ(FileValue(Main(), "session_num"), "1");
  EXPECT_EQ(FileValue(Main(), "player_id"), SavedData::player_id);
  // With no main file to replace, there is nothing to turn into a backup either. The second start
  // below shows the other case, where the temp file is used up and the old main file becomes the
  // backup.
  EXPECT_TRUE(files::Exists(Temp())) << "a first write leaves its temp file";
  EXPECT_FALSE(files::Exists(Backup()));
  EXPECT_TRUE(RecoveryCauses().empty());
}

TEST_F(SavedDataTest, SecondStartCountsTheSessionAndKeepsThePlayer) {
  SavedData::Init();
  std::string id = SavedData::player_id;
  // Saved as a whole number, so 42.4 comes back as 42 after the restart.
  SavedData::total_play_time = 42.4;
  SavedData::Save();
  Restart();
  Application::SetVersion("1.2.3");
  SavedData::Init();

  EXPECT_FALSE(SavedData::first_run);
  EXPECT_EQ(SavedData::player_id, id);
  EXPECT_EQ(SavedData::session_num, 2);
  EXPECT_EQ(SavedData::total_play_time, 42);
  EXPECT_EQ(SavedData::first_launch_timestamp, 1767225600.0);
  EXPECT_EQ(SavedData::first_launch_version_code, 1000000);
  EXPECT_EQ(SavedData::last_launch_version_code, 1000000) << "the previous start's version";
  // The text "1.2.3" becomes 1 * 1000000 + 2 * 1000 + 3 = 1002003. Init updates the stored value
  // but leaves the static with the version of the start before, so the two differ here.
  EXPECT_EQ(SavedData::GetInt("last_launch_version_code"), 1002003) << "the running version";
  // The first Init of this test logs this text too, so the check relies on the restart beginning a
  // new log.
  EXPECT_FALSE(logs().Contains("creating new"));
  Flush();
  EXPECT_EQ(FileValue(Main(), "session_num"), "2");
  // The write of the second start moved the file of session 1 into the backup.
  EXPECT_EQ(FileValue(Backup(), "session_num"), "1");
  EXPECT_FALSE(files::Exists(Temp())) << "a replace consumes the temp file";
  EXPECT_TRUE(RecoveryCauses().empty());
  EXPECT_TRUE(transport_->Sent().empty());
}

// Init's write of a loaded store is built on the worker from the file it
// read; it must give the text of the store itself: a key given twice (first
// slot, last value), header keys the file lacks (added at the end in Init's
// order), escapes, members other than "pairs", and the temp file read when
// the main file is broken.
TEST_F(SavedDataTest, TheStartUpWriteOfALoadedFileIsTheTextOfTheStore) {
  const std::string pairs_text =
      R"({"other":{"k":"x","v":"y"},"pairs":[{"k":"coins","v":"5"},{"k":"deco","v":"{\"a\":[1,2]}"},)"
      R"({"k":"coins","v":"7","extra":1},{"k":"q \"k\"","v":"line\nnext\u0001 café"},)"
      R"({"k":"session_num","v":"4"},{"k":"player_id","v":"007ABC"}]})";
  for (bool main_broken : {false, true}) {
    SCOPED_TRACE(main_broken ? "from the temp file" : "from the main file");
    Spit(Main(), main_broken ? std::string("{\"pairs\":[") : pairs_text);
    if (main_broken) Spit(Temp(), pairs_text);
    StoredSettings::SetString(SavedData::HAS_BACKUP_KEY, "1");
    // Forced, because the second pass runs in the same process image, where the store is already
    // initialised.
    SavedData::Init(true);
    EXPECT_EQ(SavedData::GetString("coins"), "7");
    EXPECT_EQ(SavedData::session_num, 5);
    EXPECT_EQ(SavedData::QueuedWriteCount(), main_broken ? 2u : 1u);
    // Taken from the store in memory before the wait, and later compared with what the worker
    // wrote. The two ways of building the text must agree byte for byte, padding included.
    const std::string expected = SavedData::PadFileText(SavedData::GenerateJSON(SavedData::pairs));
    Flush();
    EXPECT_EQ(Slurp(Main()), expected);
    // "coins" comes first in the input with 5 and again later with 7, so it must keep the front
    // place and take the value 7.
    EXPECT_EQ(FilePairs(Main()).front(), (std::pair<std::string, std::string>("coins", "7")));
    EXPECT_EQ(FileValue(Main(), "session_num"), "5");
    EXPECT_EQ(FileValue(Main(), "last_launch_version_code"), "1000000");
    EXPECT_FALSE(SavedData::has_modifications);
    // Leaves no files from the first pass. A readable backup would otherwise be one more source
    // for the pass that is meant to read the temp file.
    files::Remove(Main());
    files::Remove(Temp());
    files::Remove(Backup());
  }
}

TEST_F(SavedDataTest, ASessionCountThatIsNotANumberWarnsAndRestartsTheCount) {
  std::string text =
      "{\n\t\"pairs\":[\n\t\t{\n\t\t\t\"k\":\"session_num\",\n\t\t\t\"v\":\"seven\"\n"
      "\t\t},\n\t\t{\n\t\t\t\"k\":\"player_id\",\n\t\t\t\"v\":\"123ABCDEFGHIJKLM\"\n\t\t}\n\t]\n}";
  Spit(Main(), SavedData::PadFileText(text));
  SavedData::Init();

  // The broken count comes out as on a first start, while the player id from the same file is not
  // replaced.
  EXPECT_EQ(SavedData::session_num, 1);
  EXPECT_EQ(SavedData::player_id, "123ABCDEFGHIJKLM") << "the rest of the store is kept";
  EXPECT_TRUE(logs().Contains("SavedData: the saved session_num 'seven' is not a number"));
  Flush();
  EXPECT_EQ(FileValue(Main(), "session_num"), "1");
}

// One way of losing the main, temp and backup files together, with the recovery cause Init must
// then report. The name becomes part of the test name.
struct LostFilesCase {
  const char* name;
  bool corrupt_instead_of_delete;
  const char* cause;
};

class SavedDataLostFilesTest : public SavedDataTest,
                               public ::testing::WithParamInterface<LostFilesCase> {};

TEST_P(SavedDataLostFilesTest, TheMirrorServesTheOldValuesWithoutANewPlayer) {
  SavedData::Init();
  std::string id = SavedData::player_id;
  SavedData::SetInt("coins", 42);
  SavedData::SetJSON("deco", R"({"a":"b"})");
  SavedData::Save();
  Restart();
  // A single readable file would be enough for Init to load from, so the mirror is reached only
  // when main, temp and backup are gone or broken together.
  for (const std::string& f : {Main(), Temp(), Backup()}) {
    if (GetParam().corrupt_instead_of_delete)
      Spit(f, "{\"pairs\":[{\"k\":");
    else
      files::Remove(f);
  }
  SavedData::Init();

  EXPECT_FALSE(SavedData::first_run);
  EXPECT_EQ(SavedData::player_id, id);
  EXPECT_EQ(SavedData::session_num, 2);
  // The default of -1 tells a value served by the mirror from a key that was not found.
  EXPECT_EQ(SavedData::GetInt("coins", -1), 42);
  EXPECT_EQ(SavedData::GetJSON("deco"), R"({"a":"b"})");
  EXPECT_EQ(RecoveryCauses(), std::vector<std::string>{GetParam().cause});
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedDataLostFilesTest,
                         ::testing::Values(LostFilesCase{"Deleted", false, "file_does_not_exist"},
                                           LostFilesCase{"Corrupt", true, "file_parse_failed"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether a readable temp file lies beside the broken main file, and the coin count that shows
// which file was loaded.
struct CorruptMainCase {
  const char* name;
  bool good_temp;
  const char* expected_coins;
};

class SavedDataCorruptMainTest : public SavedDataTest,
                                 public ::testing::WithParamInterface<CorruptMainCase> {};

// The coin count names the source: 7 is the planted temp file, 1 the backup, and 2 the mirror,
// which holds the last value set. A readable temp file is taken before the backup.
TEST_P(SavedDataCorruptMainTest, ACorruptMainFileIsRecoveredFromTheChain) {
  SavedData::Init();
  SavedData::SetInt("coins", 1);
  SavedData::Save();
  SavedData::SetInt("coins", 2);
  SavedData::Save();
  Restart();
  // The second save turned the file with one coin into the backup. Without that the "FromBackup"
  // case would prove nothing, so the test stops here if it does not hold.
  ASSERT_EQ(FileValue(Backup(), "coins"), "1");
  if (GetParam().good_temp) {
    Spit(Temp(), SavedData::PadFileText(SavedData::GenerateJSON(
                     SavedData::PairSet{{"coins", "7"}, {"session_num", "5"}})));
  }
  // Cut off inside a value: the parser's message must not carry it.
  Spit(Main(), "{\"pairs\":[{\"k\":\"secret\",\"v\":\"SECRET-VALUE");
  SavedData::Init();

  EXPECT_EQ(SavedData::GetString("coins"), GetParam().expected_coins);
  EXPECT_TRUE(SavedData::pairs.Contains("coins")) << "loaded from a file, not the mirror";
  // Loading from another file of the chain is not logged as a recovery event; the unreadable main
  // file is sent as one error report instead.
  EXPECT_TRUE(RecoveryCauses().empty());
  auto sent = transport_->Sent();
  ASSERT_EQ(sent.size(), 1u);
  const std::string prefix =
      "/v3/insert/temp_event?title=test&bundle_id=com.wimo.demo&param1=saved_data_error_v2"
      "&param2=error_message&event_data=SavedData%3A%3AGetSavedData%3A%20Failed%20To%20read%20";
  EXPECT_EQ(sent[0].rfind(prefix, 0), 0u) << sent[0];
  EXPECT_NE(sent[0].find("parse%20error"), std::string::npos) << sent[0];
  // The value is in capitals and the key in small letters, so this search looks for the value
  // alone.
  EXPECT_EQ(sent[0].find("SECRET"), std::string::npos) << sent[0];
  EXPECT_FALSE(logs().Contains("SECRET"));
  EXPECT_TRUE(logs().Contains("SavedData::GetSavedData: Failed To read " + Main() + " "));
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedDataCorruptMainTest,
                         ::testing::Values(CorruptMainCase{"FromTemp", true, "7"},
                                           CorruptMainCase{"FromBackup", false, "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SavedDataTest, AMovedDataFolderLoadsTheOldFilesOnceAndWritesTheNewFolder) {
  SavedData::Init();
  std::string old_dir = dir();
  SavedData::SetInt("coins", 9);
  SavedData::Save();
  Restart();
  std::string new_dir = tw().root() + "/moved";
  files::CreateDirectories(new_dir);
  // Set after the restart and before Init, which finds that the stored path differs from the
  // current one and loads from the stored one.
  Application::SetPersistentDataPath(new_dir);
  SavedData::Init();

  EXPECT_EQ(RecoveryCauses(), std::vector<std::string>{"data_path_changed"});
  EXPECT_TRUE(SavedData::pairs.Contains("coins"));
  EXPECT_EQ(SavedData::GetInt("coins"), 9);
  EXPECT_EQ(SavedData::session_num, 2);
  EXPECT_EQ(StoredSettings::GetString("android_persistent_data_path"), new_dir);
  Flush();
  EXPECT_EQ(FileValue(new_dir + "/saved_data.json", "coins"), "9");
  // The old folder is only read: its file still holds session 1, although the new start counted
  // session 2.
  EXPECT_EQ(FileValue(old_dir + "/saved_data.json", "session_num"), "1");

  Restart();
  Application::SetPersistentDataPath(new_dir);
  // The recorder that Restart installed also took the event of the previous start, so it is
  // removed to look at this start alone.
  FirebaseEventSink::Set(nullptr);
  SavedData::Init();
  EXPECT_TRUE(RecoveryCauses().empty());
  EXPECT_EQ(SavedData::session_num, 3);
}

// ---- values ----------------------------------------------------------------------

TEST_F(SavedDataTest, TextRoundTripsExactlyAcrossARestart) {
  struct Case {
    std::string key;
    std::string value;
    bool json;
  };
  // Values that break a careless writer or reader: a trailing backslash would swallow the closing
  // quote, text that already looks escaped must not be unescaped once too often, and an empty
  // value must stay different from a missing key. The UTF-8 case has characters of two, three and
  // four bytes.
  const std::vector<Case> cases = {
      {"deco", R"({"name":"star","pos":[1,2]})", true},
      {"path", R"({"dir":"C:\\games\\x","say":"a \"quoted\" word"})", true},
      {"plain", "coins", false},
      {"quote", R"(she said "hi")", false},
      {"slash", R"(back\slash\)", false},
      {"escaped", R"({\"already\":1})", false},
      {"ctrl", "line\nnext\ttab\r\x01\x1f", false},
      {"utf8", "caf\xc3\xa9 \xe2\x98\x83 \xf0\x9f\x98\x80", false},
      {"key \"with\" \\ quotes", "v", false},
      {"empty", "", false},
  };
  SavedData::Init();
  for (auto& c : cases) {
    if (c.json)
      SavedData::SetJSON(c.key, c.value);
    else
      SavedData::SetString(c.key, c.value);
  }
  std::vector<std::string> before;
  for (auto& c : cases) {
    // What GetString returns is compared with itself across the restart, for JSON values as well;
    // GetJSON must give the exact text that was set.
    before.push_back(SavedData::GetString(c.key));
    if (c.json) {
      EXPECT_EQ(SavedData::GetJSON(c.key), c.value);
    }
  }
  SavedData::Save();
  Restart();
  SavedData::Init();
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // The getters can also answer from the mirror, so only a look into the pairs shows that the
    // file carried the key.
    EXPECT_TRUE(SavedData::pairs.Contains(c.key)) << c.key << " was not read from the file";
    EXPECT_EQ(SavedData::GetString(c.key), before[i]) << c.key;
    if (c.json) {
      EXPECT_EQ(SavedData::GetJSON(c.key), c.value) << c.key;
    }
  }
  // The message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(transport_->Sent().empty()) << transport_->Sent().front();
  EXPECT_TRUE(RecoveryCauses().empty());
}

TEST_F(SavedDataTest, FilesInTheOlderUnescapedFormStillLoad) {
  // As the earlier writer left them: JSON values with escaped quotes, keys raw.
  std::string text =
      "{\n\t\"pairs\":[\n\t\t{\n\t\t\t\"k\":\"cfg\",\n\t\t\t\"v\":\"{\\\"a\\\":1,\\\"b\\\":"
      "\\\"c\\\"}\"\n"
      "\t\t},\n\t\t{\n\t\t\t\"k\":\"player_id\",\n\t\t\t\"v\":\"123ABCDEFGHIJKLM\"\n\t\t}\n\t]\n}";
  Spit(Main(), SavedData::PadFileText(text));
  SavedData::Init();
  EXPECT_FALSE(SavedData::first_run);
  EXPECT_EQ(SavedData::player_id, "123ABCDEFGHIJKLM");
  EXPECT_EQ(SavedData::GetString("cfg"), R"({"a":1,"b":"c"})");
  EXPECT_EQ(SavedData::GetJSON("cfg"), R"({"a":1,"b":"c"})");
  // The write that Init queues replaces the hand-made file, so the check below sees the store's
  // own output.
  Flush();
  EXPECT_NE(Slurp(Main()).find("\"v\":\"{\\\"a\\\":1,\\\"b\\\":\\\"c\\\"}\""), std::string::npos)
      << "written back in the same form";
}

TEST_F(SavedDataTest, ValueFormsAndPlayTimeRounding) {
  SavedData::Init();
  SavedData::SetInt("neg", -17);
  SavedData::SetDouble("half", 0.5);
  SavedData::SetDouble("ts", 1767225600);
  EXPECT_EQ(SavedData::GetString("neg"), "-17");
  EXPECT_EQ(SavedData::GetString("half"), "0.5");
  EXPECT_EQ(SavedData::GetString("ts"), "1767225600");
  EXPECT_EQ(SavedData::GetDouble("half"), 0.5);
  // A decimal comma is read like a point, while text that is no number gives the caller's default.
  SavedData::SetString("comma", "1,5");
  EXPECT_EQ(SavedData::GetDouble("comma"), 1.5);
  SavedData::SetString("junk", "abc");
  EXPECT_EQ(SavedData::GetDouble("junk", 3.0), 3.0);
  EXPECT_EQ(SavedData::GetInt("junk", 4), 4);
  EXPECT_EQ(SavedData::GetInt("missing", 5), 5);

  // Halves go to the even neighbour: 2.5 is stored as 2 and 3.5 as 4. Only the stored text is
  // rounded; writing the result back to the static would lose play time at each save.
  for (auto [t, stored] : std::vector<std::pair<double, const char*>>{
           {2.5, "2"}, {3.5, "4"}, {2.4, "2"}, {2.6, "3"}}) {
    SavedData::total_play_time = t;
    SavedData::Save();
    EXPECT_EQ(SavedData::GetString("total_play_time"), stored) << t;
    EXPECT_EQ(SavedData::total_play_time, t) << "the fraction stays in memory";
  }
}

TEST_F(SavedDataTest, GettersServeNothingBeforeInitAndHasKeyInitialises) {
  StoredSettings::SetString("coins", "5");
  StoredSettings::SetString("PrefsStore_has_backup", "1");
  // The mirror holds 5, yet the default comes back, because the store has not been loaded.
  EXPECT_EQ(SavedData::GetInt("coins", -1), -1);
  SavedData::SetInt("coins", 7);  // ignored before Init
  EXPECT_FALSE(SavedData::Save()) << "an empty store never replaces the file";
  EXPECT_EQ(SavedData::QueuedWriteCount(), 0u);
  EXPECT_TRUE(SavedData::HasKey("coins"));
  EXPECT_TRUE(SavedData::initialized);
  // Reading 5 and not 7 shows that the early SetInt left no trace in the mirror either.
  EXPECT_EQ(SavedData::GetInt("coins"), 5);
}

TEST_F(SavedDataTest, DeleteKeyRemovesFromStoreAndMirror) {
  SavedData::Init();
  SavedData::SetInt("coins", 3);
  SavedData::DeleteKey("coins");
  EXPECT_FALSE(SavedData::HasKey("coins"));
  // A value left in the mirror could be served again by the getters, so the key has to go from
  // both places.
  EXPECT_FALSE(StoredSettings::HasKey("coins"));
  EXPECT_EQ(SavedData::GetInt("coins", -1), -1);
}

// ---- saving ----------------------------------------------------------------------

TEST_F(SavedDataTest, AutosaveWritesOnceOneSecondAfterTheFirstChange) {
  SavedData::Init();
  SceneObject::Create("kit")->AddComponent<Ticker>();
  Step(3);
  Flush();
  // Init has already queued a write, so the test counts from here.
  size_t writes = SavedData::QueuedWriteCount();
  EXPECT_FALSE(SavedData::has_modifications);

  SavedData::SetInt("coins", 10);
  Step(30);
  // The period runs from the first change: 30 + 29 = 59 frames bring no write and the 60th does.
  // If this change started the period again, the write would come only at frame 90.
  SavedData::SetInt("coins", 11);  // later changes do not delay the autosave
  SavedData::DeleteKey("coins");
  Step(29);
  EXPECT_EQ(SavedData::QueuedWriteCount(), writes) << "59 frames are less than a second";
  Step(1);
  EXPECT_EQ(SavedData::QueuedWriteCount(), writes + 1);
  EXPECT_FALSE(SavedData::has_modifications);
  StepSeconds(3);
  EXPECT_EQ(SavedData::QueuedWriteCount(), writes + 1);
  Flush();
  EXPECT_EQ(FileValue(Main(), "coins"), "<absent>");
}

TEST_F(SavedDataTest, AutosaveCountsCappedUnscaledTimeAndPlayTimeGrows) {
  SavedData::Init();
  SceneObject::Create("kit")->AddComponent<Ticker>();
  Time::SetTimeScale(0);  // a paused game still autosaves on unscaled time
  double start = SavedData::total_play_time;
  size_t writes = SavedData::QueuedWriteCount();
  SavedData::SetInt("coins", 1);
  // One frame of ten seconds is cut to the maximum frame time, which is too short to trigger the
  // autosave. Play time grows by the same capped amount, although the time scale is zero.
  Step(1, 10.0f);  // a stall counts at most the engine's maximum frame time
  EXPECT_EQ(SavedData::QueuedWriteCount(), writes);
  EXPECT_NEAR(SavedData::total_play_time - start, Time::maximumDeltaTime(), 1e-6);
  StepSeconds(1.0f);
  EXPECT_EQ(SavedData::QueuedWriteCount(), writes + 1);
}

TEST_F(SavedDataTest, QuitThroughTheKitObjectLeavesTheLastChangeOnDisk) {
  SceneObject::Create("WimoWORKS")->AddComponent<WimoWORKS::WimoWORKS>();
  ASSERT_TRUE(SavedData::initialized);
  SavedData::SetInt("coins", 77);
  // Calls the test world directly and not the fixture's Restart, whose Flush would hide a kit
  // object that does not wait. No Save is called after the change, so the value reaches the disk
  // only through the quit.
  tw().Restart();  // quit: the kit object saves, and waits for the write
  EXPECT_EQ(SavedData::PendingSaveCount(), 0u);
  EXPECT_EQ(FileValue(Main(), "coins"), "77");
}

TEST_F(SavedDataTest, TwoQuickSavesRunInOrderAndTheBackupHoldsTheFirst) {
  SavedData::Init();
  // Gets the write of Init out of the way, so that the backup can be traced to the two saves
  // below. With the saves merged or swapped, it would not hold 1.
  Flush();
  SavedData::SetInt("coins", 1);
  SavedData::Save();
  SavedData::SetInt("coins", 2);
  SavedData::Save();
  Flush();
  EXPECT_EQ(FileValue(Main(), "coins"), "2");
  EXPECT_EQ(FileValue(Backup(), "coins"), "1");
}

TEST_F(SavedDataTest, ForcedInitDropsQueuedWritesAndReloadsWhatIsOnDisk) {
  SavedData::Init();
  for (int i = 1; i <= 30; ++i) {
    SavedData::SetInt("counter", i);
    SavedData::Save();
  }
  SavedData::Init(true);
  // How many of the thirty writes ran before the reload depends on the worker, so no fixed number
  // is expected. The file must only agree with what was loaded, and both sides use the same marker
  // when the key is absent.
  auto v = SavedData::pairs.Find("counter");
  std::string loaded(v.value_or("<absent>"));
  Flush();
  // No write of the replaced queue ran after the reload.
  EXPECT_EQ(FileValue(Main(), "counter"), loaded);
  // The thirty saves belong to session 1, so the count is 2 whichever of them was the last on
  // disk.
  EXPECT_EQ(SavedData::session_num, 2);
}

TEST_F(SavedDataTest, SaveWithAGivenPairSetTakesItsHeaderOrFails) {
  SavedData::Init();
  Flush();
  size_t writes = SavedData::QueuedWriteCount();
  // "many" is not a number, so Save must fail before it queues anything.
  SavedData::PairSet broken = {{"player_id", "X"}, {"session_num", "many"}};
  EXPECT_FALSE(SavedData::Save(&broken));
  EXPECT_TRUE(logs().Contains("Failed parsing save parameters"));
  EXPECT_TRUE(logs().Contains("Failed saving data."));
  EXPECT_EQ(SavedData::QueuedWriteCount(), writes);

  SavedData::PairSet good = {{"player_id", "000AAAAAAAAAAAAA"},
                             {"session_num", "8"},
                             {"total_play_time", "12"},
                             {"first_launch_timestamp", "1700000000"},
                             {"first_launch_version_code", "1002003"},
                             {"coins", "5"}};
  EXPECT_TRUE(SavedData::Save(&good));
  // Save takes the header values of the given set over into the statics.
  EXPECT_EQ(SavedData::session_num, 8);
  EXPECT_EQ(SavedData::GetString("player_id"), "000AAAAAAAAAAAAA");
  Flush();
  // Compares order and content: the file holds exactly the given pairs, with nothing added from
  // the store that was there before.
  EXPECT_EQ(FilePairs(Main()), good);
}

TEST_F(SavedDataTest, ClearDeletesFilesAndSettingsAndLeavesOnlyTheHeader) {
  SavedData::Init();
  SavedData::SetInt("coins", 3);
  SavedData::Save();
  // Together with the write of Init this leaves a main file and a backup for Clear to delete.
  SavedData::Save();
  StoredSettings::SetString("other_setting", "x");
  SavedData::Clear();

  // There is no Flush after Clear, so Clear itself has to deal with the queued saves before it
  // returns.
  EXPECT_FALSE(files::Exists(Main()));
  EXPECT_FALSE(files::Exists(Backup()));
  EXPECT_FALSE(files::Exists(Temp()));
  EXPECT_TRUE(logs().Contains("Data cleared from saved_data.json"));
  EXPECT_TRUE(logs().Contains("Data cleared from saved_data_backup.json"));
  // Clear empties the settings as a whole, including keys that the store did not set.
  EXPECT_FALSE(StoredSettings::HasKey("other_setting"));
  EXPECT_FALSE(StoredSettings::HasKey("coins"));
  EXPECT_TRUE(SavedData::pairs.empty());
  EXPECT_TRUE(SavedData::initialized);

  // After Clear the pairs are empty, but the store is still initialised, so this Save fills in the
  // header from the statics and writes it. Before Init the same call would return false.
  SavedData::Save();
  Flush();
  std::vector<std::string> keys;
  for (auto& [k, v] : FilePairs(Main())) keys.push_back(k);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"player_id", "session_num", "total_play_time",
                                      "first_launch_timestamp", "first_launch_version_code"}));
}

TEST_F(SavedDataTest, ExportWritesTheStoreIntoASubFolder) {
  SavedData::Export("before");
  Flush();
  // An export before Init still writes a valid file, one without pairs; a missing file would give
  // the marker pair here.
  EXPECT_TRUE(FilePairs(Data("before/saved_data.json")).empty());
  SavedData::Init();
  SavedData::SetInt("coins", 4);
  SavedData::Export("snap");
  Flush();
  EXPECT_EQ(FileValue(Data("snap/saved_data.json"), "coins"), "4");
}

// ---- file text -------------------------------------------------------------------

TEST_F(SavedDataTest, TheFileOfASmallStoreMatchesTheGoldenText) {
  SavedData::Init();
  SavedData::SetInt("coins", 120);
  SavedData::SetDouble("volume", 0.75);
  SavedData::SetString("unlocked", "crayon_red,crayon_blue");
  SavedData::SetString("scene_state", R"({"placed":[1,3],"done":true})");
  SavedData::SetInt("age_over_kids_protection_limit", 0);
  SavedData::Save();
  Flush();
  std::string text = Slurp(Main());
  // The golden text also covers the header, so the test needs the player id and the first launch
  // time to be the same in each run.
  std::string golden = Fixture("saved_data_small.json");
  // An empty fixture would match the start of any text. The size check after it keeps the substr
  // calls within the text.
  ASSERT_FALSE(golden.empty());
  ASSERT_EQ(text.size(), SavedData::FILE_LENGTH);
  EXPECT_EQ(text.substr(0, golden.size()), golden);
  // The padding is one line break followed by spaces up to the fixed length.
  EXPECT_EQ(text.substr(golden.size()),
            std::string("\n").append(SavedData::FILE_LENGTH - golden.size() - 1, ' '));
}

TEST(SavedDataText, EmptyAndLargeStores) {
  std::string empty = SavedData::GenerateJSON(SavedData::PairSet{});
  EXPECT_EQ(empty, "{\n\t\"pairs\":[\n\t]\n}");
  std::string padded = SavedData::PadFileText(empty);
  EXPECT_EQ(padded.size(), 100000u);
  EXPECT_EQ(padded.rfind("{\n\t\"pairs\":[", 0), 0u);

  SavedData::PairSet big;
  // A pair takes about 78 bytes with its layout, so 2000 pairs give roughly 155000 bytes, well
  // past the padded length. Such text must come back unchanged, neither cut nor extended.
  for (int i = 0; i < 2000; ++i) big.emplace_back("key_" + std::to_string(i), std::string(40, 'x'));
  std::string text = SavedData::GenerateJSON(big);
  ASSERT_GE(text.size(), 100000u);
  EXPECT_EQ(SavedData::PadFileText(text), text);

  // Characters are counted as the platform does: "é" is one, an emoji two.
  std::string wide = SavedData::PadFileText(
      SavedData::GenerateJSON(SavedData::PairSet{{"k", "\xc3\xa9\xf0\x9f\x98\x80"}}));
  // Padding counts UTF-16 units, while size() counts UTF-8 bytes. "é" is two bytes for one unit
  // and the emoji four bytes for two units, so the text has 1 + 2 bytes more than 100000.
  EXPECT_EQ(wide.size(), 100000u + 1 + 2);
}

TEST(SavedDataText, EscapingLeavesOrdinaryTextAsItWas) {
  struct Case {
    std::string value;
    std::string written;
  };
  // Quotes and backslashes get a backslash, control characters their short form or four hex
  // digits, and a slash and valid UTF-8 stay as they are. A byte that is not valid UTF-8 is
  // written as the replacement character.
  const std::vector<Case> cases = {
      {"plain text 123", "plain text 123"},
      {R"({"a":1})", R"({\"a\":1})"},  // the earlier writer's form of raw JSON
      {R"({\"a\":1})", R"({\\\"a\\\":1})"},
      {R"(a"b)", R"(a\"b)"},
      {R"(c:\x)", R"(c:\\x)"},
      {"\n\t\r\b\f\x01", R"(\n\t\r\b\f\u0001)"},
      {"caf\xc3\xa9/", "caf\xc3\xa9/"},
      {"bad\xff", R"(bad\ufffd)"},
  };
  for (auto& c : cases) {
    // The text serves as key and as value, so both go through the same escaping.
    std::string text = SavedData::GenerateJSON(SavedData::PairSet{{c.value, c.value}});
    EXPECT_EQ(text, "{\n\t\"pairs\":[\n\t\t{\n\t\t\t\"k\":\"" + c.written + "\",\n\t\t\t\"v\":\"" +
                        c.written + "\"\n\t\t}\n\t]\n}")
        << c.value;
    std::string err;
    auto rec = SavedDataParserPairs::Parse(text, &err);
    ASSERT_TRUE(rec) << err;
    // The replaced byte cannot be recovered, so this case is left out of the round trip.
    if (c.value != "bad\xff") {
      EXPECT_EQ(rec->pairs.at(0).v, c.value);
    }
  }
}

TEST(SavedDataText, RecordParserAcceptsTheRecordAndRejectsOtherShapes) {
  struct Case {
    std::string text;
    bool ok;
    size_t pairs;
  };
  // Members may come in any order, and unknown ones are skipped at any depth. Missing or null
  // "pairs" means an empty store, but a pair needs both "k" and "v" as strings. Spaces after the
  // record are accepted, as a padded file has them; other text there is an error.
  const std::vector<Case> cases = {
      {R"({"pairs":[{"k":"a","v":"1"},{"v":"2","k":"b"}]})", true, 2},
      {"{}", true, 0},
      {R"({"pairs":null,"other":{"x":[1,{"y":2}]}})", true, 0},
      {R"({"extra":[{"k":1}],"pairs":[{"k":"a","v":"1","n":{"z":[]}}]})", true, 1},
      {"{}" + std::string(1000, ' '), true, 0},
      {"", false, 0},
      {"[]", false, 0},
      {R"("text")", false, 0},
      {R"({"pairs":{}})", false, 0},
      {R"({"pairs":[{"k":"a"}]})", false, 0},
      {R"({"pairs":[{"k":"a","v":5}]})", false, 0},
      {R"({"pairs":["a"]})", false, 0},
      {R"({"pairs":[{"k":"a","v":"1"}]} x)", false, 0},
  };
  for (auto& c : cases) {
    std::string err;
    auto rec = SavedDataParserPairs::Parse(c.text, &err);
    EXPECT_EQ(rec.has_value(), c.ok) << c.text << " -> " << err;
    if (rec) {
      EXPECT_EQ(rec->pairs.size(), c.pairs) << c.text;
    }
    if (!rec) {
      EXPECT_FALSE(err.empty());
    }
  }
}

// ---- reports -------------------------------------------------------------------

// The map against a plain model of it over random sets, loads and erases (a
// small key space, so that erased slots are reused and probe runs collide;
// loaded text outgrows its blocks; copies and moves keep every pair).
TEST(OrderedStringMap, BehavesAsAListOfSlotsWithALookup) {
  // A fixed seed repeats the same sequence of steps in each run, so a failure can be reproduced.
  std::mt19937 rng(11);
  WimoWORKS::OrderedStringMap map;
  // A small first reservation: values reach about 3000 bytes, so the text soon needs further
  // blocks.
  map.ReserveText(64);
  std::vector<std::pair<std::string, std::string>> slots;  // key "" marks a free slot
  std::vector<size_t> free_slots;
  for (int step = 0; step < 20000; ++step) {
    std::string key = "key_" + std::to_string(rng() % 300);
    if (rng() % 97 == 0) key.append(40, 'x');  // a long key now and then
    // The model marks a free slot with an empty key, and generated keys are never empty, so a free
    // slot is not found here.
    auto it = std::find_if(slots.begin(), slots.end(), [&](auto& s) { return s.first == key; });
    if (rng() % 3 == 0) {
      // Erase tells whether the key was present, also when it is asked for one that was never set
      // or is already gone.
      EXPECT_EQ(map.Erase(key), it != slots.end());
      if (it != slots.end()) {
        it->first.clear();
        free_slots.push_back(static_cast<size_t>(it - slots.begin()));
      }
    } else {
      std::string value = std::to_string(step);
      if (rng() % 5 == 0) value.append(rng() % 3000, 'v');  // long, past a block now and then
      std::string given = value;
      // Load and Set are mixed at random and must give the same visible result: a known key keeps
      // its slot and takes the new value.
      if (rng() % 2 == 0) {
        map.Load(key, given);
      } else {
        map.Set(key, given);
      }
      given.assign(given.size(), '#');  // the map holds a copy, not the caller's text
      if (it != slots.end()) {
        it->second = value;
      } else if (!free_slots.empty()) {
        // A new key takes the slot that was freed last, so an erase followed by an insert changes
        // the order of the items. Only without free slots does the map grow at the end.
        slots[free_slots.back()] = {key, value};
        free_slots.pop_back();
      } else {
        slots.emplace_back(key, value);
      }
    }
    if (step % 1000 == 0 || step == 19999) {
      std::vector<std::pair<std::string, std::string>> live;
      for (auto& s : slots)
        if (!s.first.empty()) live.push_back(s);
      ASSERT_EQ(map.Items(), live) << "step " << step;
      for (auto& [k, v] : live) {
        ASSERT_TRUE(map.Find(k)) << k;
        EXPECT_EQ(*map.Find(k), v);
      }
      // Generated numbers run from 0 to 299, so this key is never in the map.
      EXPECT_FALSE(map.Contains("key_300"));
      // Go on with a copy, moved in: it reuses the same freed slots. The
      // moved-from map is empty and loads into blocks of its own.
      WimoWORKS::OrderedStringMap copy = map;
      ASSERT_EQ(copy.Items(), live);
      map = std::move(copy);
      EXPECT_TRUE(copy.empty());
      // The moved-from map must work again without touching the text now owned by the other one;
      // the following rounds go on checking that one.
      copy.Load("stray", std::string(40, 's'));
      EXPECT_EQ(copy["stray"], std::string(40, 's'));
    }
  }
  map.Clear();
  EXPECT_TRUE(map.empty());
  EXPECT_FALSE(map.Find("key_1"));
  map.Set("fresh", "v");
  EXPECT_EQ(map["fresh"], "v");
  EXPECT_EQ(map["absent"], "");
  // Reading "absent" gave an empty text but must not have inserted the key.
  EXPECT_EQ(map.Items(), (std::vector<std::pair<std::string, std::string>>{{"fresh", "v"}}));
}

TEST_F(SavedDataTest, ErrorReportsStopAtFivePerInit) {
  SavedData::Init();
  Spit(Data("broken.json"), "not json");
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(SavedData::ReadSavedData(Data("broken.json")));
  EXPECT_EQ(transport_->Sent().size(), 5u);
  // Seven failed reads give five reports, and the counter stops at the limit as well.
  EXPECT_EQ(SavedData::error_counter.load(), 5);
  EXPECT_FALSE(SavedData::IsJsonFileValid(Data("missing.json")));
  // The eighth error is logged but no longer sent.
  EXPECT_EQ(transport_->Sent().size(), 5u);
  EXPECT_TRUE(logs().Contains("SavedData::IsJsonFileValid: saved data doesn't exists"));
  // A forced Init starts the count again. It sends no report itself, so the next error is the
  // sixth report, at index 5.
  SavedData::Init(true);
  EXPECT_FALSE(SavedData::IsJsonFileValid(Data("missing.json")));
  ASSERT_EQ(transport_->Sent().size(), 6u);
  EXPECT_NE(transport_->Sent()[5].find("event_data=SavedData%3A%3AIsJsonFileValid%3A%20saved%20data"
                                       "%20doesn%27t%20exists"),
            std::string::npos);
}

TEST_F(SavedDataTest, PrefsStoreWrapperPassesThrough) {
  WimoWORKS::PrefsStoreWrapper::SetString("k", "v");
  EXPECT_TRUE(WimoWORKS::PrefsStoreWrapper::HasKey("k"));
  // The default "d" differs from the stored "v", so the result shows whether the key was found,
  // here and after the delete.
  EXPECT_EQ(WimoWORKS::PrefsStoreWrapper::GetString("k", "d"), "v");
  WimoWORKS::PrefsStoreWrapper::DeleteKey("k");
  EXPECT_EQ(WimoWORKS::PrefsStoreWrapper::GetString("k", "d"), "d");
  EXPECT_FALSE(WimoWORKS::PrefsStoreWrapper::IsEditor());
}

}  // namespace
