#include "engine/standins/superawesome/super_awesome_stand_in.h"

#include <set>
#include <utility>

#include "engine/core/tasks.h"
#include "engine/standins/full_screen_activity/full_screen_activity.h"

namespace engine::standins {

namespace sa = sdk::superawesome;

// Both formats; the interstitial one is handed out as a plain AdFormat.
class SuperAwesomeStandIn::Format : public sa::VideoFormat {
 public:
  Format(SuperAwesomeStandIn* owner, const char* class_name, bool video)
      : owner_(owner), class_(class_name), video_(video) {}

  void SetOrientationPortrait() override { Call("setOrientationPortrait"); }
  void SetOrientationLandscape() override { Call("setOrientationLandscape"); }
  void SetConfigurationProduction() override { Call("setConfigurationProduction"); }
  void DisableTestMode() override { Call("disableTestMode"); }
  void EnableCloseButtonWithWarning() override { Call("enableCloseButtonWithWarning"); }
  void DisableCloseButton() override { Call("disableCloseButton"); }
  void SetCallback(sa::Callback callback) override {
    Call("setCallback");
    callback_ = std::move(callback);
  }

  void Load(int placement_id) override {
    Call("load", {placement_id});
    const Script& s = owner_->script;
    auto it = s.load_codes.find(placement_id);
    // A listed id wins over the general code: with load_codes {30471: 1} and load_code 0, loading
    // 30471 answers 1 and other ids answer 0. The code is settled here, so a script change before
    // the next frame does not alter it.
    const int code = it != s.load_codes.end() ? it->second : s.load_code;
    if (s.answer_inside_load) {
      Answer(placement_id, code);
      return;
    }
    std::weak_ptr<SuperAwesomeStandIn> w = owner_->weak_from_this();
    const bool video = video_;
    MainThread::Post([w, video, placement_id, code] {
      if (auto self = w.lock()) self->FormatOf(video).Answer(placement_id, code);
    });
  }

  bool HasAdAvailable(int placement_id) override {
    Call("hasAdAvailable", {placement_id});
    return available_.count(placement_id) > 0;
  }

  void Play(int placement_id) override {
    Call("play", {placement_id});
    // Copied because the tasks below run after this call has returned and must keep to the script
    // as it was when play was called.
    const Script s = owner_->script;
    std::weak_ptr<SuperAwesomeStandIn> w = owner_->weak_from_this();
    const bool video = video_;
    MainThread::Post([w, video, placement_id, s] {
      auto self = w.lock();
      if (!self) return;
      Format& f = self->FormatOf(video);
      // Availability is tested when the task runs, not at the call. If one loaded id is played
      // twice in a frame, the first task takes the ad and the second raises kFailedToShow.
      if (s.show_fails || !f.available_.count(placement_id)) {
        f.Raise(placement_id, kFailedToShow);
        return;
      }
      // Used up before kShown goes out, so an ad loaded again from inside that event is not erased
      // afterwards.
      f.available_.erase(placement_id);
      f.Raise(placement_id, kShown);
      FullScreenActivity::Hold(s.on_screen_seconds, [w, video, placement_id, s] {
        auto sdk = w.lock();
        if (!sdk) return;
        Format& format = sdk->FormatOf(video);
        // An interstitial skips kEnded even though video_end_event is on by default.
        if (video && s.video_end_event) format.Raise(placement_id, kEnded);
        format.Raise(placement_id, kClosed);
      });
    });
  }

  // Marks availability for a load answer, then sends it.
  void Answer(int placement_id, int code) {
    // Codes 0 and 3 mark the id, 1 and 2 clear it, and another code leaves the set as it was. This
    // comes before the callback so that a handler asking for availability sees the new state.
    if (code == kLoaded || code == kAlreadyLoaded) available_.insert(placement_id);
    if (code == kEmpty || code == kFailedToLoad) available_.erase(placement_id);
    Raise(placement_id, code);
  }

