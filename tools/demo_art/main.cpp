// Writes the demo art as PNG files into a folder:
//   demo_art OUTPUT_DIR     writes OUTPUT_DIR/<name>.png for every sprite
//   demo_art --check        draws everything twice and checks the bytes match
//                           and decode again

#include <cstdio>
#include <string>

#include "demo_art.h"
#include "engine/core/file_util.h"
#include "engine/render/png_codec.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: demo_art OUTPUT_DIR | --check\n");
    return 2;
  }
  std::string arg = argv[1];
  auto first = demo_art::DrawAll();
  if (arg == "--check") {
    auto second = demo_art::DrawAll();
    for (size_t i = 0; i < first.size(); ++i) {
      std::string a = first[i].texture->EncodeToPNG(), b = second[i].texture->EncodeToPNG();
      engine::DecodedImage img = engine::PngCodec::Decode(a);
      if (a.empty() || a != b || !img.ok || img.pixels != first[i].texture->GetPixels32()) {
        std::fprintf(stderr, "demo_art: %s is not reproducible\n", first[i].name.c_str());
        return 1;
      }
    }
    std::printf("demo_art: %zu images reproducible\n", first.size());
    return 0;
  }
  if (!engine::files::CreateDirectories(arg)) {
    std::fprintf(stderr, "demo_art: cannot create %s\n", arg.c_str());
    return 1;
  }
  for (const auto& art : first) {
    std::string png = art.texture->EncodeToPNG();
    std::string path = engine::files::Join(arg, art.name + ".png");
    std::string error;
    if (png.empty() || !engine::files::WriteFileAtomic(path, png, &error)) {
      std::fprintf(stderr, "demo_art: writing %s failed: %s\n", path.c_str(), error.c_str());
      return 1;
    }
  }
  return 0;
}
