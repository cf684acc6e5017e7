#include "engine/standins/ironsource/iron_source_stand_in.h"

#include <utility>

#include "engine/core/tasks.h"
#include "engine/core/timers.h"
#include "engine/standins/full_screen_activity/full_screen_activity.h"

namespace engine::standins {

namespace is = sdk::ironsource;

namespace {

// Runs fn on the main thread after `seconds` (0: the next frame).
void Later(double seconds, std::function<void()> fn) {
  // Even without a delay the answer is queued, so it never arrives inside the call that asked for
  // it.
  if (seconds <= 0) {
    MainThread::Post(std::move(fn));
    return;
  }
  // The timer fires off the main thread, so it only hands fn over; mutable lets the captured fn be
  // moved out, as it runs once.
  Timers::After(seconds, [fn = std::move(fn)]() mutable { MainThread::Post(std::move(fn)); });
}

// One body for interstitial and rewarded units; Base decides in Finish whether a reward is
// possible. loaded_ stands for a single ad: a filled load sets it and a display uses it up. The
// unit must be owned by a shared_ptr, because its pending answers are built on shared_from_this.
template <typename Base>
class FullScreenUnit : public Base, public std::enable_shared_from_this<FullScreenUnit<Base>> {
 public:
  FullScreenUnit(std::weak_ptr<IronSourceStandIn> owner, std::string class_name, std::string format,
                 std::string unit_id, uint64_t id)
      : owner_(std::move(owner)),
        class_(std::move(class_name)),
        format_(std::move(format)),
        info_{std::move(unit_id), "stand_in_network"},
        id_(id) {}

  void LoadAd() override {
    auto owner = owner_.lock();
    if (!owner) return;
    owner->Record(class_, "LoadAd", {}, id_);
    // A copy fixes the outcome at the call: setting load_fills to false afterwards changes the
    // next load, not this one.
    const IronSourceStandIn::Script s = owner->script;
    std::weak_ptr<FullScreenUnit> w = this->shared_from_this();
    Later(s.load_delay_seconds, [w, s] {
      auto self = w.lock();
      if (!self) return;
      if (s.load_fills) {
        // Set before the event, so a handler that calls IsAdReady or ShowAd at once finds the ad.
        // A failed load leaves an ad from an earlier load in place.
        self->loaded_ = true;
        self->OnAdLoaded.Invoke(self->info_);
      } else {
        self->OnAdLoadFailed.Invoke(is::Error{s.load_error_code, "no fill"});
      }
    });
  }

  void ShowAd(const std::string& placement_name) override {
    auto owner = owner_.lock();
    if (!owner) return;
    owner->Record(class_, "ShowAd", {placement_name}, id_);
    const IronSourceStandIn::Script s = owner->script;
    std::weak_ptr<FullScreenUnit> w = this->shared_from_this();
    std::weak_ptr<IronSourceStandIn> wo = owner_;
    Later(0, [w, wo, s] {
      auto self = w.lock();
      if (!self) return;
      // loaded_ is read here and not at the call, so a load that finishes in between still counts.
      // A scripted failure leaves loaded_ as it was, so the same ad can be shown later.
      if (s.display_fails || !self->loaded_) {
        self->OnAdDisplayFailed.Invoke(self->info_, is::Error{1022, "display failed"});
        return;
      }
      // Used up before the event, so a handler can already load the next ad. After one load and
      // two shows, the second show ends in OnAdDisplayFailed.
      self->loaded_ = false;
      self->OnAdDisplayed.Invoke(self->info_);
      if (auto o = wo.lock()) o->ScheduleImpressions(self->format_, self->info_.ad_unit_id);
      FullScreenActivity::Hold(s.on_screen_seconds, [w, s] {
        auto unit = w.lock();
        if (!unit) return;
        unit->Finish(s.reward_granted);
      });
    });
  }

