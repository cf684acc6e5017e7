#pragma once
// The enabled audio sources of a world, in the order they were enabled.

#include <algorithm>
#include <vector>

namespace engine {

class World;
class AudioSource;

class AudioScene {
 public:
  explicit AudioScene(World&) {}
  static AudioScene* Get();
  static AudioScene* Find();
  void Add(AudioSource* s) { sources.push_back(s); }
  void Remove(AudioSource* s) { std::erase(sources, s); }
  std::vector<AudioSource*> sources;
};

}  // namespace engine
