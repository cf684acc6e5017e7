/*
 * Starts and stops the sounds of a held tool and of the layers under it. It keeps no record of
 * what it started: each call finds the layers and tests the contacts afresh, so a delayed stop
 * judges the situation at that later moment. Since PlayUseSound reads `active`, a press starts a
 * sound only if the tool's own press handler has already set it.
 */
#include "game/activities/tool_sounds_controller.h"

#include "engine/physics/box_collider2d.h"
#include "game/activities/draw_layer.h"
#include "game/activities/erase_layer.h"
#include "game/activities/tool.h"

namespace game {

namespace {

// A source that is already playing is left alone, so entering another contact does not restart its
// clip.
void StartSource(engine::AudioSource* s) {
  if (s && s->clip && !s->isPlaying()) s->Play();
}

void StopSource(engine::AudioSource* s) {
  if (s && s->clip) s->Stop();
}

}  // namespace

void ToolSoundsController::Start() {
  tool = GetComponent<Tool>();
}

// False when either side lacks a box collider; such a layer never counts as touched.
bool ToolSoundsController::Touches(const engine::Component* layer) const {
  const auto* mine = GetComponent<engine::BoxCollider2D>();
  const auto* theirs = layer->GetComponent<engine::BoxCollider2D>();
  return mine && theirs && mine->IsTouching(theirs);
}

void ToolSoundsController::StartToolSound() {
  if (!useSound || !audioSource || audioSource->isPlaying()) return;
  audioSource->clip = useSound;
  audioSource->volume = useSoundVolume;
  audioSource->loop = true;
  audioSource->Play();
}

void ToolSoundsController::StopToolSound() {
  if (useSound && audioSource) audioSource->Stop();
}

void ToolSoundsController::PlayUseSound() {
  if (!tool || !tool->active) return;
  for (DrawLayer* layer : engine::SceneObject::FindObjectsOfType<DrawLayer>()) {
    if (!Touches(layer)) continue;
    StartToolSound();
    // The tool's own sound plays on any touched layer, but the layer's sound needs a matching
    // relation: a tool with relation 2 on a layer with relation 1 plays only its own.
    if (tool->layerRelation == layer->toolRelation && layer->useSound)
      StartSource(layer->useSource());
  }
  if (EraseLayer* scratch = engine::SceneObject::FindObjectOfType<EraseLayer>()) {
    if (Touches(scratch)) {
      StartToolSound();
      if (scratch->useSound) StartSource(scratch->useSource());
    }
  } else {
    StartToolSound();
  }
}

// Also invoked by its name as a string a second after a contact leaves, so a rename must change
// that string too.
void ToolSoundsController::StopUseSound() {
  const auto layers = engine::SceneObject::FindObjectsOfType<DrawLayer>();
  EraseLayer* scratch = engine::SceneObject::FindObjectOfType<EraseLayer>();
  // Once released, the tool may no longer touch the layer whose sound it started, so the layers
  // are stopped without testing contact or relation.
  if (!tool || !tool->active) {
    StopToolSound();
    for (DrawLayer* layer : layers)
      if (layer->useSound) StopSource(layer->useSource());
    if (scratch && scratch->useSound) StopSource(scratch->useSource());
    return;
  }
  if (!scratch) {
    // One layer still touched keeps everything playing, for instance when the tool has slid from
    // one layer onto the next within the delay.
    for (DrawLayer* layer : layers)
      if (Touches(layer)) return;
    StopToolSound();
    for (DrawLayer* layer : layers)
      if (layer->toolRelation == tool->layerRelation && layer->useSound)
        StopSource(layer->useSource());
    return;
  }
  if (Touches(scratch)) return;
  StopToolSound();
  if (scratch->useSound) StopSource(scratch->useSource());
}

}  // namespace game