  bool IsAdReady() override {
    auto owner = owner_.lock();
    if (owner) owner->Record(class_, "IsAdReady", {}, id_);
    // ready_false changes only this answer. ShowAd does not look at it, so a loaded unit that
    // reports not ready can still be displayed.
    return loaded_ && !(owner && owner->script.ready_false);
  }

 private:
  void Finish(bool reward_granted) {
    // The compile-time test keeps the reward code out of the interstitial unit altogether. The
    // reward comes before the close, so a close handler already knows whether one was granted.
    if constexpr (std::is_same_v<Base, is::RewardedAdUnit>) {
      if (reward_granted) this->OnAdRewarded.Invoke(info_, is::Reward{"coins", 1});
    }
    this->OnAdClosed.Invoke(info_);
  }

  std::weak_ptr<IronSourceStandIn> owner_;
  std::string class_;
  std::string format_;
  is::AdInfo info_;
  uint64_t id_;
  bool loaded_ = false;
};

// Only loading is acted out for banners; show, hide and destroy leave a log line and raise no
// event or impression.
class BannerUnit : public is::BannerAdUnit, public std::enable_shared_from_this<BannerUnit> {
 public:
  BannerUnit(std::weak_ptr<IronSourceStandIn> owner, std::string unit_id, uint64_t id)
      : owner_(std::move(owner)), info_{std::move(unit_id), "stand_in_network"}, id_(id) {}

  void LoadAd() override {
    auto owner = Call("LoadAd");
    if (!owner) return;
    const IronSourceStandIn::Script s = owner->script;
    std::weak_ptr<BannerUnit> w = shared_from_this();
    Later(s.load_delay_seconds, [w, s] {
      auto self = w.lock();
      // Checked when the answer is due: with a 2 second delay and a Dispose after 1 second, no
      // load event comes, even if the game still holds the unit.
      if (!self || self->disposed_) return;
      if (s.load_fills)
        self->OnAdLoaded.Invoke(self->info_);
      else
        self->OnAdLoadFailed.Invoke(is::Error{s.load_error_code, "no fill"});
    });
  }
  void ShowAd() override { Call("ShowAd"); }
  void HideAd() override { Call("HideAd"); }
  void DestroyAd() override { Call("DestroyAd"); }
  void Dispose() override {
    Call("Dispose");
    disposed_ = true;
  }

 private:
  std::shared_ptr<IronSourceStandIn> Call(const std::string& member) {
    auto owner = owner_.lock();
    if (owner) owner->Record(IronSourceStandIn::kBannerClass, member, {}, id_);
    return owner;
  }

