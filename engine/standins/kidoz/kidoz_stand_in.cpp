#include "engine/standins/kidoz/kidoz_stand_in.h"

#include <utility>

#include "engine/core/tasks.h"
#include "engine/core/timers.h"
#include "engine/standins/full_screen_activity/full_screen_activity.h"

namespace engine::standins {

namespace {

// Runs fn on the main thread after `seconds` (0: the next frame).
void Later(double seconds, std::function<void()> fn) {
  if (seconds <= 0) {
    MainThread::Post(std::move(fn));
    return;
  }
  // Only the waiting happens on the timer thread; fn itself is passed on to the main thread.
  Timers::After(seconds, [fn = std::move(fn)]() mutable { MainThread::Post(std::move(fn)); });
}

}  // namespace

std::shared_ptr<KidozStandIn> KidozStandIn::Install() {
  auto sdk = std::make_shared<KidozStandIn>();
  KidozSdk::Install(sdk);
  return sdk;
}

std::vector<JavaCall> KidozStandIn::Calls() const {
  std::lock_guard<std::mutex> lock(mu_);
  return calls_;
}

std::vector<std::string> KidozStandIn::Lines() const {
  std::vector<std::string> lines;
  // Calls() returns a copy, so the text is built without holding the lock.
  for (const JavaCall& c : Calls()) lines.push_back(c.ToString());
  return lines;
}

std::vector<std::string> KidozStandIn::LinesOf(const std::string& member) const {
  std::vector<std::string> lines;
  for (const JavaCall& c : Calls())
    if (c.member == member) lines.push_back(c.ToString());
  return lines;
}

// Held ads stay, so a test can load, clear the log and then read only the lines of the show.
void KidozStandIn::ClearLog() {
  std::lock_guard<std::mutex> lock(mu_);
  calls_.clear();
}

// A load still pending here keeps its own script copy, so it can fill and mark an ad as held after
// the reset.
void KidozStandIn::Reset() {
  std::lock_guard<std::mutex> lock(mu_);
  calls_.clear();
  impressions_raised_ = 0;
  interstitial_held_ = rewarded_held_ = false;
  script = Script{};
}

int KidozStandIn::ImpressionsRaised() const {
  std::lock_guard<std::mutex> lock(mu_);
  return impressions_raised_;
}

// Takes mu_ itself, so callers must not hold it.
void KidozStandIn::Record(const std::string& member, std::vector<JavaValue> args) {
  JavaCall call;
  call.kind = JavaCallKind::StaticCall;
  call.class_name = kClass;
  call.member = member;
  call.args = std::move(args);
  std::lock_guard<std::mutex> lock(mu_);
  calls_.push_back(std::move(call));
}

// Leaves a log line and nothing else: no event follows, and loads and shows do not depend on it.
void KidozStandIn::Init(const std::string& developer_id, const std::string& token) {
  Record("init", {developer_id, token});
}

void KidozStandIn::LoadInterstitialAd() {
  Record("loadInterstitialAd");
  Load(false);
}

void KidozStandIn::LoadRewardedAd() {
  Record("loadRewardedAd");
  Load(true);
}

bool KidozStandIn::GetIsInterstitialLoaded() {
  Record("getIsInterstitialLoaded");
  std::lock_guard<std::mutex> lock(mu_);
  // The script's answer wins in both directions, but Show looks only at the held flag. With
  // loaded_at_show true and nothing held, this returns true and the show still fails.
  return script.loaded_at_show.value_or(interstitial_held_);
}

bool KidozStandIn::GetIsRewardedLoaded() {
  Record("getIsRewardedLoaded");
  std::lock_guard<std::mutex> lock(mu_);
  return script.loaded_at_show.value_or(rewarded_held_);
}

void KidozStandIn::ShowInterstitial() {
  Record("showInterstitial");
  Show(false);
}

void KidozStandIn::ShowRewarded() {
  Record("showRewarded");
  Show(true);
}

void KidozStandIn::Load(bool rewarded) {
  const Script s = script;
  std::weak_ptr<KidozStandIn> w = weak_from_this();
  Later(s.load_delay_seconds, [w, s, rewarded] {
    auto self = w.lock();
    if (!self) return;
    if (s.load_fills) {
      {
        // Marked before the loaded event, so a handler can show at once. Two fills in a row still
        // count as one ad, and a failed load does not drop one already held.
        std::lock_guard<std::mutex> lock(self->mu_);
        (rewarded ? self->rewarded_held_ : self->interstitial_held_) = true;
      }
      (rewarded ? self->OnRewardedLoaded : self->OnInterstitialLoaded).Invoke(rewarded ? "rewarded"
                                                                                       : "interstitial");
    } else {
      (rewarded ? self->OnRewardedFailedToLoad : self->OnInterstitialFailedToLoad).Invoke("no fill");
    }
  });
}

void KidozStandIn::Show(bool rewarded) {
  const Script s = script;
  std::weak_ptr<KidozStandIn> w = weak_from_this();
  Later(0, [w, s, rewarded] {
    auto self = w.lock();
    if (!self) return;
    const std::string value = rewarded ? "rewarded" : "interstitial";
    bool held;
    {
      std::lock_guard<std::mutex> lock(self->mu_);
      bool& flag = rewarded ? self->rewarded_held_ : self->interstitial_held_;
      held = flag;
      // Tested and taken under one lock, so one ad serves one show. A scripted failure leaves it
      // held, and a later show can succeed without another load.
      if (!s.show_fails && held) flag = false;
    }
    if (s.show_fails || !held) {
      (rewarded ? self->OnRewardedFailedToShow : self->OnInterstitialFailedToShow)
          .Invoke("show failed");
      return;
    }
    (rewarded ? self->OnRewardedShown : self->OnInterstitialShown).Invoke(value);
    // Kept as a closure because it starts either right here or after the impression.
    auto hold = [w, s, rewarded, value] {
      FullScreenActivity::Hold(s.on_screen_seconds, [w, s, rewarded, value] {
        auto sdk = w.lock();
        if (!sdk) return;
        if (rewarded) {
          // The reward comes before the close; when none is granted, the close comes alone.
          if (s.reward_granted) sdk->OnRewardedReceived.Invoke("reward");
          sdk->OnRewardedClosed.Invoke(value);
        } else {
          sdk->OnInterstitialClosed.Invoke(value);
        }
      });
    };
    if (!s.impression) {
      hold();
      return;
    }
    // The impression comes from the SDK's own thread; the hold starts on the
    // frame after it, so the game has seen the impression before the pause.
    Timers::After(0, [w, rewarded, value, hold] {
      auto sdk = w.lock();
      if (!sdk) return;
      {
        std::lock_guard<std::mutex> lock(sdk->mu_);
        ++sdk->impressions_raised_;
      }
      (rewarded ? sdk->OnRewardedImpression : sdk->OnInterstitialImpression).Invoke(value);
      MainThread::Post(hold);
    });
  });
}

}  // namespace engine::standins
