#pragma once
// The frame of the developer console: a row of tab buttons, the area in
// which one tab at a time is shown, and a warning indicator that follows
// the buttons' marks. It creates and removes tabs by name and routes
// captured log messages to the Logs tab. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/prefab.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "kit/console/console_button.h"
#include "kit/console/debug_log.h"
#include "kit/console/scoped_connection.h"

namespace WimoWORKS {

class ContentText;
class ContentSDKDebugging;

class Console : public engine::Component {
 public:
  // Authoring time.
  engine::Ref<engine::Image> warningImage;
  engine::Ref<engine::RectTransform> navigation_menu;
  engine::Ref<engine::RectTransform> tabs_area;
  std::shared_ptr<engine::Prefab> button_template;  // a ConsoleButton
  // Controls wired to ShowHideButtons and ClearIndicator.
  engine::Ref<engine::Button> menu_button;
  engine::Ref<engine::Button> clear_indicator_button;

  // The content components of the default tabs, filled by the console. The
  // kinds that live in higher modules are kept as plain components.
  engine::Ref<engine::Component> content_ads;
  engine::Ref<ContentText> content_versions;
  engine::Ref<ContentText> content_logs;
  engine::Ref<engine::Component> content_stats;
  engine::Ref<ContentSDKDebugging> content_sdk_debugging;
  engine::Ref<ContentText> content_sdk_debugging_logs;
  engine::Ref<engine::Component> content_integration_tests;
  engine::Ref<engine::Component> content_saved_data;
  engine::Ref<engine::Component> content_general;
  engine::Ref<engine::Component> content_ab;

  std::vector<engine::Ref<ConsoleButton>> custom_tabs_buttons;
  std::vector<engine::Ref<engine::SceneObject>> custom_tabs;
  bool logsActive = true;
  bool buttons_enabled = false;
  bool has_errors = false;

  static constexpr engine::Color kErrorColor{1, 0, 0, 1};
  static constexpr engine::Color kWarningColor{1, 0.92156863f, 0.015686275f, 1};

  // A copy of the template under the tab area, named "Tab-" + name, with its
  // button; null without a template.
  engine::SceneObject* AddTab(const std::string& name,
                              const std::shared_ptr<engine::Prefab>& tab_template);
  void RemoveTab(const std::string& name);
  ConsoleButton* GetButtonForTab(const std::string& name) const;
  ConsoleButton* LogsConsoleButton();
  void ShowCustomTab(engine::SceneObject* tab);
  void HideAllTabs();
  void ShowHideButtons();
  void UpdateSizes();
  void UpdateWarningImage();
  void ClearIndicator();
  void LogVersion(const std::string& text);
  // Without `add_row` the message only marks the Logs button.
  void HandleLog(const DebugLog& log, bool add_row = true);

  void Awake() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "Console"; }

 private:
  struct ButtonLinks {
    engine::Ref<ConsoleButton> button;
    ScopedConnection warning;
    ScopedConnection click;
  };
  void DropLinks(ConsoleButton* button);
  std::vector<ButtonLinks> links_;
  engine::Ref<ConsoleButton> logsConsoleButton;
  ScopedConnection menu_click_;
  ScopedConnection clear_click_;
};

}  // namespace WimoWORKS
