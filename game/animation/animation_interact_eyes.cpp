/*
 * Moves a position offset towards a target taken from the pointer. SetInitValues stores the start
 * position and the reach, which UpdateTarget needs to turn a pointer move into a clamped offset.
 * PlayCurrentFrame then closes part of the remaining gap each frame, even while the pointer rests.
 */
#include "game/animation/animation_interact_eyes.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace game {

void Animation_interact_eyes::SetInitValues() {
  m_settings->SetRepeat(0);
  m_startPosition = mainTransform() ? mainTransform()->position() : engine::Vector3();
  m_targetPosition = {};
  m_mousePosition = {};
  m_amountDivided = m_settings->m_amount / 1000.0f;
}

void Animation_interact_eyes::UpdateTarget() {
  const engine::Vector3 pointer = engine::Input::mousePosition();
  if ((pointer - m_mousePosition).sqrMagnitude() < 1e-10f) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  // Stored only once a camera is found, so a move made without one is tried again next frame.
  m_mousePosition = pointer;
  const engine::Vector3 w = cam->ScreenToWorldPoint(pointer);
  const float a = m_amountDivided;
  // Each axis is clamped alone, so the reach is a square: amount 50 allows 0.05 each way.
  m_targetPosition = {std::clamp(w.x - m_startPosition.x, -a, a),
                      std::clamp(w.y - m_startPosition.y, -a, a), 0};
}

void Animation_interact_eyes::PlayCurrentFrame(float /*_deltaTime*/) {
  UpdateTarget();
  // Speed 25 closes a quarter of the gap, so 0.04 becomes 0.03 after one frame.
  const float k = std::clamp(m_settings->m_speed / 100.0f, 0.0f, 1.0f);
  const engine::Vector3 p = m_progress.position();
  m_progress.SetPosition(p + (m_targetPosition - p) * k);
}

}  // namespace game
