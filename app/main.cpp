// The game executable. Headless by default: loads the build list of an asset
// folder, runs its first scene for a number of frames with a fixed frame time,
// prints a one-line summary and exits. --validate checks every scene instead.
// --window shows the screen in an SDL window, with the mouse as the pointer
// and the mixed sources played through SDL audio; --screenshot writes the
// screen as PNG after a given frame; --scene starts from a named scene of the
// build list instead of the first.

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/stored_settings.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "engine/net/publisher_hosts.h"
#include "engine/net/web_request.h"
#include "engine/render/graphics.h"
#include "engine/render/png_codec.h"
#include "engine/render_hooks/render_hooks.h"
#include "engine/scene/build_list.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/sdl/sdl_audio_output.h"
#include "engine/standins/full_screen_activity/full_screen_activity.h"
#include "engine/standins/in_app_browser/in_app_browser_stand_in.h"
#include "game/legacy_import/saved_assets.h"
#include "game/objects/object_types.h"
#include "game/templates/template_types.h"
#include "game_startup.h"
#include "game_window.h"
#include "kit/ads/ad_services.h"
#include "kit/ads/networks/test_ads/test_ads_wrapper.h"
#include "kit/foundation/saved_data/http_error_report_transport.h"
#include "kit/startup/kit_startup.h"
#include "register_types.h"

