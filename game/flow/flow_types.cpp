/*
 * Ties each scene-flow component to the name scene files use for it and lists the fields such a
 * file may set, pairing each field name with the member it fills. Run-time state, such as the
 * overlay's current mode or the manager's music source, is left out of the tables.
 */
#include "game/flow/flow_types.h"

#include "game/flow/game_manager.h"
#include "game/flow/scene_fade_overlay.h"

namespace game {

void RegisterGameFlowTypes(engine::ComponentRegistry& r) {
  r.Register<SceneFadeOverlay>("SceneFadeOverlay", engine::FieldTable<SceneFadeOverlay>().Field(
                                                       "fadeTime", &SceneFadeOverlay::fadeTime));
  using G = GameManager;
  // Only authoring values belong here; a new one needs its own entry before scene files can set
  // it.
  r.Register<G>("GameManager", engine::FieldTable<G>()
                                   .Field("coinsEnabled", &G::coinsEnabled)
                                   .Field("transitionEnabled", &G::transitionEnabled)
                                   .Field("game_id", &G::game_id)
                                   .Field("backgroundSizeString", &G::backgroundSizeString)
                                   .Field("levelUpEnabled", &G::levelUpEnabled)
                                   .Field("hintsEnabled", &G::hintsEnabled)
                                   .Field("navigationArrowsEnabled", &G::navigationArrowsEnabled)
                                   .Field("statusBarsVisible", &G::statusBarsVisible)
                                   .Field("visualEffectsEnabled", &G::visualEffectsEnabled));
}

}  // namespace game
