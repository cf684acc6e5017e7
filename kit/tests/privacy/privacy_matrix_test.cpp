// Which identifiers and privacy values reach which partner SDK, for every way
// the privacy answers can come in.
//
// The flow under test, as the rule table below writes it:
// - The effective flags: the configuration's overrides first, then consent
//   is off whenever the age flag is off (saved so while the change window is
//   open), then the answers saved in the player's data win, then consent is
//   off whenever the age flag is off. The setters count only inside the
//   change window that the game opens before the first configuration; each
//   of them also saves its answer. A fresh install keeps the safe flags: a
//   child, no consent.
// - While the window stays locked the ad services keep waiting and no ad SDK
//   gets any call.
// - Over the age limit a network whose configuration does not allow users
//   over it gets no call at all: no keys, no start, no load.
// - A child gets the child keys, an older user the other ones: Kidoz's
//   developer id and token, SuperAwesome's placement ids, ironSource's app
//   and ad unit keys.
// - The own ad network's library gets its settings from the configuration
//   and no per-user value: its calls are the same for every user it may serve.
// - ironSource gets the privacy metadata, then the user segment, then its
//   start. A child: consent off, child-directed, device id opt-out, the
//   child entries of AdMob, Chartboost and AppLovin, the G content rating and
//   the COPPA entries of a child. An older user: consent as given,
//   not child-directed, device id opt-out when there is no consent, no
//   rating, the COPPA entries off. "Do not sell" for every user.
// - Firebase: its collection switch is the configuration gate's answer (off
//   when ga_disabled, off for an empty country list or one holding the
//   configured country, else on), the same for every age and consent; no
//   event reaches it before the switch is set; with the switch off only the
//   direct impression events get through; event parameters carry the ad
//   network, ad type, counts, the impression record's fields, currency and
//   value, and a custom event's own four values only.
// - Singular: for every user, data sharing limited and the under-13 mode are
//   set before the SDK starts.
// - The publisher's own analytics server (its first-party service, for every
//   user alike): the configuration request carries the bundle id, app id,
//   platform and language only; every event carries the user and device ids,
//   the install time, session number, app id, app version, country,
//   platform, device type and the install referrer's source fields.
// - The saved-data error report (a GET to the web API host): the title, the
//   bundle id, the two fixed parameters and the parser's message only.
// - Nowhere: neither the player id nor the device's identifier reaches any of
//   these SDKs or the error report; the device id and the analytics user id
//   reach the analytics server's events only.
//
// Each row starts from a damaged main saved-data file beside a backup that
// holds what an earlier run saved (the row's answers, when they came that
// way), so one error report goes out. It then starts the kit on the stand-ins, serves the configuration
// from a local server, lets it apply, shows an interstitial and a rewarded
// video on each network that may serve, tracks one custom event, and
// compares every SDK's calls with the row's expectations.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/net/publisher_hosts.h"
#include "engine/scene/resources.h"
#include "engine/sdk/ironsource/iron_source_sdk.h"
#include "engine/sdk/kidoz/kidoz_sdk.h"
#include "engine/sdk/superawesome/super_awesome_sdk.h"
#include "engine/core/screen.h"
#include "engine/standins/firebase_analytics/firebase_analytics_stand_in.h"
#include "engine/standins/full_screen_activity/full_screen_activity.h"
#include "engine/java/java_call_log.h"
#include "engine/java/java_registry.h"
#include "engine/standins/ironsource/iron_source_stand_in.h"
#include "engine/standins/kidoz/kidoz_stand_in.h"
#include "engine/standins/singular/singular_stand_in.h"
#include "engine/standins/superawesome/super_awesome_stand_in.h"
#include "engine/standins/wimo_ads/wimo_ads_library.h"
#include "engine/standins/wimo_tools/wimo_tools_library.h"
#include "engine/testing/local_server.h"
#include "engine/testing/test_world.h"
#include "kit/ads/ad_services.h"
#include "kit/ads/networks/ironsource/iron_source_wrapper.h"
#include "kit/ads/networks/kidoz/kidoz_wrapper.h"
#include "kit/ads/networks/superawesome/super_awesome_wrapper.h"
#include "kit/ads/networks/wimo_ads/wimo_ads.h"
#include "kit/ads/networks/wimo_ads/wimo_ads_wrapper.h"
#include "kit/analytics/ads_per_minute_tracker.h"
#include "kit/analytics/firebase_ad_tracking_listener.h"
#include "kit/analytics/firebase_wrapper.h"
#include "kit/analytics/singular_ad_tracking.h"
#include "kit/analytics/singular_wrapper.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_wrapper.h"
#include "kit/foundation/app_config/ab_testing.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/executor/main_thread_executor.h"
#include "kit/foundation/file/file_wrapper.h"
#include "kit/foundation/kit_services.h"
#include "kit/foundation/privacy_settings/privacy_settings.h"
#include "kit/foundation/saved_data/firebase_event_sink.h"
#include "kit/foundation/saved_data/http_error_report_transport.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/system_utils.h"
#include "kit/foundation/tools/wimo_tools.h"
#include "kit/startup/kit_startup.h"
#include "kit/tests/support/kit_ads_fixture.h"

