// The game executable's built-in analytics events, end to end: a headless
// run on the map against the local publisher backend, with scripted taps and
// a scripted pause, read back from the backend's listing of what it received.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/net/web_request.h"
#include "engine/testing/test_world.h"
#include "publisher_backend.h"

namespace {

int RunGame(const std::string& args, std::string* output) {
  std::string command = "'";
  command += WIMO_GAME;
  command += "' ";
  command += args;
  command += " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, n);
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WimoGameDefaultEvents, AMapRunWithTapsAndAPauseDeliversEveryBuiltInEvent) {
  tools::PublisherBackend backend(WIMO_BACKEND_CONFIGS);
  ASSERT_TRUE(backend.running());
  engine::testing::TempDir data;
  // Started by --scene, the map has no game manager to walk on with: it stays
  // for the 70 s of play at 60 frames a second (the pause adds 3 s that are
  // no frames), past the first minute's frame rate and the map's 15 s.
  std::string args = "--scene Map --frames 4200 --utc-start 2026-01-01T00:00:00Z --seed 7";
  args += " --data '";
  args += data.path();
  args += "' --local-backend '";
  args += backend.base();
  args += "' --input '";
  args += WIMO_APP_INPUT;
  args += "/map_taps_and_pause.txt'";
  std::string output;
  ASSERT_EQ(RunGame(args, &output), 0) << output;
  EXPECT_NE(output.find("in scene 'Map'"), std::string::npos) << output;

  engine::WebRequest listing = engine::WebRequest::Get(backend.base() + "/recorded/posts");
  listing.Send();
  ASSERT_TRUE(listing.Wait(10));
  nlohmann::json posts = nlohmann::json::parse(listing.text(), nullptr, false);
  ASSERT_TRUE(posts.is_array()) << listing.text();
  std::map<std::string, std::vector<nlohmann::json>> byName;
  for (const auto& post : posts) {
    if (post["path"] != "/api/v1/track") continue;
    nlohmann::json body = nlohmann::json::parse(post["body"].get<std::string>(), nullptr, false);
    ASSERT_FALSE(body.is_discarded()) << post["body"];
    for (const auto& r : body["records"]) byName[r["value"].value("ev", "")].push_back(r["value"]);
  }
  for (const char* name : {"first_open", "app_open", "app_config", "wimopulse_config",
                           "session_start", "fps", "fps_location", "gameplay_time"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(byName[name].size(), 1u) << listing.text();
  }
  if (byName["fps"].size() == 1) {
    const nlohmann::json& ep = byName["fps"][0]["ep"];
    EXPECT_EQ(ep["t"], "60");
    EXPECT_EQ(ep["sf"], "60");
    EXPECT_EQ(ep["mf"], "60");
  }
  if (byName["fps_location"].size() == 1) {
    EXPECT_EQ(byName["fps_location"][0]["ep"], (nlohmann::json{{"n", "Map"}, {"f", "60"}}));
  }
  // The pause comes in frame 1200's input phase, after 1,199 frames of play:
  // 19.98 s, sent as whole seconds.
  if (byName["gameplay_time"].size() == 1) {
    EXPECT_EQ(byName["gameplay_time"][0]["ep"]["c"], "19");
  }
}

}  // namespace
