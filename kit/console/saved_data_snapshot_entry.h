#pragma once
// One row of the Saved Data tab: the snapshot's date and name, a load button
// (no confirmation) and a delete button (asks first).

#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "kit/console/confirmation_dialog_popup.h"
#include "kit/console/scoped_connection.h"
#include "kit/foundation/game_snapshots/game_snapshot.h"

namespace WimoWORKS {

class ContentSavedData;

class SavedDataSnapshotEntry : public engine::Component {
 public:
  engine::Ref<engine::Text> label;
  engine::Ref<ContentSavedData> content;
  std::optional<GameSnapshot> snapshot;
  engine::Ref<ConfirmationDialogPopup> confirmation_popup;
  // Authoring time.
  engine::Ref<engine::Button> load_button;
  engine::Ref<engine::Button> delete_button;

  SavedDataSnapshotEntry* Init(ContentSavedData* tab, const std::optional<GameSnapshot>& s);
  void UpdateUI();
  // "yyyy-MM-dd HH:mm:ss <name>", the name without '/' at its ends.
  static std::string GetFormattedLabel(const GameSnapshot& s);
  const std::optional<GameSnapshot>& GetSnapshot() const { return snapshot; }
  void OnClickLoad();
  void OnClickDelete();

  void Awake() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "SavedDataSnapshotEntry"; }

 private:
  ScopedConnection load_, delete_;
};

}  // namespace WimoWORKS
