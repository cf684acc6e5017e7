#pragma once
// The registry of version-record providers. Providers are enrolled
// explicitly (KitStartup enrols the kit's), each type once, and `Init`
// makes one object of each, in enrolment order, and calls its
// OnPackageVersionAdd. The console calls Init when it is created.
// Main thread.

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/static_reset.h"
#include "kit/foundation/versions/i_on_package_version_add.h"
#include "kit/foundation/versions/package_version.h"

namespace WimoWORKS {

class PackageVersions {
 public:
  struct CallbackInfo {
    std::unique_ptr<IOnPackageVersionAdd> instance;
    void (IOnPackageVersionAdd::*methodInfo)() = &IOnPackageVersionAdd::OnPackageVersionAdd;
  };

  template <typename T>
  static void Enroll() {
    static_assert(std::is_base_of_v<IOnPackageVersionAdd, T> && !std::is_abstract_v<T>,
                  "providers are concrete IOnPackageVersionAdd classes");
    EnrollFactory(std::type_index(typeid(T)), [] { return std::make_unique<T>(); });
  }

  static void Init();

  // Where providers send their lists: the console's AddSDKVersion, installed
  // at start-up. An absent list is ignored by the console.
  static inline std::function<void(const std::vector<PackageVersion>*)> console_sink;
  // What providers call from their OnPackageVersionAdd.
  static void AddToConsole(const std::vector<PackageVersion>* list);

  static size_t EnrolledCount();
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

 private:
  using Factory = std::function<std::unique_ptr<IOnPackageVersionAdd>()>;
  static void EnrollFactory(std::type_index type, Factory make);
};

}  // namespace WimoWORKS
