/*
 * Ends a scene either on a countdown or on silence. Start picks one of two waiting states from the
 * gathered play objects, and Update runs the matching wait until the state changes.
 */
#include "game/templates/template22.h"

#include "engine/core/time.h"
#include "game/audio/audio_player.h"

namespace game {

using engine::SceneObject;

void Template22::Start() {
  Template::Start();
  state = STAT_WAIT_FOR_TIMER_END;
  // One object with soundEndCheck is enough to choose the sound wait over the timer.
  for (const auto& ref : objects)
    if (PlayObj* p = ref.get(); p && p->endSound.soundEndCheck) state = STAT_WAIT_FOR_SOUND_END;

  const engine::Ref<Template22> self(this);
  auto bind = [&self](const char* name, engine::Ref<PlayObj>& slot) {
    SceneObject* o = SceneObject::Find(name);
    PlayObj* p = o ? o->GetComponent<PlayObj>() : nullptr;
    // A missing button leaves its slot empty, which Update reads as having no next button.
    if (!p) return;
    slot = p;
    o->SetActive(false);
    p->onClick = [self] {
      if (self) self->OnNextButtonCLick();
    };
  };
  bind("btn_next", nextButton);
  bind("btn_skip", skipButton);
}

void Template22::Update() {
  Template::Update();
  if (state == STAT_WAIT_FOR_TIMER_END) {
    sceneTimer -= engine::Time::deltaTime();
    if (sceneTimer <= 0) PlayEndAnimationsAndSounds();
  } else if (state == STAT_WAIT_FOR_SOUND_END) {
    if (PlayObj* next = nextButton.get()) {
      sceneTimer -= engine::Time::deltaTime();
      if (sceneTimer <= 0 && !next->gameObject()->activeSelf()) ShowNextButton();
    }
    // The state is tested again because ShowNextButton may have just moved it to STAT_WAITING_NEXT
    // in this same frame.
    if (state == STAT_WAIT_FOR_SOUND_END && !AudioPlayer::IsAudioPlaying()) {
      if (nextButton)
        ShowNextButton();
      else
        PlayEndAnimationsAndSounds();
    }
  }
}

void Template22::ShowNextButton() {
  if (PlayObj* next = nextButton.get()) next->gameObject()->SetActive(true);
  state = STAT_WAITING_NEXT;
}

}  // namespace game
