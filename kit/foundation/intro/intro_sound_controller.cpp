/*
 * Puts the intro clip on the audio source and plays it; without a source nothing happens.
 */
#include "kit/foundation/intro/intro_sound_controller.h"

namespace WimoWORKS {

void IntroSoundController::PlayIntroSound() {
  engine::AudioSource* player = audioPlayer.get();
  if (!player) return;
  player->clip = intro;
  player->Play();
}

}  // namespace WimoWORKS
