/*
 * Brings the Firebase SDK up in steps and holds events back until it is ready. Start checks the
 * dependencies, InitializeFirebase waits for a loaded configuration, and Ready sets the collection
 * switch and empties the waiting list. The Track methods build an event and hand it to LogEvent,
 * which like LogDirectEvent goes through Enqueue, where it is stored, sent or dropped. The list,
 * the flags and the configuration handle are static, so they are shared by all instances and
 * outlive the component.
 */
#include "kit/analytics/firebase_wrapper.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "engine/scene/scene_manager.h"
#include "kit/analytics/google_analytics.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/class_lookup.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

namespace {
using engine::sdk::firebase::FirebaseAnalytics;

constexpr int kLifetimeMilestones[] = {10, 20, 30, 40, 50};
constexpr int kFirstDayMilestones[] = {2, 4, 6, 8, 10, 15, 20, 25};

template <size_t N>
bool IsMilestone(const int (&table)[N], const std::string& count) {
  // Text that is not a whole number is no milestone. The match is exact, so a count that jumps
  // from 9 to 11 passes 10 without an event.
  int n = 0;
  return ParseDecimalCount(count, &n) && std::find(table, table + N, n) != table + N;
}
}  // namespace

bool ParseDecimalCount(const std::string& text, int* out) {
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, *out);
  // The end check refuses trailing characters such as "10a", and a number too large for int fails
  // through r.ec. A leading minus sign is accepted, a plus sign is not.
  return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

void FirebaseWrapper::RegisterClasses() {
  ClassLookup::Register("WimoWORKS.FirebaseWrapper");
  ClassLookup::Register("Firebase.Analytics.FirebaseAnalytics",
                        [] { return engine::sdk::firebase::FirebaseAnalytics::IsInstalled(); });
}

void FirebaseWrapper::Start() {
  if (transform()->parent()) transform()->SetParent(nullptr);
  engine::DontDestroyOnLoad(gameObject());
  Logging::WimoLogger::Log("Initializing Firebase Analytics");
  // The check may finish after this component is gone, so the callback holds a Ref and gives up
  // when it yields null.
  engine::Ref<FirebaseWrapper> self(this);
  FirebaseAnalytics::Current().CheckAndFixDependenciesAsync([self](DependencyStatus status) {
    FirebaseWrapper* w = self.get();
    if (!w) return;
    w->dependency_status = status;
    if (status == DependencyStatus::Available) {
      w->app = FirebaseAnalytics::Current().DefaultInstance();
      w->InitializeFirebase();
    } else {
      Logging::WimoLogger::LogError(std::string("Could not resolve all Firebase dependencies: ") +
                                    engine::sdk::firebase::DependencyStatusName(status));
    }
  });
}

void FirebaseWrapper::OnDestroy() {
  // The handle is static, so this ends the shared wait. Events already in the list stay there
  // until some instance gets as far as Ready.
  if (config_handle) AppConfig::OnStateChanged.Remove(config_handle);
  config_handle = 0;
}

void FirebaseWrapper::InitializeFirebase() {
  // A non-zero handle means a wait is already under way; a second subscription would overwrite the
  // handle of the first, which could then not be removed.
  if (firebase_initialized || config_handle) return;
  if (AppConfig::state() == AppConfig::STATE_LOADED) {
    Ready();
    return;
  }
  config_handle = AppConfig::OnStateChanged.Add([](int state) {
    if (state != AppConfig::STATE_LOADED) return;
    // The subscription serves once: it is removed and its handle cleared before Ready runs, so
    // later state changes do not come back here.
    AppConfig::OnStateChanged.Remove(config_handle);
    config_handle = 0;
    Ready();
  });
}

void FirebaseWrapper::Ready() {
  if (firebase_initialized) return;
  analytics_enabled = GoogleAnalytics::CanSendEvent();
  // Has to come before the waiting events are sent, because the SDK's own switch is what governs
  // the direct ones.
  FirebaseAnalytics::Current().SetAnalyticsCollectionEnabled(analytics_enabled);
  Logging::WimoLogger::Log("Firebase Analytics initialized");
  firebase_initialized = true;
  std::vector<Pending> waiting;
  // The swap leaves the shared list empty and the loop on a private copy. With the flag already
  // set, an event logged during the loop goes straight to Send and cannot disturb the iteration.
  waiting.swap(pending);
  // Gated events are discarded for good when collection is not allowed; they do not return to the
  // list.
  for (const Pending& p : waiting)
    if (!p.gated || analytics_enabled) Send(p.name, p.params);
}

