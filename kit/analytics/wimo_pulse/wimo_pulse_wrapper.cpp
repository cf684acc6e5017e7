/*
 * Runs the analytics client from start-up to the server's answer. Awake requests the
 * configuration, OnConfigLoaded accepts it and sets the clock origin, and InitializeRoutine waits
 * for the A/B test, the install referrer and the device id before it sets initialized. Until then
 * TryTrackEvent keeps its records in cachedEvents; afterwards they pass CanSendEvent,
 * PopulateEvent and Post on their way to the EventSender. Update polls for finished jobs, and
 * CheckEventResult returns the records to the pool or, after a failure, may cache them again. The
 * state is static, so Reset has to clear it.
 */
#include "kit/analytics/wimo_pulse/wimo_pulse_wrapper.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>

#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/net/publisher_hosts.h"
#include "engine/scene/prefab.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "kit/analytics/wimo_pulse/default_events.h"
#include "kit/analytics/wimo_pulse/device_info.h"
#include "kit/analytics/wimo_pulse/event_cache.h"
#include "kit/analytics/wimo_pulse/logger.h"
#include "kit/analytics/wimo_pulse_package_versions.h"
#include "kit/console/debug_console.h"
#include "kit/foundation/app_config/ab_testing.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/platform_utils.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/diagnostics/sdk_debug.h"
#include "kit/foundation/system_utils.h"
#include "kit/foundation/tools/wimo_tools.h"

