/*
 * Checks that native calls on the bridge turn into the expected Java static calls, or into none,
 * and that Java replies and failures come back to the caller in the expected form. The fixture
 * registers a fake Java library, binds the bridge to it, and the tests then read the shared Java
 * call log to see what crossed over. A table of operations drives the broad check, while separate
 * tests cover binding order, offset objects, reply conversion, another platform and failing calls.
 * The library must be registered before the bridge is bound, and the log is cleared after binding
 * where later calls alone are to be counted.
 */
#include "kit/ads/networks/wimo_ads/wimo_ads_android.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/java/java_bridge.h"
#include "engine/standins/wimo_ads/wimo_ads_library.h"
#include "engine/testing/test_world.h"
#include "kit/ads/networks/wimo_ads/native_bridge_error.h"
#include "kit/ads/networks/wimo_ads/utils.h"

namespace {

using engine::JavaCall;
using engine::JavaCallKind;
using engine::JavaCallLog;
using engine::JavaKind;
using engine::JavaValue;
using engine::standins::WimoAdsLibrary;
using WimoWORKS::Ads::NativeBridgeError;
using WimoWORKS::Ads::WimoAdsAndroid;

// The filter in StaticCalls and the expected log lines of the binding test are both built from
// this name, so it has to match the Java class the bridge looks up letter for letter.
constexpr const char* kBridge = "com.wimoworks.vexa.VexaBridge";
constexpr const char* kOffsetClass = "com.wimoworks.ads.models.AdOffset";

// GoogleTest builds a new fixture object for every test, so the bridge starts unbound. The Java
// registry and the platform are reached through static calls and outlive the fixture, so they have
// to be put back around each test.
class WimoAdsAndroidTest : public engine::testing::EngineTest {
 protected:
  // The base set-up runs first, then the registry is emptied so that no class registered earlier
  // answers this test's lookups. Nothing is bound here: a test first picks its platform and
  // library options and then calls Boot.
  void SetUp() override {
    EngineTest::SetUp();
    engine::JavaRegistry::Reset();
  }
  // Undoes the set-up in reverse, with the base class last. GoogleTest also calls this after a
  // fatal assertion, so clean-up that later tests depend on belongs here and not at the end of a
  // test body.
  void TearDown() override {
    WimoAdsLibrary::Unregister();
    engine::JavaRegistry::Reset();
    // One test switches the platform to IPhonePlayer; without this line a later test could still
    // see that value and bind nothing.
    engine::Application::SetPlatform("Android");
    EngineTest::TearDown();
  }
  // Anything that binding depends on, such as the platform, has to be set before this call.
  // Binding itself writes lines to the call log, so a test that counts later calls clears the log
  // afterwards.
  void Boot(WimoAdsLibrary::Options options = {}) {
    // Registration has to come first, since binding looks up the Java class at once and throws
    // when it is absent, as the failure test shows. The handle is kept so that tests can change
    // the options or read the library's state later.
    library = WimoAdsLibrary::Register(std::move(options));
    bridge.InitNativeBridge("WimoWORKS");
  }
  // Returns the static calls made on the bridge class, in log order. Other entries for that class,
  // such as the constructor line seen during binding, and calls on other classes are left out, so
  // a result of one entry does not mean that the log holds one line.
  static std::vector<JavaCall> StaticCalls() {
    std::vector<JavaCall> out;
    for (JavaCall& c : JavaCallLog::ForClass(kBridge))
      if (c.kind == JavaCallKind::StaticCall) out.push_back(std::move(c));
    return out;
  }