  std::weak_ptr<IronSourceStandIn> owner_;
  is::AdInfo info_;
  uint64_t id_;
  bool disposed_ = false;
};

const char* PositionName(const std::optional<is::BannerPosition>& p) {
  if (!p) return "none";
  return *p == is::BannerPosition::TopCenter ? "TopCenter" : "BottomCenter";
}

// A size described as "BANNER" with 320 by 50 gives "BANNER 320x50"; an absent one gives "none".
std::string SizeName(const std::optional<is::BannerSize>& s) {
  if (!s) return "none";
  return s->description + " " + std::to_string(s->width) + "x" + std::to_string(s->height);
}

}  // namespace

std::shared_ptr<IronSourceStandIn> IronSourceStandIn::Install() {
  // Shared ownership is required, since Init and the unit factories take weak pointers to this
  // object.
  auto sdk = std::make_shared<IronSourceStandIn>();
  IronSourceSdk::Install(sdk);
  return sdk;
}

std::vector<IronSourceStandIn::Entry> IronSourceStandIn::Entries() const {
  std::lock_guard<std::mutex> lock(mu_);
  return entries_;
}

std::vector<std::string> IronSourceStandIn::Lines() const {
  std::vector<std::string> lines;
  for (const Entry& e : Entries()) lines.push_back(e.line);
  return lines;
}

std::vector<std::string> IronSourceStandIn::LinesOf(const std::string& member) const {
  std::vector<std::string> lines;
  // Compares the member alone, so "LoadAd" collects the lines of interstitial, rewarded and banner
  // units together, in call order.
  for (const Entry& e : Entries())
    if (e.call.member == member) lines.push_back(e.line);
  return lines;
}

// Metadata, consent and the Init flag stay, so entries logged afterwards still carry them.
void IronSourceStandIn::ClearLog() {
  std::lock_guard<std::mutex> lock(mu_);
  entries_.clear();
}

// Object ids go on counting, so units made before and after a reset never share one. The
// impression count carries on as well, so compare it with an earlier reading.
void IronSourceStandIn::Reset() {
  std::lock_guard<std::mutex> lock(mu_);
  entries_.clear();
  metadata_.clear();
  consent_.reset();
  init_called_ = false;
  script = Script{};
}

int IronSourceStandIn::ImpressionsRaised() const {
  std::lock_guard<std::mutex> lock(mu_);
  return impressions_raised_;
}

// Callers log first and change state afterwards: after SetMetaData("a", "1"), the entry of
// SetMetaData("b", "2") holds only a=1 in metadata_before. The call kind follows from the
// arguments: "<init>" is a construction, a nonzero object id an instance call, and id 0 a static
// call.
void IronSourceStandIn::Record(const std::string& class_name, const std::string& member,
                               std::vector<JavaValue> args, uint64_t object_id) {
  std::lock_guard<std::mutex> lock(mu_);
  Entry e;
  e.call.kind = member == "<init>" ? JavaCallKind::Construct
                                   : (object_id ? JavaCallKind::Call : JavaCallKind::StaticCall);
  e.call.class_name = class_name;
  e.call.member = member;
  e.call.args = std::move(args);
  e.call.object_id = object_id;
  e.line = e.call.ToString();
  e.metadata_before = metadata_;
  e.consent_before = consent_;
  e.init_before = init_called_;
  entries_.push_back(std::move(e));
}

uint64_t IronSourceStandIn::NextObjectId() {
  std::lock_guard<std::mutex> lock(mu_);
  // Counts from 1, because Record reads 0 as having no object.
  return ++next_object_id_;
}

void IronSourceStandIn::Init(const std::string& app_key) {
  Record(kClass, "Init", {app_key});
  {
    // Locked only after Record has returned, since Record takes the same non-recursive mutex. The
    // flag means that Init was called, whatever result the script gives.
    std::lock_guard<std::mutex> lock(mu_);
    init_called_ = true;
  }
  // Neither event is raised, which leaves the caller waiting.
  if (script.init == InitResult::Never) return;
  std::weak_ptr<IronSourceStandIn> w = shared_from_this();
  const bool ok = script.init == InitResult::Success;
  const std::string error = script.init_error;
  Later(0, [w, ok, error] {
    auto self = w.lock();
    if (!self) return;
    if (ok)
      self->OnInitSuccess.Invoke();
    else
      self->OnInitFailed.Invoke(is::Error{508, error});
  });
}

void IronSourceStandIn::SetMetaData(const std::string& key, const std::string& value) {
  Record(kClass, "SetMetaData", {key, value});
  std::lock_guard<std::mutex> lock(mu_);
  metadata_[key] = value;
}

void IronSourceStandIn::SetConsent(bool consent) {
  Record(kClass, "SetConsent", {consent});
  std::lock_guard<std::mutex> lock(mu_);
  // Until the first call the consent is absent, so entries tell "not asked yet" from a refusal.
  consent_ = consent;
}

void IronSourceStandIn::SetSegment(const is::Segment& segment) {
  // Custom values are flattened to "name=value" strings, and a missing creation date is logged as
  // 0.
  std::vector<std::string> custom;
  for (const auto& [name, value] : segment.custom) custom.push_back(name + "=" + value);
  Record(kClass, "SetSegment",
         {static_cast<int64_t>(segment.UserCreationDate.value_or(0)), std::move(custom)});
}

void IronSourceStandIn::ValidateIntegration() {
  Record(kClass, "ValidateIntegration", {});
}

void IronSourceStandIn::LaunchTestSuite() {
  Record(kClass, "LaunchTestSuite", {});
}

std::shared_ptr<is::InterstitialAdUnit> IronSourceStandIn::CreateInterstitialAdUnit(
    const std::string& ad_unit_id) {
  // The id is drawn before logging, so the construction line and the unit's later lines share it.
  const uint64_t id = NextObjectId();
  Record(kInterstitialClass, "<init>", {ad_unit_id}, id);
  return std::make_shared<FullScreenUnit<is::InterstitialAdUnit>>(
      weak_from_this(), kInterstitialClass, is::AdFormats::kInterstitial, ad_unit_id, id);
}

std::shared_ptr<is::RewardedAdUnit> IronSourceStandIn::CreateRewardedAdUnit(
    const std::string& ad_unit_id) {
  const uint64_t id = NextObjectId();
  Record(kRewardedClass, "<init>", {ad_unit_id}, id);
  return std::make_shared<FullScreenUnit<is::RewardedAdUnit>>(
      weak_from_this(), kRewardedClass, is::AdFormats::kRewardedVideo, ad_unit_id, id);
}

std::shared_ptr<is::BannerAdUnit> IronSourceStandIn::CreateBannerAdUnit(
    const std::string& ad_unit_id, const is::BannerAdConfig& config) {
  const uint64_t id = NextObjectId();
  // A missing placement is logged as null, which keeps it apart from an empty name.
  Record(
      kBannerClass, "CreateInstance",
      {ad_unit_id, config.placement_name ? JavaValue(*config.placement_name) : JavaValue(nullptr),
       config.display_on_load, config.respect_safe_area, PositionName(config.position),
       SizeName(config.size)},
      id);
  return std::make_shared<BannerUnit>(weak_from_this(), ad_unit_id, id);
}

void IronSourceStandIn::ScheduleImpressions(const std::string& format,
                                            const std::string& ad_unit_id) {
  // Tests presence, not the number: 0 still raises the event, without a delay.
  if (!script.impression_after_ms) return;
  is::ImpressionData data;
  // Shares the counter with the objects: after units 1 and 2 this is "auction-3", and the next
  // unit gets 4.
  data.AuctionId = "auction-" + std::to_string(NextObjectId());
  data.Placement = "DefaultPlacement";
  data.AdNetwork = "stand_in_network";
  data.InstanceId = ad_unit_id;
  data.InstanceName = "Bidding";
  data.AdFormat = format;
  if (script.impression_with_revenue) data.Revenue = script.revenue;

  std::weak_ptr<IronSourceStandIn> w = weak_from_this();
  auto raise = [w](const is::ImpressionData& d) {
    return [w, d] {
      auto self = w.lock();
      if (!self) return;
      {
        std::lock_guard<std::mutex> lock(self->mu_);
        ++self->impressions_raised_;
      }
      self->OnImpressionDataReady.Invoke(d);
    };
  };
  const double at = *script.impression_after_ms / 1000.0;
  if (script.other_format_first) {
    // The copy keeps the AuctionId, and its revenue is set even when the script leaves revenue out
    // of the own data.
    is::ImpressionData other = data;
    other.AdFormat = is::AdFormats::kBanner;
    other.InstanceId = "other_unit";
    other.Revenue = 0.5;
    // With 300 ms this fires at 0.25 s and the own data at 0.3 s; with 20 ms the subtraction would
    // go below zero, so it fires at 0.
    Timers::After(at > 0.05 ? at - 0.05 : 0, raise(other));
  }
  Timers::After(at, raise(data));
  // The repeat carries the same AuctionId, so a listener can recognise it as a duplicate.
  if (script.impression_twice) Timers::After(at + 0.1, raise(data));
}

}  // namespace engine::standins
