/*
 * Turns the stored value into events, fill and text on each refresh. Completion takes two
 * refreshes: one draws the full bar and marks it done, the next raises the done event.
 */
#include "kit/foundation/intro/progress_bar.h"

#include <string>

namespace WimoWORKS {

void ProgressBar::Awake() {
  if (engine::SceneObject* o = gameObject()) {
    m_fillImage = o->GetComponent<IFillImage>();
    m_fillText = o->GetComponent<ITextLabel>();
  }
  m_value = 0;
  m_isDone = false;
}

void ProgressBar::Refresh() {
  // Handlers added after the bar is marked done are still called, on the next refresh, and then
  // dropped.
  if (m_isDone) {
    OnDoneEvent.Invoke();
    OnChangeEvent.Clear();
    OnDoneEvent.Clear();
    return;
  }
  // 0.996 shows as 99%, so 100% appears only at the full value.
  const int percent = static_cast<int>(m_value * 100.0f);  // cut toward zero
  OnChangeEvent.Invoke(static_cast<float>(percent));
  if (m_fillImage) m_fillImage->SetFillAmount(m_value);
  if (m_fillText) m_fillText->SetText(m_value > 1 ? " Done!" : std::to_string(percent) + "%");
  if (m_value >= 1) m_isDone = true;
}

}  // namespace WimoWORKS
