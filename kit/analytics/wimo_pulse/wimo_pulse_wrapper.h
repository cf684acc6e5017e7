#pragma once
// The publisher's analytics client (WimoPulse).
//
// Every analytics event enters through TryTrackEvent. Until the client has
// initialised (configuration accepted, A/B assignment settled, install
// referrer and device id answered) events wait in memory; then each event is
// checked against its rule, stamped with the identity below and posted at
// once, or together with earlier failed events in one batch. Every event's
// listeners learn its SendResult. A mandatory event keeps its text in the
// saved data until the server has accepted it.
//
// What every user's events carry to the analytics server (the publisher's
// own first-party service), for children too: no rule of the kit gates these
// on the age flag or on consent.
//   "uid"  a random pseudo user id, kept in the saved data
//   "did"  the device's app-set id from the native tools library
//   "it"   the install time; "sn" the session counter
//   "istn", "istm", "ists"  the install referrer's campaign, medium, source
//   "aid", "av", "c", "p", "wpmaj", "wpmin", "dt", "abid", "abv"  app id,
//          app version, country, platform, client version, device class,
//          A/B assignment; "ev", "t", "ep", "up"  the event itself.
// The configuration download sends the bundle id, app id, platform and the
// device language tag.
//
// A scene component; its state is class-wide and lives for the run. All of
// it is main-thread only, except that the batch bodies are joined and posted
// by the EventSender's worker; completions come back to the main thread in
// Update, where results and listeners run.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/static_reset.h"
#include "engine/net/web_request.h"
#include "kit/foundation/tools/install_referer_data.h"
#include "kit/analytics/wimo_pulse/event_sender.h"
#include "kit/analytics/wimo_pulse/install_timestamp_state.h"
#include "kit/analytics/wimo_pulse/nullable_string.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_config.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_event.h"
#include "kit/foundation/executor/object_pool.h"

namespace WimoWORKS::WimoPulse {

class WimoPulseWrapper : public engine::Component {
 public:
  static constexpr int EVENT_FIELDS_LENGTH_LIMIT = 80;
  static constexpr const char* CONFIG_PATH = "/api/v1/config";
  static constexpr const char* PSEUDO_ID_LONG_SAVE_KEY = "wimo_pulse_pseudo_id_long";
  static constexpr const char* INSTALL_TIMESTAMP_LONG_SAVE_KEY = "wimo_pulse_install_timestamp";
  static constexpr const char* INSTALL_TIMESTAMP_INIT_SAVE_KEY =
      "wimo_pulse_install_timestamp_init";
  static constexpr const char* PERCENTAGE_KEY = "wimo_pulse_percentage";
  static constexpr const char* DOUBLE_FORMAT_TEXT = "0.##########";
  static constexpr const char* DEBUG_TAB_GAME_OBJECT_NAME = "DebugConsole_ContentWimoPulse";
  static constexpr const char* DEBUG_TAB_NAME = "WimoPulse";
  static constexpr int OBJECT_POOL_MAX_SIZE = 100;
  static constexpr size_t CACHE_ELEMENTS_LIMIT = 100;
  static constexpr float POLL_SECONDS = 0.1f;

  using ResultListener = WimoPulseEvent::ResultListener;
  using EventPtr = std::unique_ptr<WimoPulseEvent>;

  // The analytics configuration service host (a setting) + CONFIG_PATH.
  static std::string CONFIG_URL();

  static inline std::optional<WimoPulseConfig> config;
  static inline engine::Ref<WimoPulseWrapper> instance;
  static inline bool installSourceLoaded = false;
  static inline bool deviceIdLoaded = false;
  static inline int64_t userID = 0;
  static inline int32_t appVersion = 0;
  static inline std::optional<int32_t> abTestId;
  static inline std::optional<int32_t> abTestVariantId;
  static inline std::optional<InstallRefererData> installSource;
  static inline std::vector<EventPtr> cachedEvents;
  static inline int32_t majorVersion = 0;
  static inline int32_t minorVersion = 0;
  static inline double userEventsPercentage = 0;
  static inline float realtimeOffset = 0;
  static inline bool initialized = false;
  static inline NullableString installTimestamp;
  static inline NullableString deviceId;
  static inline InstallTimestampState installTimestampState = InstallTimestampState::Device;
  static inline std::string endpointUri;
  // Raised once, when the client has initialised; a later listener is never called.
  static inline engine::Event<> OnInitialized;
  static inline engine::Event<>& onInitialized = OnInitialized;
  // The configuration download while it runs (empty before and after).
  static inline engine::WebRequest configRequest;

