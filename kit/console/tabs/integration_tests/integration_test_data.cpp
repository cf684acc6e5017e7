/*
 * Reads the self-test data from JSON and answers whether an argument is switched on, turning parse
 * errors into an empty optional with a message.
 */
#include "kit/console/tabs/integration_tests/integration_test_data.h"

#include <nlohmann/json.hpp>

namespace WimoWORKS {

// The default variant lets a row omit keys: {"argument": "singular"} parses with an empty
// test_class and enabled false.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(IntegrationTestData, argument, test_class, enabled)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(IntegrationTestDataRoot, data)

bool IntegrationTestDataRoot::FirstRowEnabled(const std::string& argument) const {
  // The first match decides: with a disabled "singular" row before an enabled one this returns
  // false, while AnyRowEnabled returns true.
  for (const IntegrationTestData& row : data)
    if (row.argument == argument) return row.enabled;
  return false;
}

bool IntegrationTestDataRoot::AnyRowEnabled(const std::string& argument) const {
  for (const IntegrationTestData& row : data)
    if (row.argument == argument && row.enabled) return true;
  return false;
}

std::optional<IntegrationTestDataRoot> IntegrationTestDataRoot::Parse(const std::string& text,
                                                                      std::string* error) {
  try {
    const nlohmann::json j = nlohmann::json::parse(text);
    if (!j.is_object()) {
      if (error) *error = "the data is not a JSON object";
      return std::nullopt;
    }
    // A value of the wrong type, such as a string for enabled, throws here and ends in the handler
    // below.
    return j.get<IntegrationTestDataRoot>();
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace WimoWORKS
