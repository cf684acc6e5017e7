#pragma once
// Produces the analytics client's lifecycle events by itself: first open
// (tracked at every start until the server has accepted it once), app open,
// session start once the user has pressed enough and played long enough,
// gameplay time at every pause and pings at configured intervals of total
// play time. Lives on a persistent scene object made after the first scene
// has loaded. Main thread.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"
#include "kit/analytics/wimo_pulse/event_config.h"

namespace WimoWORKS::WimoPulse {

enum class FirstOpenEventStatusEnum : int32_t { Disabled = 0, MarkedToSend = 1, EventSent = 2 };

class DefaultEventsTracker : public engine::Component {
 public:
  static constexpr char SEPARATOR = '-';
  static constexpr const char* SAVED_DATA_PING_KEY = "wimopulse_ping_last_timestamp";
  static constexpr const char* SAVED_DATA_FIRST_OPEN_KEY = "wimopulse_first_open_event_sent";
  static constexpr const char* OBJECT_NAME = "[WIMOPULSE DEFAULT EVENTS]";
  static constexpr int32_t DEFAULT_MIN_CLICKS = 3;
  static constexpr float DEFAULT_MIN_SESSION_LENGTH = 5;

  // The start-up hook: the persistent object with the tracker.
  static DefaultEventsTracker* Init();

  // Seconds of this run.
  static double GameplayTimer() { return timer; }
  // The saved data's total play time in seconds.
  static double PingTimer();
  double LastEventTime();
  void SetLastEventTime(double value);
  static FirstOpenEventStatusEnum FirstOpenEventStatus();
  static void SetFirstOpenEventStatus(FirstOpenEventStatusEnum status);

  // The ping interval of the rule at `totalPlayTime`; -1 when no entry applies.
  static int32_t GetPingRange(const EventConfig& config, double totalPlayTime);
  static void TryTrackFirstOpen();

  int32_t ClickCount() const { return clickCount; }
  bool SessionStartTracked() const { return sessionStartTracked; }

  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  const char* TypeName() const override { return "DefaultEventsTracker"; }

 private:
  void OnWimoPulseInitialized();
  void UpdateSessionStart();
  void UpdatePing();

  static inline double timer = 0;

  int32_t clickCount = 0;
  bool sessionStartTracked = false;
  std::optional<EventConfig> pingConfig;
  std::optional<EventConfig> sessionConfig;
  int32_t minClicks = DEFAULT_MIN_CLICKS;
  float minSessionLength = DEFAULT_MIN_SESSION_LENGTH;
  double lastEventTime = -1;
  bool started = false;
  engine::Subscription initialized;
};

}  // namespace WimoWORKS::WimoPulse
