#pragma once
// An ad network adapter on the adapter base whose answers a test scripts per
// placement keyword (or ad key): a fill after a load time or no fill, a
// refused show, a full-screen show held on screen for some seconds of real
// time (engine::standins::FullScreenActivity) and closed completed or not,
// or a show that opens and never closes. Every call it gets is recorded in
// `calls`. Loads finish through engine::Timers, so a test steps the world to
// let them arrive. Create it with AdService::Create<ScriptedAdService>().

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/ads/ad_service.h"

namespace WimoWORKS::testing {

struct ScriptedAnswer {
  enum class Load { Fill, NoFill, Never };
  Load load = Load::Fill;
  double load_seconds = 0.5;      // real time from the request to the answer
  bool refuse_show = false;       // ShowAd shows nothing and answers false
  bool never_closes = false;      // the show opens and no close ever comes
  double on_screen_seconds = 11;  // real time the full-screen ad stays on screen
  bool completed = true;          // the network's reward flag at the close
};

class ScriptedAdService : public AdService {
 public:
  explicit ScriptedAdService(int id = SERVICE_TEST_ADS);
  ~ScriptedAdService() override;

  // The answer for ads shown at this placement keyword or with this ad key.
  void Script(const std::string& name, ScriptedAnswer answer) { answers_[name] = answer; }
  ScriptedAnswer default_answer;
  std::vector<std::string> calls;

  void LogSDKVersions() override { calls.push_back("LogSDKVersions"); }
  void Init() override;
  bool LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences& preferences) override;
  bool ShowAd(const std::shared_ptr<AdData>& ad) override;
  void OnAddInGameAdUnit(InGameAdUnit* unit) override;
  void OnRemoveInGameAdUnit(InGameAdUnit* unit) override;
  void OnApplicationPause(bool paused) override;

  const ScriptedAnswer& AnswerFor(const AdData& ad) const;

 private:
  void Close(bool completed);
  std::map<std::string, ScriptedAnswer> answers_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace WimoWORKS::testing
