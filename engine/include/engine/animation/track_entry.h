#pragma once

#include <string>

namespace engine {

// One clip on a track of a SkeletonAnimationState.
struct TrackEntry {
  int track_index = 0;
  std::string animation_name;
  float animation_end = 0;  // the clip's duration
  bool loop = false;
  float delay = 0;       // before it starts (queued entries: after the previous one's start)
  float track_time = 0;  // seconds played; set to animation_end to jump to the end
  float time_scale = 1;
  float mix_duration = 0;
  float track_last = -1;  // track_time at the previous update
  bool IsComplete() const { return track_time >= animation_end; }
};

}  // namespace engine
