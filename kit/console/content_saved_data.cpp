/*
 * Shows the snapshots of one storage as sorted rows and passes create, reset and refresh requests
 * to GameSnapshotController. Creating, refreshing, deleting and logging in lead to
 * CreateSnapshotEntries, whose reply reaches Fill, which rebuilds the rows and calls Sort. The
 * entries list and the children of snapshots_group stand for the same rows and are cleared
 * together. Links made in Awake last until OnDestroy, while those made in OnEnable are dropped by
 * OnDisable, so a disabled tab ignores sort changes, messages and deletions.
 */
#include "kit/console/content_saved_data.h"

#include <algorithm>

#include "engine/core/routine.h"
#include "engine/scene/instantiate.h"
#include "kit/console/saved_data_text.h"
#include "kit/foundation/culture_info.h"

namespace WimoWORKS {

namespace {
engine::Routine ListLater(ContentSavedData* tab, float seconds) {
  co_await engine::RealtimeSeconds(seconds);
  tab->CreateSnapshotEntries();
}

engine::Color ToColor(const GameSnapshotController::Message::Color& c) {
  return engine::Color{c.r, c.g, c.b, c.a};
}
}  // namespace

void ContentSavedData::Awake() {
  entries.clear();
  for (auto* d : {sort_parameter_dropdown.get(), sort_order_dropdown.get()}) {
    if (!d) continue;
    // The position of each text must equal the enum value that Sort compares with: Name 0 and Date
    // 1, ASC 0 and DSC 1.
    d->AddOptions(d == sort_parameter_dropdown.get() ? std::vector<std::string>{"Name", "Date"}
                                                     : std::vector<std::string>{"ASC", "DSC"});
    // Index 1 selects Date and DSC, so the highest creation_date comes first. There are no rows to
    // sort yet, hence no notification.
    d->SetValueWithoutNotify(1);
  }
  refresh_ = ScopedConnection::To(refresh_entries_button.get(), &engine::Button::onClick,
                                  [this] { OnRefreshEntriesClicked(); });
  reset_ = ScopedConnection::To(reset_button.get(), &engine::Button::onClick,
                                [this] { OnResetClicked(); });
  create_ = ScopedConnection::To(create_button.get(), &engine::Button::onClick, [this] {
    if (create_snapshot_popup) create_snapshot_popup->gameObject()->SetActive(true);
  });
  if (create_snapshot_popup) {
    canceled_ =
        ScopedConnection::To(create_snapshot_popup.get(), &CreateSnapshotPopup::CanceledEvent,
                             [this] { create_snapshot_popup->gameObject()->SetActive(false); });
  }
  if (storage_type == SnapshotStorageType::Online) {
    if (login_screen) login_screen->Show();
    failed_ =
        ScopedConnection::To(GameSnapshotController::FailedCommunicatingWithServerEvent, [this] {
          SetInfoText("Failed communicating with server.", Message::Color{1, 0, 0, 1});
        });
    logged_in_ = ScopedConnection::To(login_screen.get(), &LoginForm::LoggedInEvent,
                                      [this] { CreateSnapshotEntries(); });
  }
}

void ContentSavedData::OnDestroy() {
  for (auto* c : {&failed_, &logged_in_, &refresh_, &reset_, &create_, &canceled_, &sort_parameter_,
                  &sort_order_, &confirmed_, &message_, &deleted_})
    c->Reset();
}

void ContentSavedData::OnEnable() {
  sort_parameter_ = ScopedConnection::To(
      sort_parameter_dropdown.get(), &engine::Dropdown::onValueChanged, [this](int) { Sort(); });
  sort_order_ = ScopedConnection::To(sort_order_dropdown.get(), &engine::Dropdown::onValueChanged,
                                     [this](int) { Sort(); });
  confirmed_ =
      ScopedConnection::To(create_snapshot_popup.get(), &CreateSnapshotPopup::ConfirmedEvent,
                           [this](const std::string& name) {
                             create_snapshot_popup->gameObject()->SetActive(false);
                             OnSaveSnapshot(name);
                           });
  message_ = ScopedConnection::To(GameSnapshotController::MessageEvent,
                                  [this](const Message& m) { OnReceivedMessage(m); });
  deleted_ = ScopedConnection::To(GameSnapshotController::OnSnapshotDeletedEvent,
                                  [this](const GameSnapshot& s) { OnSnapshotDeleted(s); });
  // An Online tab without a session token asks for nothing here. Its first list then comes from
  // the LoggedInEvent link made in Awake.
  if (storage_type != SnapshotStorageType::Online || GameSnapshotController::HasSessionToken())
    CreateSnapshotEntries();
}

void ContentSavedData::OnDisable() {
  DestroySnapshotEntries();
  sort_parameter_.Reset();
  sort_order_.Reset();
  confirmed_.Reset();
  message_.Reset();
  deleted_.Reset();
}

void ContentSavedData::CreateSnapshotEntries() {
  engine::Ref<ContentSavedData> self(this);
  // The tab may be destroyed before the reply comes, so the callback holds a Ref and checks it
  // instead of capturing this.
  GameSnapshotController::GetSnapshots(storage_type, [self](const auto& list) {
    if (ContentSavedData* tab = self.get()) tab->Fill(list);
  });
}

void ContentSavedData::Fill(const GameSnapshotController::SnapshotList& list) {
  // Clearing at the reply keeps the old rows visible during the wait. It also means that two
  // overlapping replies don't double the rows, as the later one replaces the earlier.
  DestroySnapshotEntries();
  if (!entry_template || !snapshots_group) return;
  for (const GameSnapshot& s : list) {
    engine::SceneObject* row = engine::Instantiate(*entry_template, snapshots_group->transform());
    auto* entry = row ? row->GetComponent<SavedDataSnapshotEntry>() : nullptr;
    if (!entry) continue;
    entries.emplace_back(entry->Init(this, s));
  }
  Sort();
}

void ContentSavedData::DestroySnapshotEntries() {
  entries.clear();
  if (!snapshots_group) return;
  engine::Transform* t = snapshots_group->transform();
  // Counts down because detaching a child shifts those after it. Counting up over A, B, C would
  // remove A, then C, and leave B.
  for (int i = t->childCount() - 1; i >= 0; --i) {
    engine::SceneObject* child = t->GetChild(i)->gameObject();
    // Detach at once so that a list filled in the same frame stands alone.
    child->SetActive(false);
    child->transform()->SetParent(nullptr);
    engine::Destroy(child);
  }
}

void ContentSavedData::Sort() {
  // A missing dropdown counts as 1, the same choice that Awake preselects.
  const int key = sort_parameter_dropdown ? sort_parameter_dropdown->value() : 1;
  const int order = sort_order_dropdown ? sort_order_dropdown->value() : 1;
  // The comparison dereferences the entry and its snapshot unchecked, so rows lacking either must
  // go first.
  std::erase_if(entries, [](const auto& e) { return !e || !e->snapshot; });
  const CultureInfo& culture = CultureInfo::CurrentCulture();
  auto less = [&](const engine::Ref<SavedDataSnapshotEntry>& x,
                  const engine::Ref<SavedDataSnapshotEntry>& y) {
    const GameSnapshot& a = *x->snapshot;
    const GameSnapshot& b = *y->snapshot;
    if (key == static_cast<int>(SortByParameter::Name)) return culture.Compare(a.name, b.name) < 0;
    return a.creation_date < b.creation_date;
  };
  // Descending order swaps the arguments instead of negating the result, since negation would rank
  // equal entries before each other, which std::stable_sort forbids. Equal keys keep their earlier
  // order both ways. Dates 10, 30, 20 become 30, 20, 10 under DSC.
  if (order == static_cast<int>(SortByOrder::ASC))
    std::stable_sort(entries.begin(), entries.end(), less);
  else
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const auto& x, const auto& y) { return less(y, x); });
  // Sorting moves just the list, so entry i gets sibling index i to bring the rows into the same
  // order.
  for (size_t i = 0; i < entries.size(); ++i)
    entries[i]->transform()->SetSiblingIndex(static_cast<int>(i));
}

