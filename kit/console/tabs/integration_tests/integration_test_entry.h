#pragma once
// One entry of the "Integration tests" page: shows the first line of its
// report text (cut at 100 characters) and the whole text when tapped. An
// entry keeps its open or closed state when its text is refreshed.
// Main thread.

#include <string>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "kit/console/scoped_connection.h"

namespace WimoWORKS {

class IntegrationTestEntry : public engine::Component {
 public:
  static constexpr size_t kShortLength = 100;
  static constexpr float kHeightPadding = 8;

  // Authoring time.
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> text;  // renders the colour markup
  engine::Ref<engine::RectTransform> rt;

  std::string fullText;
  bool showFull = false;

  const std::string& TestName() const { return testName_; }
  // Shows a new entry text; the height is left as it is.
  void Init(const std::string& value);
  void Toggle();

  void Start() override { UpdateHeight(); }
  void OnDestroy() override { click_.Reset(); }
  const char* TypeName() const override { return "IntegrationTestEntry"; }

 private:
  void UpdateHeight();
  std::string testName_;
  ScopedConnection click_;
};

}  // namespace WimoWORKS
