#pragma once
// One pose contribution (alpha, rotation, frame, position, scale, mask) and
// the set of properties a setter has written since the last Reset. The
// controller sums only the affected properties of each slot.

#include <array>
#include <cstdint>

#include "engine/core/math.h"

namespace game {

class AnimationData {
 public:
  enum class Property : int32_t {
    ALPHA = 0,
    ROTATION = 1,
    POSITION = 2,
    SCALE = 3,
    FRAME = 4,
    MASK = 5
  };
  static constexpr int kPropertyCount = 6;

  AnimationData() { Reset(); }

  // Every property unaffected; alpha 1, everything else zero.
  void Reset();
  bool PropertyIsAffected(Property _property) const {
    return m_propertiesAffected[static_cast<int>(_property)];
  }

  float alpha() const { return m_alpha; }
  void SetAlpha(float v) {
    m_alpha = v;
    Mark(Property::ALPHA);
  }
  float rotation() const { return m_rotation; }
  void SetRotation(float v) {
    m_rotation = v;
    Mark(Property::ROTATION);
  }
  int32_t frame() const { return m_frame; }
  void SetFrame(int32_t v) {
    m_frame = v;
    Mark(Property::FRAME);
  }
  engine::Vector3 position() const { return m_position; }
  void SetPosition(engine::Vector3 v) {
    m_position = v;
    Mark(Property::POSITION);
  }
  engine::Vector3 scale() const { return m_scale; }
  void SetScale(engine::Vector3 v) {
    m_scale = v;
    Mark(Property::SCALE);
  }
  engine::Rect mask() const { return m_mask; }
  void SetMask(engine::Rect v) {
    m_mask = v;
    Mark(Property::MASK);
  }

  float m_alpha = 1;
  float m_rotation = 0;  // degrees about z
  int32_t m_frame = 0;
  engine::Vector3 m_position;
  engine::Vector3 m_scale;  // offset added to the base scale
  engine::Rect m_mask;
  // Indexed by Property.
  std::array<bool, kPropertyCount> m_propertiesAffected{};

 private:
  void Mark(Property p) { m_propertiesAffected[static_cast<int>(p)] = true; }
};

}  // namespace game
