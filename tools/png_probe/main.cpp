// Checks one pixel of a PNG file, for tests of the game's screenshots.
// usage: wimo_png_probe [--differs] FILE X Y RRGGBB [TOLERANCE]
// X and Y count from the bottom-left pixel. Exit 0 when the pixel's red,
// green and blue are each within TOLERANCE (default 8) of RRGGBB (with
// --differs: when they are not), 1 otherwise, 2 on bad arguments or files.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/file_util.h"
#include "engine/render/png_codec.h"

int main(int argc, char** argv) {
  int i = 1;
  bool differs = false;
  if (i < argc && std::strcmp(argv[i], "--differs") == 0) {
    differs = true;
    ++i;
  }
  if (argc - i < 4 || argc - i > 5) {
    std::fprintf(stderr, "usage: wimo_png_probe [--differs] FILE X Y RRGGBB [TOLERANCE]\n");
    return 2;
  }
  const char* file = argv[i];
  const int x = std::atoi(argv[i + 1]);
  const int y = std::atoi(argv[i + 2]);
  const unsigned long rgb = std::strtoul(argv[i + 3], nullptr, 16);
  const int tolerance = argc - i == 5 ? std::atoi(argv[i + 4]) : 8;
  auto bytes = engine::files::ReadFile(file);
  if (!bytes) {
    std::fprintf(stderr, "wimo_png_probe: cannot read %s\n", file);
    return 2;
  }
  engine::DecodedImage img = engine::PngCodec::Decode(*bytes);
  if (!img.ok || x < 0 || y < 0 || x >= img.width || y >= img.height) {
    std::fprintf(stderr, "wimo_png_probe: %s: %s\n", file,
                 img.ok ? "pixel outside the image" : img.error.c_str());
    return 2;
  }
  const engine::Color32 p = img.pixels[static_cast<size_t>(y) * img.width + x];
  const int want[3] = {int(rgb >> 16 & 255), int(rgb >> 8 & 255), int(rgb & 255)};
  const int got[3] = {p.r, p.g, p.b};
  bool near = true;
  for (int c = 0; c < 3; ++c) near = near && std::abs(want[c] - got[c]) <= tolerance;
  std::printf("wimo_png_probe: %s (%d, %d) = %02X%02X%02X, %s %06lX\n", file, x, y, p.r, p.g, p.b,
              near ? "matches" : "differs from", rgb);
  return near != differs ? 0 : 1;
}
