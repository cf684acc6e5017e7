/*
 * Stores a factory per provider type and, on Init, builds the providers and lets them report to
 * the console sink.
 */
#include "kit/foundation/versions/package_versions.h"

#include <utility>

namespace WimoWORKS {

namespace {
struct Enrolled {
  std::type_index type;
  std::function<std::unique_ptr<IOnPackageVersionAdd>()> make;
};
// Built on first use, so enrolment during static initialisation finds it ready.
std::vector<Enrolled>& Registry() {
  static std::vector<Enrolled> registry;
  return registry;
}
}  // namespace

void PackageVersions::EnrollFactory(std::type_index type, Factory make) {
  for (const auto& e : Registry())
    if (e.type == type) return;
  Registry().push_back({type, std::move(make)});
}

void PackageVersions::Init() {
  std::vector<CallbackInfo> callbacks;
  // All providers are built before the first callback and destroyed when Init returns.
  for (const auto& e : Registry()) callbacks.push_back(CallbackInfo{e.make()});
  for (auto& c : callbacks) (c.instance.get()->*c.methodInfo)();
}

void PackageVersions::AddToConsole(const std::vector<PackageVersion>* list) {
  // Without a sink the list is dropped, not kept for later.
  if (console_sink) console_sink(list);
}

size_t PackageVersions::EnrolledCount() {
  return Registry().size();
}

void PackageVersions::Reset() {
  Registry().clear();
  console_sink = nullptr;
}

}  // namespace WimoWORKS
