/*
 * Binds one snapshot to a row's label and its two buttons. Awake connects the clicks, and Init
 * supplies the snapshot and the dialog, then refreshes the label. Until Init has provided a
 * snapshot, both click handlers do nothing.
 */
#include "kit/console/saved_data_snapshot_entry.h"

#include <chrono>
#include <cstdio>

#include "kit/console/content_saved_data.h"
#include "kit/foundation/game_snapshots/game_snapshot_controller.h"

namespace WimoWORKS {

void SavedDataSnapshotEntry::Awake() {
  load_ =
      ScopedConnection::To(load_button.get(), &engine::Button::onClick, [this] { OnClickLoad(); });
  delete_ = ScopedConnection::To(delete_button.get(), &engine::Button::onClick,
                                 [this] { OnClickDelete(); });
}

// The connected lambdas capture this, so both connections are dropped when the component goes.
void SavedDataSnapshotEntry::OnDestroy() {
  load_.Reset();
  delete_.Reset();
}

SavedDataSnapshotEntry* SavedDataSnapshotEntry::Init(ContentSavedData* tab,
                                                     const std::optional<GameSnapshot>& s) {
  content = engine::Ref<ContentSavedData>(tab);
  snapshot = s;
  // Without a tab there is no dialog, and OnClickDelete then does nothing, while loading still
  // works.
  confirmation_popup = tab ? engine::Ref<ConfirmationDialogPopup>(tab->GetPopup())
                           : engine::Ref<ConfirmationDialogPopup>();
  UpdateUI();
  return this;
}

void SavedDataSnapshotEntry::UpdateUI() {
  if (!label) return;
  label->text = snapshot ? GetFormattedLabel(*snapshot)
                         : "Failed loading entry. Provided snapshot data is null.";
}

std::string SavedDataSnapshotEntry::GetFormattedLabel(const GameSnapshot& s) {
  using namespace std::chrono;
  // Rounding down instead of toward zero keeps times before the epoch on the right day and the
  // time of day non-negative. No time zone is applied.
  const auto secs = floor<seconds>(s.creation_date);
  const auto day = floor<days>(secs);
  const year_month_day ymd{day};
  const hh_mm_ss<seconds> tod{secs - day};
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02u-%02u %02ld:%02ld:%02ld", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<long>(tod.hours().count()), static_cast<long>(tod.minutes().count()),
                static_cast<long>(tod.seconds().count()));
  std::string name = s.name;
  const size_t b = name.find_first_not_of('/');
  // "//a/b/" becomes "a/b", inner slashes staying. A name made only of slashes finds no start and
  // becomes empty.
  name =
      b == std::string::npos ? std::string() : name.substr(b, name.find_last_not_of('/') - b + 1);
  return std::string(date) + " " + name;
}

void SavedDataSnapshotEntry::OnClickLoad() {
  if (snapshot) GameSnapshotController::Load(*snapshot);
}

void SavedDataSnapshotEntry::OnClickDelete() {
  if (!snapshot || !confirmation_popup) return;
  // The dialog's callback holds its own copy, so it removes the snapshot that was asked about even
  // if this row has since been given another or destroyed.
  const GameSnapshot s = *snapshot;
  confirmation_popup->Present("Delete '" + s.name + "' snapshot?", "Cancel", "Delete", nullptr,
                              [s] { GameSnapshotController::RemoveSnapshot(s); });
}

}  // namespace WimoWORKS
