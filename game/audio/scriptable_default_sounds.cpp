/*
 * Pairs each clip member with a field name in an engine field table. The strings match the member
 * names exactly, and a clip added to the class needs its own entry here to be reachable through
 * the table.
 */
#include "game/audio/scriptable_default_sounds.h"

namespace game {

engine::FieldTable<ScriptableDefaultSounds> ScriptableDefaultSounds::Fields() {
  using S = ScriptableDefaultSounds;
  return engine::FieldTable<S>()
      .Field("builderClick", &S::builderClick)
      .Field("builderCompleted", &S::builderCompleted)
      .Field("builderCorrect", &S::builderCorrect)
      .Field("builderPhoto", &S::builderPhoto)
      .Field("builderTrash", &S::builderTrash)
      .Field("builderUnlock", &S::builderUnlock)
      .Field("builderWrong", &S::builderWrong)
      .Field("builderAdShown", &S::builderAdShown)
      .Field("builderBuy", &S::builderBuy)
      .Field("builderCheering", &S::builderCheering);
}

}  // namespace game
