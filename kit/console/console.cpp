/*
 * Runs the console's tabs: AddTab builds a content object and a navigation button, and a click on
 * the button shows that content and hides the other tabs. Button warnings are gathered into one
 * indicator by UpdateWarningImage, while HandleLog marks the button named "Logs". Tabs and buttons
 * sit in separate lists, so RemoveTab looks up each on its own.
 */
#include "kit/console/console.h"

#include <algorithm>

#include "engine/scene/instantiate.h"
#include "kit/console/content_text.h"

namespace WimoWORKS {

void Console::Awake() {
  menu_click_ = ScopedConnection::To(menu_button.get(), &engine::Button::onClick,
                                     [this] { ShowHideButtons(); });
  clear_click_ = ScopedConnection::To(clear_indicator_button.get(), &engine::Button::onClick,
                                      [this] { ClearIndicator(); });
  UpdateSizes();
  HideAllTabs();
  UpdateWarningImage();
}

void Console::OnDestroy() {
  links_.clear();
  menu_click_.Reset();
  clear_click_.Reset();
}

engine::SceneObject* Console::AddTab(const std::string& name,
                                     const std::shared_ptr<engine::Prefab>& tab_template) {
  if (!tab_template || !button_template) return nullptr;
  engine::SceneObject* tab =
      engine::Instantiate(*tab_template, tabs_area ? tabs_area->transform() : transform());
  if (!tab) return nullptr;
  tab->SetName("Tab-" + name);
  engine::SceneObject* button_object = engine::Instantiate(
      *button_template, navigation_menu ? navigation_menu->transform() : transform());
  ConsoleButton* button = button_object ? button_object->GetComponent<ConsoleButton>() : nullptr;
  if (!button) {
    // Both objects may already be in the scene here, so a failed AddTab takes them out again
    // before returning null.
    if (button_object) engine::DestroyImmediate(button_object);
    engine::DestroyImmediate(tab);
    return nullptr;
  }
  button->SetButtonText(name);
  button_object->SetName("Button-" + name);
  engine::Ref<engine::SceneObject> tab_ref(tab);
  ButtonLinks links;
  links.button = button;
  links.warning = ScopedConnection::To(button, &ConsoleButton::OnWarningImageUpdate,
                                       [this] { UpdateWarningImage(); });
  // The handler holds a Ref and tests it, because the tab can be destroyed while its button still
  // exists.
  links.click = ScopedConnection::To(button, &ConsoleButton::OnClick, [this, tab_ref] {
    if (tab_ref) ShowCustomTab(tab_ref.get());
  });
  links_.push_back(std::move(links));
  custom_tabs.push_back(tab);
  custom_tabs_buttons.push_back(button);
  button_object->SetActive(buttons_enabled);
  tab->SetActive(false);
  UpdateSizes();
  return tab;
}

void Console::DropLinks(ConsoleButton* button) {
  std::erase_if(links_, [button](const ButtonLinks& l) { return l.button.get() == button; });
}

void Console::RemoveTab(const std::string& name) {
  // The content object is found by its prefixed name, "Tab-Logs" for "Logs", but the button by the
  // plain name. Only the first match in each list is removed.
  const std::string tab_name = "Tab-" + name;
  auto tab = std::find_if(custom_tabs.begin(), custom_tabs.end(),
                          [&](const auto& t) { return t && t->name() == tab_name; });
  if (tab != custom_tabs.end()) {
    engine::SceneObject* o = tab->get();
    custom_tabs.erase(tab);
    engine::Destroy(o);
  }
  auto button = std::find_if(custom_tabs_buttons.begin(), custom_tabs_buttons.end(),
                             [&](const auto& b) { return b && b->buttonName == name; });
  if (button != custom_tabs_buttons.end()) {
    ConsoleButton* b = button->get();
    custom_tabs_buttons.erase(button);
    // The handlers go before the button is destroyed, and a cached Logs button is forgotten so
    // that the next lookup searches again.
    DropLinks(b);
    if (logsConsoleButton.get() == b) logsConsoleButton.reset();
    engine::Destroy(b->gameObject());
    UpdateSizes();
  }
}

ConsoleButton* Console::GetButtonForTab(const std::string& name) const {
  for (const auto& b : custom_tabs_buttons)
    if (b && b->buttonName == name) return b.get();
  return nullptr;
}

ConsoleButton* Console::LogsConsoleButton() {
  // A failed search is not remembered, so it is repeated on each call until a button named "Logs"
  // exists.
  if (!logsConsoleButton) logsConsoleButton = GetButtonForTab("Logs");
  return logsConsoleButton.get();
}

void Console::ShowCustomTab(engine::SceneObject* tab) {
  HideAllTabs();
  if (tab) tab->SetActive(true);
}

void Console::HideAllTabs() {
  for (const auto& t : custom_tabs)
    if (t) t->SetActive(false);
}

void Console::ShowHideButtons() {
  buttons_enabled = !buttons_enabled;
  for (const auto& b : custom_tabs_buttons)
    if (b) b->gameObject()->SetActive(buttons_enabled);
  // Hiding the menu also closes the open tab; showing it again opens none.
  if (!buttons_enabled) HideAllTabs();
}

void Console::UpdateSizes() {
  for (const auto& t : custom_tabs) {
    if (!t) continue;
    auto* rt = t->GetComponent<engine::RectTransform>();
    if (!rt) continue;
    // Only the right offset is kept. With anchors stretched over a parent 1080 units high, the tab
    // is 1080 - 96 - 50 = 934 high.
    rt->SetOffsetMax({rt->offsetMax().x, -96});
    rt->SetOffsetMin({0, 50});
  }
}

void Console::UpdateWarningImage() {
  if (!warningImage) return;
  warningImage->SetEnabled(false);
  for (const auto& b : custom_tabs_buttons) {
    if (!b || !b->WarningEnabled()) continue;
    warningImage->SetEnabled(true);
    warningImage->color = b->WarningColor();
    // The first button with an error settles the color. Without one the loop runs on, and the last
    // button with a warning decides.
    if (b->HasError()) break;
  }
}

void Console::ClearIndicator() {
  // Lets the next warning color the Logs button again. The buttons keep their own marks, so a
  // later UpdateWarningImage can turn the indicator back on.
  has_errors = false;
  if (warningImage) warningImage->SetEnabled(false);
}

void Console::LogVersion(const std::string& text) {
  if (content_versions) content_versions->AddLog(text, 0, -1);
}

void Console::HandleLog(const DebugLog& log, bool add_row) {
  if (!logsActive) return;
  if (log.type == engine::LogType::Error || log.type == engine::LogType::Exception) {
    has_errors = true;
    if (ConsoleButton* b = LogsConsoleButton()) {
      b->SetWarningColor(kErrorColor);
      b->SetWarningEnabled(true);
      b->SetHasError(true);
    }
  }
  // After an error, warnings leave the button's error color alone until ClearIndicator resets the
  // flag.
  if (!has_errors && log.type == engine::LogType::Warning) {
    if (ConsoleButton* b = LogsConsoleButton()) {
      b->SetWarningColor(kWarningColor);
      b->SetWarningEnabled(true);
      b->SetHasError(false);
    }
  }
  // The marks above are set even when the caller wants no row.
  if (add_row && content_logs) content_logs->AddLog(log);
}

}  // namespace WimoWORKS
