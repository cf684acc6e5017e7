#pragma once

#include <memory>

#include "engine/animation/skeleton_data.h"
#include "engine/core/math.h"

namespace engine {

// The posed instance of skeleton data; only its colour (alpha) is drawn.
class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<SkeletonData> d) : data(std::move(d)) {}
  std::shared_ptr<SkeletonData> data;
  Color color = Color::white();
  float a() const { return color.a; }
  void SetA(float alpha) { color.a = alpha; }
};

}  // namespace engine
