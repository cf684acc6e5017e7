#include "kit/tests/support/scripted_ad_service.h"

#include "engine/core/tasks.h"
#include "engine/core/timers.h"
#include "engine/standins/full_screen_activity/full_screen_activity.h"
#include "kit/foundation/tools/wimo_pulse_listener.h"

namespace WimoWORKS::testing {

ScriptedAdService::ScriptedAdService(int id) {
  service_id = id;
}

ScriptedAdService::~ScriptedAdService() {
  *alive_ = false;
}

void ScriptedAdService::Init() {
  calls.push_back("Init");
  state = STATE_ENABLED;
}

// The placement keyword wins over the ad key: with both "menu" and "key1" scripted, the ad "key1"
// placed at "menu" gets the answer for "menu". The reference points into the script itself, so
// callers that need a stable answer copy it.
const ScriptedAnswer& ScriptedAdService::AnswerFor(const AdData& ad) const {
  if (auto location = ad.ad_location.lock()) {
    auto it = answers_.find(location->keyword.getKeyword());
    if (it != answers_.end()) return it->second;
  }
  auto it = answers_.find(ad.key);
  return it != answers_.end() ? it->second : default_answer;
}

bool ScriptedAdService::LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences&) {
  calls.push_back("LoadAd " + ad->key);
  // An ad that is already loading or loaded starts no second request, though the call is still
  // logged.
  if (ad->state != AdData::STATE_EMPTY) return true;
  // Copied, so a Script call made while the load is pending does not change its outcome.
  ScriptedAnswer answer = AnswerFor(*ad);
  ad->SetStartedLoading();
  TrackEvent(EVENT_REQUEST, ad->ad_location.lock().get(), ad->type, nullptr, false);
  // The request has been tracked and the ad stays in loading, with no timer to end it.
  if (answer.load == ScriptedAnswer::Load::Never) return true;
  std::weak_ptr<bool> alive = alive_;
  std::weak_ptr<AdData> weak_ad = ad;
  engine::Timers::After(answer.load_seconds, [this, alive, weak_ad, answer] {
    engine::MainThread::Post([this, alive, weak_ad, answer] {
      auto ad = weak_ad.lock();
      // Checked inside the posted task, as the service or the ad may go between the timer and the
      // task. The state test drops an answer for an ad that is no longer loading.
      if (alive.expired() || !ad || ad->state != AdData::STATE_LOADING) return;
      bool fill = answer.load == ScriptedAnswer::Load::Fill;
      if (fill)
        SetAdLoaded(ad->key, ad->type);
      else
        SetAdFailedToLoad(ad->key, ad->type);
      WimoPulseListener::TrackAdLoaded(ad->LoadTimeInMS(), fill, fill ? "" : "no fill", ad->attempt,
                                       title.value_or(""), ad->type);
      if (fill) TrackEvent(EVENT_LOADED, ad->ad_location.lock().get(), ad->type, nullptr, false);
    });
  });
  return true;
}

bool ScriptedAdService::ShowAd(const std::shared_ptr<AdData>& ad) {
  calls.push_back("ShowAd " + ad->key);
  AdService::ShowAd(ad);
  ScriptedAnswer answer = AnswerFor(*ad);
  // Returns before SetEmpty and the show events, so a refused show does not consume the ad here.
  if (answer.refuse_show || ad->state != AdData::STATE_LOADED) return false;
  state = STATE_SHOWING_AD;
  ad->SetEmpty();  // consumed: the next one loads at once
  AdStarted();
  std::optional<ImpressionData> impression;
  double rate = 0;
  // Without a rate the show event carries a null record and no revenue event follows.
  if (TryGetImpressionRate(ad->type, &rate)) {
    impression.emplace();
    impression->ad_platform = title;
    impression->ad_format = ad->type;
    impression->currency = "USD";
    impression->value = rate;
  }
  TrackEvent(EVENT_SHOW, location_showing.get(), ad->type, impression ? &*impression : nullptr,
             true);
  if (impression) TrackEvent(EVENT_REVENUE, location_showing.get(), ad->type, &*impression, false);
  // No close is scheduled, so nothing in this method's path will leave STATE_SHOWING_AD.
  if (answer.never_closes) return true;
  std::weak_ptr<bool> alive = alive_;
  bool completed = answer.completed;
  if (!engine::standins::FullScreenActivity::Hold(answer.on_screen_seconds,
                                                  [this, alive, completed] {
                                                    if (!alive.expired()) Close(completed);
                                                  })) {
    calls.push_back("Hold refused");
  }
  return true;
}

// The line is logged even when the state test stops the rest, so a test can still see a late
// close.
void ScriptedAdService::Close(bool completed) {
  calls.push_back(std::string("Close ") + (completed ? "completed" : "not completed"));
  if (state != STATE_SHOWING_AD) return;  // the watchdog ended it already
  AdCompleted(completed);
  TrackEvent(EVENT_FINISHED, location_showing.get(),
             ad_showing ? std::optional(ad_showing->type) : std::nullopt, nullptr, false);
}

void ScriptedAdService::OnAddInGameAdUnit(InGameAdUnit*) {
  calls.push_back("OnAddInGameAdUnit");
}

void ScriptedAdService::OnRemoveInGameAdUnit(InGameAdUnit*) {
  calls.push_back("OnRemoveInGameAdUnit");
}

void ScriptedAdService::OnApplicationPause(bool paused) {
  calls.push_back(paused ? "OnApplicationPause true" : "OnApplicationPause false");
}

}  // namespace WimoWORKS::testing
