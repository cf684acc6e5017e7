#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/png_codec.h"
#include "engine/testing/test_world.h"

using namespace engine;

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

Color32 At(const DecodedImage& img, int x, int y) {
  return img.pixels[size_t(y) * img.width + x];
}

// Runs the interface scene (its overlay: a caption, a toggle, a start button
// and a scrolling level list) with an input script, writing two screenshots.
// The script starts a second in.
TEST(DemoOverlayTest, OverlayShowsAndAnswersScriptedInput) {
  engine::testing::TempDir dir;
  Write(dir.File("input.txt"),
        "mouse\n"
        "70 tap 799 45\n"     // the sound toggle: off
        "80 press 150 100\n"  // drag the level list up
        "81 move 150 120\n"
        "82 move 150 160\n"
        "83 move 150 200\n"
        "84 move 150 240\n"
        "85 release 150 240\n"
        "95 press 924 45\n"  // hold the start button
        "100 release 924 45\n");
  const std::string cmd =
      std::string(WIMO_GAME_EXE) + " --local-backend http://127.0.0.1:9 --assets " +
      WIMO_DEMO_COPY + " --scene Interface --data " + dir.File("data") + " --frames 105 --input " +
      dir.File("input.txt") + " --screenshot 62:" + dir.File("before.png") +
      " --screenshot 96:" + dir.File("after.png") + " > " + dir.File("out.txt") + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << Read(dir.File("out.txt"));
  EXPECT_NE(Read(dir.File("out.txt")).find("0 errors"), std::string::npos)
      << Read(dir.File("out.txt"));
  const DecodedImage before = PngCodec::Decode(Read(dir.File("before.png")));
  const DecodedImage after = PngCodec::Decode(Read(dir.File("after.png")));
  ASSERT_TRUE(before.ok && after.ok);
  ASSERT_EQ(before.width, 1024);

  // The caption: white and yellow glyph pixels at the top left.
  int white = 0, yellow = 0;
  for (int y = 768 - 64; y < 768 - 20; ++y)
    for (int x = 20; x < 540; ++x) {
      const Color32 c = At(before, x, y);
      white += c.r > 240 && c.g > 240 && c.b > 240;
      yellow += c.r > 240 && c.g > 200 && c.b < 120;
    }
  EXPECT_GT(white, 300);
  EXPECT_GT(yellow, 300);
  // The toggle's check mark is shown, then gone after the tap.
  EXPECT_GT(At(before, 799, 45).g, 150);
  EXPECT_LT(At(before, 799, 45).r, 100);
  EXPECT_EQ(At(after, 799, 45), (Color32{255, 255, 255, 255}));
  // The held button is darker than at rest.
  EXPECT_LT(At(after, 860, 30).b + 20, At(before, 860, 30).b);
  // The list scrolled: its rows moved.
  int moved = 0;
  for (int y = 20; y < 320; ++y)
    for (int x = 20; x < 280; ++x) moved += !(At(before, x, y) == At(after, x, y));
  EXPECT_GT(moved, 2000);
  // Outside the overlay the scene is unchanged.
  EXPECT_EQ(At(before, 512, 400), At(after, 512, 400));
}

}  // namespace