namespace WimoWORKS::testing {
namespace {

using engine::JavaCall;
using engine::SceneObject;
using engine::standins::FirebaseAnalyticsStandIn;
using engine::standins::FullScreenActivity;
using engine::standins::IronSourceStandIn;
using engine::standins::KidozStandIn;
using engine::standins::SingularStandIn;
using engine::standins::SuperAwesomeStandIn;
using Lines = std::vector<std::string>;

// --- the inputs ---------------------------------------------------------------

struct Answers {
  bool over_age;
  bool consent;
};
enum class Arrival { None, SavedEarlier, WindowUnlocked, WindowLocked };
struct Overrides {
  bool privacy_comp;
  bool age;
  bool data;
};

const char* Name(Arrival a) {
  switch (a) {
    case Arrival::None: return "fresh install";
    case Arrival::SavedEarlier: return "saved by an earlier run";
    case Arrival::WindowUnlocked: return "given in the window";
    case Arrival::WindowLocked: return "given in the locked window";
  }
  return "";
}

// The Firebase gate's settings; the configured country is "DE".
enum class Gate { Disabled, NoCountries, CountryListed, CountryNotListed };
const char* Name(Gate g) {
  switch (g) {
    case Gate::Disabled: return "ga_disabled";
    case Gate::NoCountries: return "no gate countries";
    case Gate::CountryListed: return "gate lists the country";
    case Gate::CountryNotListed: return "gate lists other countries";
  }
  return "";
}

struct Row {
  Answers answers;
  Arrival arrival;
  Overrides overrides;
  bool allow_no_comp;
  Gate gate;
  std::string Name() const {
    return std::string("age over ") + (answers.over_age ? "yes" : "no") + ", consent " +
           (answers.consent ? "yes" : "no") + ", " + testing::Name(arrival) + ", overrides " +
           (overrides.privacy_comp ? "on" : "off") + (overrides.age ? "+age" : "") +
           (overrides.data ? "+data" : "") + ", allow_no_comp " + (allow_no_comp ? "on" : "off") +
           ", " + testing::Name(gate);
  }
};

// --- the rule table -----------------------------------------------------------

struct Flags {
  bool over_age;
  bool consent;
};

// The flags after the configuration is applied, step by step as the header says.
Flags EffectiveFlags(const Row& row) {
  if (row.arrival == Arrival::None) return {false, false};  // nothing saved, nothing given
  const bool window = row.arrival == Arrival::WindowUnlocked || row.arrival == Arrival::WindowLocked;
  const bool comp = row.overrides.privacy_comp;
  // The answers as given (in the window) or as read back at start.
  bool age = row.answers.over_age;
  bool consent = row.answers.consent;
  bool saved_consent = row.answers.consent;
  if (!window) consent = false, age = false;  // before Init only the safe flags are set
  if (comp && row.overrides.age) age = false;
  if (comp && row.overrides.data) consent = false;
  if (!age && consent) {
    consent = false;
    if (window) saved_consent = false;  // the open window lets the child rule save it
  }
  // The saved answers win, then the child rule.
  age = row.answers.over_age;
  consent = saved_consent && age;
  return {age, consent};
}

bool MayCall(const Row& row, const Flags& f) {
  if (row.arrival == Arrival::WindowLocked) return false;
  return !f.over_age || row.allow_no_comp;
}

std::string Meta(const std::string& key, const std::string& value) {
  return "IronSource.SetMetaData(\"" + key + "\", \"" + value + "\")";
}

// ironSource's calls up to and including its start.
Lines IronSourceStartWire(const Flags& f) {
  const bool child = !f.over_age;
  const auto b = [](bool v) { return std::string(v ? "true" : "false"); };
  Lines wire = {std::string("IronSource.SetConsent(") + b(child ? false : f.consent) + ")",
                Meta("do_not_sell", "true"),
                Meta("is_child_directed", b(child)),
                Meta("is_deviceid_optout", b(child || !f.consent)),
                Meta("Google_Family_Self_Certified_SDKS", b(child)),
                Meta("AdMob_TFCD", b(child)),
                Meta("AdMob_TFUA", b(child)),
                Meta("Chartboost_Coppa", b(child)),
                Meta("AppLovin_AgeRestrictedUser", b(child))};
  if (child) wire.push_back(Meta("AdMob_MaxContentRating", "MAX_AD_CONTENT_RATING_G"));
  for (const Lines& more : {Lines{Meta("VexaAds_coppa", b(child)), Meta("Vungle_coppa", b(child)),
                                  Meta("Pangle_COPPA", child ? "1" : "0"),
                                  Meta("InMobi_AgeRestricted", b(child)),
                                  Meta("META_Mixed_Audience", b(!child))}})
    wire.insert(wire.end(), more.begin(), more.end());
  wire.push_back("SetSegment");
  wire.push_back(std::string("IronSource.Init(\"") + (child ? "is_kids_app" : "is_app") + "\")");
  return wire;
}

// Every distinct call the SDK may get; empty when it may get none.
std::set<std::string> ExpectedKidoz(const Row& row, const Flags& f) {
  if (!MayCall(row, f)) return {};
  const bool child = !f.over_age;
  return {std::string("Kidoz.init(\"") + (child ? "kz_kids_dev" : "kz_dev") + "\", \"" +
              (child ? "kz_kids_token" : "kz_token") + "\")",
          "Kidoz.loadInterstitialAd()", "Kidoz.loadRewardedAd()",
          "Kidoz.getIsInterstitialLoaded()", "Kidoz.showInterstitial()",
          "Kidoz.getIsRewardedLoaded()", "Kidoz.showRewarded()"};
}

std::set<std::string> ExpectedSuperAwesome(const Row& row, const Flags& f) {
  if (!MayCall(row, f)) return {};
  const std::string inter = f.over_age ? "201" : "101";
  const std::string video = f.over_age ? "202" : "102";
  std::set<std::string> calls = {"AwesomeAds.init(true)",
                                 "SAVideoAd.disableCloseButton()"};
  for (const char* c : {"SAInterstitialAd", "SAVideoAd"})
    for (const char* m : {"setOrientationLandscape()", "setConfigurationProduction()",
                          "disableTestMode()", "setCallback()"})
      calls.insert(std::string(c) + "." + m);
  for (const std::string& m : {std::string("load("), std::string("hasAdAvailable("),
                               std::string("play(")}) {
    calls.insert("SAInterstitialAd." + m + inter + ")");
    calls.insert("SAVideoAd." + m + video + ")");
  }
  return calls;
}

std::set<std::string> ExpectedIronSource(const Row& row, const Flags& f) {
  if (!MayCall(row, f)) return {};
  const std::string prefix = f.over_age ? "is_" : "is_kids_";
  Lines wire = IronSourceStartWire(f);
  std::set<std::string> calls(wire.begin(), wire.end());
  calls.insert("new IronSourceInterstitialAd(\"" + prefix + "interstitial\")");
  calls.insert("new IronSourceRewardedAd(\"" + prefix + "rewarded\")");
  for (const char* c : {"IronSourceInterstitialAd", "IronSourceRewardedAd"})
    for (const char* m : {"LoadAd()", "IsAdReady()"}) calls.insert(std::string(c) + "." + m);
  calls.insert("IronSourceInterstitialAd.ShowAd(\"is_i\")");
  calls.insert("IronSourceRewardedAd.ShowAd(\"is_v\")");
  return calls;
}

bool CollectionOn(const Row& row) {
  return row.gate == Gate::CountryNotListed;
}

// Every parameter a Firebase event may carry.
const std::set<std::string> kFirebaseParameters = {
    "category", "action",     "label",        "value",     "ad_network", "ad_type", "finished_count",
    "ad_platform", "ad_source", "ad_unit_name", "ad_format", "currency",   "revenue", "day"};

// --- one run ------------------------------------------------------------------

const char* const kDeviceId = "5e1f0c2a-device-id-of-the-matrix";
const char* const kBridge = "com.wimoworks.vexa.VexaBridge";

class MediatorDriver : public engine::Component {
 public:
  const char* TypeName() const override { return "MediatorDriver"; }
  void Update() override {
    AppConfig::Update();
    AdServices::Update();
  }
};

nlohmann::json Network(int id, const char* title, bool allow_no_comp,
                       std::vector<std::pair<const char*, const char*>> keys) {
  nlohmann::json settings = {{"enabled", true}, {"allow_no_comp", allow_no_comp}};
  for (const auto& [name, value] : keys) settings[name] = value;
  return {{"ad_network_id", id}, {"title", title}, {"settings", settings}};
}

nlohmann::json Placement(const char* keyword, int network, const char* key,
                         const char* key_no_comp, const char* type) {
  return {{"keyword", keyword},
          {"ad",
           {{{"campaign_id", 1}, {"ad_id", 1}, {"ad_network_id", network}, {"fill_rate", 100},
             {"priority", 1}, {"enabled", true}, {"key", key}, {"key_no_comp", key_no_comp},
             {"type", type}}}}};
}

std::string ConfigDocument(const Row& row) {
  nlohmann::json settings = {{"ads_enabled", true},
                             {"interstitial_ads_enabled", true},
                             {"rewarded_ads_enabled", true},
                             {"first_ad_delay", -1},
                             {"next_ad_delay", 0},
                             {"override_privacy_comp", row.overrides.privacy_comp},
                             {"override_age_settings", row.overrides.age},
                             {"override_data_settings", row.overrides.data},
                             {"singular_api_key", "sg_key"},
                             {"singular_api_secret", "sg_secret"}};
  switch (row.gate) {
    case Gate::Disabled:
      settings["ga_disabled"] = true;
      settings["ga_disabled_countries"] = "us;fr";
      break;
    case Gate::NoCountries: settings["ga_disabled_countries"] = ""; break;
    case Gate::CountryListed: settings["ga_disabled_countries"] = "us;de"; break;
    case Gate::CountryNotListed: settings["ga_disabled_countries"] = "us;fr"; break;
  }
  const bool allow = row.allow_no_comp;
  nlohmann::json networks = nlohmann::json::array(
      {Network(AdService::SERVICE_IRONSOURCE, "IronSource", allow,
               {{"key1", "is_kids_app"}, {"key2", "is_kids_interstitial"},
                {"key3", "is_kids_rewarded"}, {"key1_no_comp", "is_app"},
                {"key2_no_comp", "is_interstitial"}, {"key3_no_comp", "is_rewarded"}}),
       Network(AdService::SERVICE_KIDOZ, "Kidoz", allow,
               {{"key1", "kz_kids_dev"}, {"key2", "kz_kids_token"}, {"key1_no_comp", "kz_dev"},
                {"key2_no_comp", "kz_token"}}),
       Network(AdService::SERVICE_SUPER_AWESOME, "SuperAwesome", allow,
               {{"key1", "sa_kids"}, {"key1_no_comp", "sa"}}),
       Network(AdService::SERVICE_WIMOADS, "WimoAds", allow,
               {{"key1", "wimo-kids"}, {"key1_no_comp", "wimo"}})});
  const int I = AdService::SERVICE_IRONSOURCE, K = AdService::SERVICE_KIDOZ,
            S = AdService::SERVICE_SUPER_AWESOME;
  nlohmann::json ads = nlohmann::json::array(
      {Placement("is_i", I, "is_i", "is_i", "interstitial"),
       Placement("is_v", I, "is_v", "is_v", "video"),
       Placement("kz_i", K, "kz_i", "kz_i", "interstitial"),
       Placement("kz_v", K, "kz_v", "kz_v", "video"),
       Placement("sa_i", S, "101", "201", "interstitial"),
       Placement("sa_v", S, "102", "202", "video"),
       Placement("wa_i", AdService::SERVICE_WIMOADS, "wimo_interstitial", "wimo_interstitial",
                 "interstitial")});
  nlohmann::json doc = {
      {"info", {{"bundle_id", "com.wimo.demo"}, {"production_app_id", "1442"}, {"country", "DE"}}},
      {"settings", settings},
      {"ad_networks", networks},
      {"ads", ads}};
  return doc.dump();
}

std::string Plain(JavaCall c) {
  if (c.kind != engine::JavaCallKind::Construct) c.kind = engine::JavaCallKind::StaticCall;
  c.object_id = 0;
  return c.ToString();
}

struct Observed {
  Lines ironsource_wire;  // up to and including Init, in order
  std::set<std::string> ironsource, kidoz, superawesome, own_network;
  std::vector<FirebaseAnalyticsStandIn::Call> firebase;
  Lines singular;
  Lines everything;  // every line any SDK got
  std::vector<engine::testing::RecordedRequest> reports;  // the error reports
  std::vector<engine::testing::RecordedRequest> analytics_config;
  std::vector<nlohmann::json> analytics_events;
  std::string app_set_id;
  std::string player_id;
  Flags flags{};
  int ad_services_state = 0;
};

class RowRun {
 public:
  RowRun(const Row& row, engine::testing::LocalServer& server) : row_(row), server_(server) {}