  WimoAdsAndroid bridge;
  std::shared_ptr<WimoAdsLibrary> library;
};

// Bit flags for the bridge fields an operation depends on: B is nativeBridge, A is activity and C
// is context, as the table test clears them. The values are powers of two so that they can be
// combined: B | C gives 5, and B | A | C gives 7.
enum Needs { B = 1, A = 2, C = 4 };

// One table row: an operation, the Java call it should cause, and the fields without which it must
// stay quiet. Rows are filled by position, so a member inserted in the middle would shift the
// initialisers of the rows.
struct WireCase {
  const char* operation;
  std::function<void(WimoAdsAndroid&)> call;
  const char* java;  // "" when nothing reaches the library
  // Builds the expected arguments when the row is checked, not when the table is built, because
  // the context and activity objects are not known until the bridge is bound.
  std::function<std::vector<JavaValue>(WimoAdsAndroid&)> args;
  // Combination of Needs values. It may name a field that is not among the arguments: the event
  // registrations need the activity yet pass strings alone. Silent rows hold zero and leave the
  // loop before this is read.
  int needs;
};

// Returns the shared table, built on the first call and kept for the rest of the run. It stores
// functions and literals but no Java objects, so it stays valid when a later test resets the
// registry and binds a new bridge.
const std::vector<WireCase>& WireCases() {
  static const std::vector<WireCase> cases = {
      {"Init (2)", [](WimoAdsAndroid& b) { b.Init(); }, "init",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         // The context is sent as an argument and is also a precondition, hence B | C, which is 1
         // | 4 = 5. The table test therefore runs this row three times: complete, without
         // nativeBridge and without context.
         return {JavaValue(b.context)};
       },
       B | C},
      {"SetDebugMode (3)", [](WimoAdsAndroid& b) { b.SetDebugMode(true); }, "setDebugMode",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(true)};
       },
       B},
      {"SetCacheIdleTimeout (4)", [](WimoAdsAndroid& b) { b.SetCacheIdleTimeout(112); },
       "setCacheIdleTimeout",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         // The integer rows use different numbers, here 112 and then 115, 118 and 121, so an
         // argument that is fixed or taken from another setter shows up as a mismatch.
         return {JavaValue(112)};
       },
       B},
      {"SetCacheFailedTimeout (5)", [](WimoAdsAndroid& b) { b.SetCacheFailedTimeout(115); },
       "setCacheFailedTimeout",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(115)};
       },
       B},
      {"SetCacheHandleTimeout (6)", [](WimoAdsAndroid& b) { b.SetCacheHandleTimeout(118); },
       "setCacheHandleTimeout",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(118)};
       },
       B},
      {"SetConnectionTimeout (7)", [](WimoAdsAndroid& b) { b.SetConnectionTimeout(121); },
       "setConnectionTimeout",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(121)};
       },
       B},
      {"SetVastUrl (8)", [](WimoAdsAndroid& b) { b.SetVastUrl("v8_0"); }, "setVastUrl",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         // Strings of this form carry the row number and the argument position counted from zero,
         // so v8_0 is the first argument of row 8.
         return {JavaValue(std::string("v8_0"))};
       },
       B},
      {"InitSharedData (9)", [](WimoAdsAndroid& b) { b.InitSharedData("v9_0"); }, "",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         // An empty Java name marks an operation that must leave the log empty, so this list is
         // not compared.
         return {};
       },
       0},
      {"AddFilter (10)", [](WimoAdsAndroid& b) { b.AddFilter("v10_0"); }, "addFilter",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(std::string("v10_0"))};
       },
       B},
      {"RemoveFilter (11)", [](WimoAdsAndroid& b) { b.RemoveFilter("v11_0"); }, "removeFilter",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(std::string("v11_0"))};
       },
       B},
      {"GetFilters (12)", [](WimoAdsAndroid& b) { b.GetFilters(); }, "getFilters",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         // A getter sends no arguments, so here the empty list is a real expectation and is
         // compared with the logged call. What the reply turns into is left to
         // RepliesAreConverted.
         return {};
       },
       B},
      {"SetTargetAdCampaign (13)", [](WimoAdsAndroid& b) { b.SetTargetAdCampaign("v13_0"); },
       "setTargetAdCampaign",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(std::string("v13_0"))};
       },
       B},
      {"GetTargetAdCampaign (14)", [](WimoAdsAndroid& b) { b.GetTargetAdCampaign(); },
       "getTargetAdCampaign",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {};
       },
       B},
      {"GetConversionModel (15)", [](WimoAdsAndroid& b) { b.GetConversionModel(); },
       "getConversionModelJson",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         // The row holds the Java spelling, getConversionModelJson, which differs from the native
         // name. Java answers with JSON text and the bridge turns it into a model.
         return {};
       },
       B},
      {"SetCacheStaticLimit (16)", [](WimoAdsAndroid& b) { b.SetCacheStaticLimit(148); },
       "setCacheStaticLimit",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(148)};
       },
       B},
      {"SetCacheVideoLimit (17)", [](WimoAdsAndroid& b) { b.SetCacheVideoLimit(151); },
       "setCacheVideoLimit",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(151)};
       },
       B},
      {"SetCachePanelLimit (18)", [](WimoAdsAndroid& b) { b.SetCachePanelLimit(154); },
       "setCachePanelLimit",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(154)};
       },
       B},
      {"SetCachedAdsQueueLimit (19)", [](WimoAdsAndroid& b) { b.SetCachedAdsQueueLimit(157); },
       "setCachedAdsQueueLimit",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(157)};
       },
       B},
      {"SetAutoCacheStaticState (20)", [](WimoAdsAndroid& b) { b.SetAutoCacheStaticState(false); },
       "setAutoCacheStaticState",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(false)};
       },
       B},
      {"SetAutoCacheVideoState (21)", [](WimoAdsAndroid& b) { b.SetAutoCacheVideoState(true); },
       "setAutoCacheVideoState",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(true)};
       },
       B},
      {"SetAutoCachePanelState (22)", [](WimoAdsAndroid& b) { b.SetAutoCachePanelState(false); },
       "setAutoCachePanelState",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(false)};
       },
       B},
      {"SetCachedAdsQueueState (23)", [](WimoAdsAndroid& b) { b.SetCachedAdsQueueState(true); },
       "setCachedAdsQueueState",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(true)};
       },
       B},
      {"LoadInterstitial (24)", [](WimoAdsAndroid& b) { b.LoadInterstitial(); }, "loadInterstitial",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(b.context)};
       },
       B | C},
      {"ShowInterstitial (25)", [](WimoAdsAndroid& b) { b.ShowInterstitial(); }, "showInterstitial",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(b.context)};
       },
       B | C},
      {"ShowCachedInterstitial (26)", [](WimoAdsAndroid& b) { b.ShowCachedInterstitial(); },
       "showCachedInterstitial",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(b.context)};
       },
       B | C},
      {"LoadInterstitialVideo (27)", [](WimoAdsAndroid& b) { b.LoadInterstitialVideo(); },
       "loadInterstitialVideo",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(b.context)};
       },
       B | C},
      {"ShowInterstitialVideo (28)", [](WimoAdsAndroid& b) { b.ShowInterstitialVideo(); },
       "showInterstitialVideo",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(b.context)};
       },
       B | C},
      {"ShowCachedInterstitialVideo (29)",
       [](WimoAdsAndroid& b) { b.ShowCachedInterstitialVideo(); }, "showCachedInterstitialVideo",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(b.context)};
       },
       B | C},
      {"InterstitialVideoDuration (30)",
       [](WimoAdsAndroid& b) { b.InterstitialVideoDuration(190); }, "interstitialVideoDuration",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         // Unlike the neighbouring load and show calls, this one sends no context, so it needs
         // nativeBridge alone.
         return {JavaValue(190)};
       },
       B},
      {"LoadRewardedVideo (31)", [](WimoAdsAndroid& b) { b.LoadRewardedVideo(); },
       "loadRewardedVideo",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(b.context)};
       },
       B | C},
      {"ShowRewardedVideo (32)", [](WimoAdsAndroid& b) { b.ShowRewardedVideo(); },
       "showRewardedVideo",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(b.context)};
       },
       B | C},
      {"ShowCachedRewardedVideo (33)", [](WimoAdsAndroid& b) { b.ShowCachedRewardedVideo(); },
       "showCachedRewardedVideo",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(b.context)};
       },
       B | C},
      {"SetCloseableVideo (34)", [](WimoAdsAndroid& b) { b.SetCloseableVideo(false); },
       "setCloseableVideo",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(false)};
       },
       B},
      {"LoadPlayable (35)", [](WimoAdsAndroid& b) { b.LoadPlayable(); }, "loadPlayable",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(b.context)};
       },
       B | C},
      {"ShowPlayable (36)", [](WimoAdsAndroid& b) { b.ShowPlayable(); }, "showPlayable",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(b.context)};
       },
       B | C},
      {"ShowCachedPlayable (37)", [](WimoAdsAndroid& b) { b.ShowCachedPlayable(); },
       "showCachedPlayable",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(b.context)};
       },
       B | C},
      {"LoadPanel (38)", [](WimoAdsAndroid& b) { b.LoadPanel(); }, "loadPanel",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         // Panel calls send the activity first and the context second. Both are also
         // preconditions, so needs is 7 and the row is repeated once for each of the three cleared
         // fields.
         return {JavaValue(b.activity), JavaValue(b.context)};
       },
       B | A | C},
      {"ShowPanel (39)",
       [](WimoAdsAndroid& b) {
         // Different coordinates with opposite signs reveal swapped fields or a lost sign: x must
         // arrive as 3 and y as -4.
         b.ShowPanel(true, WimoWORKS::AdOffset{3, -4});
       },
       "showPanel",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         // This list is not compared. The fourth argument is an object created during the call, so
         // no equal value could be built here; the table test has its own branch for showPanel
         // that checks the four arguments one by one.
         return {};
       },
       B | A | C},
      {"HidePanel (40)", [](WimoAdsAndroid& b) { b.HidePanel(false); }, "hidePanel",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(b.activity), JavaValue(b.context), JavaValue(false)};
       },
       B | A | C},
      {"SetCampaignCappingState (41)", [](WimoAdsAndroid& b) { b.SetCampaignCappingState(true); },
       "setCampaignCappingState",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(true)};
       },
       B},
      {"SetCreativeCappingState (42)", [](WimoAdsAndroid& b) { b.SetCreativeCappingState(false); },
       "setCreativeCappingState",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(false)};
       },
       B},
      {"SetGameCappingState (43)", [](WimoAdsAndroid& b) { b.SetGameCappingState(true); },
       "setGameCappingState",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(true)};
       },
       B},
      {"SetCampaignInRowCappingState (44)",
       [](WimoAdsAndroid& b) { b.SetCampaignInRowCappingState(false); },
       "setCampaignInRowCappingState",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(false)};
       },
       B},
      {"SetCreativeInRowCappingState (45)",
       [](WimoAdsAndroid& b) { b.SetCreativeInRowCappingState(true); },
       "setCreativeInRowCappingState",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(true)};
       },
       B},
      {"SetGameInRowCappingState (46)",
       [](WimoAdsAndroid& b) { b.SetGameInRowCappingState(false); }, "setGameInRowCappingState",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(false)};
       },
       B},
      {"SetCampaignMaxLoadsCappingState (47)",
       [](WimoAdsAndroid& b) { b.SetCampaignMaxLoadsCappingState(true); },
       "setCampaignMaxLoadsCappingState",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(true)};
       },
       B},
      {"SetCreativeMaxLoadsCappingState (48)",
       [](WimoAdsAndroid& b) { b.SetCreativeMaxLoadsCappingState(false); },
       "setCreativeMaxLoadsCappingState",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(false)};
       },
       B},
      {"SetGameMaxLoadsCappingState (49)",
       [](WimoAdsAndroid& b) { b.SetGameMaxLoadsCappingState(true); },
       "setGameMaxLoadsCappingState",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(true)};
       },
       B},
      {"SetCampaignsCappedByAdType (50)",
       [](WimoAdsAndroid& b) { b.SetCampaignsCappedByAdType(false); }, "setCampaignsCappedByAdType",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(false)};
       },
       B},
      {"SetCreativeCappedByAdType (51)",
       [](WimoAdsAndroid& b) { b.SetCreativeCappedByAdType(true); }, "setCreativeCappedByAdType",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(true)};
       },
       B},
      {"SetGamesCappedByAdType (52)", [](WimoAdsAndroid& b) { b.SetGamesCappedByAdType(false); },
       "setGamesCappedByAdType",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(false)};
       },
       B},
      {"SetCampaignsInRowLimit (53)", [](WimoAdsAndroid& b) { b.SetCampaignsInRowLimit(259); },
       "setCampaignsInRowLimit",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(259)};
       },
       B},
      {"SetCreativeInRowLimit (54)", [](WimoAdsAndroid& b) { b.SetCreativeInRowLimit(262); },
       "setCreativeInRowLimit",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(262)};
       },
       B},
      {"SetGameInRowLimit (55)", [](WimoAdsAndroid& b) { b.SetGameInRowLimit(265); },
       "setGameInRowLimit",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(265)};
       },
       B},
      {"SetCappingPerCampaign (56)", [](WimoAdsAndroid& b) { b.SetCappingPerCampaign(268); },
       "setCappingPerCampaign",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(268)};
       },
       B},
      {"SetCappingPerCreative (57)", [](WimoAdsAndroid& b) { b.SetCappingPerCreative(271); },
       "setCappingPerCreative",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(271)};
       },
       B},
      {"SetCappingPerGame (58)", [](WimoAdsAndroid& b) { b.SetCappingPerGame(274); },
       "setCappingPerGame",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(274)};
       },
       B},
      {"SetInstalledAppTracking (59)", [](WimoAdsAndroid& b) { b.SetInstalledAppTracking(true); },
       "setInstallAppTracking",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         // The two names differ: SetInstalledAppTracking calls setInstallAppTracking. The row has
         // to keep the Java spelling, and changing the name on one side alone makes the check
         // fail.
         return {JavaValue(true)};
       },
       B},
      {"Print (60)", [](WimoAdsAndroid& b) { b.Print("v60_0", "v60_1"); }, "print",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(std::string("v60_0")), JavaValue(std::string("v60_1"))};
       },
       B},
      {"TrackInstall (61)", [](WimoAdsAndroid& b) { b.TrackInstall(); }, "",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         // Stays silent even on a fully bound bridge, unlike SetInstallTrackingUrl in the next
         // row, which does reach Java.
         return {};
       },
       0},
      {"SetInstallTrackingUrl (62)", [](WimoAdsAndroid& b) { b.SetInstallTrackingUrl("v62_0"); },
       "setInstallTrackingUrl",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(std::string("v62_0"))};
       },
       B},
      {"SetSingularEnabled (63)", [](WimoAdsAndroid& b) { b.SetSingularEnabled(true); },
       "setSingularEnabled",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(true)};
       },
       B},
      {"SetStaticEvents (64)",
       [](WimoAdsAndroid& b) {
         b.SetStaticEvents("v64_0", "v64_1", "v64_2", "v64_3", "v64_4", "v64_5", "v64_6", "v64_7");
       },
       "setStaticEvents",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         // The activity is not among the arguments although the row needs it: B | A is 3, so
         // clearing either nativeBridge or activity must stop the call. During binding the eight
         // strings are the object name and seven callback names.
         return {JavaValue(std::string("v64_0")), JavaValue(std::string("v64_1")),
                 JavaValue(std::string("v64_2")), JavaValue(std::string("v64_3")),
                 JavaValue(std::string("v64_4")), JavaValue(std::string("v64_5")),
                 JavaValue(std::string("v64_6")), JavaValue(std::string("v64_7"))};
       },
       B | A},
      {"SetVideoInterstitialEvents (65)",
       [](WimoAdsAndroid& b) {
         // Nine strings here against eight for the static events: binding passes the object name
         // and eight callback names, the extra one being for a completed video.
         b.SetVideoInterstitialEvents("v65_0", "v65_1", "v65_2", "v65_3", "v65_4", "v65_5", "v65_6",
                                      "v65_7", "v65_8");
       },
       "setVideoInterstitialEvents",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(std::string("v65_0")), JavaValue(std::string("v65_1")),
                 JavaValue(std::string("v65_2")), JavaValue(std::string("v65_3")),
                 JavaValue(std::string("v65_4")), JavaValue(std::string("v65_5")),
                 JavaValue(std::string("v65_6")), JavaValue(std::string("v65_7")),
                 JavaValue(std::string("v65_8"))};
       },
       B | A},
      {"SetVideoEvents (66)",
       [](WimoAdsAndroid& b) {
         // Binding fills these slots with the rewarded video callbacks; those for interstitial
         // video go through the row above.
         b.SetVideoEvents("v66_0", "v66_1", "v66_2", "v66_3", "v66_4", "v66_5", "v66_6", "v66_7",
                          "v66_8");
       },
       "setVideoEvents",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(std::string("v66_0")), JavaValue(std::string("v66_1")),
                 JavaValue(std::string("v66_2")), JavaValue(std::string("v66_3")),
                 JavaValue(std::string("v66_4")), JavaValue(std::string("v66_5")),
                 JavaValue(std::string("v66_6")), JavaValue(std::string("v66_7")),
                 JavaValue(std::string("v66_8"))};
       },
       B | A},
      {"SetPlayableEvents (67)",
       [](WimoAdsAndroid& b) {
         b.SetPlayableEvents("v67_0", "v67_1", "v67_2", "v67_3", "v67_4", "v67_5", "v67_6", "v67_7",
                             "v67_8");
       },
       "setPlayableEvents",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         // The strings share one type, so a swapped pair compiles without complaint and shows up
         // here as, say, v67_3 where v67_2 is expected.
         return {JavaValue(std::string("v67_0")), JavaValue(std::string("v67_1")),
                 JavaValue(std::string("v67_2")), JavaValue(std::string("v67_3")),
                 JavaValue(std::string("v67_4")), JavaValue(std::string("v67_5")),
                 JavaValue(std::string("v67_6")), JavaValue(std::string("v67_7")),
                 JavaValue(std::string("v67_8"))};
       },
       B | A},
      {"SetPanelEvents (68)",
       [](WimoAdsAndroid& b) {
         // During binding these six are the object name and five panel callbacks, as no closed,
         // completed or cached callback is registered for a panel.
         b.SetPanelEvents("v68_0", "v68_1", "v68_2", "v68_3", "v68_4", "v68_5");
       },
       "setPanelEvents",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(std::string("v68_0")), JavaValue(std::string("v68_1")),
                 JavaValue(std::string("v68_2")), JavaValue(std::string("v68_3")),
                 JavaValue(std::string("v68_4")), JavaValue(std::string("v68_5"))};
       },
       B | A},
      {"SetProductionAppIdRequest (69)",
       [](WimoAdsAndroid& b) { b.SetProductionAppIdRequest("v69_0", "v69_1"); },
       "setProductionAppIdRequest",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         // This overload takes two strings, an object name and a callback name during binding, and
         // reaches Java. The overload that takes a delegate, in row 77, stays silent.
         return {JavaValue(std::string("v69_0")), JavaValue(std::string("v69_1"))};
       },
       B | A},
      {"SetConversionModelUpdated (70)",
       [](WimoAdsAndroid& b) { b.SetConversionModelUpdated("v70_0", "v70_1"); },
       "setConversionModelUpdate",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {JavaValue(std::string("v70_0")), JavaValue(std::string("v70_1"))};
       },
       B | A},
      {"SetLoggedMessageEvent (71)",
       [](WimoAdsAndroid& b) { b.SetLoggedMessageEvent("v71_0", "v71_1"); },
       "setLoggedMessageEvent",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         // Easily confused with SetMessageLoggedEventCallback in row 79, which takes a delegate
         // and sends nothing.
         return {JavaValue(std::string("v71_0")), JavaValue(std::string("v71_1"))};
       },
       B | A},
      {"SetInterstitialEventCallbacks (72)",
       [](WimoAdsAndroid& b) {
         // Seven delegates, matching the seven callback names that binding registers for static
         // interstitials. They are default constructed, so the row also covers setting empty
         // delegates.
         b.SetInterstitialEventCallbacks(EventCallbackDelegate(), EventCallbackDelegate(),
                                         EventCallbackDelegate(), EventCallbackDelegate(),
                                         EventCallbackDelegate(), EventCallbackDelegate(),
                                         EventCallbackDelegate());
       },
       "",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         // The delegate setters must cause no Java traffic at all. Java learns of the receivers
         // through the callback names that binding sends with the registrations in rows 64 to 71.
         return {};
       },
       0},
      {"SetInterstitialVideoEventCallbacks (73)",
       [](WimoAdsAndroid& b) {
         b.SetInterstitialVideoEventCallbacks(EventCallbackDelegate(), EventCallbackDelegate(),
                                              EventCallbackDelegate(), EventCallbackDelegate(),
                                              EventCallbackDelegate(), EventCallbackDelegate(),
                                              EventCallbackDelegate(), EventCallbackDelegate());
       },
       "",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {};
       },
       0},
      {"SetRewardedVideoEventCallbacks (74)",
       [](WimoAdsAndroid& b) {
         b.SetRewardedVideoEventCallbacks(EventCallbackDelegate(), EventCallbackDelegate(),
                                          EventCallbackDelegate(), EventCallbackDelegate(),
                                          EventCallbackDelegate(), EventCallbackDelegate(),
                                          EventCallbackDelegate(), EventCallbackDelegate());
       },
       "",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {};
       },
       0},
      {"SetPlayableEventCallbacks (75)",
       [](WimoAdsAndroid& b) {
         b.SetPlayableEventCallbacks(EventCallbackDelegate(), EventCallbackDelegate(),
                                     EventCallbackDelegate(), EventCallbackDelegate(),
                                     EventCallbackDelegate(), EventCallbackDelegate(),
                                     EventCallbackDelegate(), EventCallbackDelegate());
       },
       "",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {};
       },
       0},
      {"SetPanelEventCallbacks (76)",
       [](WimoAdsAndroid& b) {
         b.SetPanelEventCallbacks(EventCallbackDelegate(), EventCallbackDelegate(),
                                  EventCallbackDelegate(), EventCallbackDelegate(),
                                  EventCallbackDelegate());
       },
       "",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {};
       },
       0},
      {"SetProductionAppIdRequest (77)",
       [](WimoAdsAndroid& b) { b.SetProductionAppIdRequest(EventCallbackDelegate()); }, "",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {};
       },
       0},
      {"SetConversionModelUpdated (78)",
       [](WimoAdsAndroid& b) { b.SetConversionModelUpdated(EventCallbackDelegate()); }, "",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {};
       },
       0},
      {"SetMessageLoggedEventCallback (79)",
       [](WimoAdsAndroid& b) { b.SetMessageLoggedEventCallback(EventCallbackDelegate()); }, "",
       [](WimoAdsAndroid& b) -> std::vector<JavaValue> {
         (void)b;
         return {};
       },
       0},
      {"SetIsCappingEnabled", [](WimoAdsAndroid& b) { b.SetIsCappingEnabled(false); },
       "setIsCappingEnabled", [](WimoAdsAndroid&) -> std::vector<JavaValue> { return {false}; }, B},
      {"GetIsCappingEnabled", [](WimoAdsAndroid& b) { b.GetIsCappingEnabled(); },
       "getIsCappingEnabled", [](WimoAdsAndroid&) -> std::vector<JavaValue> { return {}; }, B},
      {"SetProductionAppId", [](WimoAdsAndroid& b) { b.SetProductionAppId("app-7"); },
       "setProductionAppId",
       [](WimoAdsAndroid&) -> std::vector<JavaValue> { return {std::string("app-7")}; }, B},
      {"SetPlatformName", [](WimoAdsAndroid& b) { b.SetPlatformName("android"); },
       "setPlatformName",
       [](WimoAdsAndroid&) -> std::vector<JavaValue> { return {std::string("android")}; }, B},
  };
  return cases;
}

