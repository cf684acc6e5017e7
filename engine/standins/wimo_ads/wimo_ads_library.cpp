/*
 * Plays the native side of an ad library behind the Java bridge. Registration turns each bridge
 * method into a closure that finds the library through a weak reference, then either stores its
 * arguments, answers a getter or starts an ad. Ad events are looked up by position in the receiver
 * names registered for the kind, so the kit has to register before an event can reach it. One
 * library at a time sits in the current slot, and delayed events are sent only if their library is
 * still there. Calls arriving through the bridge and timer callbacks share the state under mu_.
 */
#include "engine/standins/wimo_ads/wimo_ads_library.h"

#include <utility>

#include "engine/core/tasks.h"
#include "engine/core/timers.h"
#include "engine/java/java_bridge.h"
#include "engine/scene/messaging.h"
#include "engine/standins/full_screen_activity/full_screen_activity.h"

namespace engine::standins {

namespace {

using K = JavaKind;
using Kind = WimoAdsLibrary::Kind;

// Guards the slot below, apart from the mu_ that each library has for its own state.
std::mutex g_current_mu;
std::shared_ptr<WimoAdsLibrary>& CurrentSlot() {
  // Allocated once and not freed, so a timer callback running during process exit still finds a
  // valid slot.
  static auto* slot = new std::shared_ptr<WimoAdsLibrary>();
  return *slot;
}

// The event names of a kind in the order the kit registers its receivers.
const std::vector<std::string>& EventNames(Kind kind) {
  // The position in a list picks the receiver in SendEvent, so moving a name here would send its
  // messages to another receiver. For example, "closed" is index 3 for interstitials but 2 for
  // videos. Playables use the video list.
  static const std::vector<std::string> statics = {"loaded", "opened", "clicked", "closed",
                                                   "nofill", "error",  "cached"};
  static const std::vector<std::string> videos = {"loaded",  "opened", "closed", "completed",
                                                  "clicked", "nofill", "error",  "cached"};
  static const std::vector<std::string> panels = {"loaded", "show", "click", "nofill", "error"};
  if (kind == Kind::Interstitial) return statics;
  if (kind == Kind::Panel) return panels;
  return videos;
}

const char* KindText(Kind kind) {
  switch (kind) {
    case Kind::Interstitial:
      return "interstitial";
    case Kind::InterstitialVideo:
      return "interstitial video";
    case Kind::RewardedVideo:
      return "rewarded video";
    case Kind::Playable:
      return "playable";
    case Kind::Panel:
      return "panel";
  }
  return "";
}

// Playables do not count as videos here: they have a receiver for "completed", but Show closes
// them without sending it.
bool IsVideo(Kind kind) {
  return kind == Kind::InterstitialVideo || kind == Kind::RewardedVideo;
}

// Makes a value for the bridge method to return as its result; nothing is thrown in C++.
JavaException Thrown(const std::string& method) {
  return JavaException{"java.lang.IllegalStateException", method + " failed in the ad library"};
}

}  // namespace

std::shared_ptr<WimoAdsLibrary> WimoAdsLibrary::Register() {
  return Register(Options{});
}

std::shared_ptr<WimoAdsLibrary> WimoAdsLibrary::Register(Options options) {
  auto library = std::make_shared<WimoAdsLibrary>(std::move(options));
  // An absent library also removes classes left by an earlier one, so lookups fail as if it was
  // not installed. It still takes the slot below, and Current() answers it.
  if (library->options_.mode == Mode::Absent) {
    JavaRegistry::Unregister(BRIDGE_CLASS);
    JavaRegistry::Unregister(AD_OFFSET_CLASS);
  } else {
    library->RegisterClasses(library);
  }
  // Declared outside the locked block so that, if this is the last reference to the former
  // library, its destructor runs after the mutex is released.
  std::shared_ptr<WimoAdsLibrary> old;
  {
    std::lock_guard<std::mutex> lock(g_current_mu);
    old = std::exchange(CurrentSlot(), library);
  }
  return library;
}

std::shared_ptr<WimoAdsLibrary> WimoAdsLibrary::Current() {
  std::lock_guard<std::mutex> lock(g_current_mu);
  return CurrentSlot();
}

void WimoAdsLibrary::Unregister() {
  JavaRegistry::Unregister(BRIDGE_CLASS);
  JavaRegistry::Unregister(AD_OFFSET_CLASS);
  std::shared_ptr<WimoAdsLibrary> old;
  {
    std::lock_guard<std::mutex> lock(g_current_mu);
    // Moving out leaves the slot null, which is what makes callbacks still waiting in the timers
    // give up.
    old = std::move(CurrentSlot());
  }
}

WimoAdsLibrary::WimoAdsLibrary(Options options) : options_(std::move(options)) {}

void WimoAdsLibrary::RegisterClasses(const std::shared_ptr<WimoAdsLibrary>& self) {
  std::weak_ptr<WimoAdsLibrary> weak = self;
  // Each method holds the library weakly and honours the throwing switch.
  auto with = [weak](std::string method, auto fn) {
    // The checks run at each call, not at registration, so a name added to throwing_methods
    // through options() takes effect from the next call. A listed method fails before its body
    // runs and therefore changes no state.
    return [weak, method, fn](const JavaArgs& a) -> JavaResult {
      auto lib = weak.lock();
      if (!lib) return JavaException{"java.lang.IllegalStateException", "library unloaded"};
      if (lib->options_.throwing_methods.count(method)) return Thrown(method);
      return fn(*lib, a);
    };
  };
  JavaClassDef def(BRIDGE_CLASS);
  auto add = [&](const std::string& method, std::vector<K> params, auto fn) {
    def.Static(method, std::move(params), with(method, fn));
  };
  add("getInstance", {K::Object}, [](WimoAdsLibrary& l, const JavaArgs&) -> JavaResult {
    if (l.options_.mode == Mode::GetInstanceThrows) return Thrown("getInstance");
    if (l.options_.mode == Mode::GetInstanceNull) return JavaObject();
    std::lock_guard<std::mutex> lock(l.mu_);
    // The object is made at the first request and handed out again afterwards, so callers share
    // one instance. A failed creation is returned but not stored, and the next call tries again.
    if (l.instance_.IsNull()) {
      JavaResult made = JavaObject::NewWithArgs(BRIDGE_CLASS, {});
      if (made.threw()) return made;
      l.instance_ = made.AsObject();
    }
    return l.instance_;
  });
  add("init", {K::Object}, [](WimoAdsLibrary& l, const JavaArgs&) -> JavaResult {
    {
      std::lock_guard<std::mutex> lock(l.mu_);
      l.initialized_ = true;
    }
    // The block above has to end first: LogNative locks mu_ itself, and a std::mutex cannot be
    // locked twice by one thread. If no message receiver is registered yet, the line is dropped.
    l.LogNative("VexaBridge: ad library started");
    return {};
  });
  // Keeps the whole argument list under the Java method name, replacing that of an earlier call.
  // Setting() reads it back, so setters that need no behaviour of their own can share this.
  auto keep = [](WimoAdsLibrary& l, const std::string& method, const JavaArgs& a) {
    std::lock_guard<std::mutex> lock(l.mu_);
    l.settings_[method] = a;
  };
  const char* bool_setters[] = {"setDebugMode",
                                "setAutoCacheStaticState",
                                "setAutoCacheVideoState",
                                "setAutoCachePanelState",
                                "setCachedAdsQueueState",
                                "setCloseableVideo",
                                "setCampaignCappingState",
                                "setCreativeCappingState",
                                "setGameCappingState",
                                "setCampaignInRowCappingState",
                                "setCreativeInRowCappingState",
                                "setGameInRowCappingState",
                                "setCampaignMaxLoadsCappingState",
                                "setCreativeMaxLoadsCappingState",
                                "setGameMaxLoadsCappingState",
                                "setCampaignsCappedByAdType",
                                "setCreativeCappedByAdType",
                                "setGamesCappedByAdType",
                                "setInstallAppTracking",
                                "setSingularEnabled"};
  // Capturing the pointer m is enough: it points to a string literal, which outlives this function
  // and its local array.
  for (const char* m : bool_setters)
    add(m, {K::Bool}, [keep, m](WimoAdsLibrary& l, const JavaArgs& a) -> JavaResult {
      keep(l, m, a);
      return {};
    });
  const char* int_setters[] = {
      "setCacheIdleTimeout",    "setCacheFailedTimeout",  "setCacheHandleTimeout",
      "setConnectionTimeout",   "setCacheStaticLimit",    "setCacheVideoLimit",
      "setCachePanelLimit",     "setCachedAdsQueueLimit", "interstitialVideoDuration",
      "setCampaignsInRowLimit", "setCreativeInRowLimit",  "setGameInRowLimit",
      "setCappingPerCampaign",  "setCappingPerCreative",  "setCappingPerGame"};
  for (const char* m : int_setters)
    add(m, {K::Int}, [keep, m](WimoAdsLibrary& l, const JavaArgs& a) -> JavaResult {
      keep(l, m, a);
      return {};
    });
  const char* text_setters[] = {"setVastUrl", "setInstallTrackingUrl", "setProductionAppId",
                                "setPlatformName"};
  for (const char* m : text_setters)
    add(m, {K::String}, [keep, m](WimoAdsLibrary& l, const JavaArgs& a) -> JavaResult {
      keep(l, m, a);
      return {};
    });
  add("print", {K::String, K::String}, [keep](WimoAdsLibrary& l, const JavaArgs& a) -> JavaResult {
    keep(l, "print", a);
    return {};
  });
  // Has a field of its own because getIsCappingEnabled reads it back. Setting() therefore has no
  // entry for this method.
  add("setIsCappingEnabled", {K::Bool}, [](WimoAdsLibrary& l, const JavaArgs& a) -> JavaResult {
    std::lock_guard<std::mutex> lock(l.mu_);
    l.capping_enabled_ = a[0].AsBool();
    return {};
  });
  add("getIsCappingEnabled", {}, [](WimoAdsLibrary& l, const JavaArgs&) -> JavaResult {
    std::lock_guard<std::mutex> lock(l.mu_);
    return l.capping_enabled_;
  });
  add("addFilter", {K::String}, [](WimoAdsLibrary& l, const JavaArgs& a) -> JavaResult {
    std::lock_guard<std::mutex> lock(l.mu_);
    // Duplicates are kept, while removeFilter erases every equal entry: adding a, b, a and then
    // removing a leaves just b.
    l.filters_.push_back(a[0].AsString());
    return {};
  });
  add("removeFilter", {K::String}, [](WimoAdsLibrary& l, const JavaArgs& a) -> JavaResult {
    std::lock_guard<std::mutex> lock(l.mu_);
    std::erase(l.filters_, a[0].AsString());
    return {};
  });
  add("getFilters", {}, [](WimoAdsLibrary& l, const JavaArgs&) -> JavaResult {
    std::lock_guard<std::mutex> lock(l.mu_);
    if (l.options_.filters_answer_null) return nullptr;
    return l.filters_;
  });
  add("setTargetAdCampaign", {K::String}, [](WimoAdsLibrary& l, const JavaArgs& a) -> JavaResult {
    std::lock_guard<std::mutex> lock(l.mu_);
    l.target_campaign_ = a[0].AsString();
    return {};
  });
  add("getTargetAdCampaign", {}, [](WimoAdsLibrary& l, const JavaArgs&) -> JavaResult {
    std::lock_guard<std::mutex> lock(l.mu_);
    if (l.options_.target_campaign_answer_null) return nullptr;
    return l.target_campaign_;
  });
  add("getConversionModelJson", {}, [](WimoAdsLibrary& l, const JavaArgs&) -> JavaResult {
    std::lock_guard<std::mutex> lock(l.mu_);
    if (!l.options_.conversion_model_json) return nullptr;
    return *l.options_.conversion_model_json;
  });
  struct AdMethod {
    const char* name;
    Kind kind;
    bool show;
  };
  // The plain and the cached show of a kind lead to the same Show call, which does not ask for an
  // earlier load.
  const AdMethod ad_methods[] = {{"loadInterstitial", Kind::Interstitial, false},
                                 {"showInterstitial", Kind::Interstitial, true},
                                 {"showCachedInterstitial", Kind::Interstitial, true},
                                 {"loadInterstitialVideo", Kind::InterstitialVideo, false},
                                 {"showInterstitialVideo", Kind::InterstitialVideo, true},
                                 {"showCachedInterstitialVideo", Kind::InterstitialVideo, true},
                                 {"loadRewardedVideo", Kind::RewardedVideo, false},
                                 {"showRewardedVideo", Kind::RewardedVideo, true},
                                 {"showCachedRewardedVideo", Kind::RewardedVideo, true},
                                 {"loadPlayable", Kind::Playable, false},
                                 {"showPlayable", Kind::Playable, true},
                                 {"showCachedPlayable", Kind::Playable, true}};
  for (const AdMethod& m : ad_methods)
    add(m.name, {K::Object}, [m](WimoAdsLibrary& l, const JavaArgs& a) -> JavaResult {
      // Tested before any work, so a call without a context sends no event.
      if (a[0].IsNull()) return JavaException{"java.lang.NullPointerException", "no context"};
      if (m.show)
        l.Show(m.kind);
      else
        l.Load(m.kind);
      return {};
    });
  add("loadPanel", {K::Object, K::Object}, [](WimoAdsLibrary& l, const JavaArgs&) -> JavaResult {
    l.Load(Kind::Panel);
    return {};
  });
  add("showPanel", {K::Object, K::Object, K::Bool, K::Object},
      [](WimoAdsLibrary& l, const JavaArgs& a) -> JavaResult {
        // The offset is the one argument looked at here; the others are accepted as they come.
        if (a[3].IsNull()) return JavaException{"java.lang.NullPointerException", "no offset"};
        // Even with a delay of 0 the event goes through the timer, so it is sent by the timer
        // callback and not by this call.
        l.SendLater(0, Kind::Panel, {{"show", "panel shown"}});
        return {};
      });
  // Accepted without effect: hiding a panel sends no event and changes no state.
  add("hidePanel", {K::Object, K::Object, K::Bool},
      [](WimoAdsLibrary&, const JavaArgs&) -> JavaResult { return {}; });
  auto registration = [&](const char* method, Kind kind, size_t names) {
    // One string for the object name comes before the receivers, so 7 names make a method of 8
    // strings.
    std::vector<K> params(names + 1, K::String);
    add(method, params, [kind](WimoAdsLibrary& l, const JavaArgs& a) -> JavaResult {
      std::lock_guard<std::mutex> lock(l.mu_);
      Registration r{a[0].AsString(), {}};
      // Starts at 1 to skip the object name, so argument i becomes receiver i - 1 and lines up
      // with EventNames. For an interstitial, a[1] receives "loaded" and a[7] receives "cached".
      for (size_t i = 1; i < a.size(); ++i) r.receivers.push_back(a[i].AsString());
      // A later registration replaces the kind's earlier one as a whole, object name included.
      l.registrations_[kind] = std::move(r);
      return {};
    });
  };
  // Each count must equal the length of the kind's list in EventNames. With fewer names, the
  // events at the end of the list would have no receiver and SendEvent would answer false for
  // them.
  registration("setStaticEvents", Kind::Interstitial, 7);
  registration("setVideoInterstitialEvents", Kind::InterstitialVideo, 8);
  registration("setVideoEvents", Kind::RewardedVideo, 8);
  registration("setPlayableEvents", Kind::Playable, 8);
  registration("setPanelEvents", Kind::Panel, 5);
  add("setProductionAppIdRequest", {K::String, K::String},
      [keep](WimoAdsLibrary& l, const JavaArgs& a) -> JavaResult {
        keep(l, "setProductionAppIdRequest", a);
        return {};
      });
  add("setConversionModelUpdate", {K::String, K::String},
      [keep](WimoAdsLibrary& l, const JavaArgs& a) -> JavaResult {
        keep(l, "setConversionModelUpdate", a);
        return {};
      });
  add("setLoggedMessageEvent", {K::String, K::String},
      [](WimoAdsLibrary& l, const JavaArgs& a) -> JavaResult {
        std::lock_guard<std::mutex> lock(l.mu_);
        // Holds a single receiver, which LogNative takes from index 0.
        l.logged_message_ = Registration{a[0].AsString(), {a[1].AsString()}};
        return {};
      });
  JavaRegistry::Register(std::move(def));

  // Registered beside the bridge so that an offset object with x and y can be made on the Java
  // side.
  JavaClassDef offset(AD_OFFSET_CLASS);
  offset.Field("x", K::Int).Field("y", K::Int);
  JavaRegistry::Register(std::move(offset));
}

bool WimoAdsLibrary::initialized() const {
  std::lock_guard<std::mutex> lock(mu_);
  return initialized_;
}

// An empty optional means the setter has not been called, which differs from a call that passed an
// empty string or false.
std::optional<std::vector<JavaValue>> WimoAdsLibrary::Setting(const std::string& method) const {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = settings_.find(method);
  if (it == settings_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> WimoAdsLibrary::filters() const {
  std::lock_guard<std::mutex> lock(mu_);
  return filters_;
}

std::string WimoAdsLibrary::targetCampaign() const {
  std::lock_guard<std::mutex> lock(mu_);
  return target_campaign_;
}

bool WimoAdsLibrary::cappingEnabled() const {
  std::lock_guard<std::mutex> lock(mu_);
  return capping_enabled_;
}

std::string WimoAdsLibrary::objectName(Kind kind) const {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = registrations_.find(kind);
  return it == registrations_.end() ? "" : it->second.object;
}

std::vector<std::string> WimoAdsLibrary::receivers(Kind kind) const {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = registrations_.find(kind);
  return it == registrations_.end() ? std::vector<std::string>{} : it->second.receivers;
}

std::string WimoAdsLibrary::loggedMessageObject() const {
  std::lock_guard<std::mutex> lock(mu_);
  return logged_message_.object;
}

// Finds the event's index in the kind's list and takes the receiver at the same index. With a
// rewarded video, "completed" is index 3 and goes to the fourth registered receiver. An
// unregistered kind, an event that the kind does not have and an empty receiver name all answer
// false, and nothing is sent.
bool WimoAdsLibrary::SendEvent(Kind kind, const std::string& event, const std::string& text) {
  std::string object, receiver;
  {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = registrations_.find(kind);
    if (it == registrations_.end()) return false;
    const std::vector<std::string>& names = EventNames(kind);
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == event && i < it->second.receivers.size()) {
        object = it->second.object;
        receiver = it->second.receivers[i];
      }
  }
  if (receiver.empty()) return false;
  // The names were copied out so that the message is sent with mu_ released; whatever it sets off
  // can call back into the library.
  Messaging::SendMessage(object, receiver, text);
  return true;
}

bool WimoAdsLibrary::LogNative(const std::string& line) {
  std::string object, receiver;
  {
    std::lock_guard<std::mutex> lock(mu_);
    // No receiver exists until setLoggedMessageEvent has been called.
    if (logged_message_.receivers.empty()) return false;
    object = logged_message_.object;
    receiver = logged_message_.receivers[0];
  }
  Messaging::SendMessage(object, receiver, line);
  return true;
}

// Goes through the timer like the other panel events, so the result of sending is not reported:
// without a registered panel receiver the click is lost.
void WimoAdsLibrary::ClickPanel() {
  SendLater(0, Kind::Panel, {{"click", "panel clicked"}});
}

// Sends the events in list order from one timer callback, so no other delay can come between
// "completed" and "closed".
void WimoAdsLibrary::SendLater(double seconds, Kind kind,
                               std::vector<std::pair<std::string, std::string>> events) {
  std::weak_ptr<WimoAdsLibrary> weak;
  {
    std::lock_guard<std::mutex> lock(g_current_mu);
    // The weak reference is taken from the slot, which has the owning shared_ptr. A library that
    // is no longer current leaves it empty, and its callback then does nothing.
    if (CurrentSlot().get() == this) weak = CurrentSlot();
  }
  Timers::After(seconds, [weak, kind, events = std::move(events)] {
    auto lib = weak.lock();
    if (!lib || Current() != lib) return;  // replaced or unregistered meanwhile
    for (const auto& [event, text] : events) lib->SendEvent(kind, event, text);
  });
}

void WimoAdsLibrary::Load(Kind kind) {
  LoadOutcome outcome = LoadOutcome::Loaded;
  // A kind that is not listed keeps the Loaded default. The outcome is read at the request, so
  // changing the options during the delay does not affect a load already under way.
  if (auto it = options_.load_outcomes.find(kind); it != options_.load_outcomes.end())
    outcome = it->second;
  const std::string what = KindText(kind);
  std::vector<std::pair<std::string, std::string>> events;
  switch (outcome) {
    case LoadOutcome::Loaded:
      events = {{"loaded", what + " loaded"}};
      break;
    case LoadOutcome::NoFill:
      // For an interstitial this gives "no interstitial to show", sent after the 1.0 second
      // default delay.
      events = {{"nofill", "no " + what + " to show"}};
      break;
    case LoadOutcome::Error:
      // Both failures use the "error" event, so the prefix of the text is all that tells a network
      // error from a timeout.
      events = {{"error", "NETWORK_ERROR: " + what + " request failed"}};
      break;
    case LoadOutcome::TimeoutError:
      events = {{"error", "TIMEOUT_ERROR: " + what + " request timed out"}};
      break;
    case LoadOutcome::Cached:
      events = {{"cached", what + " cached"}};
      break;
    case LoadOutcome::Nothing:
      // Leaves the request unanswered for good, which lets a caller's own timeout be exercised.
      return;
  }
  SendLater(options_.load_delay_seconds, kind, std::move(events));
}

// Plays a full-screen ad from open to close. With the default options a rewarded video sends
// "opened", holds for 12 seconds, then sends "completed" and "closed"; a playable goes from
// "opened" straight to "closed".
void WimoAdsLibrary::Show(Kind kind) {
  const std::string what = KindText(kind);
  // Sent now, the message reaches the kit at the next frame's drain; the hold
  // starts from that drain, so the game pauses after the open arrived.
  SendEvent(kind, "opened", what + " opened");
  std::weak_ptr<WimoAdsLibrary> weak = Current();
  // The time and the closing events are settled now and captured by value, so later changes to the
  // options do not alter a show in progress.
  const double seconds = options_.on_screen_seconds;
  std::vector<std::pair<std::string, std::string>> at_close;
  // An error takes the place of "completed", for any kind, and "closed" still follows it. The kit
  // thus gets a close after a failed show as well.
  if (options_.show_error)
    at_close.push_back({"error", *options_.show_error});
  else if (IsVideo(kind) && options_.video_completes)
    at_close.push_back({"completed", what + " completed"});
  at_close.push_back({"closed", what + " closed"});
  MainThread::Post([weak, kind, seconds, at_close] {
    FullScreenActivity::Hold(seconds, [weak, kind, at_close] {
      // Passing through SendLater repeats the check for the current library, so one replaced while
      // the ad was on screen does not send its closing events.
      if (auto lib = weak.lock()) lib->SendLater(0, kind, at_close);
    });
  });
}

}  // namespace engine::standins
