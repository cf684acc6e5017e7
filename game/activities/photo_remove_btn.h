#pragma once
// The delete button of a photo card: an interface element, so the click
// comes through the interface's pointer events.

#include "engine/core/object.h"
#include "engine/ui/pointer_handler.h"

namespace game {

class PhotoGalleryCard;

class PhotoRemoveBtn : public engine::Component, public engine::PointerHandler {
 public:
  engine::Ref<PhotoGalleryCard> photoCard;

  int pointerEvents() const override { return kClick; }
  void OnPointerClick(const engine::PointerEventData&) override;
  const char* TypeName() const override { return "PhotoRemoveBtn"; }
};

}  // namespace game
