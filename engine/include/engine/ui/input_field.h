#pragma once
// A one-line text field. Pressing it focuses it; while focused it takes the
// typed text (TextInput) and the backspace key, raising `onValueChanged`
// with the new text on each change. Return, or pressing anywhere else, ends
// the edit: the field loses focus and `onEndEdit` is raised with the text.
// A Password field shows `asteriskChar` for every character; `textComponent`
// shows the text (never as markup) and `placeholder` is shown while it is
// empty. `characterLimit` > 0 caps the number of characters.

#include <string>

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class ContentType { Standard = 0, Password = 7 };

class InputField : public Selectable {
 public:
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  ContentType contentType = ContentType::Standard;
  char asteriskChar = '*';
  int characterLimit = 0;
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& t);
  void SetTextWithoutNotify(const std::string& t);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  // What textComponent shows.
  std::string DisplayText() const;

  void OnPointerClick(const PointerEventData&) override;
  void OnSelect() override { ActivateInputField(); }
  void OnDeselect() override { DeactivateInputField(); }
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  const char* TypeName() const override { return "InputField"; }

 private:
  std::string Limited(const std::string& t) const;
  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