void FirebaseWrapper::Send(const std::string& name, const std::vector<Parameter>& params) {
  // Catching here lets Ready carry on with the remaining events after one fails, and keeps SDK
  // exceptions away from the callers.
  try {
    FirebaseAnalytics::Current().LogEvent(name, params);
  } catch (const std::exception& e) {
    Logging::WimoLogger::Log(std::string("Could not send event:\n") + e.what());
  } catch (...) {
    Logging::WimoLogger::Log("Could not send event:\nunknown error");
  }
}

void FirebaseWrapper::Enqueue(const std::string& name, std::vector<Parameter> params, bool gated) {
  if (!firebase_initialized) {
    pending.push_back(Pending{name, std::move(params), gated});
    return;
  }
  // The gate's answer is known only from Ready onwards, which is why the test comes after the
  // queueing branch.
  if (!gated || analytics_enabled) Send(name, params);
}

void FirebaseWrapper::LogEvent(const std::string& name, std::vector<Parameter> params) {
  Enqueue(name, std::move(params), true);
}

void FirebaseWrapper::LogDirectEvent(const std::string& name, std::vector<Parameter> params) {
  Enqueue(name, std::move(params), false);
}

void FirebaseWrapper::TrackEvent(const std::string& category, const std::string& action,
                                 const std::string& label, double value) {
  LogEvent(CUSTOM_EVENT_NAME,
           {{"category", category}, {"action", action}, {"label", label}, {"value", value}});
}

void FirebaseWrapper::TrackGenericEvent(const std::string& name) {
  // The check comes first because LogEvent would otherwise queue the event instead of dropping it.
  if (firebase_initialized) LogEvent(name);
}

void FirebaseWrapper::TrackAdImpressionEvent(const std::string& ad_network,
                                             const std::string& ad_type, const std::string& count,
                                             const ImpressionData* d) {
  std::vector<Parameter> params;
  // Three parameters are always present and the revenue record adds six.
  params.reserve(d ? 9 : 3);
  params.emplace_back("ad_network", ad_network);
  params.emplace_back("ad_type", ad_type);
  params.emplace_back("finished_count", count);
  if (d) {
    params.emplace_back("ad_platform", d->ad_platform.value_or(""));
    params.emplace_back("ad_source", d->ad_source.value_or(""));
    params.emplace_back("ad_unit_name", d->ad_unit_name.value_or(""));
    params.emplace_back("ad_format", d->ad_format.value_or(""));
    params.emplace_back("currency", "USD");
    params.emplace_back("revenue", d->value);
  }
  LogEvent("ad_finished", std::move(params));
  TrackAdImpressionMilestoneEvents(count);
}

void FirebaseWrapper::TrackAdImpressionMilestoneEvents(const std::string& count) {
  // A count of "20" logs "ad_finished_20" and "21" logs nothing.
  if (IsMilestone(kLifetimeMilestones, count)) LogEvent("ad_finished_" + count);
}

void FirebaseWrapper::TrackAdImpressionDay(const std::string& day) {
  LogEvent("ad_impression_day", {{"day", day}});
}

void FirebaseWrapper::TrackAdFirst24hImpressions(int days_since_install,
                                                 const std::string& ad_impression_count) {
  // Day 0 covers the first 24 hours, as the helper passes whole days. With day 0 a count of "4"
  // logs "ad_finished_24h_4"; with day 1 it logs nothing.
  if (days_since_install > 0) return;
  if (IsMilestone(kFirstDayMilestones, ad_impression_count))
    LogEvent("ad_finished_24h_" + ad_impression_count);
}

void FirebaseWrapper::Reset() {
  // Unsubscribes before the handle is cleared, since the handle is the only means of removing the
  // callback.
  if (config_handle) AppConfig::OnStateChanged.Remove(config_handle);
  config_handle = 0;
  analytics_enabled = false;
  firebase_initialized = false;
  pending.clear();
}

}  // namespace WimoWORKS
