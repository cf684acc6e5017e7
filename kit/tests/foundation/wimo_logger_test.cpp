#include "kit/foundation/wimo_logger.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/testing/test_world.h"

namespace {

using WimoWORKS::Logging::LogConfig;
using WimoWORKS::Logging::LogType;
using WimoWORKS::Logging::WimoLogger;

class WimoLoggerTest : public engine::testing::EngineTest {};

TEST_F(WimoLoggerTest, MessagesAreWrittenAsGivenAtTheirLevel) {
  WimoLogger::GetLogConfig()->selectedlogType = 0;  // the mask is not consulted
  WimoLogger::Log("SavedData doesn't exist, creating new.");
  WimoLogger::LogWarning("careful");
  WimoLogger::LogError("broken", "Tag");
  WimoLogger::LogException(std::runtime_error("thrown"));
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

TEST(LogConfigTest, WithoutAPackagedMaskEveryTypeIsEnabledAndTheMaskIsKept) {
  LogConfig* first = WimoLogger::GetLogConfig();
  EXPECT_EQ(first, WimoLogger::GetLogConfig());
  for (LogType t :
       {LogType::Info, LogType::Warning, LogType::Error, LogType::Format, LogType::Exception})
    EXPECT_TRUE(first->IsLogTypeEnabled(t));
  first->selectedlogType = 1 | 4;
  EXPECT_TRUE(first->IsLogTypeEnabled(LogType::Error));
  EXPECT_FALSE(first->IsLogTypeEnabled(LogType::Warning));
}

}  // namespace
