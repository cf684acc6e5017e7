/*
 * Restores a saved decorate or dress-up scene, wires its buttons and writes the placement back at
 * the end. Start fills purchaseList and selectedItemList with record texts from saved data;
 * RemoveLocks and AutoAddItems then parse those texts and match them to menu cells, so both must
 * follow the loading. TakePhoto and CloseGallery swap the album and its back button against the
 * photo button. SavePlayerDecorateData rebuilds selectedItemList from the items in the scene
 * before the base end sequence takes over.
 */
#include "game/templates/template45.h"

#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "game/activities/category_controller.h"
#include "game/activities/decorate_item.h"
#include "game/activities/saved_item_lists.h"
#include "game/activities/scroll_view.h"
#include "game/activities/scroll_view_item.h"
#include "kit/ads/ad_services.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace game {

namespace {

using engine::SceneObject;

PlayObj* PlayObjOf(const char* name) {
  SceneObject* o = SceneObject::Find(name);
  return o ? o->GetComponent<PlayObj>() : nullptr;
}

// AutoAddItems collects its lists with this because it has to reach those on inactive objects too.
template <typename T>
std::vector<T*> Everywhere() {
  std::vector<T*> out;
  for (SceneObject* o : SceneObject::All(true))
    for (T* c : o->GetComponents<T>()) out.push_back(c);
  return out;
}

}  // namespace

bool Template45::KitEntryExists() {
  return SceneObject::Find("WimoWORKS") != nullptr;
}

void Template45::Awake() {
  Template45Base::Awake();
  SceneObject* bin = SceneObject::Find("bin_obj");
  if (!bin) return;
  binObj = bin->GetComponent<PlayObj>();
  binObjRenderer = bin->GetComponent<engine::SpriteRenderer>();
  // Hidden until ShowBin(true), as the bin is wanted only during a drag.
  if (engine::SpriteRenderer* r = binObjRenderer.get()) r->SetEnabled(false);
  binCollider = bin->GetComponent<engine::PolygonCollider2D>();
  if (!bin->GetComponent<engine::AudioSource>()) {
    auto* source = bin->AddComponent<engine::AudioSource>();
    // The source is added in code, so it is told here to stay silent until something plays it.
    source->play_on_awake = false;
  }
}

void Template45::Start() {
  Template45Base::Start();
  purchaseList.clear();
  selectedItemList.clear();
  // Asked once and used for both lists: without the kit's entry object they stay empty and the
  // scene starts with nothing restored.
  const bool kit = KitEntryExists();
  const std::string bought = SavedItemLists::PurchasedItemsKey(sceneID);
  if (kit && WimoWORKS::SavedData::HasKey(bought))
    for (std::string& r :
         SavedItemLists::ReadPurchasedItems(WimoWORKS::SavedData::GetString(bought)))
      purchaseList.push_back(std::move(r));
  RemoveLocks();
  if (saveProgress) {
    const std::string used = SavedItemLists::UsedItemsKey(sceneID);
    if (kit && WimoWORKS::SavedData::HasKey(used)) {
      const std::string value = WimoWORKS::SavedData::GetString(used);
      if (!value.empty())
        for (std::string& r : SavedItemLists::ReadUsedItems(value))
          selectedItemList.push_back(std::move(r));
    }
    AutoAddItems();
  }
  const engine::Ref<Template45> self(this);
  if (PlayObj* next = PlayObjOf("btn_next"))
    next->onClick = [self] {
      if (self) self->OnNextButtonCLick();
    };
  photoGallery = SceneObject::FindObjectOfType<PhotoGallery>();
  if (PhotoGallery* album = photoGallery.get()) album->gameObject()->SetActive(false);
  if (PlayObj* take = PlayObjOf("btn_take_photo")) {
    btnTakePhoto = take;
    take->onClick = [self] {
      if (self) self->TakePhoto();
    };
  }
  if (PlayObj* back = PlayObjOf("btn_back")) {
    btnBack = back;
    back->onClick = [self] {
      if (self) self->CloseGallery();
    };
    // Back belongs to the open album; TakePhoto switches it on again.
    back->gameObject()->SetActive(false);
  }
  for (DecorateItem* d : SceneObject::FindObjectsOfType<DecorateItem>())
    d->canFollowMouse = !dressupMode;
  if (!dressupMode) showRemoveBtn = false;
  WimoWORKS::AdServices::HidePanelAd(true);
}

