/*
 * Checks how the indicator switches start, change and persist. Each indicator keeps its enabled
 * flag as bit 1 and its value as bit 2 of one saved integer. The tests change an indicator through
 * its controller and then read that integer straight from the store, so a change in the bit layout
 * shows up here.
 */
#include "kit/foundation/indicators/indicator_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/test_world.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace {

using WimoWORKS::IndicatorController;
using WimoWORKS::IndicatorManager;
using WimoWORKS::IndicatorType;
using WimoWORKS::SavedData;

class IndicatorTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SavedData::Init();
    // Runs after the store is set up, so each test fetches its controllers against the fresh
    // state.
    IndicatorManager::Reset();
  }
};

TEST_F(IndicatorTest, DefaultsWithAnEmptyStoreWriteNothing) {
  struct Case {
    IndicatorType type;
    const char* key;
    bool enabled;
  };
  const Case cases[] = {{IndicatorType::Music, "WimoIndicator_Music", true},
                        {IndicatorType::Sounds, "WimoIndicator_Sounds", true},
                        {IndicatorType::Vibration, "WimoIndicator_Vibration", false},
                        {IndicatorType::Notifications, "WimoIndicator_Notifications", true}};
  for (const Case& c : cases) {
    IndicatorController* i = IndicatorManager::GetController(c.type);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->saved_data_key, c.key);
    EXPECT_EQ(i->Enabled(), c.enabled) << c.key;
    EXPECT_TRUE(i->Value()) << c.key;
    // Reading the defaults must not create the key.
    EXPECT_FALSE(SavedData::HasKey(c.key));
  }
  // A type outside the list gives null and a log line.
  EXPECT_EQ(IndicatorManager::GetController(static_cast<IndicatorType>(7)), nullptr);
  EXPECT_TRUE(logs().Contains("Indicator not added to list"));
}

TEST_F(IndicatorTest, OnlyARealChangeIsStoredAndRaised) {
  IndicatorController* music = IndicatorManager::GetController(IndicatorType::Music);
  std::vector<bool> values, enables;
  music->OnValueChanged.Add([&](bool v) { values.push_back(v); });
  music->OnEnabledChanged.Add([&](bool v) { enables.push_back(v); });
  // Both flags already stand at true, so these two calls must neither write the key nor raise an
  // event.
  music->SetValue(true);
  music->SetEnabled(true);
  EXPECT_FALSE(SavedData::HasKey("WimoIndicator_Music"));
  EXPECT_TRUE(values.empty() && enables.empty());
  music->SetValue(false);
  // From the default 3 (enabled 1 + value 2), switching the value off leaves 1. Disabling then
  // clears the last bit and leaves 0.
  EXPECT_EQ(SavedData::GetInt("WimoIndicator_Music", -1), 1);
  EXPECT_EQ(values, std::vector<bool>{false});
  music->SetEnabled(false);
  EXPECT_EQ(SavedData::GetInt("WimoIndicator_Music", -1), 0);
  EXPECT_EQ(enables, std::vector<bool>{false});
}

TEST_F(IndicatorTest, StoredForeignBitsAreKept) {
  // Bit 4 belongs to neither flag. The stored 7 becomes 5 when the value bit goes and 4 when the
  // enabled bit goes, so writes must keep bits they don't know.
  SavedData::SetInt("WimoIndicator_Sounds", 4 | 2 | 1);
  IndicatorController* sounds = IndicatorManager::GetController(IndicatorType::Sounds);
  EXPECT_TRUE(sounds->Enabled());
  sounds->SetValue(false);
  EXPECT_EQ(SavedData::GetInt("WimoIndicator_Sounds", -1), 5);
  sounds->SetEnabled(false);
  EXPECT_EQ(SavedData::GetInt("WimoIndicator_Sounds", -1), 4);
}

}  // namespace
