/*
 * Counts frames and time for one location and turns them into an average frame rate. Start or a
 * caller schedules BeginMeasuring, which sets `measuringInProgress` unless the location has a
 * saved key; Update then gathers frames until the duration is reached and calls StopMeasuring.
 * TryTrackEvent computes the average and either shows it on screen, when the console is open, or
 * reports it and saves the key. The key is what keeps a location from being measured again.
 */
#include "kit/analytics/wimo_pulse/scene_fps_tracker.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "kit/console/debug_console.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/time_utils.h"
#include "kit/foundation/tools/wimo_pulse_listener.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

using Logging::WimoLogger;

void SceneFPSTracker::Awake() {
  if (instance && instance != this) {
    WimoLogger::LogWarning("Found another SceneFPSTracker instance, destroying this script...");
    // Start checks this flag, so a duplicate schedules no measurement even if Start still runs
    // after the Destroy call.
    duplicate = true;
    engine::Destroy(this);
    return;
  }
  instance = this;
}

void SceneFPSTracker::OnDestroy() {
  // A duplicate being destroyed must not clear the pointer to the live tracker.
  if (instance == this) instance = nullptr;
}

void SceneFPSTracker::Start() {
  if (!duplicate && autoStart) StartMeasuring();
}

void SceneFPSTracker::StartMeasuring() { StartMeasuring(DEFAULT_DELAY); }

// Invoke takes the method by its name, so renaming BeginMeasuring means changing this string too.
void SceneFPSTracker::StartMeasuring(float customDelay) { Invoke("BeginMeasuring", customDelay); }

void SceneFPSTracker::StartMeasuring(float customDelay, const std::string& customLocation) {
  // Set before scheduling, because BeginMeasuring resolves the location when it runs, not now.
  locationName = customLocation;
  StartMeasuring(customDelay);
}

std::string SceneFPSTracker::GetTrackingLocation() const {
  std::string t = locationName;
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  t.erase(t.begin(), std::find_if(t.begin(), t.end(), notSpace));
  // base() of the reverse search points just past the last non-space character, so the erase
  // removes only trailing spaces.
  t.erase(std::find_if(t.rbegin(), t.rend(), notSpace).base(), t.end());
  std::transform(t.begin(), t.end(), t.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (t == "default") return engine::SceneManager::GetActiveScene().name();
  // The trimmed, lowercased copy serves only the comparison: " Default " means the active scene,
  // while "Shop" comes back unchanged and gives the save key "tracked FPS_Shop".
  return locationName;
}

std::string SceneFPSTracker::GetFormattedSaveKey() const {
  return SAVE_KEY_PREFIX + GetTrackingLocation();
}

bool SceneFPSTracker::IsAlreadyTracked() const { return SavedData::HasKey(GetFormattedSaveKey()); }

void SceneFPSTracker::BeginMeasuring() {
  const std::string location = GetTrackingLocation();
  if (IsAlreadyTracked()) {
    WimoLogger::Log("FPS already tracked in '" + location + "'");
    return;
  }
  WimoLogger::Log("Started measuring FPS for '" + location + "'");
  measuringInProgress = true;
}

void SceneFPSTracker::Update() {
  if (!measuringInProgress) return;
  // Tested before this frame is added, so the frame that crosses the limit is still counted and
  // the measurement ends on the next Update.
  if (measureTime >= DEFAULT_MEASURE_DURATION) StopMeasuring(true);
  ++framesElapsed;
  measureTime += TimeUtils::capped_unscaled_delta_time();
}

void SceneFPSTracker::StopMeasuring(bool shouldTrack) {
  if (!measuringInProgress) return;
  // Must come before the counters are cleared, since the average is computed from them. Passing
  // false drops the measurement without a report.
  if (shouldTrack) TryTrackEvent();
  measuringInProgress = false;
  framesElapsed = 0;
  measureTime = 0;
}

void SceneFPSTracker::TryTrackEvent() {
  // Nothing measured yet: no average to report.
  if (measureTime <= 0) return;
  // The float cast avoids integer division and nearbyint picks the closest whole rate: 598 frames
  // in 10.01 seconds is 59.74, reported as 60.
  const int average =
      static_cast<int>(std::nearbyint(static_cast<float>(framesElapsed) / measureTime));
  // Listeners get the average before the console and saved-key checks, so they hear of it even
  // when nothing is reported.
  FpsTracked.Invoke(average);
  if (DebugConsole::console_open) {
    TrackConsole(average);
    // Leaves without saving the key, so a result shown in the console does not use up the
    // location's one report.
    return;
  }
  // Resolved again here, so "default" names the scene active at the end of the measurement.
  const std::string location = GetTrackingLocation();
  if (IsAlreadyTracked()) {
    WimoLogger::Log("FPS already tracked in '" + location + "'. This should never happen.");
    return;
  }
  WimoPulseListener::TrackLocationFPS(location, average);
  // IsAlreadyTracked tests only that the key exists; the value 1 is not read here.
  SavedData::SetInt(GetFormattedSaveKey(), 1);
  WimoLogger::Log("FPS tracked successfully for '" + location + "'");
}

void SceneFPSTracker::TrackConsole(int average) {
  const std::string message = WimoLogger::FormatText(
      "'{0}' average FPS: {1}. Measure duration: {2}s.",
      {GetTrackingLocation(), std::to_string(average),
       std::to_string(static_cast<int>(DEFAULT_MEASURE_DURATION))});
  // The label from an earlier result is reused and shown again; one is built only when the
  // reference is empty.
  if (engine::Text* text = debugText.get()) {
    text->text = message;
    text->gameObject()->SetActive(true);
  } else {
    CreateDebugText(message);
  }
  WimoLogger::Log(message);
  // Hides the label by name after the delay. It is only deactivated, so the next result can reuse
  // it.
  Invoke("HideDebugText", DEFAULT_TEXT_SHOW_DURATION);
}

void SceneFPSTracker::CreateDebugText(const std::string& message) {
  engine::SceneObject* container = engine::SceneObject::Create("FPS measure container");
  container->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::ScreenSpaceOverlay;
  engine::SceneObject* textObject = engine::SceneObject::Create("Text", container->transform());
  auto* rect = textObject->AddComponent<engine::RectTransform>();
  rect->SetAnchorMin({1, 1});
  rect->SetAnchorMax({1, 1});
  rect->SetAnchoredPosition({-230, -200});
  auto* text = textObject->AddComponent<engine::Text>();
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  text->verticalOverflow = engine::VerticalWrapMode::Overflow;
  text->fontSize = 30;
  text->fontStyle = engine::FontStyle::Bold;
  text->raycastTarget = false;  // the default font: the bundled DejaVu Sans Bold
  text->text = message;
  // Kept so that later results and HideDebugText can find this label.
  debugText = text;
}

void SceneFPSTracker::HideDebugText() {
  if (engine::Text* text = debugText.get()) text->gameObject()->SetActive(false);
}

}  // namespace WimoWORKS
