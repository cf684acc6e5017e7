/*
 * Evaluates a damped cosine through pose_math; at time 0 with offset_x 0 it returns height +
 * offset_y.
 */
#include "game/animation/math_helper.h"

#include "game/animation/pose_math.h"

namespace game {

float MathHelper::CosDecreasing(float _time, float _height, float _width, float _offset_x,
                                float _offset_y) {
  return pose_math::Exp(-_time) * _height *
             pose_math::Cos(_width * pose_math::kPi * _time + _offset_x) +
         _offset_y;
}

}  // namespace game
