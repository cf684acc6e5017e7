/*
 * Tests the scene components that show panel and in-game ads: the panel controller, the ad unit,
 * its click handler and their authoring by name. The fixture runs the real mediator on each frame
 * over one scripted adapter, and the calls recorded by that adapter are the main evidence. SetUp
 * only prepares the configuration; a test lets it arrive with ConfigurationArrives, before or
 * after creating its components, because much of the behaviour depends on that order. Loads then
 * take half a second of stepped time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_template.h"
#include "engine/ui/image.h"
#include "kit/ads/ad_location.h"
#include "kit/ads/ad_services.h"
#include "kit/ads/in_game_ads/force_in_game_ad_unit_size.h"
#include "kit/ads/in_game_ads/in_game_ad_types.h"
#include "kit/ads/in_game_ads/in_game_ad_unit.h"
#include "kit/ads/in_game_ads/in_game_ad_unit_click_handler.h"
#include "kit/ads/in_game_ads/in_game_ad_unit_config.h"
#include "kit/ads/in_game_ads/panel_ad_controller.h"
#include "kit/ads/in_game_ads/placeholder_references.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/diagnostics/sdk_debug.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/tests/support/kit_ads_fixture.h"
#include "kit/tests/support/recording_wimo_pulse_listener.h"
#include "kit/tests/support/scripted_ad_service.h"

namespace WimoWORKS::testing {
namespace {

using engine::SceneObject;

// Gives the mediator its per-frame step. Without it in the scene, stepping frames would not move
// the mediator on.
class MediatorDriver : public engine::Component {
 public:
  const char* TypeName() const override { return "MediatorDriver"; }
  void Update() override { AdServices::Update(); }
};

// Records panel hides too.
class PanelNetwork : public ScriptedAdService {
 public:
  explicit PanelNetwork(int id) : ScriptedAdService(id) {}
  void HidePanelAd(bool animation) override {
    // Records the call with its flag and does not pass it to the scripted base, so a hide leaves
    // no other trace. Tests have to look for "HidePanelAd true" and "HidePanelAd false"
    // separately.
    calls.push_back(std::string("HidePanelAd ") + (animation ? "true" : "false"));
  }
  int Count(const std::string& call) const {
    // Compares whole entries, so the ad's key belongs in the text, as in "ShowAd panel_key".
    // Counts run from the adapter's creation or the last clear of its list.
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
};

class InGameAdsTest : public KitAdsTest {
 protected:
  void SetUp() override {
    KitAdsTest::SetUp();
    SceneObject::Create("Mediator")->AddComponent<MediatorDriver>();
    Configure();
  }
  // The own network with a "start_panel" and an "in_game" placement.
  void Configure() {
    // Kept apart from SetUp because a test that resets the ads between its rows has to set all of
    // this up again.
    Settings().ads_enabled = true;
    Settings().interstitial_ads_enabled = true;
    Settings().first_ad_delay = -1;
    Settings().next_ad_delay = 0;
    WimoPulseListener::SetListener(&pulse);
    network = AdService::Create<PanelNetwork>(AdService::SERVICE_WIMOADS);
    network->default_answer.load_seconds = 0.5;
    network->default_answer.never_closes = true;
    AdServices::unintialized_ad_services.push_back(network);
    AppConfigAdNetwork n;
    n.ad_network_id = AdService::SERVICE_WIMOADS;
    n.title = "WimoAds";
    n.settings.enabled = true;
    n.settings.allow_no_comp = true;
    AppConfig::ad_networks.push_back(n);
    // "start_panel" goes in first; the misconfiguration test reaches it as the front of the list.
    Place("start_panel", "panel_key", AdData::TYPE_PANEL);
    Place("in_game", "unit_key", AdData::TYPE_IN_GAME);
  }
  void TearDown() override {
    // Gives up the fixture's share first, so that it does not keep the adapter alive through the
    // base's teardown.
    network.reset();
    KitAdsTest::TearDown();
  }
  static SceneObject* Inactive(const std::string& name) {
    SceneObject* o = SceneObject::Create(name);
    // Components added to an inactive object do not start working yet, so a test can set their
    // fields first and then activate the object.
    o->SetActive(false);
    return o;
  }
  void Place(const std::string& keyword, const std::string& key, const std::string& type) {
    AppConfigAd ad;
    ad.ad_network_id = AdService::SERVICE_WIMOADS;
    ad.key = key;
    ad.type = type;
    ad.priority = 1;
    ad.enabled = true;
    AppConfigLocation location;
    location.keyword = keyword;
    location.ad = {ad};
    AppConfig::ads.push_back(location);
  }
  // The configuration arrives; the loads answer 0.5 s later.
  void ConfigurationArrives() {
    // Steps no frames itself, unlike the helper of the mediator tests, so each test decides how
    // far the loads get.
    AdServices::Init();
    AppConfig::SetState(AppConfig::STATE_LOADED);
  }
  PanelAdController* Controller(bool auto_show = true, bool auto_close = true) {
    SceneObject* o = SceneObject::Create("Panel");
    auto* c = o->AddComponent<PanelAdController>();
    // The flags are written after the component was added to an active object, so the controller
    // must not act on them before its first frame.
    c->autoShow = auto_show;
    c->autoClose = auto_close;
    return c;
  }
  int Misconfigurations() const {
    // Counts over the whole log, so a test interested in a stretch of frames takes the difference
    // of two counts.
    return static_cast<int>(std::count_if(pulse.log->begin(), pulse.log->end(), [](const auto& l) {
      return l.rfind("TrackAdMisconfiguration", 0) == 0;
    }));
  }

  std::shared_ptr<PanelNetwork> network;
  RecordingWimoPulseListener pulse;
};

// --- the panel controller -------------------------------------------------------

TEST_F(InGameAdsTest, APanelControllerRetriesEachFrameUntilAPanelIsReadyThenNeverAgain) {
  // Both rows expect the same. The controller counts as showing once it has asked for the show, so
  // a refusal by the network does not lead to another try.
  struct Row {
    const char* name;
    bool refuse_show;
  };
  for (const Row& row : {Row{"shown", false}, Row{"refused by the network", true}}) {
    SCOPED_TRACE(row.name);
    network->Script("start_panel", ScriptedAnswer{.load_seconds = 0.5,
                                                  .refuse_show = row.refuse_show,
                                                  .never_closes = true});
    PanelAdController* c = Controller();
    Step(5);  // no configuration yet: the ad services are not enabled
    EXPECT_EQ(c->state, PanelAdController::STATE_WAITING);
    ConfigurationArrives();
    // Steps to the first request, which has to wait for the load. The bound of 200 frames makes a
    // missing request fail the count below instead of looping forever.
    for (int i = 0; i < 200 && network->Count("ShowAd panel_key") == 0; ++i) Step();
    EXPECT_EQ(network->Count("ShowAd panel_key"), 1);
    EXPECT_EQ(c->state, PanelAdController::STATE_SHOWING);
    StepSeconds(3);
    EXPECT_EQ(network->Count("ShowAd panel_key"), 1) << "no retry after SHOWING";
    EXPECT_EQ(c->state, PanelAdController::STATE_SHOWING);
    // autoClose is on, so destroying the controller hides the panel; animationOnClose was left
    // alone, which gives "false".
    engine::DestroyImmediate(c->gameObject());
    EXPECT_EQ(network->Count("HidePanelAd false"), 1);
    ResetAdsAndAnalytics();
    // Makes a new PanelNetwork with an empty call list, which is why the counts of 1 hold in the
    // second row too.
    Configure();
  }
}

TEST_F(InGameAdsTest, AWaitingControllerReportsAMisconfiguredKeywordOnEveryFrame) {
  // Must happen before the configuration arrives, because the ads are built when it is read.
  AppConfig::ads.front().ad.front().enabled = false;  // "start_panel" has no enabled ad
  ConfigurationArrives();
  StepSeconds(1);
  PanelAdController* c = Controller();
  const int before = Misconfigurations();
  Step(5);
  EXPECT_EQ(c->state, PanelAdController::STATE_WAITING);
  // A waiting controller asks again on each of the five frames and every miss is reported, so the
  // difference is at least 5.
  EXPECT_GE(Misconfigurations() - before, 5);
}

// The first controller has both switches off: it stays disabled through ten frames, shows only
// when Show is called, and leaves the panel up when destroyed.
TEST_F(InGameAdsTest, WithoutAutoShowNothingShowsUntilAskedAndWithoutAutoCloseLeavingHidesNothing) {
  ConfigurationArrives();
  StepSeconds(1);
  PanelAdController* c = Controller(/*auto_show=*/false, /*auto_close=*/false);
  c->animationOnClose = true;
  Step(10);
  EXPECT_EQ(c->state, PanelAdController::STATE_DISABLED);
  EXPECT_EQ(network->Count("ShowAd panel_key"), 0);
  c->Show();
  EXPECT_EQ(c->state, PanelAdController::STATE_SHOWING);
  EXPECT_EQ(network->Count("ShowAd panel_key"), 1);
  engine::DestroyImmediate(c->gameObject());
  // Both spellings are checked, since animationOnClose decides which one a hide would have left.
  EXPECT_EQ(network->Count("HidePanelAd true"), 0);
  EXPECT_EQ(network->Count("HidePanelAd false"), 0);

  PanelAdController* closing = Controller(false, true);
  closing->animationOnClose = true;
  // An explicit Hide goes to the network even though this controller has shown nothing, and it
  // uses the animation setting.
  closing->Hide();
  EXPECT_EQ(network->Count("HidePanelAd true"), 1);
  EXPECT_EQ(closing->state, PanelAdController::STATE_DISABLED);
}

