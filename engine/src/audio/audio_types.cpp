/*
 * Makes audio known to the engine: it lists the AudioSource fields that can be reached by name and
 * installs the loader that turns a .wav asset into an AudioClip.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/resources.h"

namespace engine {

void RegisterAudioTypes(ComponentRegistry& r) {
  r.Register<AudioSource>("AudioSource", FieldTable<AudioSource>()
                                             .Field("clip", &AudioSource::clip)
                                             .Field("volume", &AudioSource::volume)
                                             .Field("loop", &AudioSource::loop)
                                             .Field("mute", &AudioSource::mute)
                                             .Field("play_on_awake", &AudioSource::play_on_awake));
  Resources::RegisterLoader(
      ".wav", [](const AssetSource& src, std::string* error) -> std::shared_ptr<Asset> {
        // FromWav takes its input as a byte vector, so the asset's bytes are copied into one. Its
        // result and error text go back unchanged.
        std::vector<uint8_t> bytes(src.bytes.begin(), src.bytes.end());
        return AudioClip::FromWav(bytes, src.path, error);
      });
}

}  // namespace engine
