// The game executable's analytics client against the local publisher
// backend, and against nothing.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/net/web_request.h"
#include "engine/testing/test_world.h"
#include "publisher_backend.h"

namespace {

int RunGame(const std::string& backend, const std::string& data_dir, std::string* output) {
  std::string command = std::string("'") + WIMO_GAME + "' --frames 120 --dt 0.1" + " --data '" +
                        data_dir + "' --local-backend '" + backend + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, n);
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int UnusedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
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

TEST(WimoGameAnalytics, DownloadsItsConfigurationAndDeliversTheConfigurationEvent) {
  tools::PublisherBackend backend(WIMO_BACKEND_CONFIGS);
  ASSERT_TRUE(backend.running());
  engine::testing::TempDir data;
  std::string output;
  EXPECT_EQ(RunGame(backend.base(), data.path(), &output), 0) << output;

  engine::WebRequest listing = engine::WebRequest::Get(backend.base() + "/recorded/posts");
  listing.Send();
  ASSERT_TRUE(listing.Wait(10));
  nlohmann::json posts = nlohmann::json::parse(listing.text(), nullptr, false);
  ASSERT_TRUE(posts.is_array()) << listing.text();
  ASSERT_FALSE(posts.empty()) << listing.text();
  // Every record of every batch (a record tracked after the first batch left
  // goes in the next one), in the order sent.
  std::vector<nlohmann::json> records;
  std::vector<std::string> names;
  for (const auto& post : posts) {
    EXPECT_EQ(post["path"], "/api/v1/track");
    nlohmann::json body = nlohmann::json::parse(post["body"].get<std::string>(), nullptr, false);
    ASSERT_FALSE(body.is_discarded());
    for (const auto& r : body["records"]) {
      // The ad networks' load events come when their loads do; set them aside.
      if (r["value"].value("ev", "") == "ad_load") continue;
      records.push_back(r["value"]);
      names.push_back(r["value"].value("ev", ""));
    }
  }
  // The first run's lifecycle events, each once. Batches are posted side by
  // side and may arrive in any order, so the order is read from the records'
  // times, not from the order the backend saw them.
  ASSERT_EQ(names.size(), 4u) << listing.text();
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"app_config", "app_open", "first_open",
                                              "wimopulse_config"}));
  auto at = [&](const std::string& name) {
    return std::find(names.begin(), names.end(), name) - names.begin();
  };
  const auto time_of = [&](const std::string& name) {
    return std::stoll(records[at(name)].value("t", "0"));
  };
  EXPECT_LE(time_of("first_open"), time_of("app_open"));
  EXPECT_LE(time_of("app_open"), time_of("app_config"));
  EXPECT_LE(time_of("app_open"), time_of("wimopulse_config"));
  const auto& event = records[at("wimopulse_config")];
  EXPECT_EQ(event["ep"]["u"], backend.base() +
                                  "/api/v1/config?bundle_id=com.wimo.demo&app_id=682&"
                                  "platform=android&cl=en-US");
  EXPECT_EQ(event["ists"], "google-play");
}

TEST(WimoGameAnalytics, PointedAtNothingEndsCleanlyWithoutABatch) {
  const int port = UnusedPort();
  ASSERT_NE(port, 0);
  engine::testing::TempDir data;
  std::string output;
  EXPECT_EQ(RunGame("http://127.0.0.1:" + std::to_string(port), data.path(), &output), 0) << output;
  EXPECT_NE(output.find(", 0 errors"), std::string::npos) << output;
}

}  // namespace
