/*
 * Runs one hold at a time through a single shared state: Hold arms it, Begin pauses the app,
 * CheckClose polls for the end, and End resumes the app and posts the closing callback. The
 * generation number ties that posted callback to the hold that made it.
 */
#include "engine/standins/full_screen_activity/full_screen_activity.h"

#include <utility>

#include "engine/core/application.h"
#include "engine/core/tasks.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine::standins {

namespace {

struct HoldState {
  bool active = false;
  bool held = false;
  bool close_requested = false;
  double on_screen_seconds = 0;
  double paused_at = 0;
  std::function<void()> on_closed;
  World* world = nullptr;
  EventHandle end_of_frame = 0;
  EventHandle held_step = 0;
  uint64_t generation = 0;
};

HoldState& S() {
  static HoldState s;
  return s;
}

void RemoveHandlers() {
  HoldState& s = S();
  // Handlers belong to the world they were added to; a replaced world took them along.
  if (s.world && s.world == World::Current()) {
    if (s.end_of_frame) s.world->RemovePhaseHandler(FramePhase::EndOfFrame, s.end_of_frame);
    if (s.held_step) s.world->RemovePhaseHandler(FramePhase::Held, s.held_step);
  }
  s.end_of_frame = s.held_step = 0;
}

void End() {
  HoldState& s = S();
  RemoveHandlers();
  s.held = false;
  // Moved out of the shared state, so the posted task owns the callback.
  std::function<void()> on_closed = std::move(s.on_closed);
  s.on_closed = nullptr;
  uint64_t generation = s.generation;
  Application::SetPaused(false);
  MainThread::Post([on_closed = std::move(on_closed), generation] {
    // A hold of generation 1 followed by Reset leaves generation 2, so the task carrying 1 does
    // nothing.
    if (S().generation != generation) return;  // reset meanwhile
    // Cleared first, so on_closed may itself start the next hold.
    S().active = false;
    if (on_closed) on_closed();
  });
}

void CheckClose() {
  HoldState& s = S();
  if (!s.held) return;
  if (s.close_requested ||
      Time::realtimeSinceStartupAsDouble() - s.paused_at >= s.on_screen_seconds - 1e-9)
    End();
}

void Begin() {
  HoldState& s = S();
  // At this point the handle is the one that called Begin; it is removed so that Begin runs once
  // per hold.
  if (s.end_of_frame) {
    s.world->RemovePhaseHandler(FramePhase::EndOfFrame, s.end_of_frame);
    s.end_of_frame = 0;
  }
  s.held = true;
  s.paused_at = Time::realtimeSinceStartupAsDouble();
  s.held_step = s.world->AddPhaseHandler(FramePhase::Held, CheckClose);
  // Also when something else resumed the app meanwhile.
  s.end_of_frame = s.world->AddPhaseHandler(FramePhase::EndOfFrame, CheckClose);
  Application::SetPaused(true);
}

}  // namespace

bool FullScreenActivity::Hold(double on_screen_seconds, std::function<void()> on_closed) {
  HoldState& s = S();
  World* world = World::Current();
  if (s.active || !world) return false;
  s.active = true;
  s.close_requested = false;
  s.on_screen_seconds = on_screen_seconds;
  s.on_closed = std::move(on_closed);
  s.world = world;
  ++s.generation;
  if (world->inFrame())
    s.end_of_frame = world->AddPhaseHandler(FramePhase::EndOfFrame, Begin);
  else
    Begin();
  return true;
}

void FullScreenActivity::Close() {
  // A request made before the pause is kept: the app still pauses, then the first CheckClose ends
  // the hold.
  if (S().active) S().close_requested = true;
}

bool FullScreenActivity::IsHeld() {
  return S().held;
}

bool FullScreenActivity::IsActive() {
  return S().active;
}

void FullScreenActivity::Reset() {
  HoldState& s = S();
  RemoveHandlers();
  // Carried across the wipe and raised, so a callback already posted by End finds a different
  // number.
  uint64_t generation = s.generation + 1;
  s = HoldState();
  s.generation = generation;
}

}  // namespace engine::standins
