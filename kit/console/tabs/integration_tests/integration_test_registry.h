#pragma once
// The self-test classes of the build by full name ("WimoWORKS." + class
// name), each with a way to make a new instance. Filled at start-up.
// Main thread.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/static_reset.h"
#include "kit/console/tabs/integration_tests/integration_test.h"

namespace WimoWORKS {

class IntegrationTestRegistry {
 public:
  using Factory = std::function<std::unique_ptr<IntegrationTest>()>;
  static constexpr const char* NAMESPACE_PREFIX = "WimoWORKS.";

  static void Register(const std::string& full_name, Factory make);
  // Under "WimoWORKS." + class_name, made with T's default constructor.
  template <typename T>
  static void Register(const std::string& class_name) {
    Register(NAMESPACE_PREFIX + class_name, [] { return std::make_unique<T>(); });
  }
  static void Unregister(const std::string& full_name);
  // A new instance; null when no class of that name is registered.
  static std::unique_ptr<IntegrationTest> Create(const std::string& full_name);

  static void Reset() { factories_.clear(); }
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

 private:
  static inline std::map<std::string, Factory> factories_;
};

}  // namespace WimoWORKS
