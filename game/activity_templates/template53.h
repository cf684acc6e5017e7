#pragma once
// The photo album scene: lays out the album's photos at the first frame; the
// album handles its own taps.

#include "game/templates/template.h"

namespace game {

class PhotoGallery;

class Template53 : public Template {
 public:
  engine::Ref<PhotoGallery> photoGallery;  // authoring

  void Start() override;
  const char* TypeName() const override { return "Template53"; }
};

}  // namespace game
