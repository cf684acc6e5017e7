/*
 * Tests the ad records on their own: how AdData moves between empty, loading and loaded, how its
 * attempt count sets the wait before a retry, and how AdLocation classes placement keywords. The
 * tests call the record's setters directly where an adapter would, and many expectations sit in
 * tables. Time is moved by the fixture's steps and clock, so load times can be checked to the
 * millisecond.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "kit/ads/ad_data.h"
#include "kit/ads/ad_location.h"
#include "kit/ads/ad_offset.h"
#include "kit/ads/ad_preferences.h"
#include "kit/ads/ad_service.h"
#include "kit/tests/support/kit_ads_fixture.h"

namespace {

using WimoWORKS::AdData;
using WimoWORKS::AdLocation;
using WimoWORKS::AdService;

class AdRecordsTest : public WimoWORKS::testing::KitAdsTest {};

// A failure adds one to the attempt count and the wait follows that count: three failures give 3 *
// 2 * 2 = 12. A start sets the wait to 10. A success puts the count at -1, so the next failure
// brings it to 0 and no wait.
TEST_F(AdRecordsTest, LoadEventsGiveStateAttemptAndRetryWait) {
  // S started loading, L loaded, F failed, E emptied by the network.
  struct Case {
    const char* events;
    int state, attempt;
    double preload_timeout;
  };
  // Emptying after a success also leaves the count at 0. The F in SLEF therefore makes attempt 1
  // and waits 3, while the F in SLF makes attempt 0 and waits 0.
  const Case cases[] = {
      {"", AdData::STATE_EMPTY, 0, 0},      {"F", AdData::STATE_EMPTY, 1, 3},
      {"FF", AdData::STATE_EMPTY, 2, 6},    {"SFSFSF", AdData::STATE_EMPTY, 3, 12},
      {"S", AdData::STATE_LOADING, 0, 10},  {"SL", AdData::STATE_LOADED, -1, 10},
      {"SLF", AdData::STATE_EMPTY, 0, 0},  // emptied after a success: asked again at once
      {"FFSLE", AdData::STATE_EMPTY, 0, 0}, {"SLEF", AdData::STATE_EMPTY, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.events);
    AdData ad(7, "key", "key_nc", AdData::TYPE_VIDEO, {});
    for (const char* e = c.events; *e; ++e) {
      if (*e == 'S') ad.SetStartedLoading();
      if (*e == 'L') ad.SetLoaded();
      if (*e == 'F') ad.SetFailedToLoad();
      if (*e == 'E') ad.SetEmpty();
    }
    EXPECT_EQ(ad.state, c.state);
    EXPECT_EQ(ad.attempt, c.attempt);
    EXPECT_EQ(ad.preload_timeout, c.preload_timeout);
  }
}

TEST_F(AdRecordsTest, LoadTimeIsMeasuredOnTheRealTimeClockAtSuccessAndFailure) {
  Step(30, 0.05f);  // 1.5 s since start-up
  AdData failed(7, "k", "", AdData::TYPE_VIDEO, {});
  failed.SetFailedToLoad();
  EXPECT_EQ(failed.LoadTimeInMS(), 1500) << "no load started: measured from start-up";
  AdData ad(7, "k", "", AdData::TYPE_VIDEO, {});
  ad.SetStartedLoading();
  Step(1, 0.25f);
  // Brings the load to 250.4 ms, which must read as 250.
  tw().clock().Advance(0.0004);
  ad.SetLoaded();
  EXPECT_EQ(ad.LoadTimeInMS(), 250) << "truncated to whole milliseconds";
}

// For a positive n the result is 3 * 2^(n - 1) seconds: 11 gives 3 * 1024 = 3072. At 40 the
// product no longer fits an int, so the result stops at INT_MAX. Zero and negative values give 0.
TEST_F(AdRecordsTest, TimeoutLengthDoublesFromThreeAndSaturates) {
  const std::pair<int, int> cases[] = {{-2, 0}, {0, 0},  {1, 3},     {2, 6},
                                       {3, 12}, {4, 24}, {11, 3072}, {40, INT_MAX}};
  for (auto [iteration, seconds] : cases)
    EXPECT_EQ(AdData::GetTimeoutLenght(iteration), seconds) << iteration;
}

TEST_F(AdRecordsTest, BindingCopiesTheAdaptersLimitForTheType) {
  AdService service;
  service.max_interstitial_attempts = 1;
  service.max_interstitial_video_attempts = 2;
  service.max_rewarded_video_attempts = 3;
  service.max_panel_attempts = 4;
  service.max_banner_attempts = 5;
  service.max_in_game_attempts = 6;
  // The six limits differ, so a value copied from the wrong field shows up. The other types get
  // -1, and matching is case-sensitive: Video is not video.
  const std::pair<const char*, int> cases[] = {{"interstitial", 1}, {"interstitial_video", 2},
                                               {"video", 3},        {"panel", 4},
                                               {"banner", 5},       {"in_game", 6},
                                               {"playable", -1},    {"static", -1},
                                               {"more_apps", -1},   {"Video", -1}};
  for (auto [type, limit] : cases) {
    AdData ad(7, "k", "", type, {});
    ad.SetAdService(&service);
    EXPECT_EQ(ad.ad_service, &service);
    EXPECT_EQ(ad.max_attempts, limit) << type;
  }
}

TEST_F(AdRecordsTest, AttemptLimitStopsLoadsAndZeroNeverLoads) {
  AdData never(7, "k", "", AdData::TYPE_VIDEO, {});
  never.max_attempts = 0;
  EXPECT_FALSE(never.CanLoadAd());
  AdData limited(7, "k", "", AdData::TYPE_VIDEO, {});
  limited.max_attempts = 2;
  EXPECT_TRUE(limited.CanLoadAd());
  // Attempt becomes 1, still below the limit of 2; the second failure reaches the limit and stops
  // further loads.
  limited.SetFailedToLoad();
  EXPECT_TRUE(limited.CanLoadAd());
  limited.SetFailedToLoad();
  EXPECT_FALSE(limited.CanLoadAd());
  AdData unlimited(7, "k", "", AdData::TYPE_VIDEO, {});
  // No limit is set on this record, so even 50 failures leave it loadable.
  for (int i = 0; i < 50; ++i) unlimited.SetFailedToLoad();
  EXPECT_TRUE(unlimited.CanLoadAd());
}

TEST_F(AdRecordsTest, PlacementKeywordsAndTheirClasses) {
  struct Case {
    const char* keyword;
    bool forced, soft;
  };
  // Matching is exact, not by prefix: start is forced, start_panel is soft and Start is neither.
  // No row is both forced and soft.
  const Case cases[] = {
      {"start", true, false},          {"Start", false, false},
      {"forced", true, false},         {"branch_start_end", true, false},
      {"between_scenes", true, false}, {"movie_theater", false, true},
      {"start_panel", false, true},    {"map_panel", false, true},
      {"reward_coins", false, false},  {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AdLocation::IsLocationForced(c.keyword), c.forced) << c.keyword;
    EXPECT_EQ(AdLocation::IsLocationSoft(c.keyword), c.soft) << c.keyword;
  }
  ASSERT_EQ(AdLocation::all_locations.size(), 24u);
  EXPECT_EQ(AdLocation::all_locations.front().getKeyword(), "start");
  EXPECT_EQ(AdLocation::all_locations.back().getKeyword(), "in_game");
  // The debug console has a keyword but must stay out of the list of placements.
  EXPECT_EQ(std::count(AdLocation::all_locations.begin(), AdLocation::all_locations.end(),
                       AdLocation::KEYWORD_DEBUG_CONSOLE),
            0);
  EXPECT_EQ(AdLocation::KEYWORD_DRAG_ITEM.ToString(), "drag_and_drop_item");
}

TEST_F(AdRecordsTest, DefaultPreferencesAndOffset) {
  WimoWORKS::AdPreferences b = WimoWORKS::AdPreferences::DefaultSettings();
  EXPECT_EQ(b.BannerSize, WimoWORKS::BannerSizeOptions::Small);
  EXPECT_EQ(b.BannerPosition, WimoWORKS::BannerPositionOptions::Bottom);
  WimoWORKS::AdOffset o = WimoWORKS::AdOffset::GetDefault();
  EXPECT_EQ(o.x, 0);
  EXPECT_EQ(o.y, 0);
}

}  // namespace
