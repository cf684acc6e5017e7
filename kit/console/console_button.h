/*
 * Sits between the engine button and whoever listens to the tab. Awake links the button's click to
 * OnClickListener, which raises OnClick, and OnDestroy drops that link. The warning setters raise
 * OnWarningImageUpdate.
 */
#pragma once
// One tab button of the console frame: its label, the name of its tab and
// its own warning mark. Main thread.

#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "kit/console/scoped_connection.h"

namespace WimoWORKS {

class ConsoleButton : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> warningImage;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::RectTransform> rt;
  // Kept apart from the label, so ButtonText still returns the name when text is null.
  std::string buttonName;
  engine::Event<> OnClick;
  engine::Event<> OnWarningImageUpdate;

  const std::string& ButtonText() const { return buttonName; }
  void SetButtonText(const std::string& name);
  engine::Color WarningColor() const;
  void SetWarningColor(engine::Color c);
  bool WarningEnabled() const;
  void SetWarningEnabled(bool on);
  bool HasError() const { return has_error_; }
  // Raises no event, unlike the warning setters, so listeners of OnWarningImageUpdate don't learn
  // of this change by itself.
  void SetHasError(bool v) { has_error_ = v; }
  void OnClickListener() { OnClick.Invoke(); }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override { click_.Reset(); }
  const char* TypeName() const override { return "ConsoleButton"; }

 private:
  bool has_error_ = false;
  ScopedConnection click_;
};

}  // namespace WimoWORKS
