#pragma once
// Measures the average frame rate of one location (the active scene by
// default) for 10 seconds, once per installation and location, and reports
// it as a location frame rate. While the developer console is open the
// result is shown on screen instead and nothing is reported. One live
// instance; a second one removes itself. Main thread.

#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"

namespace engine {
class Text;
}

namespace WimoWORKS {

class SceneFPSTracker : public engine::Component {
 public:
  static constexpr float DEFAULT_DELAY = 5;
  static constexpr float DEFAULT_MEASURE_DURATION = 10;
  static constexpr float DEFAULT_TEXT_SHOW_DURATION = 10;
  static constexpr const char* DEFAULT_CATEGORY = "FPS";
  static constexpr const char* SAVE_KEY_PREFIX = "tracked FPS_";

  static inline SceneFPSTracker* instance = nullptr;

  bool autoStart = true;
  std::string locationName = "default";
  engine::Event<int> FpsTracked;

  void StartMeasuring();
  void StartMeasuring(float customDelay);
  void StartMeasuring(float customDelay, const std::string& customLocation);
  void StopMeasuring(bool shouldTrack);
  // Scheduled by StartMeasuring and TrackConsole.
  void BeginMeasuring();
  void HideDebugText();

  bool IsAlreadyTracked() const;
  std::string GetTrackingLocation() const;
  std::string GetFormattedSaveKey() const;
  bool MeasuringInProgress() const { return measuringInProgress; }
  engine::Text* DebugText() const { return debugText.get(); }

  static void Reset() { instance = nullptr; }
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "SceneFPSTracker"; }

 private:
  void TryTrackEvent();
  void TrackConsole(int average);
  void CreateDebugText(const std::string& message);

  int framesElapsed = 0;
  float measureTime = 0;
  bool measuringInProgress = false;
  bool duplicate = false;
  engine::Ref<engine::Text> debugText;
};

}  // namespace WimoWORKS
