// The game executable against the local publisher backend: a scripted run
// opens the developer console on the title and shows the Ads, Stats and A/B
// tabs and the tabs of the analytics client and the own ad network, filled
// from the backend's configuration, the ad services and the analytics client.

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

// Returns the game's exit code, or -1 when it could not be started through the pipe or did not
// exit normally. The output is appended to the caller's string, not replaced.
int RunGame(const std::string& args, std::string* output) {
  const std::string command = std::string("'") + WIMO_GAME + "' " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The RGB of a pixel counted from the bottom left, as "RRGGBB"; "" when unreadable.
std::string Pixel(const std::string& file, int x, int y) {
  auto bytes = engine::files::ReadFile(file);
  if (!bytes) return "";
  engine::DecodedImage img = engine::PngCodec::Decode(*bytes);
  if (!img.ok || x < 0 || y < 0 || x >= img.width || y >= img.height) return "";
  // Rows are stored from the bottom up, so y needs no flipping. In an image 1024 wide, (834, 465)
  // is index 465 * 1024 + 834 = 476994.
  const engine::Color32 p = img.pixels[static_cast<size_t>(y) * img.width + x];
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", p.r, p.g, p.b);
  return text;
}

// Compares two "RRGGBB" colours channel by channel, each within the tolerance. Against a wanted
// FF, a channel of EB differs by 20 and passes, while E0 differs by 31 and fails.
bool Near(const std::string& got, const std::string& want, int tolerance = 24) {
  // Catches the "" that Pixel returns for an unreadable shot, on which std::stoi would throw
  // instead of letting the probe fail with its message.
  if (got.size() != 6) return false;
  for (int c = 0; c < 3; ++c) {
    const int g = std::stoi(got.substr(size_t(c) * 2, 2), nullptr, 16);
    const int w = std::stoi(want.substr(size_t(c) * 2, 2), nullptr, 16);
    if (std::abs(g - w) > tolerance) return false;
  }
  return true;
}

TEST(WimoGameConsoleTabs, TheScriptedConsoleShowsEveryTabFilled) {
  tools::PublisherBackend backend(WIMO_BACKEND_CONFIGS);
  ASSERT_TRUE(backend.running());
  engine::testing::TempDir dir;
  const std::string shots = dir.path() + "/shots/";
  std::string output;
  // The input script and the screenshot frames depend on each other: the shots are taken 16 frames
  // apart, from 148 to 212, and the run lasts 215 frames so that the last one is included.
  // Changing the script's timing means moving these numbers too.
  const std::string args =
      std::string("--utc-start 2026-01-01T00:00:00Z --seed 625341585 --assets '") +
      WIMO_BUILD_ASSETS + "' --local-backend '" + backend.base() +
      "' --scene Title --frames 215 --data '" + dir.path() + "/data' --input '" + WIMO_DEMO_INPUT +
      "/console_tabs.txt' --screenshot 148:" + shots + "ads.png --screenshot 164:" + shots +
      "stats.png --screenshot 180:" + shots + "ab.png --screenshot 196:" + shots +
      "pulse.png --screenshot 212:" + shots + "own_ads.png";
  // Stops the test on a failed run, since the probes below would otherwise only report missing
  // pictures.
  ASSERT_EQ(RunGame(args, &output), 0) << output;
  const struct {
    const char* shot;
    int x, y;
    const char* rgb;
    const char* what;
  } probes[] = {
      {"ads.png", 834, 465, "00FF00", "the first ad row's state button reads Loaded on green"},
      {"ads.png", 932, 465, "FFFFFF", "its network switch is white (enabled)"},
      {"ads.png", 834, 327, "FFFFFF",
       "SuperAwesome's state button is white (empty: the demo configuration has no key for it)"},
      {"stats.png", 600, 318, "1A1A1F", "the Stats list is shown"},
      {"ab.png", 600, 448, "333842", "the first A/B test row"},
      {"ab.png", 600, 411, "2B2E38", "its first variant row, expanded"},
      {"pulse.png", 600, 506, "2E2E33", "the first event rule row of the analytics tab"},
      {"pulse.png", 990, 93, "474C5C", "a later rule row's copy button"},
      {"own_ads.png", 225, 556, "00FF00", "the campaign capping switch from the configuration"},
      {"own_ads.png", 300, 501, "FFFFFF", "the interstitial button: no cached interstitial"},
  };
  // Uses EXPECT, so one wrong pixel does not hide the rest, and the message gives the colour found
  // beside the one wanted. A changed console layout moves these coordinates, which are counted
  // from the bottom left.
  for (const auto& p : probes) {
    const std::string got = Pixel(shots + p.shot, p.x, p.y);
    EXPECT_TRUE(Near(got, p.rgb)) << p.shot << " (" << p.x << ", " << p.y << ") = " << got
                                  << ", want " << p.rgb << ": " << p.what;
  }
}

}  // namespace
