#pragma once
// Small numeric helpers of the animation kinds.

namespace game {

class MathHelper {
 public:
  // A damped cosine: e^-time * height * cos(width * pi * time + offset_x) + offset_y.
  static float CosDecreasing(float _time, float _height, float _width, float _offset_x,
                             float _offset_y);
};

}  // namespace game
