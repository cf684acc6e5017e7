/*
 * Keeps a map from full class name to factory, from which Create makes a fresh instance per call.
 */
#include "kit/console/tabs/integration_tests/integration_test_registry.h"

namespace WimoWORKS {

void IntegrationTestRegistry::Register(const std::string& full_name, Factory make) {
  // Registering a name again replaces its earlier factory.
  factories_[full_name] = std::move(make);
}

void IntegrationTestRegistry::Unregister(const std::string& full_name) {
  factories_.erase(full_name);
}

std::unique_ptr<IntegrationTest> IntegrationTestRegistry::Create(const std::string& full_name) {
  auto it = factories_.find(full_name);
  // An empty factory counts as unregistered, since calling it would throw.
  if (it == factories_.end() || !it->second) return nullptr;
  return it->second();
}

}  // namespace WimoWORKS
