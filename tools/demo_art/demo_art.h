#pragma once
// Draws the demo game's sprites (plain shapes, outlines, gradients, a logo
// of shapes, the default particle) with the engine's textures. Pure and
// deterministic: the same build writes the same bytes.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture2d.h"

namespace demo_art {

struct Art {
  std::string name;  // file name without ".png"
  std::shared_ptr<engine::Texture2D> texture;
};

std::vector<Art> DrawAll();

}  // namespace demo_art