namespace WimoWORKS::WimoPulse {

namespace {

constexpr const char* kClass = "WimoPulseWrapper";

// True when the whole text is one number that fits. On false *out must not be used: "12x" has
// already put 12 there when the test of the end fails.
bool ParseInt64(const std::string& text, int64_t* out) {
  if (text.empty()) return false;
  const char* b = text.data();
  const char* e = b + text.size();
  auto r = std::from_chars(b, e, *out);
  return r.ec == std::errc() && r.ptr == e;
}

std::string Decimal(int64_t v) {
  // Room for any int64_t, which takes at most 19 digits and a minus sign. to_chars writes no
  // terminator, so the length comes from r.ptr.
  char digits[24];
  auto r = std::to_chars(digits, digits + sizeof digits, v);
  return std::string(digits, r.ptr);
}

}  // namespace

std::string WimoPulseWrapper::CONFIG_URL() {
  return engine::PublisherHosts::Get().analytics_config + CONFIG_PATH;
}

// Made on first use, so there is a new one after Reset has dropped the old. Dispose is the
// callback that empties a record for reuse.
Utils::ObjectPool<WimoPulseEvent>& WimoPulseWrapper::eventObjectsPool() {
  if (!pool)
    pool = std::make_unique<Utils::ObjectPool<WimoPulseEvent>>(
        [] { return std::make_unique<WimoPulseEvent>(); }, nullptr,
        [](WimoPulseEvent& e) { e.Dispose(); }, 0, OBJECT_POOL_MAX_SIZE);
  return *pool;
}

EventSender& WimoPulseWrapper::Sender() {
  if (!sender) sender = std::make_unique<EventSender>();
  return *sender;
}

// Running requests are stopped first, before the pool and the config go away. A static field added
// to the client has to be cleared here too, or its value lives on into the next start.
void WimoPulseWrapper::Reset() {
  if (sender) {
    sender->AbortAll();
    sender.reset();
  }
  if (configRequest.valid()) configRequest.Abort();
  configRequest = engine::WebRequest();
  cachedEvents.clear();
  pool.reset();
  config.reset();
  instance = engine::Ref<WimoPulseWrapper>();
  installSourceLoaded = false;
  deviceIdLoaded = false;
  userID = 0;
  appVersion = 0;
  abTestId.reset();
  abTestVariantId.reset();
  installSource.reset();
  majorVersion = 0;
  minorVersion = 0;
  userEventsPercentage = 0;
  realtimeOffset = 0;
  initialized = false;
  installTimestamp.SetNull();
  deviceId.SetNull();
  installTimestampState = InstallTimestampState::Device;
  endpointUri.clear();
  OnInitialized.Clear();
  // A handle of 0 means not subscribed. The callbacks set it to 0 once they have their answer, so
  // only open subscriptions are removed.
  if (referrerHandle) WimoTools::onReceivedInstallReferer.Remove(referrerHandle);
  if (deviceIdHandle) WimoTools::onReceivedDeviceAppSetId.Remove(deviceIdHandle);
  referrerHandle = 0;
  deviceIdHandle = 0;
  DeviceInfo::Reset();
  DefaultEvents::Reset();
}

// --- component --------------------------------------------------------------

void WimoPulseWrapper::Awake() {
  // One component is the client; a second one destroys itself and leaves the state of the first
  // alone.
  if (instance && instance.get() != this) {
    engine::Destroy(this);
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  // Has to come before the config arrives, because the state chosen here decides where
  // GetInstallTimestamp takes its value from.
  InitializeInstallTime();
  if (!SystemUtils::IsBundleIdValid()) {
    Logger::LogError("Bundle id is wrong\n{0}\n{1}",
                     {engine::Application::identifier(), GeneratorConstants::BUNDLE_ID});
    return;
  }
  LoadConfig(ConfigLink());
}

void WimoPulseWrapper::Start() {
  // Keeps a duplicate from subscribing again and overwriting the handles.
  if (instance.get() != this) return;
  SDKDebug::InitDebugService(SDKDebug::ServiceName::WimoPulse);
  if (WimoTools* tools = WimoTools::instance.get()) {
    // The handle is stored before the request goes out, so an answer that comes during the request
    // can already unsubscribe. The device id below follows the same order.
    referrerHandle = WimoTools::onReceivedInstallReferer.Add(
        [](const InstallRefererData& r) { OnReceivedInstallReferrer(&r); });
    tools->RequestInstallReferer();
    deviceIdHandle = WimoTools::onReceivedDeviceAppSetId.Add(
        [](const std::string& id) { OnReceivedDeviceID(id); });
    tools->RequestDeviceId();
  } else {
    // The two loaded flags are set by the answers alone, so without the tools InitializeRoutine
    // goes on waiting.
    Logger::LogError("{0}::{1}() - Native tools are missing, the client cannot initialize",
                     {kClass, "Start"});
  }
  AddConsoleTab();
}

void WimoPulseWrapper::AddConsoleTab() {
  // Packaged beside the other console templates of the packages.
  std::string name = "Prefabs/";
  name += DEBUG_TAB_GAME_OBJECT_NAME;
  std::shared_ptr<engine::Prefab> tab = engine::Resources::Load<engine::Prefab>(name);
  if (tab && DebugConsole::instance) DebugConsole::AddTab(DEBUG_TAB_NAME, tab);
}

void WimoPulseWrapper::Update() {
  if (instance.get() == this) PollRequests();
}

// The end of a duplicate must not cut off the live component. Config, cached events and flags are
// left as they are.
void WimoPulseWrapper::OnDestroy() {
  if (instance.get() == this) instance = engine::Ref<WimoPulseWrapper>();
}

// --- start-up ---------------------------------------------------------------

void WimoPulseWrapper::InitializeInstallTime() {
  // The saved "1" covers a first run that ended before its config came: on the next start
  // first_run is false, but the flag still asks for the config's time. GetInstallTimestamp deletes
  // it after saving the time, and later starts find that time and choose Cached.
  if (SavedData::first_run || SavedData::GetString(INSTALL_TIMESTAMP_INIT_SAVE_KEY, "") == "1") {
    installTimestampState = InstallTimestampState::WaitingForConfig;
    SavedData::SetString(INSTALL_TIMESTAMP_INIT_SAVE_KEY, "1");
  } else if (SavedData::HasKey(INSTALL_TIMESTAMP_LONG_SAVE_KEY)) {
    installTimestampState = InstallTimestampState::Cached;
  } else {
    installTimestampState = InstallTimestampState::Device;
  }
}

std::string WimoPulseWrapper::ConfigLink() {
  // Appended as they are: the service reads the raw query.
  return CONFIG_URL() + "?bundle_id=" + SystemUtils::GetBundleID() +
         "&app_id=" + AppConfig::app_id +
         "&platform=" + PlatformUtils::GetCurrentPlatformName("android") +
         "&cl=" + SystemUtils::GetSystemLanguageBCPCode();
}

void WimoPulseWrapper::LoadConfig(const std::string& link) {
  Logger::LogInfo("{0}::{1}(string) - Config Link\n{2}", {kClass, "LoadConfig", link});
  if (!instance) return;
  engine::StartRoutine(instance.get(), LoadConfigRoutine(link));
}

// The link is taken by value because the coroutine goes on after LoadConfig has returned.
engine::Routine WimoPulseWrapper::LoadConfigRoutine(std::string link) {
  engine::WebRequest request = engine::WebRequest::Get(link);
  request.SetTimeout(EventSender::REQUEST_TIMEOUT_SECONDS);
  request.Send();
  // Kept where Reset can abort the request and WaitForRequests can wait for it, and emptied as
  // soon as the request is done.
  configRequest = request;
  while (!request.isDone()) co_await engine::NextFrame();
  configRequest = engine::WebRequest();
  if (request.result() != engine::WebRequestResult::Success) {
    Logger::LogError("{0}::{1}(string) - Could not download config\n{2}",
                     {kClass, "LoadConfig", request.text()});
    config.reset();
    co_return;
  }
  std::string error;
  std::optional<WimoPulseConfig> loaded = WimoPulseConfig::Parse(request.text(), &error);
  if (!loaded) {
    Logger::LogError("{0}::{1}(string) - {2}", {kClass, "LoadConfig", error});
    co_return;
  }
  OnConfigLoaded(std::move(loaded));
  // Has to follow OnConfigLoaded, which sets realtimeOffset when it accepts the config; 2.5
  // seconds are reported as 2500.
  DefaultEvents::TrackWimopulseConfigLoaded(link, static_cast<int64_t>(realtimeOffset * 1000.0f));
}

// One answer is enough, so the subscription goes first. Without a source text installSource stays
// as it was, yet the flag is set all the same: InitializeRoutine waits for an answer, not for a
// useful one.
void WimoPulseWrapper::OnReceivedInstallReferrer(const InstallRefererData* referrer) {
  if (referrerHandle) WimoTools::onReceivedInstallReferer.Remove(referrerHandle);
  referrerHandle = 0;
  if (referrer && referrer->source && !referrer->source->empty()) installSource = *referrer;
  installSourceLoaded = true;
}

// A null id is an answer too: deviceId becomes null and start-up goes on.
void WimoPulseWrapper::OnReceivedDeviceID(const std::optional<std::string>& id) {
  if (deviceIdHandle) WimoTools::onReceivedDeviceAppSetId.Remove(deviceIdHandle);
  deviceIdHandle = 0;
  if (id)
    deviceId.Set(*id);
  else
    deviceId.SetNull();
  deviceIdLoaded = true;
}

// Looks at the form of the address alone: an http or https scheme in any case, a host that is not
// empty, and no blanks or control characters.
bool WimoPulseWrapper::IsAcceptableEndpoint(const std::string& uri) {
  size_t colon = uri.find("://");
  if (colon == std::string::npos) return false;
  std::string scheme = uri.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (scheme != "http" && scheme != "https") return false;
  size_t host = colon + 3;
  size_t end = uri.find_first_of("/?#", host);
  std::string authority =
      uri.substr(host, end == std::string::npos ? std::string::npos : end - host);
  size_t at = authority.rfind('@');
  if (at != std::string::npos) authority.erase(0, at + 1);
  if (authority.empty() || authority[0] == ':') return false;
  // unsigned char matters here: as negative signed values, bytes from 0x80 up would fall under the
  // first test and be refused.
  for (unsigned char c : uri)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

// An empty defaultEvents list is accepted, an absent one is not. While one config is held another
// is refused, so the clock origin and the rules do not change under running events.
void WimoPulseWrapper::OnConfigLoaded(std::optional<WimoPulseConfig> loaded) {
  if (!loaded || !loaded->defaultEvents || !loaded->trackingEndpoint ||
      loaded->trackingEndpoint->empty()) {
    Logger::LogError("{0}::{1}(WimoPulseConfig) - Config is null", {kClass, "OnConfigLoaded"});
    return;
  }
  if (config) {
    Logger::LogError(
        "{0}::{1}(WimoPulseConfig) - Config is not null, package is already initialized!",
        {kClass, "OnConfigLoaded"});
    return;
  }
  Sender();  // the body buffers live in the sender
  config = std::move(loaded);
  // Origin of the client's clock: RealtimeSinceStartup counts from 0 at this moment, and events
  // tracked earlier get negative times.
  realtimeOffset = engine::Time::realtimeSinceStartup();
  config->UpdateEventThrottling();
  userID = GetUserPseudoId();
  userEventsPercentage = GetUserEventsPercentage();
  if (!IsAcceptableEndpoint(*config->trackingEndpoint)) {
    Logger::LogError(
        "{0}::{1}(WimoPulseConfig) - Tracking endpoint is not an absolute http or "
        "https URI\n{2}",
        {kClass, "OnConfigLoaded", *config->trackingEndpoint});
    return;
  }
  endpointUri = *config->trackingEndpoint;
  if (!instance) {
    Logger::LogError("{0}::{1}(WimoPulseConfig) - No live component", {kClass, "OnConfigLoaded"});
    return;
  }
  engine::StartRoutine(instance.get(), InitializeRoutine());
}

engine::Routine WimoPulseWrapper::InitializeRoutine() {
  // No time-outs: the client waits as long as its sources take.
  while (ABTesting::state() == ABTesting::STATE_INITIALIZING)
    co_await engine::RealtimeSeconds(POLL_SECONDS);
  // A test_id of 0 counts as no test, even in the enabled state.
  if (ABTesting::state() == ABTesting::STATE_ENABLED && ABTesting::test_id != 0) {
    abTestId = ABTesting::test_id;
    abTestVariantId = ABTesting::variant_id;
  } else {
    abTestId.reset();
    abTestVariantId.reset();
  }
  majorVersion = WimoPulsePackageVersions::GetMajorVersion();
  minorVersion = WimoPulsePackageVersions::GetMinorVersion();
  appVersion = SystemUtils::ConvertVersionStringToCode(engine::Application::version());
  // Called with the config already held, since in the WaitingForConfig state the value is the
  // config's timestamp.
  installTimestamp.Set(GetInstallTimestamp());
  while (!installSourceLoaded || !deviceIdLoaded) co_await engine::RealtimeSeconds(POLL_SECONDS);

  Logger::LogInfo("{0}::{1}(WimoPulseConfig) - Package initialized", {kClass, "OnConfigLoaded"});
  // Set before the listeners run, because GetEmptyEvent gives them null while it is false.
  initialized = true;
  // An exception from a listener is logged and stops here, so the cached events are still sent.
  try {
    OnInitialized.Invoke();
  } catch (const std::exception& e) {
    Logger::LogError("{0}::{1}(WimoPulseConfig) - OnLoad Exception\n{2}",
                     {kClass, "OnConfigLoaded", e.what()});
  } catch (...) {
    Logger::LogError("{0}::{1}(WimoPulseConfig) - OnLoad Exception\n{2}",
                     {kClass, "OnConfigLoaded", "unknown exception"});
  }
  TrySendCachedEvents();
}

// --- identity ---------------------------------------------------------------

int64_t WimoPulseWrapper::LongRandom() {
  unsigned char bytes[8] = {};
  if (RAND_bytes(bytes, sizeof bytes) != 1) {
    // The secure source failed; fall back on the engine's random source.
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(engine::Random::Range(0, 256));
  }
  uint64_t v = 0;
  // bytes[0] becomes the lowest byte whatever the machine's byte order: 2, 1 and six zeros give
  // 258. The copy below keeps the bits as they are, so the result can be negative.
  for (int i = 7; i >= 0; --i) v = (v << 8) | bytes[i];
  int64_t out;
  std::memcpy(&out, &v, sizeof out);
  return out;
}

// Drawn once and then kept as decimal text. A saved text that cannot be read is replaced by a new
// id.
int64_t WimoPulseWrapper::GetUserPseudoId() {
  int64_t id = 0;
  if (SavedData::HasKey(PSEUDO_ID_LONG_SAVE_KEY) &&
      ParseInt64(SavedData::GetString(PSEUDO_ID_LONG_SAVE_KEY, ""), &id))
    return id;
  id = LongRandom();
  SavedData::SetString(PSEUDO_ID_LONG_SAVE_KEY, Decimal(id));
  return id;
}

double WimoPulseWrapper::GetUserEventsPercentage() {
  // The saved draw is used again, so a user keeps the same value from run to run.
  if (SavedData::HasKey(PERCENTAGE_KEY)) return SavedData::GetDouble(PERCENTAGE_KEY, 0);
  uint64_t bits = static_cast<uint64_t>(LongRandom());
  // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53. The
  // largest, 2^53 - 1, stays below 1; with just the highest bit set, 2^52 gives 0.5. The unsigned
  // type makes the shift bring in zeros.
  double value = static_cast<double>(bits >> 11) * 0x1.0p-53;  // [0, 1)
  SavedData::SetDouble(PERCENTAGE_KEY, value);
  return value;
}

// Clamps to 0 through 1 and rounds to float precision, so 0.1 is kept as about 0.1000000015.
// Unlike a drawn value, one set here can be exactly 1.
void WimoPulseWrapper::SetUserEventsPercentage(double percentage) {
  float narrowed = static_cast<float>(percentage);
  if (!(narrowed >= 0.0f)) narrowed = 0.0f;  // NaN too
  if (narrowed > 1.0f) narrowed = 1.0f;
  userEventsPercentage = static_cast<double>(narrowed);
  SavedData::SetDouble(PERCENTAGE_KEY, userEventsPercentage);
}

std::string WimoPulseWrapper::UserPercentageString() {
  char text[64];
  std::snprintf(text, sizeof text, "%.10f", userEventsPercentage);
  std::string s = text;
  // Zeros are cut only behind a decimal point, and then the bare point: "0.5000000000" gives "0.5"
  // and "1.0000000000" gives "1".
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // A tiny negative value such as -1e-12 prints as "-0.0000000000" and is cut to "-0".
  if (s == "-0") s = "0";
  return s;
}

std::string WimoPulseWrapper::GetInstallTimestamp() {
  // The time is saved before the flag is deleted, so the flag that asks for it does not go first.
  if (installTimestampState == InstallTimestampState::WaitingForConfig) {
    std::string text = Decimal(config ? config->timestamp : 0);
    SavedData::SetString(INSTALL_TIMESTAMP_LONG_SAVE_KEY, text);
    SavedData::DeleteKey(INSTALL_TIMESTAMP_INIT_SAVE_KEY);
    return text;
  }
  if (installTimestampState == InstallTimestampState::Cached) {
    int64_t stored = 0;
    // The number is written back in plain form, so "007" becomes "7". A text that cannot be read
    // falls through to the first launch time.
    if (ParseInt64(SavedData::GetString(INSTALL_TIMESTAMP_LONG_SAVE_KEY, ""), &stored)) {
      std::string text = Decimal(stored);
      SavedData::SetString(INSTALL_TIMESTAMP_LONG_SAVE_KEY, text);
      return text;
    }
  }
  // Cut to whole units before the factor of 1000 is applied: 1234.9 gives "1234000".
  return Decimal(static_cast<int64_t>(std::trunc(SavedData::first_launch_timestamp)) * 1000);
}

// Plain engine time as long as realtimeOffset is still 0.
float WimoPulseWrapper::RealtimeSinceStartup() {
  return engine::Time::realtimeSinceStartup() - realtimeOffset;
}

EventConfig* WimoPulseWrapper::GetConfigForEvent(std::string_view eventName) {
  return config ? config->GetConfigForEvent(eventName) : nullptr;
}

// --- tracking ---------------------------------------------------------------

void WimoPulseWrapper::TryTrackEvent(std::string_view eventName, const EventParameters* parameters,
                                     EventType eventType, ResultListener listener, bool isTrimmed,
                                     bool mandatoryEvent) {
  EventPtr event = eventObjectsPool().Get();
  event->eventName.Set(eventName);
  event->eventType = eventType;
  // The engine time is kept as well because the clock origin may not be set yet; CanSendEvent and
  // PopulateEvent work out the client time from it. Tracked at 4 s with the origin at 10 s, the
  // event gets -6.
  event->trackedRealtime = engine::Time::realtimeSinceStartup();
  event->realtimeSinceStartup = RealtimeSinceStartup();
  event->isTrimmed = isTrimmed;
  event->mandatoryEvent = mandatoryEvent;
  event->SetEventParameters(parameters);
  // Added before sending, so that a refusal in CanSendEvent reaches it.
  if (listener) event->AddResultListener(std::move(listener));
  if (initialized)
    SendEvent(std::move(event));
  else
    cachedEvents.push_back(std::move(event));
}

// A new record outside the pool with the common fields filled in, owned by the caller; null before
// initialization.
WimoPulseWrapper::EventPtr WimoPulseWrapper::GetEmptyEvent() {
  if (!initialized) return nullptr;
  auto event = std::make_unique<WimoPulseEvent>();
  PopulateEvent(*event);
  return event;
}

// The first check that fails decides the result, and the listeners hear it here, so the caller has
// only the record to release. Before initialization it returns false without calling them. A pass
// also updates the rule's stats, so it is not a question to ask twice for one sending.
bool WimoPulseWrapper::CanSendEvent(WimoPulseEvent& event) {
  if (!initialized) return false;
  // The record's own time on the client's clock, also for records tracked
  // before the clock's origin was set.
  event.realtimeSinceStartup = event.trackedRealtime - realtimeOffset;
  const std::string& name = event.eventName.Value();
  auto refuse = [&](SendResult result) {
    event.InvokeResultAction(result);
    return false;
  };
  // The present time counts, not the time of tracking. The limit itself passes: with 3600, a clock
  // at 3600 goes through and 3600.5 is refused.
  if (config->maxSessionLength < static_cast<double>(RealtimeSinceStartup())) {
    Logger::LogError("{0}::{1}(WimoPulseEvent) - {2}, Session is too long!",
                     {kClass, "CanSendEvent", name});
    return refuse(SendResult::FailedSessionTooLong);
  }
  if (event.eventType == EventType::defaultEvent && !config->defaultEventsEnabled) {
    Logger::LogError("{0}::{1}(WimoPulseEvent) - {2}, Default events disabled!",
                     {kClass, "CanSendEvent", name});
    return refuse(SendResult::FailedEventTypeDisabled);
  }
  if (event.eventType == EventType::customEvent && !config->customEventsEnabled) {
    event.InvokeResultAction(SendResult::FailedEventTypeDisabled);
    Logger::LogError("{0}::{1}(WimoPulseEvent) - {2}, Custom events disabled!",
                     {kClass, "CanSendEvent", name});
    return false;
  }
  EventConfig* rule = GetConfigForEvent(name);
  if (!rule) {
    Logger::LogError("{0}::{1}(WimoPulseEvent) - {2}, Cannot send event!\nEvent config is null",
                     {kClass, "CanSendEvent", name});
    return refuse(SendResult::FailedEventConfigDoesNotExist);
  }
  SendResult reason = SendResult::Success;
  if (!rule->CanSend(userEventsPercentage, &reason)) {
    Logger::LogError("{0}::{1}(WimoPulseEvent) - {2}, Cannot send event!\n{3}",
                     {kClass, "CanSendEvent", name, SendResultName(reason)});
    return refuse(reason);
  }
  // A negative mp sets no limit. With mp 3 four parameters are refused, with mp 0 a single one is.
  if (rule->mp >= 0 && rule->mp < event.eventParametersCount) {
    Logger::LogError(
        "{0}::{1}(WimoPulseEvent) - {2}, Cannot send event! Optional parameters count is higher "
        "than allowed!",
        {kClass, "CanSendEvent", name});
    return refuse(SendResult::FailedParameterCountExceeded);
  }
  // Comes last, so that a refused event is not counted in the rule's stats.
  rule->UpdateStats(event, RealtimeSinceStartup());
  return true;
}

// Runs when the record is about to go out, not when it is tracked, because identity, referrer and
// config may arrive in between.
void WimoPulseWrapper::PopulateEvent(WimoPulseEvent& event) {
  event.SetInstallSourceData(installSource ? &*installSource : nullptr);
  event.installTimeStamp.Set(installTimestamp);
  event.appID.Set(AppConfig::app_id);
  event.appVersionCode = appVersion;
  event.sessionNumber = SavedData::session_num;
  if (config && config->country)
    event.country.Set(*config->country);
  else
    event.country.SetNull();
  event.platform = config ? config->platformId : 0;
  event.majorVersion = majorVersion;
  event.minorVersion = minorVersion;
  event.userID = userID;
  event.abTestId = abTestId;
  event.abTestVariantId = abTestVariantId;
  event.deviceID.Set(deviceId);
  event.realtimeSinceStartup = event.trackedRealtime - realtimeOffset;
  // The config's timestamp belongs to the clock origin, and the event's offset is added in
  // milliseconds: tracked at 3.5 s with the origin at 6 s gives -2.5, so a timestamp of 1000000
  // becomes 997500.
  event.timeStamp =
      (config ? config->timestamp : 0) + static_cast<int64_t>(event.realtimeSinceStartup * 1000.0f);
  event.deviceType = DeviceInfo::Instance().GetDeviceType();
  event.userParameters.Set(CreateUserParameterObject());
  // Has to follow the assignment from SavedData above, which it overrides.
  if (event.eventName == "first_open") event.sessionNumber = 1;
}

// --- sending ----------------------------------------------------------------

void WimoPulseWrapper::SendEvent(EventPtr event) {
  if (!CanSendEvent(*event)) {
    eventObjectsPool().Release(std::move(event));
    return;
  }
  PopulateEvent(*event);
  // With nothing waiting, the record goes out in a job of its own.
  if (cachedEvents.empty()) {
    Logger::LogInfo("{0}::{1}(WimoPulseEvent) - {2}, event sent.",
                    {kClass, "SendEvent", event->eventName.Value()});
    EventSender::Job* job = Sender().Acquire();
    job->records.push_back(std::move(event));
    Post(job);
    return;
  }
  Logger::LogInfo("{0}::{1}(WimoPulseEvent) - {2}, sending event with cached events.",
                  {kClass, "SendEvent", event->eventName.Value()});
  // Put at the end, so the new event comes last in the joint batch.
  cachedEvents.push_back(std::move(event));
  SendMultipleEvents();
}

void WimoPulseWrapper::SendMultipleEvents() {
  if (cachedEvents.empty()) return;
  EventSender::Job* job = Sender().Acquire();
  // With three records more than the limit, drop is 3 and the loop starts at index 3; at or below
  // the limit it is 0, which also keeps the unsigned subtraction from wrapping.
  size_t drop =
      cachedEvents.size() > CACHE_ELEMENTS_LIMIT ? cachedEvents.size() - CACHE_ELEMENTS_LIMIT : 0;
  // The oldest records beyond the limit go without a result.
  for (size_t i = drop; i < cachedEvents.size(); ++i)
    job->records.push_back(std::move(cachedEvents[i]));
  cachedEvents.clear();
  Post(job);
}

void WimoPulseWrapper::TrySendCachedEvents() {
  // Goes from back to front, so erase shifts only records that were already checked and no index
  // is skipped. The newest records therefore reach the rules, and their stats, first.
  for (size_t i = cachedEvents.size(); i-- > 0;) {
    if (CanSendEvent(*cachedEvents[i])) {
      PopulateEvent(*cachedEvents[i]);
    } else {
      eventObjectsPool().Release(std::move(cachedEvents[i]));
      cachedEvents.erase(cachedEvents.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  Logger::LogInfo("{0}::{1}() - sending {2} events",
                  {kClass, "TrySendCachedEvents", std::to_string(cachedEvents.size())});
  SendMultipleEvents();
}

// All texts are written before Submit hands the job over, since they share one builder without a
// lock. A record that is sent again gets its text anew.
void WimoPulseWrapper::Post(EventSender::Job* job) {
  for (auto& record : job->records) {
    if (record->mandatoryEvent)
      EventCache::TryGetCachedEvent(*record, &record->sendJson);
    else
      record->WriteJson(&record->sendJson);
  }
  job->url.assign(endpointUri);
  if (config && config->value_schema)
    job->schema.assign(*config->value_schema);
  else
    job->schema.clear();
  Sender().Submit(job);
}

// Called from Update, so the listeners of finished requests run there too.
void WimoPulseWrapper::PollRequests() {
  if (sender) sender->Poll([](EventSender::Job& job) { Complete(job); });
}

void WimoPulseWrapper::Complete(EventSender::Job& job) {
  Logger::LogRequest("{0}::{1}(String)\n{2}", {kClass, "RequestAsync", job.body});
  Logger::LogInfo("{0}::{1}(String) Response:\n{2}", {kClass, "RequestAsync", job.request.text()});
  bool success = job.request.result() == engine::WebRequestResult::Success;
  // The records of a job share one outcome, because they went out in one request.
  for (auto& record : job.records) CheckEventResult(std::move(record), success);
}

void WimoPulseWrapper::CheckEventResult(EventPtr event, bool success) {
  if (success) {
    event->InvokeResultAction(SendResult::Success);
    eventObjectsPool().Release(std::move(event));
    return;
  }
  event->InvokeResultAction(SendResult::FailedServerError);
  if (config && config->sessionEventCachingEnabled) {
    // The listeners have heard of the failure and are dropped, so a later success of this record
    // is not reported to them. It needs no new check and waits in cachedEvents until the next
    // event that is sent takes it along.
    event->RemoveEvents();
    cachedEvents.push_back(std::move(event));
  } else {
    eventObjectsPool().Release(std::move(event));
  }
}

void WimoPulseWrapper::WaitForSender() {
  if (sender) sender->WaitUntilSent();
}

// True when nothing is left to wait for. Both waits get the full time, so 5 seconds can become 10.
bool WimoPulseWrapper::WaitForRequests(double timeout_seconds) {
  bool done = !configRequest.valid() || configRequest.Wait(timeout_seconds);
  // The sender is asked first in the condition, so it gets its wait even when the config request
  // has timed out.
  if (sender) done = sender->WaitUntilDone(timeout_seconds) && done;
  return done;
}

// Counts the sender's jobs alone, without the config request.
size_t WimoPulseWrapper::RequestsInFlight() {
  return sender ? sender->InFlight() : 0;
}

}  // namespace WimoWORKS::WimoPulse
