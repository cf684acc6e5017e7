#pragma once
// The console's "Saved Data" tab: lists, creates, loads and deletes game
// snapshots on the device (Local) or on the saved-data manager (Online), and
// resets the saved data. An Online tab shows its login form once, at its
// creation, and lists nothing until a login has succeeded. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/prefab.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "kit/console/confirmation_dialog_popup.h"
#include "kit/console/create_snapshot_popup.h"
#include "kit/console/login_form.h"
#include "kit/console/saved_data_snapshot_entry.h"
#include "kit/console/scoped_connection.h"
#include "kit/foundation/game_snapshots/game_snapshot_controller.h"

namespace WimoWORKS {

class ContentSavedData : public engine::Component {
 public:
  using Message = GameSnapshotController::Message;
  enum class SortByParameter { Name = 0, Date = 1 };
  enum class SortByOrder { ASC = 0, DSC = 1 };
  // How long an Online tab waits after an upload before it lists again.
  static constexpr float ONLINE_REFRESH_DELAY_SECONDS = 1.0f;

  SnapshotStorageType storage_type = SnapshotStorageType::Local;
  std::shared_ptr<engine::Prefab> entry_template;  // a SavedDataSnapshotEntry row
  engine::Ref<ConfirmationDialogPopup> popup;
  engine::Ref<engine::Text> info_text;
  engine::Ref<engine::SceneObject> snapshots_group;
  engine::Ref<CreateSnapshotPopup> create_snapshot_popup;
  engine::Ref<engine::Dropdown> sort_parameter_dropdown;
  engine::Ref<engine::Dropdown> sort_order_dropdown;
  engine::Ref<engine::Button> refresh_entries_button;
  engine::Ref<LoginForm> login_screen;
  std::vector<engine::Ref<SavedDataSnapshotEntry>> entries;
  // Authoring time: the reset button and the button that opens the name dialog.
  engine::Ref<engine::Button> reset_button;
  engine::Ref<engine::Button> create_button;

  void CreateSnapshotEntries();
  void DestroySnapshotEntries();
  void Sort();
  void OnSortByChanged() { Sort(); }
  void OnSaveSnapshot(const std::string& name);
  void OnResetClicked();
  void OnRefreshEntriesClicked();
  void SetInfoText(const std::string& text, const Message::Color& color);
  void ResetInfoText();
  void OnSnapshotDeleted(const GameSnapshot& snapshot);
  void OnReceivedMessage(const Message& message);
  ConfirmationDialogPopup* GetPopup() const { return popup.get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "ContentSavedData"; }

 private:
  void Fill(const GameSnapshotController::SnapshotList& list);
  ScopedConnection failed_, logged_in_, refresh_, reset_, create_, canceled_;
  ScopedConnection sort_parameter_, sort_order_, confirmed_, message_, deleted_;
};

}  // namespace WimoWORKS