  Observed Go() {
    auto tw = std::make_unique<engine::testing::TestWorld>();
    server_.ClearRequests();
    // The earlier run, saved twice so a backup generation exists; when the
    // answers came that way the game asked and the kit saved them.
    SavedData::Init();
    if (row_.arrival == Arrival::SavedEarlier) {
      PrivacySettings::SavePrivacyAgeSetting(row_.answers.over_age);
      PrivacySettings::SaveDataCollectionConsentSetting(row_.answers.consent);
      PrivacySettings::SavePrivacySettingsCollected(true);
    }
    for (int i = 0; i < 2; ++i) {
      SavedData::SetInt("earlier_run_saves", i);
      SavedData::Save();
      EXPECT_TRUE(SavedData::WaitForPendingSaves(10));
    }
    const std::string folder = engine::Application::persistentDataPath();
    EXPECT_TRUE(engine::files::Exists(engine::files::Join(folder, SavedData::SAVED_DATA_FILE_BACKUP)));
    tw->Restart();
    std::ofstream(engine::files::Join(folder, SavedData::SAVED_DATA_FILE), std::ios::binary)
        << "{\"pairs\":[{\"k\":";
    Boot();
    // The request runs on the network thread in real time.
    EXPECT_TRUE(AppConfig::config_loader.Wait(10));
    for (int i = 0; i < 600 && !(Applied() && Started()); ++i) Pump(*tw);
    for (int i = 0; i < 120 && !WimoPulse::WimoPulseWrapper::IsInitialized(); ++i) Pump(*tw);
    EXPECT_TRUE(WimoPulse::WimoPulseWrapper::IsInitialized()) << "the analytics client";
    tw->StepSeconds(1);  // the loads answer
    if (AdServices::state() == AdServices::STATE_ENABLED) {
      for (const char* keyword : {"is_i", "is_v", "kz_i", "kz_v", "sa_i", "sa_v", "wa_i"})
        ShowThrough(*tw, keyword);
    }
    FirebaseWrapper::TrackEvent("matrix", "custom", "row", 1.0);
    WimoPulse::WimoPulseWrapper::TryTrackEvent("tap", nullptr, WimoPulse::EventType::customEvent);
    tw->StepSeconds(2.5f);  // events wait for the connector in steps of a second
    for (int i = 0; i < 30; ++i) Pump(*tw);
    Observed o;
    for (int i = 0; i < 500 && Reports().empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));  // fire and forget
    o.reports = Reports();
    for (const auto& r : server_.Requests()) {
      if (r.path == WimoPulse::WimoPulseWrapper::CONFIG_PATH) o.analytics_config.push_back(r);
      if (r.method != "POST" || r.path != "/track") continue;
      nlohmann::json body = nlohmann::json::parse(r.body, nullptr, false);
      if (body.is_discarded() || !body.contains("records")) continue;
      for (auto& rec : body["records"]) o.analytics_events.push_back(rec["value"]);
    }
    if (tools_) o.app_set_id = tools_->options().app_set_id;
    for (const auto& r : o.reports) o.everything.push_back(r.path + "?" + r.query);
    o.player_id = SavedData::player_id;
    o.firebase = firebase_->calls();
    for (const auto& c : firebase_->calls()) o.everything.push_back(c.ToString());
    for (const auto& c : singular_->calls()) {
      o.singular.push_back(c.text);
      o.everything.push_back(c.text);
    }
    o.flags = {PrivacySettings::age_over_kids_protection_limit,
               PrivacySettings::consent_to_collect_data};
    o.ad_services_state = AdServices::state();
    for (const auto& e : ironsource_->Entries()) {
      const std::string line = e.call.member == "SetSegment" ? "SetSegment" : Plain(e.call);
      o.ironsource.insert(line);
      if (!e.init_before) o.ironsource_wire.push_back(line);
    }
    for (const JavaCall& c : kidoz_->Calls()) o.kidoz.insert(Plain(c));
    for (const JavaCall& c : awesome_->Calls()) o.superawesome.insert(Plain(c));
    static const std::regex object_id("@[0-9]+");
    for (const JavaCall& c : engine::JavaCallLog::ForClass(kBridge))
      o.own_network.insert(std::regex_replace(c.ToString(), object_id, "@"));
    for (const auto* set : {&o.ironsource, &o.kidoz, &o.superawesome, &o.own_network})
      o.everything.insert(o.everything.end(), set->begin(), set->end());
    EXPECT_TRUE(SavedData::WaitForPendingSaves(10));
    engine::sdk::ironsource::IronSourceSdk::Reset();
    engine::sdk::kidoz::KidozSdk::Reset();
    engine::sdk::superawesome::SuperAwesomeSdk::Reset();
    FullScreenActivity::Reset();
    ResetConnectors();
    ResetAnalyticsClient();
    engine::standins::WimoToolsLibrary::Unregister();
    engine::standins::WimoAdsLibrary::Unregister();
    Ads::WimoAds::Reset();
    Ads::WimoAdsWrapper::Reset();
    KitServices::Clear();
    return o;
  }

