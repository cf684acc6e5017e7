#pragma once
// The packaged resource that switches the self-tests and packages on:
//   {"data": [{"argument": "singular", "test_class": "WimoWORKS.SingularTest",
//              "enabled": true}, ...]}
// A row's argument and enabled flag say what the build is meant to carry; an
// enabled row with a test class adds that test to the run.

#include <optional>
#include <string>
#include <vector>

namespace WimoWORKS {

struct IntegrationTestData {
  std::string argument;
  std::string test_class;
  bool enabled = false;
};

struct IntegrationTestDataRoot {
  std::vector<IntegrationTestData> data;

  // The flag of the first row with the argument; false without one.
  bool FirstRowEnabled(const std::string& argument) const;
  // Whether some row with the argument is enabled.
  bool AnyRowEnabled(const std::string& argument) const;

  // Never throws; on failure *error says why.
  static std::optional<IntegrationTestDataRoot> Parse(const std::string& text, std::string* error);
};

}  // namespace WimoWORKS
