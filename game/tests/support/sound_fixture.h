#pragma once
// Test helpers for sounds: in-memory clips and a packaged default-sound set
// ("resources/DefaultSounds.asset" with ten WAV clips) under an asset root.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_types.h"
#include "engine/core/file_util.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/resources.h"
#include "game/audio/audio_player.h"
#include "game/objects/object_types.h"

namespace game::testing {

// A silent clip of the given length (1000 frames per second).
inline std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
  return std::make_shared<engine::AudioClip>(
      name, 1, 1000, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.0f));
}

inline const std::vector<std::string>& DefaultSoundNames() {
  static const std::vector<std::string> names = {
      "builderClick",  "builderCompleted", "builderCorrect", "builderPhoto", "builderTrash",
      "builderUnlock", "builderWrong",     "builderAdShown", "builderBuy",   "builderCheering"};
  return names;
}

// Registers the types and writes the set under `asset_root`, which becomes
// the root of Resources. Each clip lasts 0.5 s.
inline void InstallDefaultSounds(const std::string& asset_root) {
  auto& reg = engine::ComponentRegistry::Instance();
  engine::RegisterAudioTypes(reg);
  game::RegisterGameObjectTypes(reg);
  const std::string res = engine::files::Join(asset_root, "resources");
  engine::files::CreateDirectories(res + "/sounds");
  std::string fields;
  for (const std::string& n : DefaultSoundNames()) {
    std::vector<uint8_t> wav = Clip(n, 0.5f)->ToWav16();
    engine::files::WriteFileAtomic(res + "/sounds/" + n + ".wav",
                                   std::string(wav.begin(), wav.end()));
    fields += (fields.empty() ? "" : ", ") + ("\"" + n + "\": \"resources/sounds/" + n + ".wav\"");
  }
  engine::files::WriteFileAtomic(
      res + "/DefaultSounds.asset",
      "{\"type\": \"ScriptableDefaultSounds\", \"fields\": {" + fields + "}}");
  engine::Resources::SetAssetRoot(asset_root);
  game::AudioPlayer::Reset();
}

}  // namespace game::testing
