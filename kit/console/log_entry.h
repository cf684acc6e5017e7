#pragma once
// One row of a console list: shows the first line of its text (cut at 100
// characters), toggles to the whole text when tapped, counts repeats and
// copies its text to the clipboard. Main thread.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "kit/console/scoped_connection.h"

namespace WimoWORKS {

class LogEntry : public engine::Component {
 public:
  static constexpr size_t kShortLength = 100;
  static constexpr float kPortraitWidthFactor = 0.7f;
  static constexpr int kPortraitFontSize = 12;

  // Every live row of every list, in creation order.
  static inline std::vector<LogEntry*> instances;
  static void Reset() { instances.clear(); }

  engine::Ref<engine::Button> button;
  engine::Ref<engine::Button> copy_button;
  engine::Ref<engine::Text> copy_button_text;
  engine::Ref<engine::Text> counter_text;
  engine::Ref<engine::RectTransform> rt;
  engine::Ref<engine::Text> text;

  std::string full_text;
  bool is_debug_log = false;
  std::string short_text;
  bool show_full = false;
  int counter = 1;

  ~LogEntry() override;
  void Init(const std::string& value, engine::Color color);
  void Init(const std::string& value) { Init(value, engine::Color::white()); }
  void IncreaseCounter();
  void UpdateText(const std::string& value);
  void CopyToClipboard();
  void ToggleText();

  // The height follows the text once the row has started; it is set late in
  // the frame, so rows that the list cuts in the same frame never lay out
  // their text.
  void Start() override { height_pending_ = true; }
  void LateUpdate() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "LogEntry"; }

 private:
  void UpdateHeight();
  void Unregister();
  ScopedConnection click_;
  ScopedConnection copy_click_;
  bool height_pending_ = false;
};

}  // namespace WimoWORKS
