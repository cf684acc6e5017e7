// The demo's integration self-tests on the console page: a run from the intro
// against the local publisher backend opens the console by script and, after
// the 35 s run, every entry is green or yellow and the tab's mark is gone
// (only the all-passed state clears a red mark). The run is the same on every
// machine and load: a fixed clock start and seed, and every backend answer
// waited for before the next frame (the A/B assignment, for one, is seeded
// from the clock at the frame the configuration lands).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/file_util.h"
#include "engine/render/png_codec.h"
#include "engine/testing/test_world.h"
#include "publisher_backend.h"

namespace {

int RunCommand(const std::string& command, std::string* output) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Counts {
  int red = 0, green = 0, yellow = 0;
};

// Pixels near pure red, green and the warning yellow in a rectangle given
// from the top-left corner.
Counts CountColours(const engine::DecodedImage& img, int x0, int top0, int x1, int top1) {
  Counts c;
  for (int top = top0; top < top1; ++top)
    for (int x = x0; x < x1; ++x) {
      const engine::Color32 p = img.pixels[size_t(img.height - 1 - top) * img.width + x];
      auto near = [&](int r, int g, int b) {
        return std::abs(p.r - r) < 40 && std::abs(p.g - g) < 40 && std::abs(p.b - b) < 40;
      };
      if (near(255, 0, 0)) ++c.red;
      if (near(0, 255, 0)) ++c.green;
      if (near(255, 235, 4)) ++c.yellow;
    }
  return c;
}

TEST(WimoGameIntegrationTests, TheDemoRunEndsWithAllIntegrationTestsPassed) {
  tools::PublisherBackend backend(WIMO_BACKEND_CONFIGS);
  ASSERT_TRUE(backend.running());
  engine::testing::TempDir dir;
  const std::string shot = dir.path() + "/integration_tests.png";
  std::string output;
  const std::string command = std::string("'") + WIMO_GAME +
                              "' --utc-start 2026-01-01T00:00:00Z --seed 625341585 --settle-network"
                              " --frames 2300 --assets '" +
                              WIMO_GAME_ASSETS + "' --data '" + dir.path() +
                              "/data' --local-backend '" + backend.base() + "' --input '" +
                              WIMO_GAME_INPUT + "' --screenshot 2290:'" + shot + "'";
  ASSERT_EQ(RunCommand(command, &output), 0) << output;
  auto bytes = engine::files::ReadFile(shot);
  ASSERT_TRUE(bytes) << output;
  const engine::DecodedImage img = engine::PngCodec::Decode(*bytes);
  ASSERT_TRUE(img.ok) << img.error;
  ASSERT_EQ(img.width, 1024);
  ASSERT_EQ(img.height, 768);
  // The entries: thirteen tests and the flags report, none red.
  const Counts entries = CountColours(img, 205, 100, 1000, 462);
  EXPECT_EQ(entries.red, 0);
  EXPECT_GT(entries.green, 2000);
  // The Integration tests button carries no mark.
  const Counts mark = CountColours(img, 172, 306, 190, 324);
  EXPECT_EQ(mark.red + mark.yellow, 0);
}

}  // namespace
