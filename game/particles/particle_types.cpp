/*
 * Describes the particle types to the component registry as tables of names and member pointers.
 * Enum names and the slot record come first, then the components whose fields use them. The preset
 * controller's list passes through two converters, because it holds shared, possibly absent slots
 * while the registered property is a plain vector of records.
 */
#include "game/particles/particle_types.h"

#include "game/common/play_obj_event_names.h"
#include "game/particles/particle_preset_controller.h"
#include "game/particles/particle_shake_screen.h"
#include "game/particles/particle_wrapper.h"
#include "game/particles/particles_controller.h"

namespace game {
namespace {

// Copies the slots out by value. Null entries are dropped, and an absent list reads the same as an
// empty one.
std::vector<ParticleSlot> ReadSlots(const ParticlePresetController& c) {
  std::vector<ParticleSlot> out;
  if (c.m_particleSlots)
    for (const auto& s : *c.m_particleSlots)
      if (s) out.push_back(*s);
  return out;
}

// Replaces the whole list and makes a new slot for each record, so the result shares no slot with
// another controller. An empty input still leaves a list, not an absent one.
void WriteSlots(ParticlePresetController& c, std::vector<ParticleSlot> slots) {
  c.m_particleSlots.emplace();
  for (ParticleSlot& s : slots) c.m_particleSlots->push_back(std::make_shared<ParticleSlot>(s));
}

// Both wrapper classes have the same authored fields by inheritance, so one template serves them.
// The particle system and animator references are left out: ParticleWrapper::Awake looks them up.
template <typename W>
void RegisterWrapper(engine::ComponentRegistry& r, const char* name) {
  r.Register<W>(name, engine::FieldTable<W>()
                          .Field("amount", &W::amount)
                          .Field("speed", &W::speed)
                          .Field("size", &W::size)
                          .Field("randomColor", &W::randomColor)
                          .Field("imageRes", &W::imageRes)
                          .Field("anchor", &W::anchor)
                          .Field("bound", &W::bound)
                          .Field("direction", &W::direction));
}

}  // namespace

void RegisterGameParticleTypes(engine::ComponentRegistry& r) {
  using T = CustomParticleTypes;
  // A new effect kind needs a name here as well as a higher kCustomParticleTypeCount and an entry
  // in each per-kind table; a table left short would be filled with zeros.
  r.RegisterEnum<T>({{"Bubble", T::Bubble},
                     {"Explosion", T::Explosion},
                     {"Burst", T::Burst},
                     {"Sparkle", T::Sparkle},
                     {"Fireworks", T::Fireworks},
                     {"Smoke", T::Smoke},
                     {"Spray", T::Spray},
                     {"RainShower", T::RainShower},
                     {"Snow", T::Snow},
                     {"LiquidStream", T::LiquidStream}});
  RegisterPlayObjEventNames(r);
  r.RegisterRecord<ParticleSlot>("ParticleSlot",
                                 engine::FieldTable<ParticleSlot>()
                                     .Field("m_eventKey", &ParticleSlot::m_eventKey)
                                     .Field("m_particleWrapper", &ParticleSlot::m_particleWrapper));
  // These are the live members, and ConvertAuthoredValues changes some of them in place: a `speed`
  // authored as 10 reads 1 afterwards.
  r.Register<ParticlesController>("ParticlesController",
                                  engine::FieldTable<ParticlesController>()
                                      .Field("type", &ParticlesController::type)
                                      .Field("amount", &ParticlesController::amount)
                                      .Field("speed", &ParticlesController::speed)
                                      .Field("size", &ParticlesController::size)
                                      .Field("randomColor", &ParticlesController::randomColor)
                                      .Field("imageRes", &ParticlesController::imageRes)
                                      .Field("tParent", &ParticlesController::tParent)
                                      .Field("anchor", &ParticlesController::anchor)
                                      .Field("bound", &ParticlesController::bound)
                                      .Field("direction", &ParticlesController::direction)
                                      .Field("isPlaying", &ParticlesController::isPlaying));
  r.Register<ParticlePresetController>(
      "ParticlePresetController",
      engine::FieldTable<ParticlePresetController>().Property<std::vector<ParticleSlot>>(
          "m_particleSlots", &ReadSlots, &WriteSlots));
  RegisterWrapper<ParticleWrapper>(r, "ParticleWrapper");
  RegisterWrapper<ParticleShakeScreen>(r, "ParticleShakeScreen");
}

}  // namespace game