// Runs the whole table on a bridge that is bound once. A row is checked on the complete bridge
// first, then repeated with its needed fields cleared in turn. Rows share one library, so a
// setting made by one is still there for the next; the checks look at logged calls and not at
// replies, so this does not affect them.
TEST_F(WimoAdsAndroidTest, EveryOperationCallsItsJavaMethodWithItsArgumentsOrStaysSilent) {
  Boot();
  for (const WireCase& c : WireCases()) {
    SCOPED_TRACE(c.operation);
    // Drops the lines left by Boot or by the previous row, which would otherwise be counted below.
    JavaCallLog::Clear();
    c.call(bridge);
    std::vector<JavaCall> calls = StaticCalls();
    if (std::string(c.java).empty()) {
      // Looks at the whole log and not just at the static calls on the bridge class, so a silent
      // operation may not log a field read or a construction either.
      EXPECT_EQ(JavaCallLog::Size(), 0u);
      continue;
    }
    // Has to be fatal, as calls[0] is read next and would be out of range on an empty list. It
    // ends the whole test, so rows after a failing one are not run.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].member, c.java);
    // The call goes to the class and not to an instance, so an object id of zero is expected even
    // though the bridge holds a nativeBridge object.
    EXPECT_EQ(calls[0].object_id, 0u);
    if (calls[0].member == "showPanel") {
      ASSERT_EQ(calls[0].args.size(), 4u);
      EXPECT_EQ(calls[0].args[0], JavaValue(bridge.activity));
      EXPECT_EQ(calls[0].args[1], JavaValue(bridge.context));
      EXPECT_EQ(calls[0].args[2], JavaValue(true));
      engine::JavaObject offset = calls[0].args[3].AsObject();
      EXPECT_EQ(offset.className(), kOffsetClass);
      EXPECT_EQ(offset.PeekField("x"), JavaValue(int32_t{3}));
      EXPECT_EQ(offset.PeekField("y"), JavaValue(int32_t{-4}));
    } else {
      // The expected list is built from the same bridge that made the call, so context and
      // activity are compared with the objects it holds.
      EXPECT_EQ(calls[0].args, c.args(bridge));
    }
    // Each object the row needs silences it when missing.
    for (int need : {B, A, C}) {
      // For LoadInterstitial needs is 5: 5 & 1 and 5 & 4 are non-zero while 5 & 2 is 0, so the
      // call is repeated without nativeBridge and without context, and the activity is skipped.
      if (!(c.needs & need)) continue;
      // Works on a copy, so that clearing a field leaves the fixture's bridge complete for the
      // rows still to come.
      WimoAdsAndroid partial = bridge;
      if (need == B) partial.nativeBridge = {};
      if (need == A) partial.activity = {};
      if (need == C) partial.context = {};
      JavaCallLog::Clear();
      c.call(partial);
      // The log must be entirely empty, so the check on the field has to come before anything is
      // logged, including a construction of an argument object.
      EXPECT_EQ(JavaCallLog::Size(), 0u) << "with field " << need << " missing";
    }
  }
}