 private:
  void Boot() {
    KitStartup::InstallServices();  // the kit's wiring between its modules
    ErrorReportTransport::Set(std::make_shared<HttpErrorReportTransport>());
    engine::PublisherHosts::Set(engine::PublisherHosts::Local(server_.base()));
    engine::Resources::SetAssetRoot(assets_.path());  // no packaged configuration
    server_.SetRoute("GET", "/app_config/com.wimo.demo.android.json",
                     engine::testing::ScriptedResponse::Text(200, ConfigDocument(row_),
                                                             "application/json"));
    server_.SetRoute("GET", WimoPulse::WimoPulseWrapper::CONFIG_PATH,
                     engine::testing::ScriptedResponse::Text(200, AnalyticsConfig(server_),
                                                             "application/json"));
    server_.SetRoute("POST", "/track",
                     engine::testing::ScriptedResponse::Text(200, "{\"status\":\"success\"}",
                                                             "application/json"));
    server_.SetRoute("GET", "/v3/insert/temp_event",
                     engine::testing::ScriptedResponse::Text(200, "{}", "application/json"));
    ironsource_ = IronSourceStandIn::Install();
    kidoz_ = KidozStandIn::Install();
    awesome_ = SuperAwesomeStandIn::Install();
    ironsource_->script.on_screen_seconds = 0.5;
    kidoz_->script.on_screen_seconds = 0.5;
    awesome_->script.on_screen_seconds = 0.5;
    engine::SystemInfo::deviceUniqueIdentifier = kDeviceId;
    SceneObject::Create("FileWrapper")->AddComponent<FileWrapper>();
    MainThreadExecutor::Init();
    // The partner connectors, as the kit's first scene holds them.
    ResetConnectors();
    firebase_ = FirebaseAnalyticsStandIn::Install();
    SceneObject* singular = SceneObject::Create("SingularSDKObject");
    singular_ = engine::Ref<SingularStandIn>(singular->AddComponent<SingularStandIn>());
    singular->AddComponent<SingularWrapper>();
    SceneObject::Create("FirebaseWrapper")->AddComponent<FirebaseWrapper>();
    FirebaseAdTrackingListener::Init();
    SingularWrapper::AddInitEvent();
    SingularAdTracking::Init();
    IronSourceWrapper::RegisterAdService();
    KidozWrapper::RegisterAdService();
    SuperAwesomeWrapper::RegisterAdService();
    SavedData::Init();
    // The publisher's analytics client on the native tools' stand-in.
    ResetAnalyticsClient();
    engine::standins::WimoToolsLibrary::Options tools;
    tools.answer_delay_seconds = 0.5;
    tools_ = engine::standins::WimoToolsLibrary::Register(tools);
    SystemUtils::device_language_source = [] { return WimoTools::GetDeviceLanguage(); };
    SceneObject::Create("WimoTools")->AddComponent<WimoTools>();
    SceneObject::Create("WimoPulse")->AddComponent<WimoPulse::WimoPulseWrapper>();
    // The own ad network: its library's stand-in and the facade on the kit's object.
    Ads::WimoAds::Reset();
    Ads::WimoAdsWrapper::Reset();
    Ads::RegisterWimoAdsTypes(engine::ComponentRegistry::Instance());
    engine::standins::WimoAdsLibrary::Register();
    engine::JavaCallLog::Clear();
    SceneObject::Create("WimoWORKS")->AddComponent<Ads::WimoAds>();
    Ads::WimoAdsWrapper::RegisterAdService();
    if (row_.arrival == Arrival::WindowUnlocked || row_.arrival == Arrival::WindowLocked) {
      // The game's age gate and consent question, before the configuration.
      PrivacySettings::WaitForPrivacySettings(row_.arrival == Arrival::WindowLocked, false);
      PrivacySettings::SetAgeOverKidsProtectionLimit(row_.answers.over_age);
      PrivacySettings::SetDataCollectionConsent(row_.answers.consent);
      PrivacySettings::PrivacySettingsCollected();
    }
    AdServices::Init();
    AppConfig::Init();
    SceneObject::Create("Mediator")->AddComponent<MediatorDriver>();
  }
  std::vector<engine::testing::RecordedRequest> Reports() const {
    std::vector<engine::testing::RecordedRequest> out;
    for (const auto& r : server_.Requests())
      if (r.path == "/v3/insert/temp_event") out.push_back(r);
    return out;
  }
  static std::string AnalyticsConfig(const engine::testing::LocalServer& server) {
    auto rule = [](const char* ev) {
      return nlohmann::json{{"ev", ev}, {"en", true}, {"mts", -1}, {"mp", -1}, {"p", 1}};
    };
    return nlohmann::json{{"country", "DE"},
                          {"trackingEndpoint", server.Url("/track")},
                          {"defaultEventsEnabled", true},
                          {"customEventsEnabled", true},
                          {"maxSessionLength", 100000},
                          {"platformId", 1},
                          {"timestamp", 1767225600000},
                          {"defaultEvents", {rule("wimopulse_config"), rule("ad_load")}},
                          {"customEvents", {rule("tap")}}}
        .dump();
  }
  static void ResetAnalyticsClient() {
    WimoPulse::WimoPulseWrapper::Reset();
    engine::JavaRegistry::Reset();
    WimoTools::isInitialized = false;
    WimoTools::wimoTools.reset();
    WimoTools::receivedAsyncValues.clear();
    SystemUtils::device_language_source = nullptr;
  }
  // One frame, after the native tools and the analytics server answered what is due.
  void Pump(engine::testing::TestWorld& tw) {
    if (tools_) tools_->WaitForDueMessages();
    WimoPulse::WimoPulseWrapper::WaitForRequests(10);
    tw.Step();
  }
  static void ResetConnectors() {
    ResetAdsAndAnalytics();  // the dispatcher's tracker lists with them
    FirebaseWrapper::Reset();
    SingularWrapper::Reset();
    FirebaseAdTrackingListener::Reset();
    SingularAdTracking::Reset();
    AdsPerMinuteTracker::Reset();
    FirebaseEventSink::Set(nullptr);
    engine::sdk::firebase::FirebaseAnalytics::Install(nullptr);
  }
  static bool Applied() { return AppConfig::state() == AppConfig::STATE_LOADED; }
  static bool Started() {
    return AdServices::state() == AdServices::STATE_ENABLED ||
           PrivacySettings::is_privacy_init_locked;
  }
  static void ShowThrough(engine::testing::TestWorld& tw, const char* keyword) {
    bool done = false;
    if (!AdServices::ShowAd(AdLocationKeyword(keyword), [&](bool) { done = true; })) return;
    for (int i = 0; i < 3000 && !done; ++i) tw.Step();
    tw.StepSeconds(0.5f);
  }

