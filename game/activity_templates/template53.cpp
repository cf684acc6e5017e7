/*
 * Passes sceneID to the gallery once, in Start; an unset gallery is skipped.
 */
#include "game/activity_templates/template53.h"

#include "game/activities/photo_gallery.h"

namespace game {

void Template53::Start() {
  Template::Start();
  if (PhotoGallery* g = photoGallery.get()) g->ShowAllPhotos(sceneID);
}

}  // namespace game
