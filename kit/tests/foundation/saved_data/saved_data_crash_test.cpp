// Kills a child process that saves in a loop at random moments and checks
// that every next start loads a whole store: the last completed save or the
// one before it, never an unreadable or empty one.
//
// The parent starts no threads, so each forked child is a clean single-thread
// process that builds its own worker pool.

#include <gtest/gtest.h>
#include <linux/magic.h>
#include <poll.h>
#include <signal.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "engine/core/random.h"
#include "engine/core/stored_settings.h"
#include "engine/core/tasks.h"
#include "engine/core/time.h"
#include "engine/testing/test_world.h"
#include "kit/foundation/saved_data/error_report_transport.h"
#include "kit/foundation/saved_data/firebase_event_sink.h"
#include "kit/foundation/saved_data/saved_data.h"

using namespace engine;
using WimoWORKS::ErrorReportTransport;
using WimoWORKS::FirebaseEventSink;
using WimoWORKS::SavedData;
using WimoWORKS::SavedDataParserPairs;

namespace {

constexpr int kKeys = 60;

std::string Key(int k) {
  std::string s = "k";
  return s += std::to_string(k);
}

// Values with quotes and backslashes, different for every save.
std::string Expected(int key, int save) {
  return "v\"" + std::to_string(save * 31 + key) + "\\x\"" + std::string(key % 7, '\\') +
         std::string(100, 'a' + key % 26);
}

// Where the scratch folders go. In memory, without the cost of flushing to a
// disk, the kills spread over the whole write cycle instead of landing mostly
// inside fsync; on a real disk they meet the flushes as a player's would.
enum class Medium { Memory, Disk };

std::string Base(Medium m) {
  if (m == Medium::Memory) return ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return std::filesystem::current_path().string();  // the build tree
}

bool InMemory(const std::string& dir) {
  struct statfs st {};
  return ::statfs(dir.c_str(), &st) == 0 && st.f_type == TMPFS_MAGIC;
}

class ScratchDir {
 public:
  explicit ScratchDir(Medium m = Medium::Memory) {
    std::string tmpl = Base(m) + "/wimo_crash_XXXXXX";
    char* made = ::mkdtemp(tmpl.data());
    path_ = made ? made : "";
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void Say(int fd, const std::string& line) {
  std::string l = line + "\n";
  ssize_t n = ::write(fd, l.data(), l.size());
  (void)n;
}

// The child: start, report what was loaded, then save in a loop and report
// each save whose write has finished. With `load_only` it exits after the report.
const char* g_die_at = nullptr;

void DieAtStep(const char* step) {
  if (g_die_at && std::string(step) == g_die_at) ::_exit(0);
}

[[noreturn]] void Child(const std::string& root, int fd, bool load_only,
                        const char* die_at = nullptr) {
  MainThread::SetMainThread();
  Time::SetClock(std::make_shared<ManualClock>());
  Random::InitState(static_cast<uint32_t>(::getpid()));
  Application::SetPersistentDataPath(root + "/data");
  StoredSettings::SetFilePath(root + "/stored_settings.json");
  StoredSettings::Reload();
  SavedData::Init();

  int counter = -1;
  bool whole = true;
  if (auto c = SavedData::pairs.Find("counter")) {
    counter = std::stoi(std::string(*c));
    for (int k = 0; k < kKeys; ++k) {
      auto v = SavedData::pairs.Find(Key(k));
      whole = whole && v && *v == Expected(k, counter);
    }
  }
  std::ostringstream report;
  report << "L " << counter << ' ' << whole << ' ' << FirebaseEventSink::Current().Logged().size()
         << ' ' << ErrorReportTransport::Current()->Sent().size();
  Say(fd, report.str());
  if (load_only) ::_exit(0);
  if (!SavedData::WaitForPendingSaves(30)) ::_exit(3);
  if (counter >= 0) Say(fd, "C " + std::to_string(counter));
  for (int n = counter < 0 ? 1 : counter + 1;; ++n) {
    if (die_at && n > 1) {
      g_die_at = die_at;
      SavedData::write_step_hook = &DieAtStep;
    }
    SavedData::SetInt("counter", n);
    for (int k = 0; k < kKeys; ++k) SavedData::SetString(Key(k), Expected(k, n));
    SavedData::Save();
    if (!SavedData::WaitForPendingSaves(30)) ::_exit(3);
    Say(fd, "C " + std::to_string(n));
  }
}

// Reads the child's report lines from a pipe.
class Lines {
 public:
  explicit Lines(int fd) : fd_(fd) {}
  // The next line; empty at end of stream or after 30 s without data.
  std::string Next() {
    for (;;) {
      size_t nl = buf_.find('\n');
      if (nl != std::string::npos) {
        std::string line = buf_.substr(0, nl);
        buf_.erase(0, nl + 1);
        return line;
      }
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 30000) <= 0) return "";
      char chunk[512];
      ssize_t n = ::read(fd_, chunk, sizeof chunk);
      if (n <= 0) return "";
      buf_.append(chunk, static_cast<size_t>(n));
    }
  }

 private:
  int fd_;
  std::string buf_;
};

struct ChildRun {
  pid_t pid;
  int fd;
};

ChildRun Spawn(const std::string& root, bool load_only, const char* die_at = nullptr) {
  int p[2];
  if (::pipe(p) != 0) return {-1, -1};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(p[0]);
    Child(root, p[1], load_only, die_at);
  }
  ::close(p[1]);
  return {pid, p[0]};
}

struct Loaded {
  int counter = -2;
  bool whole = false;
  int recoveries = -1;
  int errors = -1;
};