TEST_F(InGameAdsTest, PanelLogsFollowTheOwnNetworksTestModeAfterTheFirstShow) {
  // The controller takes printLogs from this saved value, so it has to be stored before the
  // controller's first frame.
  SavedData::SetInt(SDKDebug::TestModeKey(SDKDebug::ServiceName::WimoAds), 1);
  engine::testing::LogCapture captured;
  PanelAdController* c = Controller();
  Step();
  EXPECT_TRUE(c->printLogs);
  // Counts messages that equal the text exactly. The configuration does not arrive in this test,
  // so the controller keeps waiting and calls Show on every frame: one after the first frame,
  // three after two more.
  const auto shows = [&] {
    const auto m = captured.Messages();
    return std::count(m.begin(), m.end(), "PanelAdController.Show");
  };
  // The first frame's start logs nothing; its update, waiting, does.
  EXPECT_EQ(shows(), 1);
  Step(2);
  EXPECT_EQ(shows(), 3);
}

// --- the in-game unit -----------------------------------------------------------

TEST_F(InGameAdsTest, AUnitRegistersWhileEnabledAndRaisesEachEventOnce) {
  ConfigurationArrives();
  StepSeconds(1);
  // Drops what starting and loading recorded, so that only the unit's events remain.
  network->calls.clear();
  SceneObject* o = SceneObject::Create("Unit");
  auto* unit = o->AddComponent<InGameAdUnit>();
  EXPECT_EQ(unit->CurrentState(), InGameAdUnit::State::Enabled);
  // The unit registered itself when it was enabled, so adding it by hand must not raise a second
  // event. The removal by hand after SetEnabled(false) is the same check for the other event.
  AdServices::AddInGameAdUnit(unit);
  EXPECT_EQ(network->Count("OnAddInGameAdUnit"), 1);
  unit->SetEnabled(false);
  AdServices::RemoveInGameAdUnit(unit);
  EXPECT_EQ(network->Count("OnRemoveInGameAdUnit"), 1);
  EXPECT_EQ(unit->CurrentState(), InGameAdUnit::State::Disabled);
  EXPECT_TRUE(AdServices::GetInGameAdUnits().empty());

  // Destroyed while enabled: no pointer to it is left behind.
  auto* other = SceneObject::Create("Other")->AddComponent<InGameAdUnit>();
  ASSERT_EQ(AdServices::GetInGameAdUnits().size(), 1u);
  engine::DestroyImmediate(other->gameObject());
  EXPECT_TRUE(AdServices::GetInGameAdUnits().empty());
}