namespace {

// A headless run gives up when the app stays paused this long (seconds).
constexpr double kMaxHeldSeconds = 600;
constexpr double kMaxSettleSeconds = 60;

// Waits until every web request sent so far has its answer; false when one
// still has none after kMaxSettleSeconds of wall time.
bool SettleNetwork() {
  const auto end =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(kMaxSettleSeconds);
  while (engine::WebRequest::UnsettledCount() > 0) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

struct Options {
  int frames = 300;
  float dt = 1.0f / 60.0f;
  std::string data_dir;
  std::string assets_dir;
  std::string input_file;
  std::string deeplink;
  std::string scene;
  bool verbose = false;
  bool validate = false;
  bool frames_given = false;
  bool window = false;
  bool test_ads = false;  // --test-ads
  std::string legacy_root;  // --legacy-root
  std::optional<int64_t> utc_start_ms;  // --utc-start; else the system's current time
  std::optional<uint32_t> seed;         // --seed; else from the system's entropy
  bool settle_network = false;          // --settle-network
  std::vector<std::pair<int, std::string>> screenshots;  // (frame, path)
};

void PrintHelp() {
  std::puts(
      "usage: wimo_game [options]\n"
      "  --frames N      frames to run headless (default 300)\n"
      "  --dt SECONDS    fixed frame time (default 1/60)\n"
      "  --data DIR      persistent data folder (default ./wimo_data)\n"
      "  --assets DIR    asset folder with build.json (default: the demo)\n"
      "  --input FILE    replay an input script (taps, presses, moves, releases at frames)\n"
      "  --deeplink URI  raise a deep link once the first scene has loaded\n"
      "  --scene NAME    after the first scene loads, go to scene NAME of the build list\n"
      "  --validate      check every scene of the build list, report errors and exit\n"
      "  --screenshot FRAME:PATH\n"
      "                  write the screen as PNG after frame FRAME (repeatable)\n"
      "  --window        show the game in a window (runs until closed, or\n"
      "                  for --frames frames when given)\n"
      "  --utc-start YYYY-MM-DDTHH:MM:SSZ\n"
      "                  the wall clock's start (default: the current UTC time)\n"
      "  --seed N        seed of the random source, 0 to 4294967295\n"
      "                  (default: drawn from the system's entropy)\n"
      "  --test-ads      serve ads from the test ad network, with short ad timers\n"
      "  --settle-network\n"
      "                  headless: before each frame, wait until every web request\n"
      "                  sent has its answer, so that answers land on the same frame\n"
      "                  on every run (at most 60 s a frame)\n"
      "  --legacy-root DIR\n"
      "                  read the earlier (Flash) version's files under DIR, as the\n"
      "                  tools' legacy_store writes them (the build's legacy_store\n"
      "                  folder holds the demo's; default: the device's paths)\n"
      "  --verbose       echo every log line to standard error\n"
      "  --help          this text\n"
      "publisher servers (for a local backend):");
  std::fputs(engine::PublisherHosts::OptionsHelp(), stdout);
}

template <typename T>
bool ParseNumber(const char* s, T* out) {
  const char* end = s + std::strlen(s);
  auto r = std::from_chars(s, end, *out);
  return r.ec == std::errc() && r.ptr == end;
}

// "YYYY-MM-DDTHH:MM:SSZ" as Unix milliseconds; nothing unless it is exactly
// that form with a real date and time.
std::optional<int64_t> ParseUtc(const std::string& s) {
  if (s.size() != 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' ||
      s[16] != ':' || s[19] != 'Z')
    return std::nullopt;
  auto field = [&](size_t at, size_t len, int* out) {
    for (size_t i = at; i < at + len; ++i)
      if (s[i] < '0' || s[i] > '9') return false;
    return ParseNumber(s.substr(at, len).c_str(), out);
  };
  int y, mo, d, h, mi, se;
  if (!field(0, 4, &y) || !field(5, 2, &mo) || !field(8, 2, &d) || !field(11, 2, &h) ||
      !field(14, 2, &mi) || !field(17, 2, &se))
    return std::nullopt;
  using namespace std::chrono;
  year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  if (!date.ok() || h > 23 || mi > 59 || se > 59) return std::nullopt;
  auto t = sys_days(date) + hours(h) + minutes(mi) + seconds(se);
  return duration_cast<milliseconds>(t.time_since_epoch()).count();
}

// A seed from the system's entropy, so every install draws its own numbers.
uint32_t EntropySeed() {
  std::random_device device;
  return static_cast<uint32_t>(device());
}

// The system clock, shifted so that it reads `start_ms` at construction.
class ShiftedSystemClock : public engine::Clock {
 public:
  explicit ShiftedSystemClock(int64_t start_ms) : shift_ms_(start_ms - system_.UtcMilliseconds()) {}
  double MonotonicSeconds() override { return system_.MonotonicSeconds(); }
  int64_t UtcMilliseconds() override { return system_.UtcMilliseconds() + shift_ms_; }

 private:
  engine::SystemClock system_;
  int64_t shift_ms_;
};

// Makes the data folder and checks that files can be written in it and in the
// engine's own sub-folder; its canonical absolute path, or nothing with `why`.
std::optional<std::string> PrepareDataFolder(const std::string& dir, std::string* why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path path = fs::absolute(dir, ec);
  if (ec) return *why = ec.message(), std::nullopt;
  fs::create_directories(path, ec);
  if (!fs::is_directory(path)) {
    *why = ec ? ec.message() : "not a folder";
    return std::nullopt;
  }
  path = fs::canonical(path, ec);
  if (ec) return *why = ec.message(), std::nullopt;
  fs::path own = path / engine::kEngineDataFolder;
  fs::create_directories(own, ec);
  if (!fs::is_directory(own)) {
    *why = "cannot make " + own.string() + ": " + (ec ? ec.message() : "not a folder");
    return std::nullopt;
  }
  for (const fs::path& d : {path, own}) {
    std::string probe = (d / (".write_check_" + std::to_string(::getpid()))).string();
    std::string error;
    if (!engine::files::WriteFileAtomic(probe, "", &error)) {
      *why = "cannot write in " + d.string() + ": " + error;
      return std::nullopt;
    }
    engine::files::Remove(probe);
  }
  return path.string();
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
      o->frames_given = true;
    } else if (a == "--dt") {
      if (!value(&v) || !ParseNumber(v, &o->dt) || !(o->dt > 0)) {
        std::fprintf(stderr, "wimo_game: --dt takes a positive number of seconds\n");
        return 2;
      }
    } else if (a == "--data") {
      if (!value(&v)) return 2;
      o->data_dir = v;
    } else if (a == "--assets") {
      if (!value(&v)) return 2;
      o->assets_dir = v;
    } else if (a == "--deeplink") {
      if (!value(&v)) return 2;
      o->deeplink = v;
    } else if (a == "--input") {
      if (!value(&v)) return 2;
      o->input_file = v;
    } else if (a == "--scene") {
      if (!value(&v)) return 2;
      o->scene = v;
    } else if (a == "--validate") {
      o->validate = true;
    } else if (a == "--verbose") {
      o->verbose = true;
    } else if (a == "--settle-network") {
      o->settle_network = true;
    } else if (engine::PublisherHosts::IsOption(a)) {
      std::string error;
      if (!value(&v)) return 2;
      if (!engine::PublisherHosts::ApplyOption(a, v, &error)) {
        std::fprintf(stderr, "wimo_game: %s\n", error.c_str());
        return 2;
      }
    } else if (a == "--window") {
      o->window = true;
    } else if (a == "--utc-start") {
      if (!value(&v) || !(o->utc_start_ms = ParseUtc(v))) {
        std::fprintf(stderr, "wimo_game: --utc-start takes a UTC time as YYYY-MM-DDTHH:MM:SSZ\n");
        return 2;
      }
    } else if (a == "--seed") {
      uint32_t seed = 0;
      if (!value(&v) || !ParseNumber(v, &seed)) {
        std::fprintf(stderr, "wimo_game: --seed takes a whole number from 0 to 4294967295\n");
        return 2;
      }
      o->seed = seed;
    } else if (a == "--test-ads") {
      o->test_ads = true;
    } else if (a == "--legacy-root") {
      if (!value(&v)) return 2;
      o->legacy_root = v;
    } else if (a == "--screenshot") {
      if (!value(&v)) return 2;
      std::string spec = v;
      size_t colon = spec.find(':');
      int frame = 0;
      if (colon == std::string::npos || colon + 1 >= spec.size() ||
          !ParseNumber(spec.substr(0, colon).c_str(), &frame) || frame < 1) {
        std::fprintf(stderr, "wimo_game: --screenshot takes FRAME:PATH with FRAME >= 1\n");
        return 2;
      }
      o->screenshots.emplace_back(frame, spec.substr(colon + 1));
    } else {
      std::fprintf(stderr, "wimo_game: unknown option %s (see --help)\n", a.c_str());
      return 2;
    }
  }
  if (!o->window || o->frames_given)
    for (auto& [frame, path] : o->screenshots)
      if (frame > o->frames) {
        std::fprintf(stderr, "wimo_game: screenshot frame %d is after the last frame (%d)\n", frame,
                     o->frames);
        return 2;
      }
  return 0;
}

