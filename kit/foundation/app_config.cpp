/*
 * Holds the load state and announces changes; Init on a fresh start raises nothing, as loading is
 * already the initial value.
 */
#include "kit/foundation/app_config.h"

namespace WimoWORKS {

void AppConfig::SetState(int value) {
  if (internalState == value) return;
  internalState = value;
  OnStateChanged.Invoke(value);
}

void AppConfig::Init() {
  SetState(STATE_LOADING);
}

void AppConfig::Update() {}

}  // namespace WimoWORKS
