#pragma once
// A scriptable SuperAwesome SDK for the executable and tests.
//
// Every call is recorded as a JavaCall line ("AwesomeAds.init(true)",
// "SAVideoAd.load(30471)", "SAInterstitialAd.setOrientationPortrait()").
//
// A placement id has an ad available once a load of it was answered loaded
// (or already loaded) until it is played; tests may also set it. A load is
// answered with its scripted code on the main thread on the next frame or,
// by a switch, from inside the load call. A play is answered on the next
// frame: shown, then FullScreenActivity holds the game for the on-screen
// time, then (videos, when switched on) the end event and the close. Any
// code may also be raised directly. Main thread only.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/java/java_call_log.h"
#include "engine/sdk/superawesome/super_awesome_sdk.h"

namespace engine::standins {

class SuperAwesomeStandIn : public sdk::superawesome::SuperAwesomeSdk,
                            public std::enable_shared_from_this<SuperAwesomeStandIn> {
 public:
  static constexpr const char* kClass = "AwesomeAds";
  static constexpr const char* kInterstitialClass = "SAInterstitialAd";
  static constexpr const char* kVideoClass = "SAVideoAd";

  // The SDK's event codes.
  enum Code {
    kLoaded = 0,
    kEmpty = 1,
    kFailedToLoad = 2,
    kAlreadyLoaded = 3,
    kShown = 4,
    kFailedToShow = 5,
    kClicked = 6,
    kEnded = 7,
    kClosed = 8,
    kPaused = 9,
    kPlaying = 10,
  };

  struct Script {
    // The code a load answers with; per placement id where listed.
    int load_code = kLoaded;
    std::map<int, int> load_codes;
    // Answer a load from inside the load call instead of on the next frame.
    bool answer_inside_load = false;
    // A play answers "failed to show" instead of showing.
    bool show_fails = false;
    // A video sends its end event before closing.
    bool video_end_event = true;
    double on_screen_seconds = 5;
  };

  // Makes a stand-in and installs it in the SDK slot.
  static std::shared_ptr<SuperAwesomeStandIn> Install();

  SuperAwesomeStandIn();
  ~SuperAwesomeStandIn() override;

  Script script;

  std::vector<JavaCall> Calls() const;
  std::vector<std::string> Lines() const;
  // Lines of one member ("load", "play", ...).
  std::vector<std::string> LinesOf(const std::string& member) const;
  void ClearLog();
  // Forgets the log, the availability, the callbacks and the script.
  void Reset();

  // Whether a format holds an ad for the id, as HasAdAvailable answers.
  void SetAvailable(bool video, int placement_id, bool available);
  bool Available(bool video, int placement_id) const;
  // Sends `code` for the id through the format's callback, now.
  void Raise(bool video, int placement_id, int code);

  // The SDK.
  void InitAwesomeAds(bool logging_enabled) override;
  sdk::superawesome::AdFormat& Interstitial() override;
  sdk::superawesome::VideoFormat& Video() override;

 private:
  class Format;
  friend class Format;

  void Record(const std::string& class_name, const std::string& member,
              std::vector<JavaValue> args = {});
  Format& FormatOf(bool video);

  mutable std::mutex mu_;
  std::vector<JavaCall> calls_;
  std::unique_ptr<Format> interstitial_;
  std::unique_ptr<Format> video_;
};

}  // namespace engine::standins