TEST_F(InGameAdsTest, AUnitAsksOncePerEnableEvenWhenAnAdBecomesReadyLater) {
  // Created before the configuration arrives, so the one request that enabling makes finds no ad.
  // That the ad becomes ready later does not wake the unit.
  auto* unit = SceneObject::Create("Unit")->AddComponent<InGameAdUnit>();
  ConfigurationArrives();
  StepSeconds(2);  // the in-game ad is ready now
  EXPECT_EQ(network->Count("ShowAd unit_key"), 0);
  // Switching off and on is what makes the unit ask again. This time the ad is ready, so exactly
  // one show reaches the network.
  unit->SetEnabled(false);
  unit->SetEnabled(true);
  EXPECT_EQ(network->Count("ShowAd unit_key"), 1);
  StepSeconds(2);
  EXPECT_EQ(network->Count("ShowAd unit_key"), 1);
}

TEST_F(InGameAdsTest, UnitStatesEventsAndThePlaceholderPicture) {
  SceneObject* placeholder = SceneObject::Create("Placeholder");
  auto* sprite = placeholder->AddComponent<engine::SpriteRenderer>();
  SceneObject* ui_placeholder = SceneObject::Create("UiPlaceholder");
  auto* image = ui_placeholder->AddComponent<engine::Image>();

  struct Row {
    SceneObject* placeholder;
    engine::Component* picture;
    bool deactivate;
  };
  for (const Row& row : {Row{placeholder, sprite, true}, Row{ui_placeholder, image, true},
                         Row{placeholder, sprite, false}}) {
    // The two sprite rows share one picture, and the first of them switches it off; the last row
    // needs it on again to show that it is left alone.
    row.picture->SetEnabled(true);
    // The unit handles its placeholder when it wakes, so the placeholder and the flag have to be
    // in place before the object is activated.
    SceneObject* o = Inactive("Unit");
    auto* unit = o->AddComponent<InGameAdUnit>();
    unit->SetPlaceholder(row.placeholder);
    unit->deactivatePlaceholderRendererOnAwake = row.deactivate;
    o->SetActive(true);
    EXPECT_EQ(row.picture->enabled(), !row.deactivate);
    engine::DestroyImmediate(o);
  }

  auto* unit = SceneObject::Create("Unit")->AddComponent<InGameAdUnit>();
  std::vector<bool> changes;
  int interactions = 0, displayed = 0;
  auto s1 = unit->HandleClickStateChangedEvent.Subscribe(
      [&](InGameAdUnit*, bool v) { changes.push_back(v); });
  auto s2 = unit->InteractEvent.Subscribe([&](InGameAdUnit*) { ++interactions; });
  auto s3 = unit->OnAdDisplayed.Subscribe([&](InGameAdUnit*) { ++displayed; });
  // Click handling is on from the start, so this call changes nothing and raises no event. The
  // next one does, and the repeated false does not, which leaves a single false in the list.
  unit->SetHandleClick(true);
  unit->SetHandleClick(false);
  unit->SetHandleClick(false);
  EXPECT_EQ(changes, std::vector<bool>{false});
  unit->Interact();
  unit->SetInteractableUnit(false);
  // The unit no longer takes interaction, so this call is dropped and the count stays at 1.
  unit->Interact();
  EXPECT_EQ(interactions, 1);
  unit->InvokeAdDisplayed();
  EXPECT_EQ(displayed, 1);

  // SetShowing only from Enabled; no show while one runs; Reset ends it.
  AdService* service = network.get();
  unit->SetShowing(service);
  EXPECT_EQ(unit->CurrentState(), InGameAdUnit::State::ShowingAd);
  EXPECT_EQ(unit->activeService, service);
  EXPECT_FALSE(unit->Show());
  unit->Reset();
  EXPECT_EQ(unit->CurrentState(), InGameAdUnit::State::Disabled);
  EXPECT_EQ(unit->activeService, nullptr);
  // Reset left the unit Disabled, not Enabled, so this call changes nothing.
  unit->SetShowing(service);
  EXPECT_EQ(unit->CurrentState(), InGameAdUnit::State::Disabled);
}

