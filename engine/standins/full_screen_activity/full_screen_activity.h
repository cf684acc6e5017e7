#pragma once
// What a native full-screen ad does to the game on a device: the ad's own
// activity covers the game, which is paused until the ad closes.
//
// Hold(on_screen_seconds, on_closed): at the end of the current frame (at once
// when called between frames) the app pauses (Application::SetPaused(true),
// so every component gets OnApplicationPause(true)). While held the world runs
// held steps only: the clocks and the timers move, no frame runs and no frame
// time is added. Once the real-time clock is `on_screen_seconds` past the
// pause (or Close was called), the next held step resumes the app
// (OnApplicationPause(false)) and `on_closed` runs at the start of the next
// frame. The window front end shows a plain card while held.
//
// Main thread only. The ad stand-ins show their full-screen ads through it.

#include <functional>

namespace engine::standins {

class FullScreenActivity {
 public:
  // Starts a hold; false (and nothing happens) while another is under way or
  // when no world exists.
  static bool Hold(double on_screen_seconds, std::function<void()> on_closed);
  // Ends the hold at the next held step, as the user closing the ad would.
  static void Close();
  // From the pause to the resume.
  static bool IsHeld();
  // From Hold until on_closed has run.
  static bool IsActive();
  // Forgets any hold without resuming (tests; the world may be gone).
  static void Reset();
};

}  // namespace engine::standins
