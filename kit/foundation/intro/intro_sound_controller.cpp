#include "kit/foundation/intro/intro_sound_controller.h"

#include "kit/foundation/intro/i_clip_player.h"

namespace WimoWORKS {

void IntroSoundController::PlayIntroSound() {
  auto* player = dynamic_cast<IClipPlayer*>(audioPlayer.get());
  if (!player) return;
  player->SetClip(intro);
  player->Play();
}

}  // namespace WimoWORKS