// Pins the full sequence that binding writes: host activity, context, library instance, then eight
// event registrations. The list is compared whole, so an added, dropped or reordered Java call
// fails the test, and a change to the binding has to be mirrored here.
TEST_F(WimoAdsAndroidTest, BindingReadsTheHostAndRegistersTheReceiversInOrder) {
  Boot();
  std::string host = engine::JavaHostActivity::kClassName;
  // The log shows an object as its class name, an @ and its id. The id is known at run time, so
  // this text is built from the bound activity and has to come after Boot.
  std::string activity = host + "@" + std::to_string(bridge.activity.id());
  std::string b = kBridge;
  // Formats the arguments of one registration: the object name passed to Boot, then the callback
  // names, quoted and separated by a comma and a space. With the single name
  // RequestProductionAppId the result is two quoted strings.
  auto q = [](const std::vector<std::string>& names) {
    std::string s = "\"WimoWORKS\"";
    for (const std::string& n : names) s += ", \"" + n + "\"";
    return s;
  };
  // The activity is read before getInstance because it is that call's argument. Callback order
  // matters, since Java receives plain strings: the static interstitial set has Clicked before
  // Closed, while the video and playable sets have Closed, Completed, Clicked.
  std::vector<std::string> expected = {
      host + ".currentActivity",
      host + ".getApplicationContext()",
      b + ".getInstance(" + activity + ")",
      "new " + b + "()",
      b + ".setStaticEvents(" +
          q({"OnInterstitialLoadedCallback", "OnInterstitialOpenedCallback",
             "OnInterstitialClickedCallback", "OnInterstitialClosedCallback",
             "OnInterstitialNoFillCallback", "OnInterstitialErrorCallback",
             "OnInterstitialCachedCallback"}) +
          ")",
      b + ".setVideoInterstitialEvents(" +
          q({"OnInterstitialVideoLoadedCallback", "OnInterstitialVideoOpenedCallback",
             "OnInterstitialVideoClosedCallback", "OnInterstitialVideoCompletedCallback",
             "OnInterstitialVideoClickedCallback", "OnInterstitialVideoNoFillCallback",
             "OnInterstitialVideoErrorCallback", "OnInterstitialVideoCachedCallback"}) +
          ")",
      b + ".setVideoEvents(" +
          q({"OnRewardedVideoLoadedCallback", "OnRewardedVideoOpenedCallback",
             "OnRewardedVideoClosedCallback", "OnRewardedVideoCompletedCallback",
             "OnRewardedVideoClickedCallback", "OnRewardedVideoNoFillCallback",
             "OnRewardedVideoErrorCallback", "OnRewardedVideoCachedCallback"}) +
          ")",
      b + ".setPlayableEvents(" +
          q({"OnPlayableLoadedCallback", "OnPlayableOpenedCallback", "OnPlayableClosedCallback",
             "OnPlayableCompletedCallback", "OnPlayableClickedCallback", "OnPlayableNoFillCallback",
             "OnPlayableErrorCallback", "OnPlayableCachedCallback"}) +
          ")",
      b + ".setPanelEvents(" +
          q({"OnPanelLoadedCallback", "OnPanelShowCallback", "OnPanelClickCallback",
             "OnPanelNoFillCallback", "OnPanelErrorCallback"}) +
          ")",
      b + ".setProductionAppIdRequest(" + q({"RequestProductionAppId"}) + ")",
      b + ".setConversionModelUpdate(" + q({"OnConversionModelUpdateCallback"}) + ")",
      b + ".setLoggedMessageEvent(" + q({"OnLoggedNativeMessageCallback"}) + ")",
  };
  EXPECT_EQ(JavaCallLog::Lines(), expected);
  EXPECT_EQ(bridge.context, engine::JavaHostActivity::ApplicationContext());
  // Checks the receiving end too: the library has kept the object name from the panel
  // registration.
  EXPECT_EQ(library->objectName(WimoAdsLibrary::Kind::Panel), "WimoWORKS");
}

