// Runs the game executable headless and reads what it logged.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/file_util.h"
#include "engine/testing/test_world.h"
#include "publisher_backend.h"

namespace {

namespace files = engine::files;

// The exit code stays -1 when the pipe cannot be opened, and is set to -1 when the game ends other
// than by a normal exit, so comparing it with 0 covers these cases too.
struct GameRun {
  int exit_code = -1;
  std::string output;
};

// 30 frames of 0.3 s: 9 s of game time, well inside the 30 s time-out of a
// configuration request, and far more real time than a local answer needs.
GameRun RunGame(const std::string& backend, const std::string& data_dir) {
  // The fixed clock start and seed keep these inputs the same from run to run. The closing 2>&1
  // matters because popen captures standard output alone, and the tests search the log wherever it
  // was written.
  std::string command = std::string("'") + WIMO_GAME + "' --frames 30 --dt 0.3 --verbose" +
                        " --utc-start 2026-01-01T00:00:00Z --seed 625341585" +
                        " --data '" + data_dir + "' --local-backend '" + backend + "' 2>&1";
  GameRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  // Waits for the game to end, so the files in its data directory can be checked as soon as this
  // function returns.
  int status = pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A port on 127.0.0.1 that nothing listens on.
int UnusedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the system to pick a free port, and getsockname below reads back which one it
  // chose.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    if (fd >= 0) close(fd);
    return 0;
  }
  int port = ntohs(addr.sin_port);
  close(fd);
  return port;
}

// Shared by both tests, which put a different directory in front of it: /app_config for the first
// address and /app_config_fallback for the fallback.
const char* const kRequest = "/com.wimo.demo.android.json?lang=en&cl=en-US&production_app_id=1442";

TEST(WimoGameConfig, LoadsTheConfigurationFromTheLocalBackendAndCachesIt) {
  tools::PublisherBackend backend(WIMO_BACKEND_CONFIGS);
  ASSERT_TRUE(backend.running());
  engine::testing::TempDir data;
  GameRun run = RunGame(backend.base(), data.path());

  EXPECT_EQ(run.exit_code, 0) << run.output;
  const std::string url = backend.base() + "/app_config" + kRequest;
  EXPECT_NE(run.output.find("Config loaded from: " + url), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Config failed to load"), std::string::npos) << run.output;
  std::vector<engine::testing::RecordedRequest> requests;
  for (auto& r : backend.server().Requests())
    if (r.path.starts_with("/app_config")) requests.push_back(r);  // not analytics
  // Exactly one request, so a retry or a second fetch during the run fails the test.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/app_config/com.wimo.demo.android.json");
  // The cached file must equal the served one byte for byte, so the game has to store the answer
  // as received, not written out anew.
  EXPECT_EQ(files::ReadFile(data.File("app_config.json")),
            files::ReadFile(std::string(WIMO_BACKEND_CONFIGS) + "/com.wimo.demo.android.json"));
  EXPECT_TRUE(files::Exists(data.File("app_config.xml")));
}

TEST(WimoGameConfig, PointedAtNothingAppliesThePackagedCopy) {
  const int port = UnusedPort();
  ASSERT_NE(port, 0);
  engine::testing::TempDir data;
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  GameRun run = RunGame(base, data.path());

  EXPECT_EQ(run.exit_code, 0) << run.output;
  // Seeing the fallback address in the log shows that the game tried it as well before it settled
  // for the embedded copy.
  EXPECT_NE(run.output.find("Loading config: " + base + "/app_config_fallback" + kRequest),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("Config loaded from: embedded"), std::string::npos) << run.output;
  // The embedded copy is applied without being saved, so the cache file appears only after a
  // download.
  EXPECT_FALSE(files::Exists(data.File("app_config.json")));
}

}  // namespace