  static Utils::ObjectPool<WimoPulseEvent>& eventObjectsPool();

  // The entry of every event. `parameters` is read at once; `listener` may be empty.
  static void TryTrackEvent(std::string_view eventName, const EventParameters* parameters,
                            EventType eventType, ResultListener listener = {},
                            bool isTrimmed = false, bool mandatoryEvent = false);
  static EventConfig* GetConfigForEvent(std::string_view eventName);
  // Client-clock seconds: engine real time minus the clock origin.
  static float RealtimeSinceStartup();
  static bool IsInitialized() { return initialized; }
  static const WimoPulseConfig* Config() { return config ? &*config : nullptr; }
  static double UserPercentage() { return userEventsPercentage; }
  // The stored pseudo id (made and stored when missing), read on every call.
  static int64_t UserID() { return GetUserPseudoId(); }
  static std::string UserPercentageString();
  // Clamped to [0, 1] in single precision, stored and used from now on.
  static void SetUserEventsPercentage(double percentage);
  // Null before initialisation; else a new record completed by PopulateEvent.
  static EventPtr GetEmptyEvent();

  // Steps of the client, public for the console and tests.
  static void InitializeInstallTime();
  static std::string ConfigLink();
  static void LoadConfig(const std::string& link);
  static void OnReceivedInstallReferrer(const InstallRefererData* referrer);
  static void OnReceivedDeviceID(const std::optional<std::string>& id);
  // Accepts or refuses a configuration; the waits run as a routine of the
  // live component.
  static void OnConfigLoaded(std::optional<WimoPulseConfig> loaded);
  static int64_t GetUserPseudoId();
  static int64_t LongRandom();
  static double GetUserEventsPercentage();
  static std::string GetInstallTimestamp();
  static bool CanSendEvent(WimoPulseEvent& event);
  static void PopulateEvent(WimoPulseEvent& event);
  static void SendEvent(EventPtr event);
  static void SendMultipleEvents();
  static void TrySendCachedEvents();
  static void CheckEventResult(EventPtr event, bool success);
  static const char* CreateUserParameterObject() { return "{\"m\":\"n\"}"; }
  // An absolute http or https URL with a host.
  static bool IsAcceptableEndpoint(const std::string& uri);

  // Runs the finished POSTs' results (Update calls it).
  static void PollRequests();
  // Blocks until every batch handed to the sender has been posted.
  static void WaitForSender();
  // POSTs started and not yet finished.
  static size_t RequestsInFlight();
  // Blocks until the download and every POST handed over so far have
  // finished, or the seconds have passed; true when they all have (tests,
  // benchmarks).
  static bool WaitForRequests(double timeout_seconds);

  // Back to the start state: requests aborted, records and listeners dropped.
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "WimoPulseWrapper"; }

 private:
  static EventSender& Sender();
  // Fills in the records' texts and hands the job to the sender.
  static void Post(EventSender::Job* job);
  static void Complete(EventSender::Job& job);
  static engine::Routine LoadConfigRoutine(std::string link);
  static engine::Routine InitializeRoutine();
  static void AddConsoleTab();

  static inline std::unique_ptr<EventSender> sender;
  static inline std::unique_ptr<Utils::ObjectPool<WimoPulseEvent>> pool;
  static inline engine::EventHandle referrerHandle = 0;
  static inline engine::EventHandle deviceIdHandle = 0;
};

}  // namespace WimoWORKS::WimoPulse
