/*
 * Checks how version records turn into text and how they reach the debug console. InstallServices
 * enrols the providers, and Init then turns each provider's records into one block of lines in
 * DebugConsole::sdk_versions. Both lists are static, so Init must come after enrolment and the
 * positions of the blocks matter.
 */
#include "kit/foundation/versions/package_versions.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/analytics/wimo_pulse_package_versions.h"
#include "kit/console/debug_console.h"
#include "kit/foundation/versions/package_version.h"
#include "kit/startup/kit_startup.h"

namespace {

using std::chrono::year_month_day;
using WimoWORKS::PackageVersion;

year_month_day Day(int y, unsigned m, unsigned d) {
  return year_month_day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

TEST(PackageVersionTest, TextForms) {
  struct Case {
    PackageVersion record;
    const char* text;
  };
  // Without a date the text still ends in the space that would precede it. Days below ten are
  // padded, so the 5th becomes "05".
  const Case cases[] = {
      {{"Kidoz SDK", "10.1.5"}, "Kidoz SDK: 10.1.5 "},
      {{"Vexa Singular Plugin", "5.4.1-KIDS"}, "Vexa Singular Plugin: 5.4.1-KIDS "},
      {{"WimoWORKS Base", "2.1.111", Day(2025, 12, 17)},
       "WimoWORKS Base: 2.1.111 December 17, 2025"},
      {{"WimoWORKS Kidoz", "2.2.0", Day(2025, 12, 1)}, "WimoWORKS Kidoz: 2.2.0 December 01, 2025"},
      {{"WimoWORKS Intro", "2.1.1", Day(2025, 3, 5)}, "WimoWORKS Intro: 2.1.1 March 05, 2025"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.record.ToString(), c.text);

  // The two spaces in the first expected name are part of the result; collapsing them fails the
  // test. An empty name gives "Package" with no leading space.
  const std::pair<const char*, const char*> names[] = {
      {"WimoWorksBasePackage", "Wimo Works Base  Package"},
      {"IronSourceMediation", "Iron Source Mediation Package"},
      {"SDK", "SDK Package"},
      {"", "Package"},
  };
  for (const auto& [name, formatted] : names)
    EXPECT_EQ(PackageVersion(name, "1").GetFormattedName(), formatted) << name;

  EXPECT_EQ(WimoWORKS::WimoPulsePackageVersions::GetMajorVersion(), 2);
  EXPECT_EQ(WimoWORKS::WimoPulsePackageVersions::GetMinorVersion(), 1);
}

TEST(PackageVersionsTest, InitHandsEveryProviderOnceToTheConsoleAsOneBlock) {
  WimoWORKS::KitStartup::InstallServices();
  WimoWORKS::KitStartup::InstallServices();  // enrolling twice keeps one of each
  EXPECT_EQ(WimoWORKS::PackageVersions::EnrolledCount(), 11u);
  WimoWORKS::PackageVersions::Init();
  // A reference, so the size checked at the end reflects the call with null, which must add
  // nothing.
  const auto& blocks = WimoWORKS::DebugConsole::sdk_versions;
  ASSERT_EQ(blocks.size(), 11u);
  EXPECT_EQ(blocks[0], "WimoWORKS Base: 2.1.111 December 17, 2025\n");
  // A provider with three records still gives a single block, one line for each.
  EXPECT_EQ(blocks[9],
            "WimoWORKS SingularKids: 2.2.2 September 23, 2025\n"
            "Vexa Singular Plugin: 5.4.1-KIDS \n"
            "Singular SDK: 12.9.1 \n");
  WimoWORKS::DebugConsole::AddSDKVersion(nullptr);
  EXPECT_EQ(blocks.size(), 11u);
}

}  // namespace
