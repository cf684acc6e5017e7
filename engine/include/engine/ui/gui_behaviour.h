#pragma once
// Mixed into a Component to draw with the immediate-mode GUI: OnGUI runs in
// the last pass of every frame (after the cameras and canvases) while the
// component is active and enabled, twice: first to lay out (GUI::pass() is
// Layout, nothing is drawn and buttons return false), then to draw (Repaint).
// Components run in creation order.

namespace engine {

class UiSystem;

class GuiBehaviour {
 public:
  GuiBehaviour();
  virtual ~GuiBehaviour();
  GuiBehaviour(const GuiBehaviour&) = delete;
  GuiBehaviour& operator=(const GuiBehaviour&) = delete;
  virtual void OnGUI() = 0;

 private:
  UiSystem* system_ = nullptr;
};

}  // namespace engine
