/*
 * Checks how a preset controller maps event keys to particle slots, and how playing or stopping a
 * key reaches the effect controller held by that slot. Slots are pushed into the list, passed to
 * AddSlot or authored in a scene template, and are then looked up by key. Where particle counts or
 * timers are checked, no frame is stepped first, so they show what the play call itself did.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_template.h"
#include "engine/testing/test_world.h"
#include "game/particles/particle_preset_controller.h"
#include "game/particles/particle_types.h"

namespace {

using game::CustomParticleTypes;
using game::ParticlePresetController;
using game::ParticlesController;
using game::ParticleSlot;
using Event = game::PlayObjEvent;

class PresetsTest : public engine::testing::EngineTest {
 protected:
  ParticlesController* Effect(CustomParticleTypes type) {
    auto* c = engine::SceneObject::Create("fx")->AddComponent<ParticlesController>();
    c->type = type;
    c->tParent = emitter->transform();
    return c;
  }
  static std::shared_ptr<ParticleSlot> Slot(Event key, ParticlesController* c) {
    auto s = std::make_shared<ParticleSlot>();
    s->SetEventKey(key);
    s->SetParticlesController(c);
    return s;
  }
  void SetUp() override {
    EngineTest::SetUp();
    emitter = engine::SceneObject::Create("emitter");
    presets = engine::SceneObject::Create("obj")->AddComponent<ParticlePresetController>();
  }
  engine::SceneObject* emitter = nullptr;
  ParticlePresetController* presets = nullptr;
};

TEST_F(PresetsTest, OnlyTheFirstSlotOfAKeyPlays) {
  ParticlesController* first = Effect(CustomParticleTypes::Smoke);
  ParticlesController* second = Effect(CustomParticleTypes::Smoke);
  // The list does not exist until something creates it. Pushing directly puts two slots under one
  // key, which AddSlot would not do.
  presets->m_particleSlots.emplace();
  presets->m_particleSlots->push_back(Slot(Event::CLICK, first));
  presets->m_particleSlots->push_back(Slot(Event::CLICK, second));
  presets->PlaySlot(Event::CLICK);
  EXPECT_TRUE(first->isPlaying);
  EXPECT_FALSE(second->isPlaying);
  presets->StopSlot(Event::CLICK);
  EXPECT_FALSE(first->isPlaying);
  EXPECT_EQ(presets->GetSlot(Event::CLICK)->particlesController(), first);
  EXPECT_EQ(presets->GetSlot(Event::END), nullptr);
}

TEST_F(PresetsTest, AddSlotKeepsAnExistingKeyAndSharesTheRecord) {
  ParticlesController* a = Effect(CustomParticleTypes::Burst);
  ParticlesController* b = Effect(CustomParticleTypes::Burst);
  EXPECT_EQ(presets->GetSlotsList(), nullptr);
  auto slot = Slot(Event::CORRECT, a);
  presets->AddSlot(slot);
  ASSERT_NE(presets->GetSlotsList(), nullptr);
  presets->AddSlot(Slot(Event::CORRECT, b));
  ASSERT_EQ(presets->GetSlotsList()->size(), 1u);
  EXPECT_EQ(presets->GetSlot(Event::CORRECT)->particlesController(), a);
  // The same record in a second controller plays the same effect.
  auto* other = engine::SceneObject::Create("copy")->AddComponent<ParticlePresetController>();
  other->AddSlot(slot);
  // Both controllers hold this very record, so replacing its effect here must show in presets
  // without touching its list.
  slot->SetParticlesController(b);
  EXPECT_EQ(presets->GetSlot(Event::CORRECT)->particlesController(), b);
  EXPECT_EQ(other->GetSlot(Event::CORRECT).get(), slot.get());
}

TEST_F(PresetsTest, BurstsRepeatStreamsStartOnce) {
  ParticlesController* burst = Effect(CustomParticleTypes::Burst);
  ParticlesController* stream = Effect(CustomParticleTypes::Bubble);
  presets->AddSlot(Slot(Event::TOUCH_START, burst));
  presets->AddSlot(Slot(Event::IDLE, stream));
  presets->PlaySlot(Event::TOUCH_START);
  presets->PlaySlot(Event::TOUCH_START);
  // Both plays fall in the same frame, so nothing emitted by the first has aged before the count.
  EXPECT_EQ(burst->particles.size(), 8u);
  presets->PlaySlot(Event::IDLE);
  // The timer is saved between the two plays; an equal value afterwards means the second play did
  // not restart a running stream.
  const float timer = stream->spawnTimer;
  presets->PlaySlot(Event::IDLE);
  EXPECT_TRUE(stream->isPlaying);
  EXPECT_EQ(stream->spawnTimer, timer);
  EXPECT_TRUE(stream->particles.empty());
}

TEST_F(PresetsTest, MissingSlotsListsAndControllersDoNothing) {
  // No list exists at this point. The later calls cover a slot without an effect, a key without a
  // slot and a null slot.
  presets->PlaySlot(Event::CLICK);
  presets->StopSlot(Event::CLICK);
  presets->AddSlot(Slot(Event::CLICK, nullptr));
  presets->PlaySlot(Event::CLICK);
  presets->StopSlot(Event::WRONG);
  presets->AddSlot(nullptr);
  // Only the CLICK slot is counted, so the null one was not stored.
  EXPECT_EQ(presets->GetSlotsList()->size(), 1u);
  Step();
  EXPECT_EQ(logs().ErrorCount(), 0);
}

TEST_F(PresetsTest, ScenesAuthorSlots) {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
  game::RegisterGameParticleTypes(registry);
  const char* scene = R"({"objects": [
    {"name": "Fx", "components": [{"type": "ParticlesController", "fields": {"type": "Burst"}}]},
    {"name": "Obj", "components": [{"type": "ParticlePresetController", "fields": {
      "m_particleSlots": [{"m_eventKey": "END", "m_particleWrapper": "Fx"},
                          {"m_eventKey": 7}]}}]}
  ]})";
  std::vector<std::string> errors;
  auto t = engine::SceneTemplate::Parse("p.json", scene, engine::SceneTemplate::Kind::Scene,
                                        registry, &errors);
  ASSERT_TRUE(t) << (errors.empty() ? "" : errors[0]);
  auto roots = t->Build(nullptr);
  auto* p = roots[1]->GetComponent<ParticlePresetController>();
  ASSERT_TRUE(p && p->GetSlotsList());
  ASSERT_EQ(p->GetSlotsList()->size(), 2u);
  // The template refers to the effect by object name, and the built slot holds the
  // ParticlesController of that object.
  EXPECT_EQ(p->GetSlot(Event::END)->particlesController(),
            roots[0]->GetComponent<ParticlesController>());
  // The second slot has a number for its key and no effect. It is still stored, and is found under
  // CLICK with a null controller.
  EXPECT_EQ(p->GetSlot(Event::CLICK)->particlesController(), nullptr);
}

}  // namespace
