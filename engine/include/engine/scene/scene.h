#pragma once
// A value naming one loaded scene (or none). Its data lives in the scene
// manager; a Scene of an unloaded scene reads as not loaded.

#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
 public:
  Scene() = default;
  explicit Scene(int handle) : handle_(handle) {}

  int handle() const { return handle_; }
  bool IsValid() const;
  bool isLoaded() const;
  const std::string& name() const;
  // Path of the scene file relative to the asset folder ("" for none).
  const std::string& path() const;
  // Index in the build list, -1 for scenes outside it.
  int buildIndex() const;
  int rootCount() const;
  std::vector<SceneObject*> GetRootGameObjects() const;

  bool operator==(const Scene& o) const { return handle_ == o.handle_; }

 private:
  int handle_ = -2;
};

}  // namespace engine
