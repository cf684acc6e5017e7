/*
 * Holds a skeleton's clips, its bounds and the mix times between clips, read from JSON. Clips are
 * looked up by name, and a pair without a mix time of its own gets default_mix. FromJson returns
 * null with a reason for broken clips or bounds, but passes over a broken mix.
 */
#include "engine/animation/skeleton_data.h"

#include <nlohmann/json.hpp>

namespace engine {

const SkeletonData::Clip* SkeletonData::FindAnimation(const std::string& clip) const {
  for (auto& c : animations)
    if (c.name == clip) return &c;
  return nullptr;
}

void SkeletonData::SetMix(const std::string& from, const std::string& to, float duration) {
  // The pair is ordered: a mix from walk to run says nothing of run to walk. Setting it again
  // replaces it.
  mixes_[{from, to}] = duration;
}

float SkeletonData::GetMix(const std::string& from, const std::string& to) const {
  auto it = mixes_.find({from, to});
  return it != mixes_.end() ? it->second : default_mix;
}

std::shared_ptr<SkeletonData> SkeletonData::FromJson(const std::string& text,
                                                     const std::string& name, std::string* error) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  auto fail = [&](const std::string& why) {
    if (error) *error = name + ": " + why;
    return nullptr;
  };
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  auto d = std::make_shared<SkeletonData>();
  d->SetName(name);
  if (!j.contains("animations") || !j["animations"].is_array()) return fail("no animations");
  for (auto& a : j["animations"]) {
    // A duration of 0 is accepted; SkeletonAnimationState has its own branches for such clips.
    if (!a.is_object() || !a.contains("name") || !a["name"].is_string() ||
        !a.contains("duration") || !a["duration"].is_number() || a["duration"].get<double>() < 0)
      return fail("an animation needs a name and a duration");
    d->animations.push_back({a["name"].get<std::string>(), a["duration"].get<float>()});
  }
  if (j.contains("default_mix") && j["default_mix"].is_number()) d->default_mix = j["default_mix"];
  if (j.contains("mixes") && j["mixes"].is_array())
    for (auto& m : j["mixes"])
      if (m.is_object() && m.value("from", nlohmann::json()).is_string() &&
          m.value("to", nlohmann::json()).is_string() &&
          m.value("duration", nlohmann::json()).is_number())
        d->SetMix(m["from"], m["to"], m["duration"]);
  // Absent bounds keep the default, but a `bounds` key that is present must be well formed; even
  // null is refused.
  if (j.contains("bounds")) {
    auto& b = j["bounds"];
    if (!b.is_array() || b.size() != 4 || !b[0].is_number() || !b[1].is_number() ||
        !b[2].is_number() || !b[3].is_number())
      return fail("bounds must be [x, y, width, height]");
    d->bounds = Rect(b[0], b[1], b[2], b[3]);
  }
  return d;
}

}  // namespace engine
