/*
 * Turns the placement ids of an ad record into load and show requests to the SDK, and turns the
 * SDK's event codes back into record states, analytics and the result of a show. SetData has to
 * pick the key before Init, which does nothing further without one; Init then configures both
 * formats and enables the adapter. LoadAd and ShowAd start the work, and its outcome arrives later
 * in the event handler of the format. Both sides share `state`, which tells whether a show is
 * running, and `completed`, which carries the result of the show to its close event.
 */
#include "kit/ads/networks/superawesome/super_awesome_wrapper.h"

#include <cctype>
#include <charconv>
#include <exception>
#include <stdexcept>

#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "kit/ads/ad_services.h"
#include "kit/analytics/analytics_helper.h"
#include "kit/analytics/trackers.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/diagnostics/sdk_debug.h"
#include "kit/foundation/privacy_settings/privacy_settings.h"
#include "kit/foundation/tools/wimo_pulse_listener.h"
#include "kit/foundation/wimo_logger.h"
#include "kit/foundation/class_lookup.h"

namespace WimoWORKS {

namespace sa = engine::sdk::superawesome;

namespace {

constexpr SDKDebug::ServiceName kService = SDKDebug::ServiceName::SuperAwesome;
void Log(const std::string& line) {
  SDKDebug::Log(kService, line);
}
void Log(const char* line, int placement_id) {
  Log(std::string(line) + std::to_string(placement_id));
}

// Takes a piece as a number only if all of it, apart from outer spaces and a leading plus, is a
// decimal that fits an int. So " +12 " gives 12, while "12a", an empty piece and "99999999999"
// give 0.
int ParseInt(const std::string& piece) {
  size_t b = 0, e = piece.size();
  while (b < e && std::isspace(static_cast<unsigned char>(piece[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(piece[e - 1]))) --e;
  // from_chars accepts a minus sign but no plus, so the plus is stepped over first.
  if (b < e && piece[b] == '+') ++b;
  int value = 0;
  const char* first = piece.data() + b;
  const char* last = piece.data() + e;
  auto [end, ec] = std::from_chars(first, last, value);
  // from_chars stops at the first foreign character and still reports success, so "12a" is caught
  // by comparing the end pointer with the end of the piece.
  if (first == last || ec != std::errc() || end != last) return 0;
  return value;
}

// Joins two trackers into the int bit mask that TrackAdImpressions takes.
constexpr int Mask(Trackers a, Trackers b) {
  return static_cast<int>(a) | static_cast<int>(b);
}

}  // namespace

SuperAwesomeWrapper::SuperAwesomeWrapper() {
  service_id = SERVICE_SUPER_AWESOME;
}

// The callbacks set in Init hold a raw `this`, and the SDK object is shared and may outlive the
// adapter, so they are cleared here. If Init never got an SDK there is nothing to clear.
SuperAwesomeWrapper::~SuperAwesomeWrapper() {
  if (sdk_) {
    sdk_->Interstitial().SetCallback(nullptr);
    sdk_->Video().SetCallback(nullptr);
  }
}

void SuperAwesomeWrapper::RegisterClasses() {
  ClassLookup::Register("WimoWORKS.SuperAwesomeWrapper");
  ClassLookup::Register("tv.superawesome.sdk.publisher.AwesomeAds", [] { return engine::sdk::superawesome::SuperAwesomeSdk::Installed() != nullptr; });
}

std::shared_ptr<SuperAwesomeWrapper> SuperAwesomeWrapper::RegisterAdService() {
  auto service = AdService::Create<SuperAwesomeWrapper>();
  AdServices::unintialized_ad_services.push_back(service);
  return service;
}

// The key is chosen when the data is set, so the age flag must be known by then. Placement ids are
// chosen differently: PlacementIdText reads the flag anew at every call.
void SuperAwesomeWrapper::SetData(const AppConfigAdNetwork& network) {
  AdService::SetData(network);
  app_key = PrivacySettings::age_over_kids_protection_limit ? network.settings.key1_no_comp
                                                             : network.settings.key1;
}

void SuperAwesomeWrapper::Init() {
  SDKDebug::InitDebugService(kService);
  Log("SuperAwesome: Init");
  // The key acts as a switch for the network here: it is tested for being present but not passed
  // to the SDK.
  if (app_key.empty()) return;
  sdk_ = sa::SuperAwesomeSdk::Installed();
  if (!sdk_) {
    Log("SuperAwesome: no SDK in this build, the network stays disabled");
    return;
  }
  sdk_->InitAwesomeAds(true);
  sa::AdFormat& interstitial = sdk_->Interstitial();
  sa::VideoFormat& video = sdk_->Video();
  // Read once: the SDK keeps this orientation for the whole run.
  if (engine::Screen::width() < engine::Screen::height()) {
    interstitial.SetOrientationPortrait();
    video.SetOrientationPortrait();
  } else {
    interstitial.SetOrientationLandscape();
    video.SetOrientationLandscape();
  }
  interstitial.SetConfigurationProduction();
  interstitial.DisableTestMode();
  interstitial.SetCallback(
      [this](int id, int code) { InterstitialEvent(id, static_cast<SAEvent>(code)); });
  video.SetConfigurationProduction();
  video.DisableTestMode();
  if (AppConfig::settings && AppConfig::settings->super_awesome_skipable_ads)
    video.EnableCloseButtonWithWarning();
  else
    video.DisableCloseButton();
  video.SetCallback(
      [this](int id, int code) { RewardedVideoEvent(id, static_cast<SAEvent>(code)); });
  // Set last, so LoadAd turns requests away until both formats have their settings and callbacks.
  // The early returns above leave the state as it was.
  state = STATE_ENABLED;
}

// Keeps one output entry per piece, in order, so a bad piece becomes a 0 in the list and doesn't
// shift the others.
std::vector<int> SuperAwesomeWrapper::ParseStringArrToIntArr(
    const std::vector<std::string>* pieces) {
  std::vector<int> ids;
  if (!pieces) return ids;
  ids.reserve(pieces->size());
  for (const std::string& p : *pieces) ids.push_back(ParseInt(p));
  return ids;
}

const std::string& SuperAwesomeWrapper::PlacementIdText(const AdData& ad) {
  return PrivacySettings::age_over_kids_protection_limit ? ad.key_no_comp : ad.key;
}

// The text "11;22;" gives the pieces "11", "22" and "", and so the ids 11, 22 and 0.
std::vector<int> SuperAwesomeWrapper::PlacementIds(const AdData& ad) {
  const std::string& text = PlacementIdText(ad);
  // Splitting an empty text would give one empty piece and thus the id 0. Returning an empty list
  // lets SelectKeyForLoad tell that the record has no ids.
  if (text.empty()) return ParseStringArrToIntArr(nullptr);
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    const size_t semi = text.find(';', start);
    pieces.push_back(text.substr(start, semi == std::string::npos ? std::string::npos
                                                                  : semi - start));
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return ParseStringArrToIntArr(&pieces);
}

// The choice is made anew for each load, so repeated loads of one record can ask for different
// ids. The exception for an empty list is caught in LoadAd and becomes a false result.
int SuperAwesomeWrapper::SelectKeyForLoad(const AdData& ad) const {
  const std::vector<int> ids = PlacementIds(ad);
  if (ids.empty()) throw std::out_of_range("the ad has no placement id");
  // The list size is passed as the upper bound, so this relies on Range leaving that bound out;
  // with three ids the index must be 0, 1 or 2.
  return ids[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ids.size())))];
}

