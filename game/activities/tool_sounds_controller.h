#pragma once
// Plays a tool's use sound, and the use sounds of the layers it works on,
// while the held tool touches a paint layer (DrawLayer) or the scratch layer
// (EraseLayer). Pointer down and a trigger contact entering start them,
// pointer up stops them, a contact leaving stops them one second later
// (nothing stops while the tool still touches what it plays for). Without a
// scratch layer in the scene the tool's own sound plays whenever the held
// tool is pressed, touching or not. Contacts need a body on one side: a tool
// that must report them carries a kinematic Rigidbody2D.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"

namespace game {

class Tool;

class ToolSoundsController : public engine::Component {
 public:
  static constexpr float kStopDelay = 1;  // seconds after a contact leaves

  std::shared_ptr<engine::AudioClip> clickSound;  // not used
  float clickSoundVolume = 1;                     // not used
  std::shared_ptr<engine::AudioClip> useSound;
  float useSoundVolume = 1;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<Tool> tool;

  void PlayUseSound();
  void StopUseSound();

  void Start() override;
  void OnMouseDown() override { PlayUseSound(); }
  void OnMouseUp() override { StopUseSound(); }
  void OnTriggerEnter2D(engine::Collider2D*) override { PlayUseSound(); }
  void OnTriggerExit2D(engine::Collider2D*) override { Invoke("StopUseSound", kStopDelay); }
  const char* TypeName() const override { return "ToolSoundsController"; }

 private:
  bool Touches(const engine::Component* layer) const;
  void StartToolSound();
  void StopToolSound();
};

}  // namespace game
