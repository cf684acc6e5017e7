/*
 * Checks file requests that run on worker threads and report back through callbacks as frames are
 * stepped. Requests on one file run one after another in call order, while different files do not
 * wait for each other. The static request methods need a live FileWrapper component, which the
 * main fixture creates and the last fixture leaves out. Most tests therefore issue a request, step
 * frames until the callback has set a local variable, and then look at the result code and at the
 * file on disk.
 */
#include "kit/foundation/file/file_wrapper.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/file_util.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/testing/test_world.h"
#include "kit/foundation/config/app_config_ab_test.h"

using namespace engine;
using WimoWORKS::FileTaskCode;
using WimoWORKS::FileWrapper;

namespace {

class FileWrapperTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dir = Application::persistentDataPath();
    SceneObject::Create("FileWrapper")->AddComponent<FileWrapper>();
    ASSERT_NE(FileWrapper::instance(), nullptr);
  }
  std::string File(const std::string& name) const { return dir + "/" + name; }
  // Steps frames until `done` holds; workers run meanwhile.
  bool StepUntil(const std::function<bool()>& done, int max_frames = 2000000) {
    // The frame limit turns a callback that never comes into a failed test instead of an endless
    // loop. Yielding gives the workers a chance to run between frames.
    for (int i = 0; i < max_frames && !done(); ++i) {
      Step();
      std::this_thread::yield();
    }
    return done();
  }
  std::string dir;
};

// One callback as it arrived. The frame number lets a test check that later requests do not report
// in earlier frames.
struct Callback {
  std::string what;
  FileTaskCode code;
  std::string text;
  int frame;
};

TEST_F(FileWrapperTest, RequestsOnOneFileRunInCallOrderUnderAnySpelling) {
  std::vector<Callback> calls;
  auto saved = [&](const char* what) {
    return [&calls, what](FileTaskCode c) { calls.push_back({what, c, "", Time::frameCount()}); };
  };
  auto read = [&](const char* what) {
    return [&calls, what](FileTaskCode c, const std::string& t) {
      calls.push_back({what, c, t, Time::frameCount()});
    };
  };
  // The directory must exist, or the system could not resolve the spelling that goes through
  // "sub/..".
  engine::files::CreateDirectories(File("sub"));
  // Three spellings of one file.
  const std::string a = File("notes.txt"), b = dir + "/./notes.txt", c = File("sub/../notes.txt");
  FileWrapper::WriteFileAsync(a, "a long first text", saved("write1"));
  FileWrapper::AppendFileAsync(b, "+tail", saved("append"));
  FileWrapper::ReadFileAsync(c, read("read1"));
  FileWrapper::WriteFileAsync(b, "short", saved("write2"));
  FileWrapper::ReadFileAsync(a, read("read2"));
  // Seven requests are made but this one reports nothing, hence the wait below for six callbacks.
  FileWrapper::AppendFileAsync(c, "", nullptr);  // no callback needed
  FileWrapper::ReadFileAsync(a, read("read3"));
  ASSERT_TRUE(StepUntil([&] { return calls.size() == 6; }));

  std::vector<std::string> order;
  for (auto& k : calls) order.push_back(k.what);
  EXPECT_EQ(order,
            (std::vector<std::string>{"write1", "append", "read1", "write2", "read2", "read3"}));
  for (auto& k : calls) EXPECT_EQ(k.code, FileTaskCode::Success) << k.what;
  EXPECT_EQ(calls[2].text, "a long first text+tail");
  EXPECT_EQ(calls[4].text, "short");  // a shorter write replaces the whole file
  EXPECT_EQ(calls[5].text, "short");
  for (size_t i = 1; i < calls.size(); ++i) EXPECT_GE(calls[i].frame, calls[i - 1].frame);
  // Waited for rather than read at once, so the test does not rely on the count reaching zero
  // before the last callback runs.
  EXPECT_TRUE(StepUntil([] { return FileWrapper::PendingOperationCount() == 0; }));
  EXPECT_EQ(logs().ErrorCount(), 0);
}

