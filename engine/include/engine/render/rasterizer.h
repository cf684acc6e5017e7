#pragma once
// The triangle rasterizer.
//
// Rules: vertex positions are in target pixels with y up (row 0 at the
// bottom) and are snapped to 1/256 pixel; a pixel is covered when its centre
// lies inside the triangle, and a centre exactly on an edge belongs to the
// triangle only for a left edge or a top edge (the edge above the interior
// when it is horizontal), so triangles that share an edge never both draw a
// pixel and leave no gap. UVs, colours and local positions are interpolated
// affinely and read at pixel centres. Everything is clipped to `scissor`.
// Deterministic: the same inputs give the same bits.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/shader.h"

namespace engine {

class Texture;
class Material;

struct RasterVertex {
  float x = 0, y = 0;  // target pixels
  float z = 0;         // view depth (sorting only)
  float u = 0, v = 0;
  Color color = Color::white();
  float lx = 0, ly = 0;  // object-local position
};

// Triangles of one renderer ready for the rasterizer.
struct DrawList {
  std::vector<RasterVertex> vertices;
  std::vector<uint32_t> indices;
  // Stands in for the material's "_MainTex" (a sprite's texture); may be null.
  const Texture* main_texture = nullptr;
  void Clear() {
    vertices.clear();
    indices.clear();
    main_texture = nullptr;
  }
};

// Vector code the rasterizer may use; it never uses more than the CPU has.
enum class SimdLevel { Scalar = 0, Sse2 = 1, Avx2 = 2 };

// Switches for tests and measurements. Every combination gives the same
// pixels; only the speed differs.
struct RasterOptions {
  SimdLevel simd = SimdLevel::Avx2;
  // Direct row copies, scaled sprite spans and skipping draws whose tint is
  // wholly transparent; off, every span goes through the shader's loop.
  bool fast_paths = true;
  // Opaque textures under an opaque tint are written without blending.
  bool opaque_path = true;
};

struct RasterStats {
  uint64_t triangles = 0;
  uint64_t pixels = 0;
  uint64_t filled = 0;  // pixels of FillRect
};

class Rasterizer {
 public:
  // Draws the triangles of `list` into `target` with `material` (its shader
  // and properties). The vertex colours are multiplied by the material colour
  // ("_Color", kept in uniforms.color by DrawTriangles).
  static void Draw(Texture& target, const RectInt& scissor, const DrawList& list,
                   const Material& material);
  // Same, with uniforms already prepared.
  static void DrawTriangles(Texture& target, const RectInt& scissor, const RasterVertex* vertices,
                            size_t vertex_count, const uint32_t* indices, size_t index_count,
                            const Shader& shader, const ShaderUniforms& uniforms);
  // Fills a rectangle (clipped to the target) with one colour.
  static void FillRect(Texture& target, const RectInt& rect, Color32 c);
  // Whether Draw of `list` writes every pixel of `scissor` (clipped to the
  // target) without reading it: two triangles making one axis-aligned
  // rectangle over every pixel centre of that area, each pixel stored (an
  // opaque blend, or an opaque texture under a tint of full alpha). Whatever
  // the area held before, such a draw leaves the same pixels.
  static bool Overwrites(const Texture& target, const RectInt& scissor, const DrawList& list,
                         const Material& material);

  static RasterStats& stats();
  // Process-wide; ResetOptions restores the defaults.
  static RasterOptions& options();
  static void ResetOptions();
  // The level in use: options().simd limited to what the CPU has.
  static SimdLevel simdLevel();
};

}  // namespace engine
