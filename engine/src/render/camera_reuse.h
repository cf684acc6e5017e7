#pragma once
// What a camera drawing into a texture drew last, so that a frame's render
// can redraw only the rows that can have changed: those reading rows of a
// render texture that another camera changed since (a brush into a mask),
// when nothing else about the draws, the camera or its target changed.

#include <cstdint>
#include <vector>

#include "engine/render/rasterizer.h"
#include "engine/render/shader.h"

namespace engine {

class Camera;
class Material;
class Renderer;
class RenderTexture;

class CameraReuse {
 public:
  enum class Plan { Whole, Rows, Nothing };

  // The draws of this render in order (renderers that pass the culling
  // mask, sorted), and what to draw: the whole scissor, only the rows
  // [*y0, *y1) (clipped to the scissor), or nothing (the target holds this
  // render already). `reuse` false always draws whole.
  Plan Begin(const Camera& cam, RenderTexture& target, const RectInt& scissor,
             const Matrix4x4& world_to_target, const std::vector<Renderer*>& draws, bool reuse,
             int* y0, int* y1);
  // After the render of Begin's plan: keeps what was drawn and records the
  // rows it changed on the target.
  void End(RenderTexture& target, uint64_t version_before, bool cleared, int y0, int y1);
  // The triangles Begin took from draw i for this render (each renderer
  // emits once a render), null when it gave none; all null when Begin kept
  // no draws (too many).
  const DrawList* List(size_t i) const {
    return kept_ && i < next_.size() && next_[i].emitted ? &next_[i].list : nullptr;
  }
  bool kept() const { return kept_; }

  // Draws above this count are not kept (every render whole).
  static constexpr size_t kMaxDraws = 32;

 private:
  struct Draw {
    const Renderer* renderer = nullptr;
    const Material* material = nullptr;
    const Shader* shader = nullptr;
    ShaderUniforms uniforms;
    uint64_t versions[ShaderUniforms::kTextures] = {};
    uint64_t uids[ShaderUniforms::kTextures] = {};
    DrawList list;
    bool emitted = false;
  };
  struct State {
    uint64_t target_uid = 0;
    int width = 0, height = 0;
    RectInt scissor;
    int clear_flags = 0;
    Color background;
    bool silhouette = false;
    SimdLevel simd = SimdLevel::Scalar;
    bool operator==(const State& o) const;
  };
  bool valid_ = false;
  bool kept_ = false;  // this render's draws are in next_
  State state_, next_state_;
  uint64_t target_version_ = 0;
  std::vector<Draw> draws_, next_;
};

}  // namespace engine
