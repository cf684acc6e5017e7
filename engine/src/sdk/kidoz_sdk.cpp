/*
 * Keeps one shared SDK instance for the process; Installed returns null until Install has supplied
 * one.
 */
#include "engine/sdk/kidoz/kidoz_sdk.h"

namespace engine::sdk::kidoz {

namespace {
std::shared_ptr<KidozSdk>& Slot() {
  static std::shared_ptr<KidozSdk> slot;
  return slot;
}
}  // namespace

std::shared_ptr<KidozSdk> KidozSdk::Installed() {
  return Slot();
}

void KidozSdk::Install(std::shared_ptr<KidozSdk> sdk) {
  Slot() = std::move(sdk);
}

}  // namespace engine::sdk::kidoz
