// The game executable. Headless by default: runs the demo for a number of
// frames with a fixed frame time, prints a one-line summary and exits.

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

struct Options {
  int frames = 300;
  float dt = 1.0f / 60.0f;
  std::string data_dir;
  bool verbose = false;
};

void PrintHelp() {
  std::puts(
      "usage: wimo_game [options]\n"
      "  --frames N      frames to run headless (default 300)\n"
      "  --dt SECONDS    fixed frame time (default 1/60)\n"
      "  --data DIR      persistent data folder (default ./wimo_data)\n"
      "  --verbose       echo every log line to standard error\n"
      "  --help          this text");
}

template <typename T>
bool ParseNumber(const char* s, T* out) {
  const char* end = s + std::strlen(s);
  auto r = std::from_chars(s, end, *out);
  return r.ec == std::errc() && r.ptr == end;
}

// Returns 0 on success, 2 on a bad command line, -1 after --help.
int ParseArgs(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char** v) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "wimo_game: %s needs a value\n", a.c_str());
        return false;
      }
      *v = argv[++i];
      return true;
    };
    const char* v = nullptr;
    if (a == "--help" || a == "-h") {
      PrintHelp();
      return -1;
    } else if (a == "--frames") {
      if (!value(&v) || !ParseNumber(v, &o->frames) || o->frames < 0) {
        std::fprintf(stderr, "wimo_game: --frames takes a whole number of frames\n");
        return 2;
      }
    } else if (a == "--dt") {
      if (!value(&v) || !ParseNumber(v, &o->dt) || !(o->dt > 0)) {
        std::fprintf(stderr, "wimo_game: --dt takes a positive number of seconds\n");
        return 2;
      }
    } else if (a == "--data") {
      if (!value(&v)) return 2;
      o->data_dir = v;
    } else if (a == "--verbose") {
      o->verbose = true;
    } else {
      std::fprintf(stderr, "wimo_game: unknown option %s (see --help)\n", a.c_str());
      return 2;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  int rc = ParseArgs(argc, argv, &opt);
  if (rc < 0) return 0;
  if (rc > 0) return rc;

  using namespace engine;
  if (opt.data_dir.empty()) opt.data_dir = (std::filesystem::current_path() / "wimo_data").string();
  std::error_code ec;
  std::filesystem::create_directories(opt.data_dir, ec);
  Application::SetPersistentDataPath(opt.data_dir);
  Application::SetLogEcho(opt.verbose);
  auto clock = std::make_shared<ManualClock>();
  Time::SetClock(clock);

  int errors = 0;
  Application::logMessageReceived.Add([&](const std::string&, const std::string&, LogType t) {
    if (t == LogType::Error || t == LogType::Exception || t == LogType::Assert) ++errors;
  });

  World world;
  world.Run(opt.frames, opt.dt);
  size_t objects = world.objectCount();
  world.Shutdown();

  std::printf("wimo_game: ran %d frames (%.2f s of game time), %zu objects, %d errors\n",
              Time::frameCount(), Time::unscaledTime(), objects, errors);
  return errors == 0 ? 0 : 1;
}