TEST_F(FileWrapperTest, MissingFilesAndEmptyPaths) {
  std::optional<FileTaskCode> code;
  // Starts with other text, so the empty string below must have come from the callback.
  std::string text = "unchanged";
  FileWrapper::ReadFileAsync(File("missing.txt"), [&](FileTaskCode c, const std::string& t) {
    code = c;
    text = t;
  });
  ASSERT_TRUE(StepUntil([&] { return code.has_value(); }));
  EXPECT_EQ(*code, FileTaskCode::FileNotFound);
  EXPECT_EQ(text, "");  // not the worker's "File not found"

  // An empty path answers within the call and queues nothing.
  ASSERT_TRUE(StepUntil([] { return FileWrapper::PendingOperationCount() == 0; }));
  // No frame is stepped between these requests and the check, so the answers can only have come
  // from inside the calls.
  std::vector<FileTaskCode> at_once;
  FileWrapper::ReadFileAsync("", [&](FileTaskCode c, const std::string&) { at_once.push_back(c); });
  FileWrapper::WriteFileAsync("", "x", [&](FileTaskCode c) { at_once.push_back(c); });
  FileWrapper::AppendFileAsync("", "x", [&](FileTaskCode c) { at_once.push_back(c); });
  EXPECT_EQ(at_once, std::vector<FileTaskCode>(3, FileTaskCode::FileNotFound));
  // The count was brought to zero before these three requests, so one that had been queued would
  // show here.
  EXPECT_EQ(FileWrapper::PendingOperationCount(), 0u);

  // An append to a missing file creates it.
  std::optional<FileTaskCode> appended;
  FileWrapper::AppendFileAsync(File("new.log"), "line\n", [&](FileTaskCode c) { appended = c; });
  ASSERT_TRUE(StepUntil([&] { return appended.has_value(); }));
  EXPECT_EQ(*appended, FileTaskCode::Success);
  EXPECT_EQ(engine::files::ReadFile(File("new.log")).value_or(""), "line\n");

  // A directory cannot be read as a file.
  std::optional<FileTaskCode> dir_code;
  FileWrapper::ReadFileAsync(dir, [&](FileTaskCode c, const std::string&) { dir_code = c; });
  ASSERT_TRUE(StepUntil([&] { return dir_code.has_value(); }));
  // The path exists, so the answer is Error and not FileNotFound.
  EXPECT_EQ(*dir_code, FileTaskCode::Error);
}

// A read blocked on a pipe with no writer holds its own file only: work on
// another file starts, runs and calls back meanwhile.
TEST_F(FileWrapperTest, TwoFilesRunInParallel) {
  // Opening a pipe for reading blocks until someone opens it for writing, which holds one worker
  // for as long as the test likes.
  const std::string pipe = File("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::optional<FileTaskCode> pipe_code;
  std::string pipe_text;
  FileWrapper::ReadFileAsync(pipe, [&](FileTaskCode c, const std::string& t) {
    pipe_code = c;
    pipe_text = t;
  });
  std::optional<FileTaskCode> wrote;
  std::optional<std::string> read_back;
  FileWrapper::WriteFileAsync(File("other.txt"), "other", [&](FileTaskCode c) { wrote = c; });
  FileWrapper::ReadFileAsync(File("other.txt"),
                             [&](FileTaskCode, const std::string& t) { read_back = t; });
  ASSERT_TRUE(StepUntil([&] { return read_back.has_value(); }));
  EXPECT_EQ(wrote, FileTaskCode::Success);
  EXPECT_EQ(*read_back, "other");
  // Proves the overlap: the other file has been written and read back while the pipe's read,
  // requested first, is still waiting.
  EXPECT_FALSE(pipe_code.has_value());

  // Opening the write end waits for the worker's read to open the pipe.
  int fd = ::open(pipe.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "piped", 5), 5);
  ::close(fd);
  // Closing the write end gives the reader its end of file; until then the read would go on
  // waiting for more bytes.
  ASSERT_TRUE(StepUntil([&] { return pipe_code.has_value(); }));
  EXPECT_EQ(*pipe_code, FileTaskCode::Success);
  EXPECT_EQ(pipe_text, "piped");
}