void ContentSavedData::OnSaveSnapshot(const std::string& name) {
  // Cleared first, so that a message raised during CreateSnapshot stays visible.
  ResetInfoText();
  GameSnapshotController::CreateSnapshot(SavedDataText::Trim(name), storage_type);
  if (storage_type == SnapshotStorageType::Online) {
    engine::StartRoutine(this, ListLater(this, ONLINE_REFRESH_DELAY_SECONDS));
  } else {
    CreateSnapshotEntries();
  }
}

void ContentSavedData::OnResetClicked() {
  ResetInfoText();
  GameSnapshotController::ResetSavedData();
}

void ContentSavedData::OnRefreshEntriesClicked() {
  ResetInfoText();
  CreateSnapshotEntries();
}

void ContentSavedData::SetInfoText(const std::string& text, const Message::Color& color) {
  if (!info_text) return;
  info_text->color = ToColor(color);
  info_text->text = text;
}

void ContentSavedData::ResetInfoText() {
  if (info_text) info_text->text.clear();
}

void ContentSavedData::OnSnapshotDeleted(const GameSnapshot& snapshot) {
  // Snapshots of the other storage are not in this list, so their deletion is neither reported nor
  // followed by a new request.
  if (snapshot.storage_type != storage_type) return;
  SetInfoText("Deleted '" + snapshot.name + "' snapshot", Message::Color{0, 1, 0, 1});
  CreateSnapshotEntries();
}

void ContentSavedData::OnReceivedMessage(const Message& message) {
  SetInfoText(message.text, message.GetTextColor());
}

}  // namespace WimoWORKS