// Writes the screen target as PNG; false (with a message) on failure.
bool WriteScreenshot(const std::string& path) {
  const engine::RenderTexture& screen = engine::Graphics::screen();
  std::string error;
  std::string png =
      engine::PngCodec::Encode(screen.width(), screen.height(), screen.data(), &error);
  std::string parent = engine::files::ParentPath(path);
  if (!png.empty() && !parent.empty()) engine::files::CreateDirectories(parent);
  if (png.empty() || !engine::files::WriteFileAtomic(path, png, &error)) {
    std::fprintf(stderr, "wimo_game: screenshot %s failed: %s\n", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

// Checks of the game's own rules on the scenes of the build list, beyond what
// the engine checks (whose errors are reported by SceneManager::Validate).
std::vector<std::string> CheckGameScenes(const std::string& assets_dir) {
  using namespace engine;
  std::vector<std::string> problems;
  std::string why;
  auto list = BuildList::Load(assets_dir, &why);
  if (!list) return problems;
  SceneManager::SetBuildList(*list, assets_dir);
  for (const auto& entry : list->scenes()) {
    std::vector<std::string> ignored;  // already reported by the engine's validation
    if (auto scene = SceneManager::ReadScene(entry, &ignored)) {
      for (auto& p : game::CheckTemplateScene(*scene)) problems.push_back(std::move(p));
      for (auto& p : game::CheckButtonMessages(*scene)) problems.push_back(std::move(p));
    }
  }
  return problems;
}

// The demo folder: beside the executable when installed, else in the source tree.
std::string DefaultAssets(const char* argv0) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = fs::canonical("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0, ec);
  for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
    fs::path candidate = dir / "assets" / "demo";
    if (fs::exists(candidate / "build.json", ec)) return candidate.string();
    if (dir == dir.parent_path()) break;
  }
  return WIMO_DEMO_ASSETS;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  int rc = ParseArgs(argc, argv, &opt);
  if (rc < 0) return 0;
  if (rc > 0) return rc;

  using namespace engine;
  if (opt.assets_dir.empty()) opt.assets_dir = DefaultAssets(argv[0]);
  app::RegisterGame();

  if (opt.validate) {
    std::vector<std::string> problems = SceneManager::Validate(opt.assets_dir);
    for (auto& p : CheckGameScenes(opt.assets_dir)) problems.push_back(std::move(p));
    for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    std::printf("wimo_game: %s: %zu error%s\n", opt.assets_dir.c_str(), problems.size(),
                problems.size() == 1 ? "" : "s");
    return problems.empty() ? 0 : 1;
  }

  if (opt.data_dir.empty()) opt.data_dir = "wimo_data";
  std::string why;
  std::optional<std::string> data = PrepareDataFolder(opt.data_dir, &why);
  if (!data) {
    std::fprintf(stderr, "wimo_game: cannot use the data folder %s: %s\n", opt.data_dir.c_str(),
                 why.c_str());
    return 1;
  }
  Application::SetPersistentDataPath(*data);
  StoredSettings::Reload();
  Application::SetLogEcho(opt.verbose);
  // Play in a window runs on the system's clock; a headless run on a clock
  // that moves by --dt a frame, so it does not depend on the machine's speed.
  int64_t start_ms = opt.utc_start_ms ? *opt.utc_start_ms : SystemClock().UtcMilliseconds();
  if (!opt.window) Time::SetClock(std::make_shared<ManualClock>(start_ms));
  else if (opt.utc_start_ms) Time::SetClock(std::make_shared<ShiftedSystemClock>(start_ms));
  else Time::SetClock(std::make_shared<SystemClock>());
  Random::InitState(opt.seed ? *opt.seed : EntropySeed());
  // Local times (dates shown, regrowth times stored) follow the system's zone.
  Time::SetTimeZone(std::make_shared<SystemTimeZone>());

  InputScript script;
  if (!opt.input_file.empty()) {
    std::string why;
    if (!InputScript::Load(opt.input_file, &script, &why)) {
      std::fprintf(stderr, "wimo_game: --input: %s\n", why.c_str());
      return 2;
    }
  }

  int errors = 0;
  bool starting = true;
  std::vector<std::string> start_errors;  // said on a failed start even without --verbose
  Application::logMessageReceived.Add(
      [&](const std::string& message, const std::string&, LogType t) {
        if (t != LogType::Error && t != LogType::Exception && t != LogType::Assert) return;
        ++errors;
        if (starting) start_errors.push_back(message);
      });

  World world;
  game::SavedAssets::root_prefix = opt.legacy_root;
  std::function<void()> before_first_scene;
  if (opt.test_ads)
    before_first_scene = [] {
      Application::AddStartupHook(engine::StartupStage::BeforeFirstScene,
                                  WimoWORKS::KitStartup::HOOK_AD_ADAPTERS,
                                  [] {
                                    // The test network serves this run alone.
                                    WimoWORKS::AdServices::unintialized_ad_services.clear();
                                    WimoWORKS::TestAdsWrapper::RegisterForThisRun();
                                  });
    };
  if (!app::StartGame(opt.assets_dir, before_first_scene)) {
    if (!opt.verbose)
      for (const std::string& e : start_errors) std::fprintf(stderr, "  %s\n", e.c_str());
    world.Shutdown();
    return 1;
  }
  starting = false;
  if (!opt.scene.empty() && !SceneManager::LoadScene(opt.scene)) {
    std::fprintf(stderr, "wimo_game: could not load scene '%s'\n", opt.scene.c_str());
    world.Shutdown();
    return 1;
  }
  if (!opt.deeplink.empty()) Application::RaiseDeepLink(opt.deeplink);
  script.Attach();
  int failed_shots = 0;
  std::string shown = SceneManager::GetActiveScene().name();
  auto after_frame = [&](int frame) {
    // One line per scene change, so runs can be checked for the way they took.
    const std::string& now = SceneManager::GetActiveScene().name();
    if (now != shown) {
      shown = now;
      std::printf("wimo_game: frame %d shows scene '%s'\n", frame, shown.c_str());
    }
    for (auto& [f, path] : opt.screenshots)
      if (f == frame && !WriteScreenshot(path)) ++failed_shots;
  };
  if (opt.window) {
    GameWindow window;
    std::string error;
    if (!window.Open(Screen::width(), Screen::height(), Application::productName(), &error)) {
      std::fprintf(stderr, "wimo_game: cannot open a window: %s\n", error.c_str());
      world.Shutdown();
      return 1;
    }
    SdlAudioOutput audio;  // closed before the window quits SDL
    if (!audio.Open(&error)) Debug::LogWarning("wimo_game: no sound: " + error);
    double last = window.Seconds();
    // Frames count real frames only: while a full-screen activity holds the
    // game, events keep coming and its card shows over the last picture.
    int frame = 0;
    while (window.PumpEvents() && (!opt.frames_given || frame < opt.frames)) {
      double now = window.Seconds();
      float dt = static_cast<float>(now - last);
      last = now;
      if (!(dt > 0)) dt = opt.dt;
      if (dt > Time::maximumDeltaTime()) dt = Time::maximumDeltaTime();
      int before = Time::frameCount();
      world.Step(dt);
      if (Time::frameCount() != before) {
        audio.Pump(dt);
        after_frame(++frame);
      }
      window.Present(Graphics::screen(), standins::FullScreenActivity::IsHeld());
      if (world.hasShutDown()) break;
    }
  } else {
    // --frames and --screenshot count real frames, as the input script does;
    // held steps (the app paused) move the clocks but are no frame.
    int frame = 0;
    double held_seconds = 0;
    while (frame < opt.frames && !world.hasShutDown()) {
      if (opt.settle_network && !SettleNetwork()) {
        std::fprintf(stderr, "wimo_game: a web request had no answer after %.0f s; stopping\n",
                     kMaxSettleSeconds);
        ++errors;
        break;
      }
      int before = Time::frameCount();
      world.Step(opt.dt);
      if (Time::frameCount() != before) {
        held_seconds = 0;
        after_frame(++frame);
      } else if ((held_seconds += opt.dt) > kMaxHeldSeconds) {
        std::fprintf(stderr, "wimo_game: the app stayed paused for %.0f s; stopping\n",
                     kMaxHeldSeconds);
        ++errors;
        break;
      }
    }
  }
  size_t objects = world.objectCount();
  world.Shutdown();

  std::printf(
      "wimo_game: ran %d frames (%.2f s of game time) in scene '%s', %zu objects, %d errors\n",
      Time::frameCount(), Time::unscaledTime(), SceneManager::GetActiveScene().name().c_str(),
      objects, errors);
  return errors == 0 && failed_shots == 0 ? 0 : 1;
}
