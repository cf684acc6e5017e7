#pragma once
// A drop-down list of options. A click opens the list (over everything on
// the canvas, with a blocker behind it that closes it); a click on an item
// picks it. `value` is the picked index, kept within the options;
// `onValueChanged` is raised when it changes through SetValue or a pick,
// never through SetValueWithoutNotify. `captionText` shows the picked text.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine {

struct OptionData {
  std::string text;
  std::shared_ptr<Sprite> image;
  bool operator==(const OptionData&) const = default;
};

class Dropdown : public Selectable {
 public:
  std::vector<OptionData> options;
  Ref<Text> captionText;
  UiEvent<int> onValueChanged;
  float itemHeight = 30.0f;
  int itemFontSize = 14;
  Color listColor{1, 1, 1, 1};
  Color itemTextColor{0.2f, 0.2f, 0.2f, 1};

  int value() const { return value_; }
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  void RefreshShownValue();

  bool expanded() const { return static_cast<bool>(list_); }
  void Show();
  void Hide();

  void Start() override { RefreshShownValue(); }
  void OnPointerClick(const PointerEventData&) override;
  void OnDisable() override;
  const char* TypeName() const override { return "Dropdown"; }

 private:
  void Set(int v, bool notify);
  int value_ = 0;
  Ref<SceneObject> list_, blocker_;
};

}  // namespace engine
