// Runs the game executable headless on data folders of its own: each install
// is its own player from the current time, a fixed instant and seed repeat a
// run exactly, and the data folder keeps everything the game stores.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "engine/testing/test_world.h"
#include "kit/foundation/saved_data/saved_data_parser_pairs.h"

namespace {

namespace files = engine::files;
namespace fs = std::filesystem;

struct GameRun {
  // Stays -1 when the pipe cannot be opened or the shell does not exit normally, so neither case
  // can pass for success (0) or for a refused argument (2).
  int exit_code = -1;
  std::string output;
};

// Keeps spaces and other special characters of a path literal for the shell. The text itself must
// hold no single quote, as that would end the quoting early.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Runs the game for a few frames offline; `cwd` empty runs it here.
GameRun RunGame(const std::string& args, const std::string& cwd = "") {
  // The && keeps the game from starting in the wrong folder if the cd fails. The caller's args
  // come last, so a test can end the command line with an option that lacks its value; 2>&1 puts
  // error messages into the output too, as popen reads standard output only.
  std::string command = (cwd.empty() ? "" : "cd " + Quote(cwd) + " && ") + Quote(WIMO_GAME) +
                        " --local-backend http://127.0.0.1:9 --frames 20 " + args + " 2>&1";
  GameRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  // The loop above has read to the end of the output, so the child cannot be stuck on a full pipe
  // while pclose waits for it. The result is a wait status that must be decoded before it is an
  // exit code.
  int status = pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The pairs of the main saved-data file of a data folder.
std::map<std::string, std::string> Saved(const std::string& data) {
  // A file that does not parse gives an empty map, and a key stored twice keeps its last value.
  // Callers read with [], so a missing key shows up as an empty string and fails their size or
  // value checks.
  std::map<std::string, std::string> out;
  std::string error;
  auto record = WimoWORKS::SavedDataParserPairs::Parse(
      files::ReadFile(data + "/saved_data.json").value_or(""), &error);
  if (!record) return out;
  for (auto& p : record->pairs) out[p.k] = p.v;
  return out;
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains the searched text
  // is not replaced again. The searched text must not be empty, or the loop would not end.
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
    s.replace(at, from.size(), to);
  return s;
}

TEST(WimoGameRun, TwoFreshDataFoldersAreTwoPlayersStartingNow) {
  engine::testing::TempDir dir;
  const std::string a = dir.File("a"), b = dir.File("b");
  // Taken around both runs, so each first launch must fall between the two readings, whole seconds
  // included.
  std::time_t before = std::time(nullptr);
  GameRun first = RunGame("--data " + Quote(a));
  GameRun second = RunGame("--data " + Quote(b));
  std::time_t after = std::time(nullptr);
  ASSERT_EQ(first.exit_code, 0) << first.output;
  ASSERT_EQ(second.exit_code, 0) << second.output;

  auto sa = Saved(a), sb = Saved(b);
  ASSERT_EQ(sa["player_id"].size(), 16u);
  ASSERT_EQ(sb["player_id"].size(), 16u);
  EXPECT_NE(sa["player_id"], sb["player_id"]);
  // The sibling is a new player, not the first one's next session.
  EXPECT_EQ(sb["session_num"], "1");
  // Pointers avoid copying the maps, and [] needs them non-const.
  for (auto* s : {&sa, &sb}) {
    double first_launch = std::stod((*s)["first_launch_timestamp"]);
    EXPECT_GE(first_launch, static_cast<double>(before));
    EXPECT_LE(first_launch, static_cast<double>(after));
  }
  // Everything stays inside each data folder.
  EXPECT_TRUE(files::Exists(a + "/" + engine::kEngineDataFolder + "/stored_settings.json"));
  EXPECT_TRUE(files::Exists(b + "/" + engine::kEngineDataFolder + "/stored_settings.json"));
  // The parent of both folders must not receive the settings either.
  EXPECT_FALSE(files::Exists(dir.File("stored_settings.json")));
}

TEST(WimoGameRun, AFixedInstantAndSeedRepeatARunExactly) {
  engine::testing::TempDir dir;
  const std::string fixed = "--utc-start 2027-03-04T05:06:07Z --seed 99 --verbose";
  std::vector<GameRun> runs;
  for (const char* name : {"one", "two"})
    runs.push_back(RunGame(fixed + " --data " + Quote(dir.File(name)) + " --screenshot 20:" +
                           Quote(dir.File(std::string(name) + ".png"))));
  for (auto& r : runs) ASSERT_EQ(r.exit_code, 0) << r.output;
  // The network library's error texts carry the milliseconds a refused
  // connection took, which no fixed clock controls.
  const std::regex took("after [0-9]+ ms");
  // Each run prints its own paths, so both are mapped to DATA before comparing; "after 3 ms" and
  // "after 12 ms" both become "after N ms". Whatever still differs is a real difference between
  // the runs.
  EXPECT_EQ(std::regex_replace(Replace(runs[0].output, dir.File("one"), "DATA"), took, "after N ms"),
            std::regex_replace(Replace(runs[1].output, dir.File("two"), "DATA"), took, "after N ms"));
  auto shot = files::ReadFile(dir.File("one.png"));
  // Without this check two missing screenshots would compare equal as empty optionals.
  ASSERT_TRUE(shot && !shot->empty());
  EXPECT_EQ(shot, files::ReadFile(dir.File("two.png")));

  auto one = Saved(dir.File("one")), two = Saved(dir.File("two"));
  EXPECT_EQ(one["player_id"], two["player_id"]);
  // 2027-03-04 is day 20881 after 1970-01-01: 20881 * 86400 + 5 * 3600 + 6 * 60 + 7 = 1804136767.
  EXPECT_EQ(one["first_launch_timestamp"], "1804136767");
  EXPECT_EQ(one["player_id"].substr(0, 3), "000");  // the instant has no milliseconds

  // The same instant with another seed must give another player, which shows that the id depends
  // on the seed and not on the time alone.
  GameRun other = RunGame("--utc-start 2027-03-04T05:06:07Z --seed 100 --data " +
                          Quote(dir.File("three")));
  ASSERT_EQ(other.exit_code, 0) << other.output;
  EXPECT_NE(Saved(dir.File("three"))["player_id"], one["player_id"]);
}

TEST(WimoGameRun, ABadInstantOrSeedIsRefused) {
  engine::testing::TempDir dir;
  // In order: month 13, 29 February of a common year, hour 24, no Z, a one-digit month, a sign in
  // the year and no value. The seeds are negative, one above the 32-bit maximum 4294967295,
  // followed by a letter, and absent.
  for (const char* args :
       {"--utc-start 2026-13-01T00:00:00Z", "--utc-start 2026-02-29T00:00:00Z",
        "--utc-start 2026-01-01T24:00:00Z", "--utc-start 2026-01-01T00:00:00",
        "--utc-start 2026-1-01T00:00:00Z", "--utc-start +026-01-01T00:00:00Z", "--utc-start",
        "--seed -1", "--seed 4294967296", "--seed 12a", "--seed"}) {
    GameRun run = RunGame("--data " + Quote(dir.File("d")) + " " + args);
    EXPECT_EQ(run.exit_code, 2) << args << "\n" << run.output;
  }
  // A leap day is a day.
  EXPECT_EQ(RunGame("--data " + Quote(dir.File("d")) + " --utc-start 2028-02-29T23:59:59Z")
                .exit_code,
            0);
}

TEST(WimoGameRun, OneFolderTypedTwoWaysIsOneFolder) {
  engine::testing::TempDir dir;
  ASSERT_EQ(RunGame("--data d", dir.path()).exit_code, 0);
  auto first = Saved(dir.File("d"));
  // An empty map would let the key loop below pass without checking anything.
  ASSERT_GT(first.size(), 5u);
  // An absolute path, a trailing slash, a detour through the parent and a relative path. All four
  // runs use the same folder one after another, so a key lost by one spelling is reported with it.
  for (const std::string& typed :
       {dir.File("d"), dir.File("d/"), dir.File("d/../d"), std::string("./d")}) {
    GameRun run = RunGame("--verbose --data " + Quote(typed), dir.path());
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output.find("data_path_changed"), std::string::npos) << typed;
    auto now = Saved(dir.File("d"));
    // Only the presence of a key is compared, since values such as the session number may change
    // between runs.
    for (auto& [k, v] : first) EXPECT_TRUE(now.count(k)) << typed << ": lost " << k;
    EXPECT_EQ(now["player_id"], first["player_id"]) << typed;
  }
}

TEST(WimoGameRun, AMovedDataFolderKeepsEveryKey) {
  engine::testing::TempDir dir;
  ASSERT_EQ(RunGame("--data " + Quote(dir.File("old"))).exit_code, 0);
  auto before = Saved(dir.File("old"));
  ASSERT_GT(before.size(), 5u);
  fs::rename(dir.File("old"), dir.File("new"));
  GameRun run = RunGame("--data " + Quote(dir.File("new")));
  ASSERT_EQ(run.exit_code, 0) << run.output;
  auto after = Saved(dir.File("new"));
  for (auto& [k, v] : before) EXPECT_TRUE(after.count(k)) << "lost " << k;
  EXPECT_EQ(after["player_id"], before["player_id"]);
  // The second run counts as the same player's next session, although the folder has a new path.
  EXPECT_EQ(after["session_num"], "2");
}

TEST(WimoGameRun, AnUnusableDataFolderStopsTheStart) {
  engine::testing::TempDir dir;
  files::WriteFileAtomic(dir.File("file"), "not a folder");
  fs::create_directories(dir.File("engine_taken"));
  // The folder itself is usable here, but a plain file occupies the name of the engine's
  // subfolder.
  files::WriteFileAtomic(dir.File("engine_taken/") + engine::kEngineDataFolder, "a file");
  std::vector<std::string> bad = {dir.File("file"), dir.File("file/below"),
                                  dir.File("engine_taken")};
  if (::geteuid() != 0) {  // root writes anywhere
    // Mode 0500 lets the owner list and enter the folder but create nothing in it.
    fs::create_directories(dir.File("locked"));
    ::chmod(dir.File("locked").c_str(), 0500);
    bad.push_back(dir.File("locked"));
  }
  for (const std::string& data : bad) {
    GameRun run = RunGame("--data " + Quote(data));
    EXPECT_NE(run.exit_code, 0) << data << "\n" << run.output;
    EXPECT_NE(run.output.find("wimo_game: cannot use the data folder " + data), std::string::npos)
        << run.output;
    // The refusal must come before the game reports any run.
    EXPECT_EQ(run.output.find("ran "), std::string::npos) << "the game ran on " << data;
  }
  // Gives the owner write access back before the temporary folder goes. The checks in the loop are
  // EXPECTs, so a failed one still reaches this line.
  if (::geteuid() != 0) ::chmod(dir.File("locked").c_str(), 0700);
}

}  // namespace