TEST_F(FileWrapperTest, AFailedWriteLeavesTheOldFileIntact) {
  const std::string path = File("config_cache.json");
  ASSERT_TRUE(engine::files::WriteFileAtomic(path, "{\"old\":1}"));
  // Files may not grow past 64 bytes in this process: the new text cannot be written.
  // Put back as the test ends, or every later test of this process (and its log) is cut.
  struct Restore {
    // Both old settings are kept here, and the destructor puts them back even when a failed ASSERT
    // leaves the test early.
    rlimit limit{};
    void (*handler)(int) = SIG_DFL;
    ~Restore() {
      ::setrlimit(RLIMIT_FSIZE, &limit);
      // Comes after the limit is raised again: with the default handler back and the small limit
      // still in force, a long write could end the process.
      std::signal(SIGXFSZ, handler);
    }
  } restore;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &restore.limit), 0);
  // Going over the size limit raises SIGXFSZ, which ends the process by default. When it is
  // ignored, the write call fails with an error instead, which is what the worker has to handle.
  restore.handler = std::signal(SIGXFSZ, SIG_IGN);
  // Lowers the soft limit alone. A process may raise its soft limit again up to the hard one,
  // whereas a lowered hard limit could not be raised without privileges.
  rlimit limit{64, restore.limit.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  std::optional<FileTaskCode> code;
  // 4096 bytes are far beyond the limit of 64, so the failure comes while the new text is being
  // written and the old file must still be whole.
  FileWrapper::WriteFileAsync(path, std::string(4096, 'n'), [&](FileTaskCode c) { code = c; });
  ASSERT_TRUE(StepUntil([&] { return code.has_value(); }));
  EXPECT_EQ(*code, FileTaskCode::Error);
  EXPECT_EQ(engine::files::ReadFile(path).value_or(""), "{\"old\":1}");
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"config_cache.json"});  // no temporary file left behind
}

// A record goes out through Serialize and comes back through Deserialize, with a nested list to
// show that its elements survive too.
TEST_F(FileWrapperTest, RecordsRoundTripThroughJsonFiles) {
  WimoWORKS::AppConfigABTest test;
  test.test_id = 7;
  test.percentage = 0.75;
  test.variants.push_back({2, "blue"});
  std::optional<FileTaskCode> saved;
  FileWrapper::Serialize(File("test.json"), test, [&](FileTaskCode c) { saved = c; });
  ASSERT_TRUE(StepUntil([&] { return saved.has_value(); }));
  EXPECT_EQ(*saved, FileTaskCode::Success);

  // A separate flag is needed because an empty result is also an answer; waiting on loaded alone
  // would hide a failed load behind a timeout.
  bool done = false;
  std::optional<WimoWORKS::AppConfigABTest> loaded;
  FileWrapper::Deserialize<WimoWORKS::AppConfigABTest>(File("test.json"), [&](auto r) {
    loaded = std::move(r);
    done = true;
  });
  ASSERT_TRUE(StepUntil([&] { return done; }));
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->test_id, 7);
  EXPECT_DOUBLE_EQ(loaded->percentage, 0.75);
  ASSERT_EQ(loaded->variants.size(), 1u);
  EXPECT_EQ(loaded->variants[0].parameters, "blue");
}

