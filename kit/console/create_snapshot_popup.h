#pragma once
// The dialog in which a new snapshot's name is typed. It only raises its two
// events; whoever shows it also hides it. Confirm is pressable only while the
// text is a name the snapshots accept, so ConfirmedEvent never carries an
// invalid one. The text stays between showings.

#include <set>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "kit/console/scoped_connection.h"

namespace WimoWORKS {

class CreateSnapshotPopup : public engine::Component {
 public:
  engine::Event<const std::string&> ConfirmedEvent;
  engine::Event<> CanceledEvent;
  static const std::set<char>& invalid_chars();
  engine::Ref<engine::Button> cancel_button;
  engine::Ref<engine::Button> confirm_button;
  engine::Ref<engine::InputField> input_field;
  std::string input_text;

  void OnConfirmed();
  void OnCanceled();
  void OnInputChanged(const std::string& text);
  // Not empty or blank, none of invalid_chars, and not "." or ".." once trimmed.
  static bool ValidateInput(std::string_view text);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  const char* TypeName() const override { return "CreateSnapshotPopup"; }

 private:
  ScopedConnection cancel_, confirm_, changed_;
};

}  // namespace WimoWORKS
