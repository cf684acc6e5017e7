#pragma once
// One line of a self-test's report. A report is an ordered list of lines;
// the first is its header, whose result is the verdict of the whole test.

#include <string>
#include <vector>

namespace WimoWORKS {

struct IntegrationTestResult {
  enum class Result { Succeeded = 0, Warning = 1, Failed = 2 };

  std::string text;
  Result result = Result::Succeeded;

  bool operator==(const IntegrationTestResult&) const = default;
};

using IntegrationTestReport = std::vector<IntegrationTestResult>;

}  // namespace WimoWORKS
