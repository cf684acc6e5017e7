/*
 * Plays one preset slot at Start and again whenever the countdown that Update runs reaches zero.
 */
#include "demo_particle_trigger.h"

#include "engine/core/time.h"

namespace app {

void DemoParticleTrigger::Start() {
  if (auto* p = presets.get()) p->PlaySlot(key);
  wait_ = interval;
}

void DemoParticleTrigger::Update() {
  if (interval <= 0) return;
  wait_ -= engine::Time::deltaTime();
  if (wait_ > 0) return;
  // Adding keeps the overshoot: with interval 2 and wait_ at -0.1 the next wait is 1.9, so the
  // rhythm does not drift.
  wait_ += interval;
  if (auto* p = presets.get()) p->PlaySlot(key);
}

void DemoParticleTrigger::Register(engine::ComponentRegistry& r) {
  r.Register<DemoParticleTrigger>("DemoParticleTrigger",
                                  engine::FieldTable<DemoParticleTrigger>()
                                      .Field("presets", &DemoParticleTrigger::presets)
                                      .Field("key", &DemoParticleTrigger::key)
                                      .Field("interval", &DemoParticleTrigger::interval));
}

}  // namespace app
