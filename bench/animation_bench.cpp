// Advancing the scripted animations of a busy scene and combining their poses:
// 200 objects with 3 playing slots each, one frame per iteration.
// Target: under 150 us per frame.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "game/animation/animation_data.h"
#include "game/animation/animation_kind_table.h"

namespace {

using game::AnimationData;
using Property = AnimationData::Property;

// The per-frame sum of one slot's pose into the object's pose.
void AddPose(AnimationData& sum, const AnimationData& pose) {
  // Opacity multiplies while the other properties add: two slots at 0.5 give 0.25. A property that
  // a slot does not affect leaves the sum alone.
  if (pose.PropertyIsAffected(Property::ALPHA)) sum.SetAlpha(sum.alpha() * pose.alpha());
  if (pose.PropertyIsAffected(Property::ROTATION))
    sum.SetRotation(sum.rotation() + pose.rotation());
  if (pose.PropertyIsAffected(Property::POSITION))
    sum.SetPosition(sum.position() + pose.position());
  if (pose.PropertyIsAffected(Property::SCALE)) sum.SetScale(sum.scale() + pose.scale());
  if (pose.PropertyIsAffected(Property::MASK)) {
    const engine::Rect a = sum.mask(), b = pose.mask();
    // Adds the four numbers one by one and forms no union: {1, 2, 0, 0} and {3, 0, 5, 0} give {4,
    // 2, 5, 0}.
    sum.SetMask({a.x + b.x, a.y + b.y, a.width + b.width, a.height + b.height});
  }
}

struct Object {
  // The object owns its slots; their poses are summed into the one below.
  std::array<std::unique_ptr<game::ScriptedAnimation>, 3> slots;
  AnimationData pose;
};

void BM_AdvanceAndCombine600(benchmark::State& state) {
  constexpr std::array<std::string_view, 15> kKinds = {
      "blink",      "bounce",     "fade",         "jump",        "rotate",
      "scale",      "slideCycle", "slide_curved", "slide_float", "slide_scene",
      "slide_wavy", "smoke",      "swing",        "wave",        "_pulsate"};
  std::vector<Object> objects(200);
  int n = 0;
  for (Object& o : objects) {
    for (auto& slot : o.slots) {
      // The 600 slots go through the 15 kinds in turn, 40 slots each; object 0 gets the first
      // three kinds and object 5 starts over.
      slot = game::AnimationKindTable::Create(kKinds[n % kKinds.size()]);
      auto& s = *slot->settings();
      s.m_repeat = 0;  // endless, so every slot keeps playing
      s.m_speed = 1 + static_cast<float>(n % 7);
      // As 3 and 5 divide 15, a kind has the same bounce and timeout in all its slots: "blink"
      // always has both. Speed and direction do vary within a kind.
      s.m_bounce = n % 3 == 0;
      s.m_timeout = n % 5 == 0 ? 0.5f : 0;
      s.m_direction = {static_cast<float>(n % 11), 3};
      s.m_scale = {0.2f, 0.2f};
      // The settings are complete before the slot is initialised and started.
      slot->Init();
      slot->StartPlayback(true);
      ++n;
    }
  }
  const float dt = 1.0f / 60;
  for (auto _ : state) {
    for (Object& o : objects) {
      // AddPose accumulates, so without the reset each frame would add to the one before.
      o.pose.Reset();
      for (auto& slot : o.slots) {
        if (slot->isPlaying()) slot->Animate(dt);
        // Added whether or not the slot is playing, so a stopped slot would still contribute its
        // pose.
        AddPose(o.pose, slot->progress());
      }
      benchmark::DoNotOptimize(o.pose);
    }
  }
  // A fixed figure, 200 objects times 3 slots; it must be changed along with either number.
  state.counters["animations"] = 600;
}
BENCHMARK(BM_AdvanceAndCombine600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
