#pragma once

namespace engine {

class ComponentRegistry;

// Registers AudioSource for scene files and the ".wav" clip loader of Resources.
void RegisterAudioTypes(ComponentRegistry& r);

}  // namespace engine
