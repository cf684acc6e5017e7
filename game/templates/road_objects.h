#pragma once
// The road of the spawner templates: a round clock, and copies of hidden
// template objects spawned one at a time at random while it runs. Main thread.

#include <algorithm>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/random.h"

namespace game::road {

// Adds an active copy of one of `data`, picked at random, to `live`.
template <typename RoadObject>
void Spawn(const std::vector<engine::Ref<RoadObject>>& data,
           std::vector<engine::Ref<RoadObject>>& live) {
  const int n = static_cast<int>(data.size());
  RoadObject* original = data[engine::Random::Range(0, n)].get();
  if (!original) return;
  RoadObject* copy = original->DuplicateRoadObject();
  copy->gameObject()->SetActive(true);
  live.emplace_back(copy);
}

// One frame of the round: both clocks run down by `dt`; while play is enabled
// and round time is left, a copy is spawned each time the spawn clock runs
// out, and it is set again to `interval` x 0.7 to 1.3. Then copies already
// gone are dropped, and those `ended` reports over are destroyed.
template <typename RoadObject, typename Ended>
void Step(float dt, bool enabled, float interval, float& round_time, float& spawn_time,
          const std::vector<engine::Ref<RoadObject>>& data,
          std::vector<engine::Ref<RoadObject>>& live, Ended&& ended) {
  round_time -= dt;
  spawn_time -= dt;
  if (spawn_time <= 0 && !data.empty() && enabled && round_time > 0) {
    spawn_time += interval * (0.7f + 0.6f * engine::Random::value());
    Spawn(data, live);
  }
  std::erase_if(live, [&](const engine::Ref<RoadObject>& r) {
    RoadObject* o = r.get();
    if (!o) return true;
    if (!ended(*o)) return false;
    engine::Destroy(o->gameObject());
    return true;
  });
}

}  // namespace game::road
