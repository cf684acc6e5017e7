/*
 * Keeps the one installed ad SDK, which may be null, along with text and segment helpers for its
 * data types.
 */
#include "engine/sdk/ironsource/iron_source_sdk.h"

namespace engine::sdk::ironsource {

namespace {
std::shared_ptr<IronSourceSdk>& Slot() {
  static std::shared_ptr<IronSourceSdk> slot;
  return slot;
}
}  // namespace

std::string AdInfo::ToString() const {
  return "adUnitId: " + ad_unit_id + ", adNetwork: " + ad_network;
}

std::string Error::ToString() const {
  return "code: " + std::to_string(ErrorCode) + ", description: " + Description;
}

// Keeps names unique: a known name gets the new value in its old place, and a new name goes to the
// end.
void Segment::SetCustom(const std::string& name, const std::string& value) {
  for (auto& [n, v] : custom)
    if (n == name) {
      v = value;
      return;
    }
  custom.emplace_back(name, value);
}

std::shared_ptr<IronSourceSdk> IronSourceSdk::Installed() {
  return Slot();
}

void IronSourceSdk::Install(std::shared_ptr<IronSourceSdk> sdk) {
  Slot() = std::move(sdk);
}

}  // namespace engine::sdk::ironsource
