/*
 * Holds one process-wide SDK instance in a function-local static: Install replaces it, and
 * Installed returns a shared copy, null until something is installed.
 */
#include "engine/sdk/superawesome/super_awesome_sdk.h"

namespace engine::sdk::superawesome {

namespace {
std::shared_ptr<SuperAwesomeSdk>& Slot() {
  static std::shared_ptr<SuperAwesomeSdk> slot;
  return slot;
}
}  // namespace

std::shared_ptr<SuperAwesomeSdk> SuperAwesomeSdk::Installed() {
  return Slot();
}

void SuperAwesomeSdk::Install(std::shared_ptr<SuperAwesomeSdk> sdk) {
  Slot() = std::move(sdk);
}

}  // namespace engine::sdk::superawesome