TEST_F(InGameAdsTest, TheConfigurationGivesTheRenderTypeAndAspectRatio) {
  auto config = std::make_shared<InGameAds::InGameAdUnitConfig>();
  config->aspectRatio = {16, 9};
  config->renderType = InGameAds::RenderType::Banner;
  // The tolerance accepts a value rounded to 1.78 as well as the exact 1.7778. The unit's own
  // ratio below has to match the exact quotient.
  EXPECT_NEAR(config->AspectRatio(), 1.78f, 0.005f);
  auto* unit = SceneObject::Create("Unit")->AddComponent<InGameAdUnit>();
  // A unit without a configuration answers 0.
  EXPECT_EQ(unit->AspectRatio(), 0.0f);
  unit->config = config;
  EXPECT_EQ(unit->AdRenderType(), InGameAds::RenderType::Banner);
  EXPECT_NEAR(unit->AspectRatio(), 16.0f / 9.0f, 1e-6f);
  // The configuration is shared, so a change after the assignment counts at once. A height of 0
  // gives 0 instead of a division by zero.
  config->aspectRatio = {4, 0};
  EXPECT_EQ(unit->AspectRatio(), 0.0f);
}

// --- the click handler ----------------------------------------------------------

class ClickTest : public InGameAdsTest {
 protected:
  // Screen pixel of a world point under the default view (1024 x 768, 5 units half-height).
  static engine::Vector2 Px(float x, float y) { return {512 + x * 76.8f, 384 + y * 76.8f}; }
  // Presses and releases at the screen centre, (512, 384), which is the world origin where the
  // test objects stand. Press and release go in on separate frames so that the input sees both,
  // and two more frames let the click arrive.
  void Tap() {
    engine::Input::FeedTouch(0, engine::TouchPhase::Began, Px(0, 0));
    Step();
    engine::Input::FeedTouch(0, engine::TouchPhase::Ended, Px(0, 0));
    Step(2);
  }
};

