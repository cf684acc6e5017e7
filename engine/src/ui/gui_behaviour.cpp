/*
 * Keeps a GuiBehaviour registered with the UiSystem from construction to destruction, if there is
 * one.
 */
#include "engine/ui/gui_behaviour.h"

#include "ui_system.h"

namespace engine {

GuiBehaviour::GuiBehaviour() : system_(UiSystem::Get()) {
  if (system_) system_->AddGui(this);
}

GuiBehaviour::~GuiBehaviour() {
  if (system_) system_->RemoveGui(this);
}

}  // namespace engine
