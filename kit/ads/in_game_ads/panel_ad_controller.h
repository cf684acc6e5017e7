#pragma once
// Shows the "start_panel" ad when its scene starts, retrying each frame until
// a panel is ready, and hides panel ads when its object goes. Once a show was
// asked for it never asks again, whether or not the network showed it.
// Main thread.

#include "engine/core/object.h"
#include "engine/scene/field_table.h"

class PanelAdController : public engine::Component {
 public:
  static constexpr int STATE_DISABLED = 0;
  static constexpr int STATE_WAITING = 1;
  static constexpr int STATE_SHOWING = 2;

  bool animationOnClose = false;  // hide panels with their close animation
  bool autoShow = true;
  bool autoClose = true;
  int state = STATE_DISABLED;
  bool printLogs = false;

  void Show();
  void Hide();

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "PanelAdController"; }

  static engine::FieldTable<PanelAdController> Fields();
};
