#pragma once
// Holds the mesh a MeshRenderer on the same object draws.

#include <memory>

#include "engine/core/object.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Mesh> sharedMesh() const { return mesh; }
  const char* TypeName() const override { return "MeshFilter"; }
};

}  // namespace engine