  // With no callback set the event is dropped.
  void Raise(int placement_id, int code) {
    // A copy: the handler may replace the callback.
    sa::Callback cb = callback_;
    if (cb) cb(placement_id, code);
  }

  void Reset() {
    callback_ = nullptr;
    available_.clear();
  }

  // A set and not a count: two loads of one id still allow a single play.
  std::set<int> available_;

 private:
  void Call(const std::string& member, std::vector<JavaValue> args = {}) {
    owner_->Record(class_, member, std::move(args));
  }

  SuperAwesomeStandIn* owner_;
  const char* class_;
  bool video_;
  sa::Callback callback_;
};

std::shared_ptr<SuperAwesomeStandIn> SuperAwesomeStandIn::Install() {
  auto sdk = std::make_shared<SuperAwesomeStandIn>();
  SuperAwesomeSdk::Install(sdk);
  return sdk;
}

SuperAwesomeStandIn::SuperAwesomeStandIn()
    : interstitial_(std::make_unique<Format>(this, kInterstitialClass, false)),
      video_(std::make_unique<Format>(this, kVideoClass, true)) {}

// Defined here, where Format is complete, because the unique_ptr members need the full type to
// delete it.
SuperAwesomeStandIn::~SuperAwesomeStandIn() = default;

std::vector<JavaCall> SuperAwesomeStandIn::Calls() const {
  std::lock_guard<std::mutex> lock(mu_);
  return calls_;
}

std::vector<std::string> SuperAwesomeStandIn::Lines() const {
  std::vector<std::string> lines;
  // Calls() returns a copy, so the lines are built without holding the lock.
  for (const JavaCall& c : Calls()) lines.push_back(c.ToString());
  return lines;
}

std::vector<std::string> SuperAwesomeStandIn::LinesOf(const std::string& member) const {
  std::vector<std::string> lines;
  for (const JavaCall& c : Calls())
    if (c.member == member) lines.push_back(c.ToString());
  return lines;
}

void SuperAwesomeStandIn::ClearLog() {
  std::lock_guard<std::mutex> lock(mu_);
  calls_.clear();
}

void SuperAwesomeStandIn::Reset() {
  ClearLog();
  interstitial_->Reset();
  video_->Reset();
  script = Script{};
}

void SuperAwesomeStandIn::SetAvailable(bool video, int placement_id, bool available) {
  if (available)
    FormatOf(video).available_.insert(placement_id);
  else
    FormatOf(video).available_.erase(placement_id);
}

bool SuperAwesomeStandIn::Available(bool video, int placement_id) const {
  const Format& f = video ? *video_ : *interstitial_;
  return f.available_.count(placement_id) > 0;
}

// Bypasses the script and leaves availability alone: raising kLoaded this way does not make
// HasAdAvailable answer true.
void SuperAwesomeStandIn::Raise(bool video, int placement_id, int code) {
  FormatOf(video).Raise(placement_id, code);
}

void SuperAwesomeStandIn::InitAwesomeAds(bool logging_enabled) {
  Record(kClass, "init", {logging_enabled});
}

sa::AdFormat& SuperAwesomeStandIn::Interstitial() {
  return *interstitial_;
}

sa::VideoFormat& SuperAwesomeStandIn::Video() {
  return *video_;
}

SuperAwesomeStandIn::Format& SuperAwesomeStandIn::FormatOf(bool video) {
  return video ? *video_ : *interstitial_;
}

void SuperAwesomeStandIn::Record(const std::string& class_name, const std::string& member,
                                 std::vector<JavaValue> args) {
  JavaCall call;
  call.kind = JavaCallKind::StaticCall;
  call.class_name = class_name;
  call.member = member;
  call.args = std::move(args);
  std::lock_guard<std::mutex> lock(mu_);
  calls_.push_back(std::move(call));
}

}  // namespace engine::standins