Loaded ParseLoaded(const std::string& line) {
  Loaded l;
  char tag = 0;
  std::istringstream in(line);
  in >> tag >> l.counter >> l.whole >> l.recoveries >> l.errors;
  if (tag != 'L') l.counter = -2;
  return l;
}

class SavedDataCrash : public ::testing::TestWithParam<Medium> {};

TEST_P(SavedDataCrash, EveryStartAfterAKillLoadsOneOfTheLastTwoSaves) {
  ScratchDir dir(GetParam());
  ASSERT_FALSE(dir.path().empty());
  if (GetParam() == Medium::Disk && InMemory(dir.path()))
    GTEST_SKIP() << dir.path() << " is not on a disk";
  // Saves on a disk take longer: fewer rounds keep the run short.
  const int kKills = GetParam() == Medium::Memory ? 200 : 60;
  files::CreateDirectories(dir.path() + "/data");
  std::mt19937 rng(20260101);
  int last_completed = -1;
  // The kill moments are spread over the length of a save cycle as measured
  // here (a steady clock; nothing depends on its readings but the spread).
  using Clock = std::chrono::steady_clock;
  std::chrono::duration<double, std::micro> cycle{5000};
  const std::string main_file = dir.path() + "/data/saved_data.json";

  for (int round = 0; round <= kKills; ++round) {
    bool final_check = round == kKills;
    ChildRun run = Spawn(dir.path(), final_check);
    ASSERT_GT(run.pid, 0);
    Lines lines(run.fd);
    Loaded loaded = ParseLoaded(lines.Next());
    if (round == 0) {
      EXPECT_EQ(loaded.counter, -1) << "a first start has nothing to load";
    } else {
      ASSERT_GE(loaded.counter, 1) << "round " << round << ": no store loaded";
      EXPECT_GE(loaded.counter, last_completed - 1) << "round " << round;
      EXPECT_LE(loaded.counter, last_completed + 1) << "round " << round;
      EXPECT_TRUE(loaded.whole) << "round " << round;
      EXPECT_EQ(loaded.recoveries, 0) << "round " << round << ": fell back to the mirror";
      EXPECT_EQ(loaded.errors, 0) << "round " << round << ": a file was unreadable";
    }

    if (!final_check) {
      // Kill after one to three finished saves, at a moment drawn uniformly
      // over one save cycle, so the kill lands anywhere in building, writing,
      // checking or renaming.
      int saves = std::uniform_int_distribution<int>(1, 3)(rng);
      Clock::time_point last_report = Clock::now();
      for (int s = 0; s < saves; ++s) {
        std::string line = lines.Next();
        ASSERT_EQ(line.rfind("C ", 0), 0u) << "round " << round << ": child said '" << line << "'";
        last_completed = std::stoi(line.substr(2));
        Clock::time_point now = Clock::now();
        if (s > 0) cycle = 0.8 * cycle + 0.2 * (now - last_report);
        last_report = now;
      }
      auto delay = std::chrono::duration_cast<Clock::duration>(
          cycle * std::uniform_real_distribution<double>(0, 1)(rng));
      while (Clock::now() < last_report + delay) {
      }
      ::kill(run.pid, SIGKILL);
      // Saves reported before the kill landed count as completed.
      for (std::string line = lines.Next(); !line.empty(); line = lines.Next())
        if (line.rfind("C ", 0) == 0) last_completed = std::stoi(line.substr(2));
    }
    ::close(run.fd);
    int status = 0;
    ::waitpid(run.pid, &status, 0);
    if (final_check)
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    else
      EXPECT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the child ended by itself";

    // The main file itself is always whole.
    std::string err;
    auto record = SavedDataParserPairs::Parse(files::ReadFile(main_file).value_or(""), &err);
    ASSERT_TRUE(record) << "round " << round << ": " << err;
    EXPECT_FALSE(record->pairs.empty()) << "round " << round;
    if (::testing::Test::HasFailure()) break;
  }
}

INSTANTIATE_TEST_SUITE_P(Media, SavedDataCrash,
                         ::testing::Values(Medium::Memory, Medium::Disk),
                         [](const ::testing::TestParamInfo<Medium>& i) {
                           return i.param == Medium::Memory ? "InMemory" : "OnDisk";
                         });

// A child that dies between two steps of a write, at each step in turn:
// the next start loads the save before or the one being written.
TEST(SavedDataCrashSteps, DyingBetweenTheStepsOfAWriteKeepsAWholeStore) {
  for (const char* step : {"temp_written", "temp_checked", "backup_kept", "main_replaced"}) {
    ScratchDir dir;
    files::CreateDirectories(dir.path() + "/data");
    // Session one saves 1, session two dies while writing 2 (or 3 on a second start).
    for (int session = 0; session < 2; ++session) {
      ChildRun run = Spawn(dir.path(), false, step);
      Lines lines(run.fd);
      for (std::string l = lines.Next(); !l.empty(); l = lines.Next()) {
      }
      ::close(run.fd);
      int status = 0;
      ::waitpid(run.pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << step;
    }
    ChildRun run = Spawn(dir.path(), true);
    Lines lines(run.fd);
    Loaded loaded = ParseLoaded(lines.Next());
    ::close(run.fd);
    ::waitpid(run.pid, nullptr, 0);
    EXPECT_GE(loaded.counter, 1) << step;
    EXPECT_LE(loaded.counter, 3) << step;
    EXPECT_TRUE(loaded.whole) << step;
    EXPECT_EQ(loaded.recoveries, 0) << step;
    EXPECT_EQ(loaded.errors, 0) << step;
  }
}

}  // namespace
