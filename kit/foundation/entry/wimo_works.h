#pragma once
// The kit entry component. The first instance becomes the single persistent
// kit object: it starts the kit services in a fixed order, ticks them each
// frame, saves on quit and pause, forwards pause and resume to the ad services
// and shows its "AdOverlay" child while an ad is on screen. A later copy
// destroys its whole object at once when it wakes.
//
// It wakes before every other component of its scene (execution order), so
// the saved data is initialised before anything reads it. Main thread.

#include "engine/core/object.h"
#include "engine/core/static_reset.h"

namespace WimoWORKS {

class WimoWORKS : public engine::Component {
 public:
  // Back to the state at process start (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
  static constexpr int kExecutionOrder = -1000;
  static constexpr const char* AD_OVERLAY_NAME = "AdOverlay";
  // Service-name value of the statistics tracker in the console's service log.
  static constexpr int STATS_TRACKER_SERVICE = 6;
  static constexpr int AD_STATE_SHOWING = 4;

  // The first instance; never replaced by a later copy.
  static inline engine::Ref<WimoWORKS> instance;
  // The "AdOverlay" child of `instance`, when it has one.
  static inline engine::Ref<engine::Transform> adOverlay;

  // Shows or hides the overlay; writes its active flag only when it differs.
  static void SetOverlay(bool active);

  void Awake() override;
  void Update() override;
  void OnApplicationQuit() override;
  void OnApplicationPause(bool paused) override;
  const char* TypeName() const override { return "WimoWORKS"; }

  // Starts the kit services; run once by the first instance as it wakes.
  void Init();
};

}  // namespace WimoWORKS
