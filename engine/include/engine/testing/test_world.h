#pragma once
// Test fixtures: a fresh world with its own temporary data folder and
// settings file, a manual clock stepped with the frames, a seeded random
// source and a capture of every log line.
//
// One process runs many tests, so nothing may outlive a test:
// - a static class of the engine, kit or game gives itself `static void
//   Reset()` (the state at process start: fields, instances, its events'
//   handlers) and registers it in its header with engine::RegisterStaticReset
//   (see engine/core/static_reset.h); the test world runs every registered
//   reset when it starts, restarts and ends;
// - a test or component listening to a static event holds the
//   engine::Subscription that Subscribe returns, never a bare Add.
// Pending timers are dropped when a world starts and ends.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine::testing {

// A folder removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

struct LogEntry {
  std::string message;
  std::string stack;
  LogType type;
};

// Records main-thread log lines while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const std::vector<LogEntry>& entries() const { return entries_; }
  std::vector<std::string> Messages() const;
  bool Contains(const std::string& fragment) const;
  int Count(LogType type) const;
  int ErrorCount() const { return Count(LogType::Error) + Count(LogType::Exception) + Count(LogType::Assert); }
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
  EventHandle handle_;
};

class TestWorld {
 public:
  static constexpr float kDt = 1.0f / 60.0f;
  explicit TestWorld(uint32_t seed = 12345);
  ~TestWorld();

  World& world() { return *world_; }
  LogCapture& logs() { return *logs_; }
  ManualClock& clock() { return *clock_; }
  const std::string& root() const { return dir_.path(); }
  std::string dataPath() const { return dir_.path() + "/data"; }

  // Steps of dt; while the app is paused they are held steps (no frame).
  void Step(int frames = 1, float dt = kDt);
  // Steps of dt until they add up to at least `seconds`, held steps included.
  void StepSeconds(float seconds, float dt = kDt);
  // Ends the world as a quit would, then starts a new one on the same folder.
  void Restart();

 private:
  void Boot();
  TempDir dir_;
  std::shared_ptr<ManualClock> clock_;
  std::unique_ptr<World> world_;
  std::unique_ptr<LogCapture> logs_;
  uint32_t seed_;
};

// gtest fixture around a TestWorld.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { tw_ = std::make_unique<TestWorld>(); }
  void TearDown() override { tw_.reset(); }
  TestWorld& tw() { return *tw_; }
  World& world() { return tw_->world(); }
  LogCapture& logs() { return tw_->logs(); }
  void Step(int frames = 1, float dt = TestWorld::kDt) { tw_->Step(frames, dt); }
  void StepSeconds(float s, float dt = TestWorld::kDt) { tw_->StepSeconds(s, dt); }

 private:
  std::unique_ptr<TestWorld> tw_;
};

}  // namespace engine::testing
