/*
 * Holds one process-wide analytics implementation that callers reach through Current, with a
 * do-nothing one in place while none is installed.
 */
#include "engine/sdk/firebase_analytics/firebase_analytics.h"

namespace engine::sdk::firebase {

namespace {

// Lets callers use Current without a null check. The dependency callback is dropped without being
// called, so code that waits for it does not go on.
class NullFirebaseAnalytics : public FirebaseAnalytics {
 public:
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)>) override {}
  const App* DefaultInstance() override { return nullptr; }
  void SetAnalyticsCollectionEnabled(bool) override {}
  void LogEvent(const std::string&, const std::vector<Parameter>&) override {}
};

std::shared_ptr<FirebaseAnalytics>& Slot() {
  // Created on the first call, so it is ready even if used during static initialisation elsewhere.
  static std::shared_ptr<FirebaseAnalytics> slot = std::make_shared<NullFirebaseAnalytics>();
  return slot;
}

bool& Installed() {
  static bool installed = false;
  return installed;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached for a value that has no case above.
  return "UnavailableOther";
}

FirebaseAnalytics& FirebaseAnalytics::Current() {
  return *Slot();
}

void FirebaseAnalytics::Install(std::shared_ptr<FirebaseAnalytics> sdk) {
  // Must come before the next line, which moves from sdk and leaves it empty. Installing null
  // brings the do-nothing implementation back.
  Installed() = sdk != nullptr;
  Slot() = sdk ? std::move(sdk) : std::make_shared<NullFirebaseAnalytics>();
}

bool FirebaseAnalytics::IsInstalled() {
  return Installed();
}

}  // namespace engine::sdk::firebase
