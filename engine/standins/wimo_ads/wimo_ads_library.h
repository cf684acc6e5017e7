#pragma once
// Stand-in of the own ad network's native library, registered with the Java
// bridge as "com.wimoworks.vexa.VexaBridge" (static methods, reached through
// the instance that getInstance(activity) answers), together with the offset
// class "com.wimoworks.ads.models.AdOffset" (int fields "x" and "y").
//
// It keeps what the kit sets (settings by method, filters, target campaign,
// capping flag, the registered object and receiver names per kind) and
// answers the getters as scripted. Ad events go as object messages to the
// registered object and receiver names, sent from the engine's timer thread:
// a load answers `load_delay_seconds` of the engine clock after the request
// with its kind's scripted outcome. A full-screen show sends "opened" (its
// message arrives on the next frame), then holds the game with
// FullScreenActivity for `on_screen_seconds`, then sends "completed" (video
// kinds, unless switched off) and "closed". A panel show sends "show";
// ClickPanel sends "click".
//
// Thread-safe; the show methods run on the main thread (as the kit calls them).

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/java/java_object.h"
#include "engine/java/java_value.h"

namespace engine::standins {

class WimoAdsLibrary {
 public:
  static constexpr const char* BRIDGE_CLASS = "com.wimoworks.vexa.VexaBridge";
  static constexpr const char* AD_OFFSET_CLASS = "com.wimoworks.ads.models.AdOffset";

  enum class Mode { Normal, Absent, GetInstanceThrows, GetInstanceNull };
  enum class Kind { Interstitial, InterstitialVideo, RewardedVideo, Playable, Panel };
  enum class LoadOutcome { Loaded, NoFill, Error, TimeoutError, Cached, Nothing };

  struct Options {
    Mode mode = Mode::Normal;
    // Methods that throw java.lang.IllegalStateException when called.
    std::set<std::string> throwing_methods;
    double load_delay_seconds = 1.0;
    std::map<Kind, LoadOutcome> load_outcomes;  // Loaded when not given
    double on_screen_seconds = 12.0;
    bool video_completes = true;
    // An error message of the shown kind instead of "completed" at the close.
    std::optional<std::string> show_error;
    bool filters_answer_null = false;
    bool target_campaign_answer_null = false;
    // The text "getConversionModelJson" answers; null when absent.
    std::optional<std::string> conversion_model_json =
        R"({"name":"default","keyword":"wimo","ad_type":"interstitial","levels":[]})";
  };

  static std::shared_ptr<WimoAdsLibrary> Register(Options options);
  static std::shared_ptr<WimoAdsLibrary> Register();
  static std::shared_ptr<WimoAdsLibrary> Current();
  // Removes the classes; pending answers of the current library are dropped.
  static void Unregister();

  explicit WimoAdsLibrary(Options options);
  WimoAdsLibrary(const WimoAdsLibrary&) = delete;
  WimoAdsLibrary& operator=(const WimoAdsLibrary&) = delete;

  Options& options() { return options_; }

  bool initialized() const;
  // The arguments of the last call of a setter, by Java method name.
  std::optional<std::vector<JavaValue>> Setting(const std::string& method) const;
  std::vector<std::string> filters() const;
  std::string targetCampaign() const;
  bool cappingEnabled() const;
  // The object and receiver names registered for a kind ("" objects before).
  std::string objectName(Kind kind) const;
  std::vector<std::string> receivers(Kind kind) const;
  std::string loggedMessageObject() const;

  // Sends one event message of a kind by event name ("loaded", "nofill",
  // "error", "cached", "opened", "closed", "completed", "clicked", "show",
  // "click"); false when the kind has no such receiver registered.
  bool SendEvent(Kind kind, const std::string& event, const std::string& text);
  // Sends a line to the registered logged-message receiver.
  bool LogNative(const std::string& line);
  void ClickPanel();

 private:
  void RegisterClasses(const std::shared_ptr<WimoAdsLibrary>& self);
  void Load(Kind kind);
  void Show(Kind kind);
  void SendLater(double seconds, Kind kind,
                 std::vector<std::pair<std::string, std::string>> events);

  Options options_;
  mutable std::mutex mu_;
  JavaObject instance_;
  bool initialized_ = false;
  std::map<std::string, std::vector<JavaValue>> settings_;
  std::vector<std::string> filters_;
  std::string target_campaign_;
  bool capping_enabled_ = true;
  struct Registration {
    std::string object;
    std::vector<std::string> receivers;
  };
  std::map<Kind, Registration> registrations_;
  Registration logged_message_;
  uint64_t generation_ = 0;
};

}  // namespace engine::standins
