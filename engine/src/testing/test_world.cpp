/*
 * Sets up an isolated engine world for a test, with a temporary folder, a manual clock, seeded
 * random numbers and captured logs. Boot clears static state and points it at this world before
 * creating the World object. Step and StepSeconds drive the frames, and Restart imitates a new
 * process that finds the old files still in place.
 */
#include "engine/testing/test_world.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/static_reset.h"
#include "engine/core/stored_settings.h"
#include "engine/core/tasks.h"
#include "engine/core/timers.h"

namespace engine::testing {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "wimo_test_XXXXXX").string();
  // mkdtemp writes the chosen name over the X characters in tmpl itself.
  char* made = ::mkdtemp(tmpl.data());
  path_ = made ? made : tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

LogCapture::LogCapture() {
  // The handler captures this, so it has to be removed before the object dies.
  handle_ = Application::logMessageReceived.Add(
      [this](const std::string& m, const std::string& s, LogType t) {
        entries_.push_back({m, s, t});
      });
}

LogCapture::~LogCapture() { Application::logMessageReceived.Remove(handle_); }

std::vector<std::string> LogCapture::Messages() const {
  std::vector<std::string> out;
  for (auto& e : entries_) out.push_back(e.message);
  return out;
}

bool LogCapture::Contains(const std::string& fragment) const {
  for (auto& e : entries_)
    if (e.message.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogType type) const {
  int n = 0;
  for (auto& e : entries_) n += e.type == type ? 1 : 0;
  return n;
}

TestWorld::TestWorld(uint32_t seed) : seed_(seed) {
  std::filesystem::create_directories(dataPath());
  Boot();
}

void TestWorld::Boot() {
  // What an earlier test (or world) left in static classes goes first.
  ResetAllStatics();
  Timers::Reset();
  clock_ = std::make_shared<ManualClock>();
  Time::SetClock(clock_);
  Application::SetPersistentDataPath(dataPath());
  StoredSettings::SetFilePath(dir_.path() + "/stored_settings.json");
  // Has to follow SetFilePath, so that the settings come from this world's file.
  StoredSettings::Reload();
  Random::InitState(seed_);
  Screen::Reset();
  MainThread::Clear();
  // Capture starts before the world is built, so messages logged during its construction are
  // recorded.
  logs_ = std::make_unique<LogCapture>();
  world_ = std::make_unique<World>();
}

TestWorld::~TestWorld() {
  Timers::Reset();
  // The world goes before the logs, so whatever it logs while shutting down still has a listener.
  world_.reset();
  logs_.reset();
  Application::Reset();
  ResetAllStatics();
}

void TestWorld::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) world_->Step(dt);
}

void TestWorld::StepSeconds(float seconds, float dt) {
  // Counted here, not on the frame clock, so held steps count too.
  double passed = 0;
  // The margin absorbs float rounding: ten steps of 0.7f add up to 6.99999988, which would
  // otherwise cause an eleventh step for 7 seconds.
  double end = static_cast<double>(seconds) - 1e-6;
  while (passed < end && !world_->hasShutDown()) {
    world_->Step(dt);
    passed += dt;
  }
}

void TestWorld::Restart() {
  if (!world_->hasShutDown()) world_->Shutdown();
  world_.reset();
  logs_.reset();
  Application::Reset();
  Boot();  // a new process: the statics start over too
}

}  // namespace engine::testing
