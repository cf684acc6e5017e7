// The demo's ad panel scene in the game as the executable runs it: the kit
// booted by the first scene on the stand-ins, offline, then the scene loaded
// by name. Its panel controller shows the own network's "start_panel" ad on
// arrival (with the panel offset) and hides it on leaving; its in-game unit
// answers a tap on its placeholder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/java/java_call_log.h"
#include "engine/net/publisher_hosts.h"
#include "engine/scene/scene_manager.h"
#include "game_startup.h"
#include "kit/ads/ad_services.h"
#include "kit/ads/in_game_ads/in_game_ad_unit.h"
#include "kit/ads/in_game_ads/panel_ad_controller.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60.0f;

std::vector<JavaCall> CallsOf(const std::string& member) {
  std::vector<JavaCall> out;
  for (const JavaCall& c : JavaCallLog::Entries())
    if (c.member == member) out.push_back(c);
  return out;
}

TEST(AdPanelScene, ShowsTheStartPanelOnArrivalAndHidesItOnLeaving) {
  const fs::path data = fs::temp_directory_path() / ("wimo_ad_panels_" + std::to_string(getpid()));
  fs::create_directories(data);
  {
    World world;
    Application::SetPersistentDataPath(data.string());
    Time::SetClock(std::make_shared<ManualClock>());
    std::string error;
    PublisherHosts::ApplyOption("--local-backend", "http://127.0.0.1:9", &error);
    Screen::SetResolution(1024, 768);
    app::RegisterGame();
    ASSERT_TRUE(app::StartGame(WIMO_DEMO_ASSETS));

    // The kit starts and the own network's panel loads.
    auto panel_ready = [] {
      return WimoWORKS::AdServices::CanShowAd(WimoWORKS::AdLocation::KEYWORD_START_PANEL);
    };
    for (int i = 0; i < 1200 && !panel_ready(); ++i) world.Step(kDt);
    ASSERT_TRUE(panel_ready());
    WimoWORKS::AdServices::SetPanelAdOffset(WimoWORKS::AdOffset{12, 34});
    JavaCallLog::Clear();

    // Arrival: one show, with the offset written into its offset object.
    ASSERT_TRUE(SceneManager::LoadScene("AdPanels"));
    for (int i = 0; i < 120 && CallsOf("showPanel").empty(); ++i) world.Step(kDt);
    const std::vector<std::string> lines = JavaCallLog::Lines();
    const auto shows = CallsOf("showPanel");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_TRUE(shows[0].args[2].AsBool()) << "animated";
    auto has = [&](const std::string& line) {
      return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("com.wimoworks.ads.models.AdOffset.x = 12"));
    EXPECT_TRUE(has("com.wimoworks.ads.models.AdOffset.y = 34"));
    auto* controller = SceneObject::FindObjectOfType<PanelAdController>();
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->state, PanelAdController::STATE_SHOWING);
    for (int i = 0; i < 60; ++i) world.Step(kDt);
    EXPECT_EQ(CallsOf("showPanel").size(), 1u) << "shown once";

    // The unit hides its placeholder's picture and answers a tap on it:
    // world (0, -0.5) under the scene's camera (100 px a unit).
    auto* unit = SceneObject::FindObjectOfType<WimoWORKS::InGameAdUnit>();
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->CurrentState(), WimoWORKS::InGameAdUnit::State::Enabled);
    EXPECT_NEAR(unit->AspectRatio(), 16.0f / 9.0f, 1e-5f);
    int taps = 0;
    auto sub = unit->InteractEvent.Subscribe([&](WimoWORKS::InGameAdUnit*) { ++taps; });
    Input::FeedTouch(0, TouchPhase::Began, {512, 334});
    world.Step(kDt);
    Input::FeedTouch(0, TouchPhase::Ended, {512, 334});
    for (int i = 0; i < 3; ++i) world.Step(kDt);
    EXPECT_EQ(taps, 1);

    // Leaving: the panel is hidden without its animation.
    EXPECT_TRUE(CallsOf("hidePanel").empty());
    ASSERT_TRUE(SceneManager::LoadScene("Map"));
    for (int i = 0; i < 10 && CallsOf("hidePanel").empty(); ++i) world.Step(kDt);
    const auto hides = CallsOf("hidePanel");
    ASSERT_EQ(hides.size(), 1u);
    EXPECT_FALSE(hides[0].args[2].AsBool()) << "no close animation";
    world.Shutdown();
  }
  fs::remove_all(data);
}

}  // namespace
