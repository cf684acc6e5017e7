// Privacy flags: overrides, saved values and the child rule at Init, and the
// change window of the setters.

#include "kit/foundation/privacy_settings/privacy_settings.h"

#include <map>
#include <optional>

#include "engine/testing/test_world.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/kit_services.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace {

using WimoWORKS::AppConfig;
using WimoWORKS::AppConfigSettings;
using WimoWORKS::KitServices;
using WimoWORKS::PrivacySettings;
using WimoWORKS::SavedData;

// One snapshot of the four static flags, so a whole state is compared at once. The defaults are
// what Init leaves on a fresh install, so Flags{} stands for an untouched state.
struct Flags {
  bool age = false;
  bool consent = false;
  int user_age = 1;
  bool collected = false;
  bool operator==(const Flags&) const = default;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Flags.
void PrintTo(const Flags& f, std::ostream* os) {
  *os << "{age " << f.age << ", consent " << f.consent << ", user_age " << f.user_age
      << ", collected " << f.collected << "}";
}

// Fills Flags by position: the order must follow the members, as two swapped bools would still
// compile.
Flags Current() {
  return {PrivacySettings::age_over_kids_protection_limit, PrivacySettings::consent_to_collect_data,
          PrivacySettings::user_age, PrivacySettings::is_privacy_settings_collected};
}

// Writes the statics directly, past the setters and their change window, so a case can start from
// states the setters would refuse.
void SetFlags(const Flags& f) {
  PrivacySettings::age_over_kids_protection_limit = f.age;
  PrivacySettings::consent_to_collect_data = f.consent;
  PrivacySettings::user_age = f.user_age;
  PrivacySettings::is_privacy_settings_collected = f.collected;
}

// comp is the main switch: with {false, true, true} Init leaves the flags as they were. With it
// on, age resets the age flag and user_age, and data resets the consent.
struct Overrides {
  bool comp = false;
  bool age = false;
  bool data = false;
};

// An empty optional means no configuration at all, a different case from Overrides{}, which is a
// configuration with every override off. Assigning the settings here does not run Init, unlike
// AppConfig::InitData, so the caller picks the moment.
void ApplySettings(std::optional<Overrides> o) {
  if (!o) {
    AppConfig::settings.reset();
    return;
  }
  AppConfig::settings = AppConfigSettings{};
  AppConfig::settings->override_privacy_comp = o->comp;
  AppConfig::settings->override_age_settings = o->age;
  AppConfig::settings->override_data_settings = o->data;
}

class PrivacySettingsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    engine::testing::EngineTest::SetUp();
    SavedData::Init();
  }
};