TEST_F(ClickTest, AClickHandlerFollowsHandleClickWithItsCollider) {
  SceneObject* o = Inactive("Unit");
  auto* unit = o->AddComponent<InGameAdUnit>();
  // Switched off before anything is active, so the handler has to read the value when it wakes and
  // cannot rely on a later change event.
  unit->handleClick = false;
  SceneObject* child = Inactive("Hit");
  // The handler finds its unit through the parent, so the child has to be attached before it is
  // activated.
  child->transform()->SetParent(o->transform());
  auto* box = child->AddComponent<engine::BoxCollider>();
  auto* handler = child->AddComponent<InGameAdUnitClickHandler>();
  child->SetActive(true);
  o->SetActive(true);
  int clicks = 0;
  auto sub = unit->InteractEvent.Subscribe([&](InGameAdUnit* u) {
    EXPECT_EQ(u, unit);
    ++clicks;
  });
  ASSERT_EQ(handler->ad_unit.get(), unit);
  EXPECT_FALSE(handler->enabled());
  EXPECT_FALSE(box->enabled());
  Tap();
  // The direct call goes past the collider and shows that the handler itself refuses clicks while
  // it is switched off.
  handler->OnPointerClick({});
  EXPECT_EQ(clicks, 0);

  // One switch on the unit turns on both the handler and its collider. After that the tap and the
  // direct call count one click each, giving 2.
  unit->SetHandleClick(true);
  EXPECT_TRUE(handler->enabled());
  EXPECT_TRUE(box->enabled());
  Tap();
  EXPECT_EQ(clicks, 1);
  handler->OnPointerClick({});
  EXPECT_EQ(clicks, 2);

  // Click handling stays on here; the click is dropped because the unit is not interactable.
  unit->SetInteractableUnit(false);
  Tap();
  EXPECT_EQ(clicks, 2);
}

TEST_F(ClickTest, AHandlerWithoutAUnitDisablesItselfAndOutlivesItsUnitSafely) {
  auto* lone = SceneObject::Create("Lone")->AddComponent<InGameAdUnitClickHandler>();
  EXPECT_FALSE(lone->enabled());
  // The call must do nothing when there is no unit to pass the click to.
  lone->OnPointerClick({});

  SceneObject* o = SceneObject::Create("Unit");
  auto* unit = o->AddComponent<InGameAdUnit>();
  SceneObject* other = SceneObject::Create("Handler");
  auto* handler = other->AddComponent<InGameAdUnitClickHandler>();
  // Set by hand, since this handler does not sit below the unit. The reference turns null when the
  // unit is destroyed, so the handler does not keep a dangling pointer.
  handler->ad_unit = engine::Ref<InGameAdUnit>(unit);
  engine::DestroyImmediate(o);
  handler->OnPointerClick({});  // the unit is gone: nothing happens
  EXPECT_EQ(handler->ad_unit.get(), nullptr);
}

