#pragma once
// Tracks of clips over skeleton data. Each track plays its current entry and
// then the queued ones: a queued entry starts `delay` seconds after the one
// before it started; a delay of 0 or less is counted from the end of the one
// before (its duration, or its current loop for a looping one), less the mix
// time. `Complete` is raised whenever an entry reaches its end (every loop
// for looping ones), also after its time was moved to the end by hand. A
// time scale of 0 freezes every track.

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/animation/skeleton_data.h"
#include "engine/animation/track_entry.h"
#include "engine/core/event.h"

namespace engine {

class SkeletonAnimationState {
 public:
  explicit SkeletonAnimationState(std::shared_ptr<SkeletonData> data) : data_(std::move(data)) {}

  float time_scale = 1;
  Event<TrackEntry&> Complete;

  // Null (and logged) when the clip does not exist.
  std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& clip, bool loop);
  std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& clip, bool loop,
                                           float delay);
  std::shared_ptr<TrackEntry> GetCurrent(int track) const;
  void ClearTrack(int track);
  void ClearTracks();
  void Update(float delta);
  const std::shared_ptr<SkeletonData>& data() const { return data_; }

 private:
  struct Track {
    std::shared_ptr<TrackEntry> current;
    std::deque<std::shared_ptr<TrackEntry>> queue;
  };
  std::shared_ptr<TrackEntry> Make(int track, const std::string& clip, bool loop);
  std::shared_ptr<SkeletonData> data_;
  std::map<int, Track> tracks_;
};

}  // namespace engine
