/*
 * Finds the placeholder's renderer on demand and lists the fields that are loaded with the
 * component.
 */
#include "kit/ads/in_game_ads/placeholder_references.h"

namespace WimoWORKS {

engine::Renderer* PlaceholderReferences::Renderer() {
  if (!looked_up_ && !rendererComponent) {
    rendererComponent = engine::Ref<engine::Renderer>(GetComponent<engine::Renderer>());
  }
  // Set even when nothing was found, so the search runs at most once; a renderer added to the
  // object after that is not picked up.
  looked_up_ = true;
  return rendererComponent.get();
}

engine::FieldTable<PlaceholderReferences> PlaceholderReferences::Fields() {
  return engine::FieldTable<PlaceholderReferences>()
      .Field("autoUpdateCollider", &PlaceholderReferences::autoUpdateCollider)
      .Field("meshCollider", &PlaceholderReferences::meshCollider)
      .Field("meshFilter", &PlaceholderReferences::meshFilter)
      .Field("rendererComponent", &PlaceholderReferences::rendererComponent);
}

}  // namespace WimoWORKS
