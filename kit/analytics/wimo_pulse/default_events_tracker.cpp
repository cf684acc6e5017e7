/*
 * Drives the lifecycle events from the component callbacks. Start sends the launch events and
 * obtains the ping and session rules, at once if the client is ready or else through its
 * initialization event. Update then advances the run timer each frame and checks the session and
 * ping conditions; both stay silent until their rule has been copied. The first-open status and
 * the time of the last ping live in the saved data and carry over between runs, while the run
 * timer and press count do not.
 */
#include "kit/analytics/wimo_pulse/default_events_tracker.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/input/input.h"
#include "engine/core/world.h"
#include "kit/analytics/wimo_pulse/default_events.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_wrapper.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/time_utils.h"

namespace WimoWORKS::WimoPulse {

namespace {

// Accepts a text only if all of it is one int32_t: "", "12a", "+12" and overflowing numbers fail.
// `out` may already be written when trailing characters cause the failure, so use it only after
// true.
bool ParseInt(std::string_view text, int32_t& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

DefaultEventsTracker* DefaultEventsTracker::Init() {
  engine::SceneObject* obj = engine::SceneObject::Create(OBJECT_NAME);
  if (engine::World* w = engine::World::Current()) w->MoveToScene(obj, -1);  // kept across loads
  return obj->AddComponent<DefaultEventsTracker>();
}

double DefaultEventsTracker::PingTimer() { return SavedData::total_play_time; }

double DefaultEventsTracker::LastEventTime() {
  // A negative value means not read yet. The setter updates this copy together with the saved
  // data, so one read is enough.
  if (lastEventTime < 0) lastEventTime = SavedData::GetDouble(SAVED_DATA_PING_KEY, 0);
  return lastEventTime;
}

void DefaultEventsTracker::SetLastEventTime(double value) {
  lastEventTime = value;
  SavedData::SetDouble(SAVED_DATA_PING_KEY, value);
}

FirstOpenEventStatusEnum DefaultEventsTracker::FirstOpenEventStatus() {
  return static_cast<FirstOpenEventStatusEnum>(SavedData::GetInt(SAVED_DATA_FIRST_OPEN_KEY, 0));
}

void DefaultEventsTracker::SetFirstOpenEventStatus(FirstOpenEventStatusEnum status) {
  SavedData::SetInt(SAVED_DATA_FIRST_OPEN_KEY, static_cast<int>(status));
}

// Each entry has a key "a-b" and an interval v; the first one with a < total - v < b wins, and
// malformed entries are passed over. With "0-300" and 60, a total of 200 gives 140 and returns 60,
// while a total of 60 gives 0 and does not match, as both bounds are exclusive.
int32_t DefaultEventsTracker::GetPingRange(const EventConfig& config, double totalPlayTime) {
  if (!config.pr) return -1;
  for (const KeyValue& entry : *config.pr) {
    if (!entry.k || !entry.v) continue;
    std::string_view key = *entry.k;
    size_t sep = key.find(SEPARATOR);
    if (sep == std::string_view::npos) continue;
    int32_t a = 0, b = 0, v = 0;
    if (!ParseInt(key.substr(0, sep), a) || !ParseInt(key.substr(sep + 1), b) ||
        !ParseInt(*entry.v, v))
      continue;
    double t = totalPlayTime - v;
    if (t > a && t < b) return v;
  }
  return -1;
}

void DefaultEventsTracker::TryTrackFirstOpen() {
  // The mark is saved before sending, so a later run that is no longer the first still finds it
  // and tries again.
  if (SavedData::first_run) SetFirstOpenEventStatus(FirstOpenEventStatusEnum::MarkedToSend);
  if (FirstOpenEventStatus() != FirstOpenEventStatusEnum::MarkedToSend) return;
  DefaultEvents::TrackFirstOpen([](SendResult result) {
    // Other results leave the mark in place. The listener captures nothing, so it does not depend
    // on the tracker still existing.
    if (result == SendResult::Success)
      SetFirstOpenEventStatus(FirstOpenEventStatusEnum::EventSent);
  });
}

void DefaultEventsTracker::Start() {
  started = true;
  TryTrackFirstOpen();
  DefaultEvents::TrackAppOpen();
  // The client raises its event once; a tracker made later reads the rules now.
  if (WimoPulseWrapper::IsInitialized())
    OnWimoPulseInitialized();
  else
    initialized = WimoPulseWrapper::OnInitialized.Subscribe([this] { OnWimoPulseInitialized(); });
}

void DefaultEventsTracker::OnWimoPulseInitialized() {
  const EventConfig* ping = WimoPulseWrapper::GetConfigForEvent(DefaultEvents::EVENT_NAME_PING);
  const EventConfig* session =
      WimoPulseWrapper::GetConfigForEvent(DefaultEvents::EVENT_NAME_SESSION_START);
  // The rules are copied, so the per-frame checks do not rely on the client's pointers. A missing
  // rule leaves its event switched off.
  pingConfig = ping ? std::optional<EventConfig>(*ping) : std::nullopt;
  sessionConfig = session ? std::optional<EventConfig>(*session) : std::nullopt;
  if (sessionConfig) {
    minClicks = sessionConfig->GetInt("minClicks", DEFAULT_MIN_CLICKS);
    minSessionLength = sessionConfig->GetFloat("minSessionLength", DEFAULT_MIN_SESSION_LENGTH);
  }
}

void DefaultEventsTracker::Update() {
  timer += TimeUtils::capped_unscaled_delta_time();
  if (!sessionStartTracked) UpdateSessionStart();
  UpdatePing();
}

void DefaultEventsTracker::UpdateSessionStart() {
  // Presses count even before the rule arrives, so early ones are not lost.
  if (engine::Input::GetMouseButtonDown(0)) ++clickCount;
  if (!sessionConfig) return;
  // Both conditions must hold: with the defaults, three presses within 2 s still wait until the
  // timer reaches 5 s.
  if (clickCount >= minClicks && timer >= minSessionLength) {
    sessionStartTracked = true;
    DefaultEvents::TrackSessionStart();
  }
}

void DefaultEventsTracker::UpdatePing() {
  if (!pingConfig) return;
  const double total = PingTimer();
  const int32_t v = GetPingRange(*pingConfig, total);
  // Covers the -1 for no match and also keeps a zero interval away from the modulo below.
  if (v <= 0) return;
  // With v = 60 and the last ping at 120, a total of 180.4 passes both tests. A later frame at
  // 180.5 is still in second 180 but no longer exceeds 180.4 + 60, so the second yields one ping.
  if (total > LastEventTime() + v && static_cast<int64_t>(std::trunc(total)) % v == 0) {
    SetLastEventTime(total);
    DefaultEvents::TrackPingEvent(timer);
  }
}

void DefaultEventsTracker::OnApplicationPause(bool paused) {
  // The timer keeps running afterwards, so each pause reports the whole run so far, not the time
  // since the last pause.
  if (paused && started) DefaultEvents::TrackGameplayTime(timer);
}

void DefaultEventsTracker::Reset() { timer = 0; }

}  // namespace WimoWORKS::WimoPulse