// Parses the texts before searching the scene, so with no readable purchase the search is saved. A
// text that FromText rejects is passed over. Index and category must both agree, since an index
// alone does not tell the category.
void Template45::RemoveLocks() {
  std::vector<Template45Purchase> bought;
  for (const std::string& text : purchaseList) {
    Template45Purchase p;
    if (Template45Purchase::FromText(text, p)) bought.push_back(p);
  }
  if (bought.empty()) return;
  for (ScrollViewItem* cell : SceneObject::FindObjectsOfType<ScrollViewItem>())
    for (const Template45Purchase& p : bought)
      if (p.item_index == cell->itemID && p.category == cell->Category()) cell->RemoveLock(false);
}

void Template45::AutoAddItems() {
  ScrollView* menu = SceneObject::FindObjectOfType<ScrollView>();
  std::vector<Template45Item> records;
  for (const std::string& text : selectedItemList) {
    Template45Item r;
    if (Template45Item::FromText(text, r)) records.push_back(r);
  }
  const std::vector<CategoryController*> lists = Everywhere<CategoryController>();
  for (CategoryController* list : lists) {
    for (const Template45Item& r : records) {
      if (r.category != list->categoryID) continue;
      // A used record's index is one below the cell's itemID: item_index 4 belongs to the cell
      // with itemID 5. RemoveLocks compares the two without this shift, so a purchase with
      // item_index 5 opens that same cell. Keep the two conventions apart when changing either
      // loop.
      for (ScrollViewItem* cell : list->gameObject()->GetComponentsInChildren<ScrollViewItem>())
        if (cell->itemID == r.item_index + 1)
          list->ActivateItemsOnStart(cell->item.get(), cell->Background(), r, dressupMode);
    }
  }
  // With oneColumnMode the lists stay active or inactive as they were.
  if (oneColumnMode) return;
  CategoryController* own = menu ? menu->GetComponent<CategoryController>() : nullptr;
  for (CategoryController* list : lists) {
    // A list that sits on a ScrollView is left alone; switching its object off would take the menu
    // with it.
    if (list->GetComponent<ScrollView>()) continue;
    if (list->categoryID != 0) {
      list->gameObject()->SetActive(false);
    } else {
      // Category 0 is the column open at first. The menu's own controller records it as
      // currentlyActive, so its state agrees with what is visible.
      list->gameObject()->SetActive(true);
      if (own) own->currentlyActive = list->gameObject();
    }
  }
}

void Template45::ShowBin(bool show) {
  if (show) {
    if (PlayObj* bin = binObj.get()) {
      if (engine::SpriteRenderer* r = binObjRenderer.get()) r->SetEnabled(true);
      bin->TriggerEvent(PlayObjEvent::INTERACTIVE);
    }
  } else if (engine::SpriteRenderer* r = binObjRenderer.get()) {
    r->SetEnabled(false);
  }
}

void Template45::TakePhoto() {
  if (PhotoGallery* album = photoGallery.get()) album->gameObject()->SetActive(true);
  if (PlayObj* back = btnBack.get()) back->gameObject()->SetActive(true);
  if (PlayObj* take = btnTakePhoto.get()) take->gameObject()->SetActive(false);
  // Called last, when the album is active and the buttons have been swapped.
  if (PhotoGallery* album = photoGallery.get()) album->TakePhoto();
}

void Template45::CloseGallery() {
  if (PhotoGallery* album = photoGallery.get()) album->gameObject()->SetActive(false);
  if (PlayObj* back = btnBack.get()) back->gameObject()->SetActive(false);
  if (PlayObj* take = btnTakePhoto.get()) take->gameObject()->SetActive(true);
}

void Template45::OnNextButtonCLick() {
  // Closes an open album first, so the end sequence does not begin with it on the screen.
  CloseGallery();
  PlayEndAnimationsAndSounds();
}

void Template45::PlayEndAnimationsAndSounds() {
  // Saved first, so the records hold the items as they stood before the end sequence.
  SavePlayerDecorateData();
  Template45Base::PlayEndAnimationsAndSounds();
}

// Rebuilds the list from the scene instead of editing it, so an item that was removed leaves no
// record behind. SavePositionData comes before ToText so that the text is made after the position
// has been stored.
void Template45::SavePlayerDecorateData() {
  if (dressupMode) return;
  selectedItemList.clear();
  for (DecorateItem* d : SceneObject::FindObjectsOfType<DecorateItem>()) {
    if (!d->itemData) continue;
    d->SavePositionData();
    selectedItemList.push_back(d->itemData->ToText());
  }
  if (KitEntryExists())
    WimoWORKS::SavedData::SetString(SavedItemLists::UsedItemsKey(sceneID),
                                    SavedItemLists::UsedItemsValue(selectedItemList));
}

}  // namespace game