// --- authoring ------------------------------------------------------------------

TEST_F(InGameAdsTest, EveryTypeIsAuthoredByNameWithItsFields) {
  engine::ComponentRegistry registry;
  RegisterInGameAdTypes(registry);
  // References are written as object names and resolved by the type of the field: "Slot" becomes
  // an object for the unit's placeholder and a transform for placeholderTransform, and "Unit"
  // becomes the InGameAdUnit component on that object.
  const std::string scene = R"({"objects": [
    {"name": "Panel", "components": [
      {"type": "PanelAdController", "fields": {"animationOnClose": true, "autoShow": false,
                                               "autoClose": false}}]},
    {"name": "Slot", "components": [{"type": "SpriteRenderer"}]},
    {"name": "Unit", "components": [
      {"type": "InGameAdUnit", "fields": {"Placeholder": "Slot", "InteractableUnit": false,
                                          "handleClick": false}},
      {"type": "InGameAdUnitClickHandler"},
      {"type": "ForceInGameAdUnitSize", "fields": {"placeholderTransform": "Slot",
                                                   "adUnit": "Unit"}},
      {"type": "PlaceholderReferences", "fields": {"autoUpdateCollider": false}}]}
  ]})";
  std::vector<std::string> errors;
  // "Slot" uses this type, so its name must be known before the scene is parsed.
  registry.Register<engine::SpriteRenderer>("SpriteRenderer");
  auto tmpl = engine::SceneTemplate::Parse("fixture", scene, engine::SceneTemplate::Kind::Scene,
                                           registry, &errors);
  ASSERT_TRUE(tmpl) << (errors.empty() ? "" : errors.front());
  auto roots = tmpl->Build(nullptr);
  // The roots keep the order of the text: 0 is "Panel", 1 is "Slot" and 2 is "Unit".
  ASSERT_EQ(roots.size(), 3u);
  auto* panel = roots[0]->GetComponent<PanelAdController>();
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->animationOnClose);
  EXPECT_FALSE(panel->autoShow);
  EXPECT_FALSE(panel->autoClose);
  auto* unit = roots[2]->GetComponent<InGameAdUnit>();
  ASSERT_TRUE(unit);
  EXPECT_EQ(unit->Placeholder(), roots[1]);
  EXPECT_FALSE(unit->InteractableUnit());
  EXPECT_FALSE(unit->HandleClick());
  // The scene does not switch this renderer off; the unit does so on waking, which shows that the
  // placeholder was connected by then. The click handler is off because handleClick was authored
  // as false.
  EXPECT_FALSE(roots[1]->GetComponent<engine::SpriteRenderer>()->enabled());
  EXPECT_FALSE(roots[2]->GetComponent<InGameAdUnitClickHandler>()->enabled());
  auto* force = roots[2]->GetComponent<ForceInGameAdUnitSize>();
  EXPECT_EQ(force->adUnit.get(), unit);
  EXPECT_EQ(force->placeholderTransform.get(), roots[1]->transform());
  auto* refs = roots[2]->GetComponent<PlaceholderReferences>();
  EXPECT_FALSE(refs->autoUpdateCollider);
  EXPECT_EQ(refs->Renderer(), nullptr) << "the unit's own object has no renderer";
}

TEST_F(InGameAdsTest, PlaceholderReferencesFindTheirRendererOnceAndKeepIt) {
  SceneObject* o = SceneObject::Create("Slot");
  // Added before the sprite, so a lookup at this point would find nothing; the first call of
  // Renderer makes it.
  auto* refs = o->AddComponent<PlaceholderReferences>();
  auto* sprite = o->AddComponent<engine::SpriteRenderer>();
  EXPECT_EQ(refs->Renderer(), sprite);
  engine::DestroyImmediate(sprite);
  // The remembered renderer is gone and reads as null, not as a dangling pointer. A new sprite on
  // the same object does not replace it.
  EXPECT_EQ(refs->Renderer(), nullptr);
  o->AddComponent<engine::SpriteRenderer>();
  EXPECT_EQ(refs->Renderer(), nullptr) << "looked up at the first read only";
}

}  // namespace
}  // namespace WimoWORKS::testing
