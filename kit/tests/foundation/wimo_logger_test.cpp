/*
 * Checks that WimoLogger passes messages to the engine log at the right level, and how it finds
 * its mask of enabled types. GetLogConfig loads a packaged LogConfig asset on the first request,
 * falls back to a mask with each type enabled, and keeps the result in the static logConfig.
 * Because that static outlives a test, the fixture resets it on both sides, and a packaged file
 * must be written before the first request.
 */
#include "kit/foundation/wimo_logger.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/file_util.h"
#include "engine/scene/resources.h"
#include "engine/testing/test_world.h"

namespace {

using WimoWORKS::Logging::LogConfig;
using WimoWORKS::Logging::LogType;
using WimoWORKS::Logging::WimoLogger;

// A world whose packaged resources are a folder of the test's own.
class WimoLoggerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    WimoLogger::logConfig.reset();
    // Package writes into this folder, so it has to exist before a test calls it.
    ASSERT_TRUE(engine::files::CreateDirectories(assets.File("resources")));
    engine::Resources::SetAssetRoot(assets.path());
  }
  void TearDown() override {
    WimoLogger::logConfig.reset();
    engine::Resources::Reset();
    EngineTest::TearDown();
  }
  // Only has an effect on a mask that is not loaded yet; call it before GetLogConfig.
  void Package(const std::string& text) {
    ASSERT_TRUE(engine::files::WriteFileAtomic(assets.File("resources/LogConfig.asset"), text));
  }
  engine::testing::TempDir assets;
};

TEST_F(WimoLoggerTest, MessagesAreWrittenAsGivenAtTheirLevel) {
  // Zero enables no type, yet the five messages below must still be written.
  WimoLogger::GetLogConfig()->selectedlogType = 0;  // the mask is not consulted
  WimoLogger::Log("SavedData doesn't exist, creating new.");
  WimoLogger::LogWarning("careful");
  WimoLogger::LogError("broken", "Tag");
  WimoLogger::LogException(std::runtime_error("thrown"));
  // Covers the format rules together: {0} may be used twice, doubled braces become single ones,
  // and {2}, which has no argument, stays as it is.
  WimoLogger::LogFormat(engine::LogType::Warning, "{0} of {1} ({0}) {{x}} {2}", 3, "five");
  const auto& e = logs().entries();
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].message, "SavedData doesn't exist, creating new.");
  EXPECT_EQ(e[0].type, engine::LogType::Log);
  EXPECT_EQ(e[1].type, engine::LogType::Warning);
  EXPECT_EQ(e[2].message, "Tag: broken");
  EXPECT_EQ(e[2].type, engine::LogType::Error);
  EXPECT_EQ(e[3].message, "thrown");
  EXPECT_EQ(e[3].type, engine::LogType::Exception);
  EXPECT_EQ(e[4].message, "3 of five (3) {x} {2}");
  EXPECT_EQ(e[4].type, engine::LogType::Warning);
}

TEST_F(WimoLoggerTest, WithoutAPackagedMaskEveryTypeIsEnabledAndTheMaskIsKept) {
  LogConfig* first = WimoLogger::GetLogConfig();
  EXPECT_EQ(first, WimoLogger::GetLogConfig());
  for (LogType t :
       {LogType::Info, LogType::Warning, LogType::Error, LogType::Format, LogType::Exception})
    EXPECT_TRUE(first->IsLogTypeEnabled(t));
  EXPECT_TRUE(logs().entries().empty()) << "a build may ship no mask";
  // The mask is now 5. Error has the bit 4 and passes; Warning has neither bit and does not. The
  // change is seen through the second call because both return the same object.
  first->selectedlogType = 1 | 4;
  EXPECT_TRUE(WimoLogger::GetLogConfig()->IsLogTypeEnabled(LogType::Error));
  EXPECT_FALSE(WimoLogger::GetLogConfig()->IsLogTypeEnabled(LogType::Warning));
}

TEST_F(WimoLoggerTest, ThePackagedMaskIsLoadedOnTheFirstRequest) {
  Package(R"({"type": "LogConfig", "fields": {"selectedlogType": 20}})");
  LogConfig* mask = WimoLogger::GetLogConfig();
  // 20 is 16 + 4, which is why Error passes here too. The combined type 4 | 8 is refused below,
  // since bit 8 is missing from the mask.
  EXPECT_EQ(mask->selectedlogType, 20);
  EXPECT_EQ(mask->name(), "LogConfig");
  EXPECT_TRUE(mask->IsLogTypeEnabled(LogType::Error));
  EXPECT_TRUE(mask->IsLogTypeEnabled(LogType::Exception));
  EXPECT_FALSE(mask->IsLogTypeEnabled(LogType::Info));
  EXPECT_FALSE(mask->IsLogTypeEnabled(static_cast<LogType>(4 | 8)));  // every flag must be set
  EXPECT_TRUE(logs().entries().empty());
  // Kept: a changed file is not read again.
  Package(R"({"type": "LogConfig", "fields": {"selectedlogType": 1}})");
  EXPECT_EQ(WimoLogger::GetLogConfig(), mask);
  EXPECT_EQ(mask->selectedlogType, 20);
}

TEST_F(WimoLoggerTest, APackagedMaskWithoutFieldsEnablesEveryType) {
  Package(R"({"type": "LogConfig"})");
  // As a signed integer, -1 has each bit set, so any type passes the mask.
  EXPECT_EQ(WimoLogger::GetLogConfig()->selectedlogType, -1);
  EXPECT_TRUE(logs().entries().empty());
}

TEST_F(WimoLoggerTest, ABrokenPackagedMaskIsLoggedAndEveryTypeStaysEnabled) {
  struct Case {
    const char* text;
    const char* reason;
  } cases[] = {
      {"{\"type\": \"LogConfig\", \"fields\": {\"selectedlogType\": ", "not a JSON object"},
      {R"({"type": "DeepLinks", "fields": {}})", "unknown asset type 'DeepLinks'"},
      {R"({"type": "LogConfig", "fields": {"selectedlogType": "Error"}})", "selectedlogType"},
      {R"({"fields": {"selectedlogType": 4}})", "missing \"type\""},
  };
  for (const Case& c : cases) {
    // Both the logger's static and the loaded asset have to go, or a later case could be answered
    // from an earlier one and its text would not be read.
    WimoLogger::logConfig.reset();
    engine::Resources::UnloadUnusedAssets();
    logs().Clear();
    Package(c.text);
    LogConfig* mask = WimoLogger::GetLogConfig();
    ASSERT_NE(mask, nullptr) << c.text;
    EXPECT_EQ(mask->selectedlogType, -1) << c.text;
    // Exactly one entry, so a failed load may not also be logged elsewhere.
    ASSERT_EQ(logs().entries().size(), 1u) << c.text;
    const engine::testing::LogEntry& e = logs().entries()[0];
    EXPECT_EQ(e.type, engine::LogType::Warning);
    EXPECT_TRUE(e.message.starts_with("WimoLogger: the packaged \"LogConfig\" cannot be used ("))
        << e.message;
    EXPECT_NE(e.message.find(c.reason), std::string::npos) << e.message;
    EXPECT_TRUE(e.message.ends_with("); every log type stays enabled")) << e.message;
  }
}

}  // namespace
