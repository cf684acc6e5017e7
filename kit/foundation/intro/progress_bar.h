#pragma once
// The intro's progress bar. Each frame it raises its change event with the
// whole-number percentage, drives the fill image and the text on its own
// object (when there are any) and, on the refresh after its value reached
// 1, raises its done event once and drops every handler. Main thread.

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "kit/foundation/intro/i_fill_image.h"
#include "kit/foundation/intro/i_text_label.h"

namespace WimoWORKS {

class ProgressBar : public engine::Component {
 public:
  using ValueChange = engine::Event<float>;
  using ProgressDone = engine::Event<>;

  float Value() const { return m_value; }
  void SetValue(float value) { m_value = value; }
  engine::EventHandle OnChange(ValueChange::Handler h) { return OnChangeEvent.Add(std::move(h)); }
  engine::EventHandle OnDone(ProgressDone::Handler h) { return OnDoneEvent.Add(std::move(h)); }
  bool isDone() const { return m_isDone; }

  void Refresh();

  void Awake() override;
  void Update() override { Refresh(); }
  const char* TypeName() const override { return "ProgressBar"; }

  IFillImage* m_fillImage = nullptr;
  ITextLabel* m_fillText = nullptr;
  float m_value = 0;
  bool m_isDone = false;
  ValueChange OnChangeEvent;
  ProgressDone OnDoneEvent;
};

}  // namespace WimoWORKS
