/*
 * Records ad data together with the order of its setter calls, and lets one SDK object at a time
 * be registered.
 */
#include "engine/sdk/singular/singular_sdk.h"

namespace engine::sdk::singular {

SingularAdData& SingularAdData::Set(std::optional<std::string>& field, const std::string& v) {
  field = v;
  // The field is recognised by its address, not its value; one that matches none of the five
  // listed is recorded as ad_type.
  const char* name = &field == &adUnitId          ? "ad_unit_id"
                     : &field == &adUnitName      ? "ad_unit_name"
                     : &field == &impressionId    ? "impression_id"
                     : &field == &networkName     ? "network_name"
                     : &field == &adPlacementName ? "placement_name"
                                                  : "ad_type";
  setterOrder += std::string(name) + "=" + v + ";";
  return *this;
}

// Registering the current object again succeeds; a different one is refused until Unregister.
bool SingularSDK::Register(SingularSDK* sdk) {
  if (instance_ && instance_ != sdk) return false;
  instance_ = sdk;
  return true;
}

void SingularSDK::Unregister(SingularSDK* sdk) {
  if (instance_ == sdk) instance_ = nullptr;
}

}  // namespace engine::sdk::singular
