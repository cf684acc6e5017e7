#pragma once
// The decorate and dress-up scene's template (on the main camera).
//
// Dress-up (`dressupMode`): the user picks items from the item menu, one per
// category, a tap on the worn item takes it off, and the choice is saved at
// every tap. Decorate: each tap on a cell places another copy of its item,
// the copies are dragged around or dropped on the bin ("bin_obj"), and the
// placement is saved when the scene ends. Both kinds take photos into the
// album ("btn_take_photo" shows it, "btn_back" hides it) and end through the
// base end sequence, which makes the composed image. At its start the scene
// restores the saved choice and opens the cells bought earlier. The saved
// lists are read and written only while "WimoWORKS" (the kit's entry
// object) exists.
//
// First frame order: the cells, lists and album start before this template
// (their kExecutionOrder), so the album has started before the first photo
// and RemoveLocks follows the cells' own price set-up; the menu starts after
// it, so its arrows see the column that AutoAddItems opened and its first
// cell is drawn after the base step that empties itemsToDrawInSmart.
// Main thread.

#include "engine/core/object.h"
#include "game/activities/photo_gallery.h"
#include "game/templates/template45_base.h"

namespace game {

class Template45 : public Template45Base {
 public:
  static constexpr int kExecutionOrder = 5;

  engine::Ref<PlayObj> btnTakePhoto;
  engine::Ref<PlayObj> btnBack;
  engine::Ref<PhotoGallery> photoGallery;

  void Awake() override;
  void Start() override;
  void OnNextButtonCLick() override;
  void PlayEndAnimationsAndSounds() override;
  void Update() override { Template45Base::Update(); }

  void RemoveLocks();
  void AutoAddItems();
  void SavePlayerDecorateData();
  void ShowBin(bool show) override;
  void TakePhoto();
  void CloseGallery();

  const char* TypeName() const override { return "Template45"; }

 private:
  static bool KitEntryExists();
};

}  // namespace game