// An offset of 0, 0 could be mistaken for no offset. A real object with both fields at zero is
// required instead of null.
TEST_F(WimoAdsAndroidTest, ShowPanelAtTheOriginStillPassesAnOffsetObject) {
  Boot();
  JavaCallLog::Clear();
  bridge.ShowPanel(false, WimoWORKS::AdOffset{0, 0});
  bridge.ShowPanel(false, WimoWORKS::AdOffset{0, 0});
  std::vector<JavaCall> calls = StaticCalls();
  ASSERT_EQ(calls.size(), 2u);
  engine::JavaObject first = calls[0].args[3].AsObject();
  ASSERT_FALSE(first.IsNull());
  EXPECT_EQ(first.PeekField("x"), JavaValue(int32_t{0}));
  EXPECT_EQ(first.PeekField("y"), JavaValue(int32_t{0}));
  // Both offsets come from identical arguments, so inequality here means two distinct objects and
  // not one that is reused.
  EXPECT_NE(first, calls[1].args[3].AsObject()) << "a new object for every call";
}

// Follows replies back from Java: null and unparsable answers turn into empty values instead of
// errors, and then ordinary answers come through. The options of the registered library are
// changed between steps, so one bound bridge sees all these replies.
TEST_F(WimoAdsAndroidTest, RepliesAreConverted) {
  WimoAdsLibrary::Options options;
  options.filters_answer_null = true;
  options.target_campaign_answer_null = true;
  options.conversion_model_json = "not json";
  Boot(options);
  // A null list becomes an empty one and, on the next line, a null string an empty string. The
  // model is treated differently: with no usable JSON it is reported as nullptr, so callers have
  // to check for that.
  EXPECT_TRUE(bridge.GetFilters().empty());
  EXPECT_EQ(bridge.GetTargetAdCampaign(), "");
  EXPECT_EQ(bridge.GetConversionModel(), nullptr);

  // Takes effect without binding again, because the library consults its options when the call is
  // made.
  library->options().conversion_model_json = R"({"name":"spring"})";
  auto model = bridge.GetConversionModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->name, "spring");
  // Keys absent from the JSON leave their members unset, so a model with a name alone is accepted.
  EXPECT_FALSE(model->keyword || model->ad_type || model->levels);

  // Now there is no text at all, in contrast to the unparsable text above; the result is the same
  // nullptr.
  library->options().conversion_model_json.reset();
  EXPECT_EQ(bridge.GetConversionModel(), nullptr);

  // The null answers have to be switched off first, otherwise the getters below would go on
  // returning empty values whatever was stored.
  library->options().filters_answer_null = false;
  library->options().target_campaign_answer_null = false;
  bridge.AddFilter("a");
  bridge.AddFilter("b");
  bridge.SetTargetAdCampaign("c-9");
  EXPECT_EQ(bridge.GetFilters(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(bridge.GetTargetAdCampaign(), "c-9");
  // Capping reads as enabled before anything has set it. Reading it again after the setter shows
  // that the value reached the library.
  EXPECT_TRUE(bridge.GetIsCappingEnabled());
  bridge.SetIsCappingEnabled(false);
  EXPECT_FALSE(bridge.GetIsCappingEnabled());
}

// On another platform binding must do nothing and raise no error, and the getters fall back to
// fixed answers: an empty list, an empty string, nullptr, and capping enabled.
TEST_F(WimoAdsAndroidTest, OutsideAndroidNothingIsBoundAndTheDefaultsHold) {
  // Has to precede Boot, where binding takes place. Boot still registers the library, so it is the
  // platform and not an absent class that keeps the bridge unbound.
  engine::Application::SetPlatform("IPhonePlayer");
  Boot();
  EXPECT_TRUE(bridge.nativeBridge.IsNull() && bridge.activity.IsNull() && bridge.context.IsNull());
  bridge.Init();
  bridge.LoadInterstitial();
  EXPECT_TRUE(bridge.GetFilters().empty());
  EXPECT_EQ(bridge.GetTargetAdCampaign(), "");
  EXPECT_EQ(bridge.GetConversionModel(), nullptr);
  EXPECT_TRUE(bridge.GetIsCappingEnabled());
  // The log is not cleared in this test, so the zero covers binding as well as the calls after it.
  EXPECT_EQ(JavaCallLog::Size(), 0u);
  EXPECT_FALSE(library->initialized());
}

// Starts from a complete binding and takes away the context alone, so the check inside Init is
// what gets tested. Besides the empty log, the library itself must report that it was not
// initialised.
TEST_F(WimoAdsAndroidTest, InitWithoutContextNeverStartsTheLibrary) {
  Boot();
  bridge.context = {};
  JavaCallLog::Clear();
  bridge.Init();
  EXPECT_EQ(JavaCallLog::Size(), 0u);
  EXPECT_FALSE(library->initialized());
}

// Covers failures at two points: during binding, in three library modes, and later in a single
// method call. A Java exception or an absent class reaches the caller as NativeBridgeError, while
// a null from getInstance raises no error.
TEST_F(WimoAdsAndroidTest, FailedJavaCallsReachTheCaller) {
  struct Case {
    const char* name;
    WimoAdsLibrary::Mode mode;
    bool throws;
  };
  for (const Case& c :
       {Case{"class absent", WimoAdsLibrary::Mode::Absent, true},
        Case{"getInstance throws", WimoAdsLibrary::Mode::GetInstanceThrows, true},
        Case{"getInstance answers null", WimoAdsLibrary::Mode::GetInstanceNull, false}}) {
    SCOPED_TRACE(c.name);
    // Removes the library registered in the previous round, so that the mode of the present case
    // is the one in effect.
    engine::JavaRegistry::Reset();
    WimoAdsLibrary::Options options;
    options.mode = c.mode;
    library = WimoAdsLibrary::Register(options);
    // A new bridge for each case, so the host objects found below must come from this attempt and
    // not from an earlier one.
    WimoAdsAndroid fresh;
    // The checks that follow run after a throw as well and show what a failed binding leaves
    // behind: activity and context are set before getInstance is tried and are not rolled back.
    if (c.throws)
      EXPECT_THROW(fresh.InitNativeBridge("WimoWORKS"), NativeBridgeError);
    else
      EXPECT_NO_THROW(fresh.InitNativeBridge("WimoWORKS"));
    // The host objects stay; without the library object every later call is silent.
    EXPECT_FALSE(fresh.activity.IsNull());
    EXPECT_FALSE(fresh.context.IsNull());
    EXPECT_TRUE(fresh.nativeBridge.IsNull());
    JavaCallLog::Clear();
    fresh.Init();
    fresh.SetDebugMode(true);
    EXPECT_EQ(JavaCallLog::Size(), 0u);
  }

  engine::JavaRegistry::Reset();
  WimoAdsLibrary::Options options;
  // Binding does not call setVastUrl, so InitNativeBridge still succeeds and the failure comes
  // from the explicit call below.
  options.throwing_methods = {"setVastUrl"};
  library = WimoAdsLibrary::Register(options);
  WimoAdsAndroid bound;
  bound.InitNativeBridge("WimoWORKS");
  // A try block, unlike EXPECT_THROW, gives access to the exception, whose Java class and message
  // are checked in the handler.
  try {
    bound.SetVastUrl("https://vast.example/ad.xml");
    // Reached when the call returns normally; without it a swallowed Java exception would let the
    // test pass.
    ADD_FAILURE() << "no error";
  } catch (const NativeBridgeError& e) {
    EXPECT_EQ(e.exception().class_name, "java.lang.IllegalStateException");
    EXPECT_NE(std::string(e.what()).find("setVastUrl"), std::string::npos);
  }
  // A failed call does not undo the binding: the same bridge must still carry other calls.
  EXPECT_NO_THROW(bound.SetDebugMode(true));
}

}  // namespace
