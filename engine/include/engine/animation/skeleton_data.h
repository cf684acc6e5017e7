#pragma once
// Skeletal animation data stand-in: the ordered clips with their durations,
// mix times between clips and the bounds of the drawing. Loaded from JSON:
//   {"animations": [{"name": "idle", "duration": 1.2}, ...],
//    "default_mix": 0.2, "mixes": [{"from": "a", "to": "b", "duration": 0.1}],
//    "bounds": [x, y, width, height]}

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/asset.h"

namespace engine {

class SkeletonData : public Asset {
 public:
  struct Clip {
    std::string name;
    float duration = 0;
  };
  std::vector<Clip> animations;
  float default_mix = 0.2f;
  Rect bounds{-0.5f, -0.5f, 1, 1};  // local units

  const Clip* FindAnimation(const std::string& clip) const;
  void SetMix(const std::string& from, const std::string& to, float duration);
  float GetMix(const std::string& from, const std::string& to) const;

  static std::shared_ptr<SkeletonData> FromJson(const std::string& text, const std::string& name,
                                                std::string* error);

 private:
  std::map<std::pair<std::string, std::string>, float> mixes_;
};

}  // namespace engine