  Row row_;
  engine::testing::LocalServer& server_;
  engine::testing::TempDir assets_;
  std::shared_ptr<IronSourceStandIn> ironsource_;
  std::shared_ptr<KidozStandIn> kidoz_;
  std::shared_ptr<SuperAwesomeStandIn> awesome_;
  std::shared_ptr<FirebaseAnalyticsStandIn> firebase_;
  std::shared_ptr<engine::standins::WimoToolsLibrary> tools_;
  engine::Ref<SingularStandIn> singular_;
};

std::vector<Row> EveryRow() {
  std::vector<Row> rows;
  for (Answers a : {Answers{false, false}, Answers{false, true}, Answers{true, false},
                    Answers{true, true}})
    for (Arrival arrival : {Arrival::None, Arrival::SavedEarlier, Arrival::WindowUnlocked,
                            Arrival::WindowLocked})
      for (Overrides o : {Overrides{false, false, false}, Overrides{true, true, false},
                          Overrides{true, false, true}, Overrides{true, true, true}})
        for (bool allow : {false, true})
          for (Gate gate : {Gate::Disabled, Gate::NoCountries, Gate::CountryListed,
                            Gate::CountryNotListed}) {
            // Without answers the way they would have come makes no difference.
            if (arrival == Arrival::None && (a.over_age || a.consent)) continue;
            rows.push_back({a, arrival, o, allow, gate});
          }
  return rows;
}

void CheckFirebase(const Row& row, const Observed& o) {
  using Collection = FirebaseAnalyticsStandIn::Collection;
  const bool on = CollectionOn(row);
  Lines switches;
  bool custom = false;
  for (const auto& c : o.firebase) {
    if (c.op == "SetAnalyticsCollectionEnabled") switches.push_back(c.name);
    if (c.op != "LogEvent") continue;
    EXPECT_NE(c.collection, Collection::Unset) << "path: Firebase, before the switch: " << c.ToString();
    if (!on) {
      EXPECT_EQ(c.name, "ad_impression") << "path: Firebase, gate off: " << c.ToString();
    }
    custom |= c.name == "custom_event";
    for (const auto& p : c.parameters) {
      EXPECT_TRUE(kFirebaseParameters.count(p.name)) << "path: Firebase: " << c.ToString();
    }
  }
  ASSERT_EQ(switches.size(), 1u) << "path: Firebase collection switch";
  EXPECT_EQ(switches[0], on ? "true" : "false") << "path: Firebase collection switch";
  EXPECT_EQ(custom, on) << "path: Firebase custom event";
}

void CheckAnalyticsServer(const Observed& o) {
  ASSERT_EQ(o.analytics_config.size(), 1u) << "path: analytics configuration";
  std::set<std::string> names;
  for (const auto& [name, value] : o.analytics_config[0].params) names.insert(name);
  EXPECT_EQ(names, (std::set<std::string>{"bundle_id", "app_id", "platform", "cl"}))
      << "path: analytics configuration";
  ASSERT_FALSE(o.analytics_events.empty()) << "path: analytics events";
  bool tap = false;
  for (const auto& e : o.analytics_events) {
    tap |= e.value("ev", "") == "tap";
    // The stand-in's referrer names a source and a medium, no campaign.
    for (const char* key : {"uid", "did", "it", "sn", "aid", "av", "c", "p", "dt", "istm", "ists"})
      EXPECT_TRUE(e.contains(key)) << "path: analytics events, " << key << " in " << e.dump();
    EXPECT_FALSE(e.contains("istn")) << "path: analytics events, " << e.dump();
    EXPECT_EQ(e.value("did", ""), o.app_set_id) << "path: analytics events";
  }
  EXPECT_TRUE(tap) << "path: analytics events, the custom event";
}

void CheckSingular(const Observed& o) {
  auto at = [&](const std::string& text) {
    return std::find(o.singular.begin(), o.singular.end(), text) - o.singular.begin();
  };
  const auto init = at("InitializeSingularSDK");
  ASSERT_LT(init, static_cast<long>(o.singular.size())) << "path: Singular start";
  EXPECT_LT(at("LimitDataSharing true"), init) << "path: Singular";
  EXPECT_LT(at("TrackingUnder13"), init) << "path: Singular";
}

TEST(PrivacyMatrix, EachPartnerSdkGetsExactlyTheCallsTheRulesAllow) {
  engine::testing::LocalServer server;  // one for every row: each serves its own document
  std::set<std::string> own_network_wire;
  for (const Row& row : EveryRow()) {
    SCOPED_TRACE(row.Name());
    const Flags f = EffectiveFlags(row);
    const Observed o = RowRun(row, server).Go();
    EXPECT_EQ(o.flags.over_age, f.over_age) << "effective age flag";
    EXPECT_EQ(o.flags.consent, f.consent) << "effective consent";
    if (row.arrival == Arrival::WindowLocked) {
      EXPECT_EQ(o.ad_services_state, AdServices::STATE_WAITING_FOR_PRIVACY_SETTINGS);
    }
    EXPECT_EQ(o.kidoz, ExpectedKidoz(row, f)) << "path: Kidoz";
    EXPECT_EQ(o.superawesome, ExpectedSuperAwesome(row, f)) << "path: SuperAwesome";
    EXPECT_EQ(o.ironsource, ExpectedIronSource(row, f)) << "path: ironSource";
    if (!MayCall(row, f)) {
      EXPECT_TRUE(o.own_network.empty()) << "path: own ad network";
    } else if (own_network_wire.empty()) {
      own_network_wire = o.own_network;  // the first user it serves
      EXPECT_TRUE(own_network_wire.count(std::string(kBridge) + ".loadInterstitial(com.wimo.engine.WimoApplicationContext@)"))
          << "path: own ad network";
    } else {
      EXPECT_EQ(o.own_network, own_network_wire) << "path: own ad network, the same for every user";
    }
    if (MayCall(row, f)) {
      EXPECT_EQ(o.ironsource_wire, IronSourceStartWire(f)) << "path: ironSource start order";
    }
    ASSERT_EQ(o.reports.size(), 1u) << "path: error report";
    std::set<std::string> names;
    for (const auto& [name, value] : o.reports[0].params) names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"title", "bundle_id", "param1", "param2", "event_data"}))
        << "path: error report";
    EXPECT_EQ(o.reports[0].Param("bundle_id"), "com.wimo.demo") << "path: error report";
    CheckFirebase(row, o);
    CheckSingular(o);
    CheckAnalyticsServer(o);
    ASSERT_FALSE(o.player_id.empty());
    for (const std::string& line : o.everything) {
      EXPECT_EQ(line.find(o.player_id), std::string::npos) << "the player id in: " << line;
      EXPECT_EQ(line.find(kDeviceId), std::string::npos) << "the device id in: " << line;
      EXPECT_EQ(line.find(o.app_set_id), std::string::npos) << "the app-set id in: " << line;
    }
    const std::string pseudo_id =
        o.analytics_events.empty() ? "" : o.analytics_events[0].value("uid", "");
    ASSERT_FALSE(pseudo_id.empty()) << "the analytics user id";
    for (const std::string& line : o.everything)
      EXPECT_EQ(line.find(pseudo_id), std::string::npos) << "the analytics user id in: " << line;
    if (::testing::Test::HasFailure()) break;  // one failing row says enough
  }
}

}  // namespace
}  // namespace WimoWORKS::testing