TEST_F(FileWrapperTest, BadRecordsAndBadJsonGiveNoResult) {
  const std::string path = File("kept.json");
  ASSERT_TRUE(engine::files::WriteFileAtomic(path, "{\"test_id\":1}"));
  // Text that is not UTF-8 gives no JSON text: Error, and the file stays.
  WimoWORKS::AppConfigABTest bad;
  // The bytes 0xff and 0xfe cannot occur in UTF-8, so the record cannot be turned into JSON.
  bad.enabled_countries = "\xff\xfe";
  std::optional<FileTaskCode> saved;
  FileWrapper::Serialize(path, bad, [&](FileTaskCode c) { saved = c; });
  ASSERT_TRUE(StepUntil([&] { return saved.has_value(); }));
  EXPECT_EQ(*saved, FileTaskCode::Error);
  EXPECT_EQ(engine::files::ReadFile(path).value_or(""), "{\"test_id\":1}");

  ASSERT_TRUE(engine::files::WriteFileAtomic(File("broken.json"), "{\"test_id\":"));
  ASSERT_TRUE(engine::files::WriteFileAtomic(File("wrong.json"), "{\"test_id\":\"seven\"}"));
  // Three ways to fail: text cut off in the middle, valid JSON with a string where a number
  // belongs, and no file. The caller sees the same empty result for each of them.
  for (const std::string name : {"broken.json", "wrong.json", "missing.json"}) {
    SCOPED_TRACE(name);
    bool done = false;
    std::optional<WimoWORKS::AppConfigABTest> loaded;
    FileWrapper::Deserialize<WimoWORKS::AppConfigABTest>(File(name), [&](auto r) {
      loaded = std::move(r);
      done = true;
    });
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_FALSE(loaded.has_value());
  }
}

TEST_F(FileWrapperTest, TheFirstInstanceStaysAndIsKeptAcrossLoads) {
  FileWrapper* first = FileWrapper::instance();
  EXPECT_EQ(first->gameObject()->sceneId(), -1);
  Ref<SceneObject> second = SceneObject::Create("Copy");
  // A second component takes its whole object down during AddComponent, without a frame in
  // between. The Ref then tests as false, so it is safe to check where a plain pointer would
  // dangle.
  second->AddComponent<FileWrapper>();
  EXPECT_FALSE(second);  // destroyed at once
  EXPECT_EQ(FileWrapper::instance(), first);
  // The instance pointer must be cleared along with its object, so that requests made later find
  // no instance rather than a dead one.
  Destroy(first->gameObject());
  Step();
  EXPECT_EQ(FileWrapper::instance(), nullptr);
}

// Creates no FileWrapper object, so there is no instance to take the requests.
class FileWrapperWithoutInstanceTest : public engine::testing::EngineTest {};

// Callers still get an answer without an instance, and get it inside the call, as no frame is
// stepped here. Deserialize has no code to pass on, so it reports the failure as an empty result.
TEST_F(FileWrapperWithoutInstanceTest, RequestsAnswerErrorAndAreLogged) {
  const std::string path = Application::persistentDataPath() + "/x.txt";
  std::vector<FileTaskCode> codes;
  FileWrapper::WriteFileAsync(path, "x", [&](FileTaskCode c) { codes.push_back(c); });
  FileWrapper::AppendFileAsync(path, "x", [&](FileTaskCode c) { codes.push_back(c); });
  FileWrapper::ReadFileAsync(path, [&](FileTaskCode c, const std::string&) { codes.push_back(c); });
  FileWrapper::Serialize(path, WimoWORKS::AppConfigABTest{},
                         [&](FileTaskCode c) { codes.push_back(c); });
  bool delivered = false;
  FileWrapper::Deserialize<WimoWORKS::AppConfigABTest>(path,
                                                       [&](auto r) { delivered = !r.has_value(); });
  EXPECT_EQ(codes, std::vector<FileTaskCode>(4, FileTaskCode::Error));
  EXPECT_TRUE(delivered);
  // Five requests were made, and each logs one error.
  EXPECT_EQ(logs().Count(LogType::Error), 5);
  EXPECT_TRUE(logs().Contains("FileWrapper: No live FileWrapper"));
  EXPECT_FALSE(engine::files::Exists(path));
}

}  // namespace