// Asks the SDK about the ids in list order instead of remembering which one LoadAd drew. With
// "11;22" and an ad ready only for 22, it returns 22.
int SuperAwesomeWrapper::SelectKeyForShow(const AdData& ad) const {
  if (!sdk_) return 0;
  sa::AdFormat& format =
      ad.type == AdData::TYPE_VIDEO ? static_cast<sa::AdFormat&>(sdk_->Video()) : sdk_->Interstitial();
  for (int id : PlacementIds(ad))
    if (format.HasAdAvailable(id)) return id;
  return 0;
}

// True means that the SDK was asked, not that an ad is there; that comes with a later event. A
// record that is loading or loaded is refused, so it is not requested twice.
bool SuperAwesomeWrapper::LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences&) {
  try {
    if (!ad || ad->state != AdData::STATE_EMPTY) return false;
    if (state == STATE_DISABLED || !sdk_) return false;
    // Chosen before the record changes state: if the id list is empty this throws, and the record
    // is still empty for a later try.
    const int id = SelectKeyForLoad(*ad);
    // The record is LOADING before the SDK is asked, so an answer given
    // inside the load call lands on it.
    if (ad->type == AdData::TYPE_INTERSTITIAL) {
      Log("SuperAwesome: Load Interstitial ad with key: ", id);
      ad->SetStartedLoading();
      // Remembered for the loaded event, which brings a placement id but no location.
      intLocation = ad->ad_location;
      sdk_->Interstitial().Load(id);
    } else if (ad->type == AdData::TYPE_VIDEO) {
      Log("SuperAwesome: Load Video ad with key: ", id);
      ad->SetStartedLoading();
      sdk_->Video().Load(id);
    } else {
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    Logging::WimoLogger::Log(std::string("SuperAwesome: LoadAd exception: ") + e.what());
    return false;
  }
}

// True means that playback was requested. Whether the ad was completed is reported by the event
// handlers through AdCompleted.
bool SuperAwesomeWrapper::ShowAd(const std::shared_ptr<AdData>& ad) {
  try {
    AdService::ShowAd(ad);
    if (!ad || !sdk_) return false;
    const int id = SelectKeyForShow(*ad);
    if (ad->type == AdData::TYPE_INTERSTITIAL) {
      // The id is 0 when no placement had an ad ready. The record is then marked empty, the state
      // LoadAd asks for, so that it can be loaded again.
      if (!sdk_->Interstitial().HasAdAvailable(id)) {
        ad->SetEmpty();
        return false;
      }
      Log("SuperAwesome: Show Interstitial ad with key: ", id);
      sdk_->Interstitial().Play(id);
    } else if (ad->type == AdData::TYPE_VIDEO) {
      if (!sdk_->Video().HasAdAvailable(id)) {
        ad->SetEmpty();
        return false;
      }
      Log("SuperAwesome: Show Video ad with key: ", id);
      sdk_->Video().Play(id);
    } else {
      return false;
    }
    // The event handlers ignore close, end and show-failure events unless this state is set.
    state = STATE_SHOWING_AD;
    return true;
  } catch (const std::exception& e) {
    Logging::WimoLogger::Log(std::string("SuperAwesome: ShowAd exception: ") + e.what());
    return false;
  }
}

// Gives no value when no rate is known for the format; the event handlers then pass a null
// impression to the trackers.
std::optional<ImpressionData> SuperAwesomeWrapper::GetAdImpression(
    const std::string& ad_type) const {
  double rate = 0;
  if (!TryGetImpressionRate(ad_type, &rate)) return std::nullopt;
  ImpressionData data;
  data.ad_format = ad_type;
  data.ad_platform = "SuperAwesome";
  data.currency = "USD";
  data.value = rate;
  return data;
}

// Success is read from the record's state, so callers must update the record with SetAdLoaded or
// SetAdEmpty first. It stops at the first match, so one event gives at most one report, and none
// if no record matches.
void SuperAwesomeWrapper::TrackWimopulseAdLoadEvent(int placement_id,
                                                    const std::string& loadFailReason) {
  const std::string text = std::to_string(placement_id);
  for (const std::shared_ptr<AdData>& ad : ads) {
    if (!ad || PlacementIdText(*ad).find(text) == std::string::npos) continue;
    WimoPulseListener::TrackAdLoaded(ad->load_time, ad->state == AdData::STATE_LOADED,
                                     loadFailReason, ad->attempt, title.value_or(""), ad->type);
    return;
  }
}

void SuperAwesomeWrapper::InterstitialEvent(int id, SAEvent event) {
  const char* T = AdData::TYPE_INTERSTITIAL;
  const std::optional<ImpressionData> impression = GetAdImpression(T);
  // Points into `impression`, so it is valid only until this method returns.
  const ImpressionData* imp = impression ? &*impression : nullptr;
  // Taken once before the switch, so the cases below judge an event by the state in which it
  // arrived.
  const bool showing = state == STATE_SHOWING_AD;
  switch (event) {
    case SAEvent::adLoaded: {
      Log("SuperAwesome: Event Interstitial ad loaded with placement id: ", id);
      SetAdLoaded(std::nullopt, T);
      TrackEvent(EVENT_LOADED, location_showing.get(), T, nullptr, true);
      // The lock keeps the location alive during the tracking call. It is null if the location is
      // gone since the load.
      const std::shared_ptr<AdLocation> at = intLocation.lock();
      AnalyticsHelper::TrackAdImpressions(title.value_or(""), EVENT_SHOW, at.get(), T, imp,
                                          Mask(Trackers::firebase, Trackers::singular));
      TrackWimopulseAdLoadEvent(id, "");
      break;
    }
    case SAEvent::adEmpty:
      Log("SuperAwesome: Event Interstitial ad empty with placement id: ", id);
      SetAdEmpty(std::nullopt, T);
      TrackWimopulseAdLoadEvent(id, "nofill");
      break;
    case SAEvent::adFailedToLoad:
      Log("SuperAwesome: Event Interstitial ad failed to load with placement id: ", id);
      SetAdEmpty(std::nullopt, T);
      TrackWimopulseAdLoadEvent(id, "failedToLoad");
      break;
    case SAEvent::adAlreadyLoaded:
      Log("SuperAwesome: Event Interstitial ad already loaded with placement id: ", id);
      // Only the record state is brought up to date; no load event or load report is sent for an
      // ad the SDK already held.
      SetAdLoaded(std::nullopt, T);
      break;
    case SAEvent::adShown:
      Log("SuperAwesome: Event Interstitial ad shown with placement id: ", id);
      AdStarted();
      // An interstitial counts as completed once it is shown, so its close reports true however
      // early the user leaves.
      completed = true;
      TrackEvent(EVENT_SHOW, location_showing.get(), T, imp, false);
      AnalyticsHelper::TrackAdImpressions(title.value_or(""), EVENT_SHOW, location_showing.get(),
                                          T, imp, static_cast<int>(Trackers::wimopulse));
      break;
    case SAEvent::adFailedToShow:
      if (!showing) break;
      Log("SuperAwesome: Event Interstitial ad failed to show with placement id: ", id);
      AdCompleted(false);
      break;
    case SAEvent::adClicked:
      Log("SuperAwesome: Event Interstitial ad clicked with placement id: ", id);
      TrackEvent(EVENT_CLICK, location_showing.get(), T, nullptr, true);
      break;
    case SAEvent::adEnded:
      if (!showing) break;
      Log("SuperAwesome: Event Interstitial ad ended with placement id: ", id);
      break;
    case SAEvent::adClosed:
      if (!showing) break;
      Log("SuperAwesome: Event Interstitial ad closed with placement id: ", id);
      // The result goes out first and the record is emptied last, after the finished event.
      AdCompleted(completed);
      TrackEvent(EVENT_FINISHED, location_showing.get(), T, nullptr, true);
      SetAdEmpty(std::nullopt, T);
      break;
    default:  // paused, playing and unknown codes
      break;
  }
}

// Differs from the interstitial handler mainly in how `completed` is earned: a video must play to
// its end. Shown, ended, closed gives AdCompleted(true); shown, closed gives AdCompleted(false).
void SuperAwesomeWrapper::RewardedVideoEvent(int id, SAEvent event) {
  const char* T = AdData::TYPE_VIDEO;
  const std::optional<ImpressionData> impression = GetAdImpression(T);
  const ImpressionData* imp = impression ? &*impression : nullptr;
  const bool showing = state == STATE_SHOWING_AD;
  switch (event) {
    case SAEvent::adLoaded:
      Log("SuperAwesome: Event Video ad loaded with placement id: ", id);
      SetAdLoaded(std::nullopt, T);
      TrackEvent(EVENT_LOADED, location_showing.get(), T, nullptr, true);
      TrackWimopulseAdLoadEvent(id, "");
      break;
    case SAEvent::adEmpty:
      Log("SuperAwesome: Event Video ad empty with placement id: ", id);
      SetAdEmpty(std::nullopt, T);
      TrackWimopulseAdLoadEvent(id, "nofill");
      break;
    case SAEvent::adFailedToLoad:
      Log("SuperAwesome: Event Video ad failed to load with placement id: ", id);
      SetAdEmpty(std::nullopt, T);
      TrackWimopulseAdLoadEvent(id, "failedToLoad");
      break;
    case SAEvent::adAlreadyLoaded:
      Log("SuperAwesome: Event Video ad already loaded with placement id: ", id);
      SetAdLoaded(std::nullopt, T);
      break;
    case SAEvent::adShown:
      Log("SuperAwesome: Event Video ad shown with placement id: ", id);
      AdStarted();
      // Clears the result of the previous show, which would otherwise count for a video closed
      // early.
      completed = false;
      TrackEvent(EVENT_SHOW, location_showing.get(), T, imp, true);
      break;
    case SAEvent::adFailedToShow:
      if (!showing) break;
      Log("SuperAwesome: Event Video ad failed to show with placement id: ", id);
      AdCompleted(false);
      break;
    case SAEvent::adClicked:
      Log("SuperAwesome: Event Video ad clicked with placement id: ", id);
      TrackEvent(EVENT_CLICK, location_showing.get(), T, nullptr, true);
      break;
    case SAEvent::adEnded:
      if (!showing) break;
      Log("SuperAwesome: Event Video ad ended with placement id: ", id);
      // The end event comes before the close, so the result is kept here until adClosed passes it
      // on.
      completed = true;
      break;
    case SAEvent::adClosed:
      if (!showing) break;
      Log("SuperAwesome: Event Video ad closed with placement id: ", id);
      AdCompleted(completed);
      TrackEvent(EVENT_FINISHED, location_showing.get(), T, nullptr, true);
      SetAdEmpty(std::nullopt, T);
      break;
    default:  // paused, playing and unknown codes
      break;
  }
}

}  // namespace WimoWORKS
