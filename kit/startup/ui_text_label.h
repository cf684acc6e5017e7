#pragma once
// Lets a progress bar write into an interface Text: the text goes to the
// target (this object's Text when no target is set). Main thread.

#include <string>

#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "kit/foundation/intro/i_text_label.h"

namespace WimoWORKS {

class UiTextLabel : public engine::Component, public ITextLabel {
 public:
  engine::Ref<engine::Text> target;
  void SetText(const std::string& text) override;
  const char* TypeName() const override { return "UiTextLabel"; }
};

}  // namespace WimoWORKS