// The rows fix the order in which Init settles the flags: overrides, then saved keys, then the
// child rule. In "saved consent, age override" the override turns {true, true, 9} into {false,
// true, 1}, the saved 1 keeps the consent true, and the rule then clears it, leaving {false,
// false, 1}.
TEST_F(PrivacySettingsTest, InitCombinesOverridesSavedKeysAndTheChildRule) {
  using Saved = std::map<std::string, int>;
  const char* kAge = PrivacySettings::AGE_OVER_KIDS_PROTECTION_LIMIT_KEY;
  const char* kConsent = PrivacySettings::GAVE_CONSENT_TO_COLLECT_DATA_KEY;
  const char* kUserAge = PrivacySettings::AGE_PRIVACY_KEY;
  const char* kCollected = PrivacySettings::PRIVACY_SETTINGS_COLLECTED_KEY;
  // A key absent from saved is not the same as a saved 0: the absent key leaves the flag alone,
  // the 0 overwrites it, as "saved zeros" shows.
  struct Case {
    const char* name;
    std::optional<Overrides> config;
    Flags before;
    Saved saved;
    Flags after;
  };
  const Overrides all{true, true, true};
  const Case cases[] = {
      {"fresh install", Overrides{}, {}, {}, {}},
      {"fresh install, every override", all, {}, {}, {}},
      {"flags before, no overrides",
       Overrides{},
       {true, true, 9, false},
       {},
       {true, true, 9, false}},
      {"age override",
       Overrides{true, true, false},
       {true, true, 9, false},
       {},
       {false, false, 1, false}},
      {"data override",
       Overrides{true, false, true},
       {true, true, 9, false},
       {},
       {true, false, 9, false}},
      {"overrides need the comp switch",
       Overrides{false, true, true},
       {true, true, 9, false},
       {},
       {true, true, 9, false}},
      {"consent without age is cleared",
       Overrides{},
       {false, true, 9, false},
       {},
       {false, false, 9, false}},
      {"saved age wins over the age override",
       Overrides{true, true, false},
       {},
       {{kAge, 1}},
       {true, false, 1, false}},
      {"saved consent wins over the data override",
       all,
       {},
       {{kAge, 1}, {kConsent, 1}},
       {true, true, 1, false}},
      {"every saved key",
       Overrides{},
       {},
       {{kAge, 1}, {kConsent, 1}, {kUserAge, 14}, {kCollected, 1}},
       {true, true, 14, true}},
      {"saved zeros",
       Overrides{},
       {true, true, 9, true},
       {{kAge, 0}, {kConsent, 0}, {kCollected, 0}},
       {false, false, 9, false}},
      {"saved age over override", all, {}, {{kUserAge, 30}}, {false, false, 30, false}},
      // A saved consent never outlives the age rule, with or without overrides.
      {"saved consent without age", Overrides{}, {}, {{kConsent, 1}}, {false, false, 1, false}},
      {"saved consent, saved age 0",
       Overrides{},
       {true, true, 9, false},
       {{kAge, 0}, {kConsent, 1}},
       {false, false, 9, false}},
      {"saved consent, age override",
       Overrides{true, true, false},
       {true, true, 9, false},
       {{kConsent, 1}},
       {false, false, 1, false}},
      {"no configuration",
       std::nullopt,
       {true, true, 9, false},
       {{kCollected, 1}},
       {true, true, 9, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Flags and store outlive a row, so both are started over each round; a key left behind would
    // be read by the next Init. SetFlags must come after Reset and before Init, so that Init meets
    // the values in before.
    PrivacySettings::Reset();
    for (const char* key : {kAge, kConsent, kUserAge, kCollected}) SavedData::DeleteKey(key);
    for (const auto& [key, value] : c.saved) SavedData::SetInt(key, value);
    ApplySettings(c.config);
    SetFlags(c.before);
    PrivacySettings::Init();
    EXPECT_EQ(Current(), c.after);
    EXPECT_TRUE(PrivacySettings::privacySettingsInitialized);
    // Init itself stores nothing while the change window is closed.
    for (const char* key : {kAge, kConsent, kUserAge, kCollected})
      EXPECT_EQ(SavedData::HasKey(key), c.saved.count(key) > 0) << key;
  }
}

// InitData runs PrivacySettings::Init itself; nothing here calls it. The age override turns the
// flag set by hand back to false and user_age to 1, then the saved 12 replaces the 1.
TEST_F(PrivacySettingsTest, AnAppliedConfigurationInitialisesTheFlags) {
  SavedData::SetInt(PrivacySettings::AGE_PRIVACY_KEY, 12);
  PrivacySettings::age_over_kids_protection_limit = true;
  ASSERT_TRUE(AppConfig::InitData(
      R"({"info": {"bundle_id": "com.wimo.demo"}, "settings": {"override_privacy_comp": true,)"
      R"( "override_age_settings": true}})"));
  EXPECT_EQ(Current(), (Flags{false, false, 12, false}));
  EXPECT_TRUE(PrivacySettings::privacySettingsInitialized);
}

TEST_F(PrivacySettingsTest, SettersDoNothingAndStoreNothingOutsideTheChangeWindow) {
  int refreshed = 0;
  KitServices::console_update_ads_info = [&] { ++refreshed; };
  PrivacySettings::SetAgeOverKidsProtectionLimit(true);
  PrivacySettings::SetDataCollectionConsent(true);
  PrivacySettings::SetUserAge(12);
  PrivacySettings::PrivacySettingsCollected();
  EXPECT_EQ(Current(), Flags{});
  // HasKey also catches a key stored with a default value, which comparing GetInt results could
  // miss.
  for (const char* key :
       {PrivacySettings::AGE_OVER_KIDS_PROTECTION_LIMIT_KEY,
        PrivacySettings::GAVE_CONSENT_TO_COLLECT_DATA_KEY, PrivacySettings::AGE_PRIVACY_KEY,
        PrivacySettings::PRIVACY_SETTINGS_COLLECTED_KEY})
    EXPECT_FALSE(SavedData::HasKey(key)) << key;
  EXPECT_EQ(refreshed, 0);
}

// Takes one open window through three configurations: none, every override on, every override off.
// Flags and stored values carry over from block to block, so the order of the blocks matters.
TEST_F(PrivacySettingsTest, WaitingOpensTheWindowAndTheSettersStoreEvenWhatOverridesHoldBack) {
  std::vector<int> ad_states;
  KitServices::ad_services_set_state = [&](int s) { ad_states.push_back(s); };
  int refreshed = 0;
  KitServices::console_update_ads_info = [&] { ++refreshed; };
  PrivacySettings::WaitForPrivacySettings(true, true);
  EXPECT_TRUE(logs().Contains("PrivacySettings.WaitForPrivacySettings: Initialized successfully!"));
  EXPECT_EQ(ad_states, std::vector<int>{2});
  EXPECT_TRUE(PrivacySettings::is_privacy_init_locked);
  EXPECT_TRUE(PrivacySettings::ShowNativePrivacyPopup);
  EXPECT_TRUE(PrivacySettings::allowToChangePrivacySettings);

  // Without a configuration: a "no" to the age question also answers the questions.
  PrivacySettings::SetAgeOverKidsProtectionLimit(false);
  EXPECT_FALSE(PrivacySettings::ShowNativePrivacyPopup);
  EXPECT_TRUE(PrivacySettings::is_privacy_settings_collected);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(SavedData::GetInt(PrivacySettings::AGE_OVER_KIDS_PROTECTION_LIMIT_KEY, -1), 0);

  // Every override on: the flags stay, the answers are stored.
  ApplySettings(Overrides{true, true, true});
  PrivacySettings::SetAgeOverKidsProtectionLimit(true);
  PrivacySettings::SetDataCollectionConsent(true);
  PrivacySettings::SetUserAge(15);
  // collected is true since the "no" above; the other three keep their defaults although 1, 1 and
  // 15 are stored.
  EXPECT_EQ(Current(), (Flags{false, false, 1, true}));
  EXPECT_EQ(SavedData::GetInt(PrivacySettings::AGE_OVER_KIDS_PROTECTION_LIMIT_KEY), 1);
  EXPECT_EQ(SavedData::GetInt(PrivacySettings::GAVE_CONSENT_TO_COLLECT_DATA_KEY), 1);
  EXPECT_EQ(SavedData::GetInt(PrivacySettings::AGE_PRIVACY_KEY), 15);
  // The total over the four setter calls made so far, not just those of this block.
  EXPECT_EQ(refreshed, 2);

  // No overrides: the setters take effect.
  ApplySettings(Overrides{});
  PrivacySettings::SetAgeOverKidsProtectionLimit(true);
  PrivacySettings::SetDataCollectionConsent(true);
  PrivacySettings::SetUserAge(16);
  PrivacySettings::PrivacySettingsCollected();
  EXPECT_EQ(Current(), (Flags{true, true, 16, true}));
  EXPECT_EQ(SavedData::GetInt(PrivacySettings::PRIVACY_SETTINGS_COLLECTED_KEY), 1);

  PrivacySettings::UnlockPrivacyInit();
  EXPECT_FALSE(PrivacySettings::is_privacy_init_locked);
}

// The consent is set directly, not through its setter, so the stored 0 comes from Init. With the
// window closed, as in the table test above, Init clears the flag but writes nothing.
TEST_F(PrivacySettingsTest, InitClearsAConsentGivenWithoutTheAgeFlagAndStoresThatInTheWindow) {
  PrivacySettings::WaitForPrivacySettings(false, false);
  PrivacySettings::consent_to_collect_data = true;
  PrivacySettings::Init();
  EXPECT_FALSE(PrivacySettings::consent_to_collect_data);
  EXPECT_EQ(SavedData::GetInt(PrivacySettings::GAVE_CONSENT_TO_COLLECT_DATA_KEY, -1), 0);
}

// The arguments are those of the successful call above; only the earlier Init differs.
// WaitForPrivacySettings must therefore come before the first Init, or the window stays shut, no
// lock is taken and the ad services get no state.
TEST_F(PrivacySettingsTest, WaitingAfterTheFirstConfigurationOnlyLogsTheFailure) {
  std::vector<int> ad_states;
  KitServices::ad_services_set_state = [&](int s) { ad_states.push_back(s); };
  PrivacySettings::Init();
  PrivacySettings::WaitForPrivacySettings(true, true);
  EXPECT_TRUE(logs().Contains("PrivacySettings.WaitForPrivacySettings: Failed to initialize."));
  EXPECT_FALSE(PrivacySettings::allowToChangePrivacySettings);
  EXPECT_FALSE(PrivacySettings::is_privacy_init_locked);
  EXPECT_TRUE(ad_states.empty());
}

}  // namespace
