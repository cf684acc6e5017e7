/*
 * Plays clips on numbered tracks, each with one current entry and a queue behind it. SetAnimation
 * replaces both, AddAnimation appends, and Update advances the entries, hands over to queued ones
 * and raises Complete. A queued entry's delay is measured on the track time of the entry before
 * it, while a current entry's delay is a countdown to its start. An unknown clip gives a warning
 * and null, and leaves the track as it was.
 */
#include "engine/animation/skeleton_animation_state.h"

#include <cmath>
#include <vector>

#include "engine/core/application.h"

namespace engine {

std::shared_ptr<TrackEntry> SkeletonAnimationState::Make(int track, const std::string& clip,
                                                         bool loop) {
  const SkeletonData::Clip* c = data_ ? data_->FindAnimation(clip) : nullptr;
  if (!c) {
    Debug::LogWarning("Skeletal animation not found: " + clip);
    return nullptr;
  }
  auto e = std::make_shared<TrackEntry>();
  e->track_index = track;
  e->animation_name = c->name;
  e->animation_end = c->duration;
  e->loop = loop;
  return e;
}

std::shared_ptr<TrackEntry> SkeletonAnimationState::SetAnimation(int track, const std::string& clip,
                                                                 bool loop) {
  auto e = Make(track, clip, loop);
  if (!e) return nullptr;
  Track& t = tracks_[track];
  if (t.current) e->mix_duration = data_->GetMix(t.current->animation_name, e->animation_name);
  t.current = e;
  t.queue.clear();
  return e;
}

std::shared_ptr<TrackEntry> SkeletonAnimationState::AddAnimation(int track, const std::string& clip,
                                                                 bool loop, float delay) {
  auto e = Make(track, clip, loop);
  if (!e) return nullptr;
  Track& t = tracks_[track];
  std::shared_ptr<TrackEntry> last = !t.queue.empty() ? t.queue.back() : t.current;
  if (!last) {
    e->delay = std::max(delay, 0.0f);
    t.current = e;
    return e;
  }
  e->mix_duration = data_->GetMix(last->animation_name, e->animation_name);
  if (delay <= 0) {
    float d = last->animation_end;
    float base = last == t.current ? last->track_time : 0;
    // A delay of 0 or less counts from the end of the previous entry, or of its running loop, less
    // the mix. For a looping 2 s clip at 5 s with a 0.25 s mix: 2 * (1 + 2) - 0.25 = 5.75.
    if (d > 0) {
      if (last->loop)
        delay += d * (1 + std::floor(base / d));
      else
        delay += std::max(d, base);
      delay -= e->mix_duration;
    } else {
      delay += base;
    }
  }
  e->delay = std::max(delay, 0.0f);
  t.queue.push_back(e);
  return e;
}

std::shared_ptr<TrackEntry> SkeletonAnimationState::GetCurrent(int track) const {
  auto it = tracks_.find(track);
  return it != tracks_.end() ? it->second.current : nullptr;
}

void SkeletonAnimationState::ClearTrack(int track) {
  tracks_.erase(track);
}
void SkeletonAnimationState::ClearTracks() {
  tracks_.clear();
}

void SkeletonAnimationState::Update(float delta) {
  std::vector<std::shared_ptr<TrackEntry>> completed;
  float dt = delta * time_scale;
  for (auto& [index, t] : tracks_) {
    std::shared_ptr<TrackEntry> cur = t.current;
    if (!cur) continue;
    float step = dt * cur->time_scale;
    if (cur->delay > 0) {
      cur->delay -= step;
      if (cur->delay > 0) continue;
      // Time past the end of the delay is played: a 0.1 s delay and a 0.3 s step leave 0.2 s.
      step = -cur->delay;
      cur->delay = 0;
    }
    float last = cur->track_last;
    cur->track_time += step;
    float d = cur->animation_end;
    bool complete = false;
    if (cur->loop) {
      // A loop completes when the number of whole passes grows, as from 0.9 to 1.1 on a 1 s clip.
      // A negative `last`, set below for an entry that starts at exactly 0, would otherwise count
      // as a pass.
      complete = d > 0 ? last >= 0 && std::floor(cur->track_time / d) > std::floor(last / d)
                       : cur->track_time > last;
    } else {
      complete = cur->track_time >= d && last < d;
    }
    cur->track_last = cur->track_time;
    if (complete) completed.push_back(cur);
    // Hand over to queued entries whose start has come.
    while (!t.queue.empty() && t.current->track_time >= t.queue.front()->delay) {
      auto next = t.queue.front();
      t.queue.pop_front();
      float over = t.current->track_time - next->delay;
      next->delay = 0;
      next->track_time = over;
      next->track_last = over > 0 ? 0 : -1;
      t.current = next;
      float nd = next->animation_end;
      if (!next->loop && over >= nd && nd >= 0) {
        // Finished within the overshoot: reported now, and marked so that the next Update does not
        // report it again.
        next->track_last = over;
        completed.push_back(next);
      }
    }
  }
  // Raised after the loop, because a listener may set or clear tracks, which would upset the walk
  // over tracks_.
  for (auto& e : completed) Complete.Invoke(*e);
}

}  // namespace engine
