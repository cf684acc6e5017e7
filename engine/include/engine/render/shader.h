#pragma once
// Shaders are C++ pixel programs registered by name.
//
// A program is a struct with
//   static constexpr pixel::BlendMode kBlend;           // how it writes
//   static void Prepare(const DrawProperties&, ShaderUniforms&);  // once per draw
//   static Color32 Shade(const ShaderUniforms&, const Fragment&, Color32 tint);
// `Shade` gets the interpolated inputs of one pixel centre and the vertex
// colour (renderer colour x material colour) and returns a straight-alpha
// colour that the blend mode writes. `Shader::Register<Program>(name)`
// instantiates the span loop around it, so there is one indirect call per
// span and none per pixel. Programs marked `kMainTexTimesTint = true` (the
// sprite shaders) also get the rasterizer's direct copy path for unrotated
// 1:1 draws.
//
// Built in: "Sprites/Default", "UI/Default", "Masked/Mask", "Custom/Reveal",
// "Custom/Cover", "Custom/StampPaint", "Custom/StampErase", "Custom/Additive",
// "Custom/Silhouette", "Hidden/BlitCopy" and "Hidden/Internal-Colored" (see
// shaders.cpp for each).

#include <memory>
#include <string>
#include <vector>

#include "engine/render/pixel_ops.h"

namespace engine {

class Material;

// Interpolated inputs at a pixel centre: main UV and object-local position.
struct Fragment {
  float u = 0, v = 0;
  float lx = 0, ly = 0;
};

// What Prepare reads: the material's properties, with the renderer's own
// main texture (a sprite's) standing in for "_MainTex" when there is one.
struct DrawProperties {
  const Material& material;
  const Texture* main_texture = nullptr;
  const Texture* FindTexture(const std::string& name) const;
  Color GetColor(const std::string& name) const;
  int GetInt(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  Matrix4x4 GetMatrix(const std::string& name) const;
};

// Per-draw state a program resolves from the material in Prepare.
struct ShaderUniforms {
  static constexpr int kTextures = 4;
  pixel::Sampler tex[kTextures];
  Color color = Color::white();
  Matrix4x4 matrix;
  int ints[4] = {0, 0, 0, 0};
  float floats[4] = {0, 0, 0, 0};
};

// Inputs of one span: values at its first pixel and their change per pixel.
struct SpanInputs {
  Fragment start, step;
  bool flat_tint = true;
  Color32 tint{255, 255, 255, 255};  // when flat
  float c0[4] = {1, 1, 1, 1};        // when not flat: colour at the first pixel
  float dc[4] = {0, 0, 0, 0};        // and its change per pixel
};

using ShaderPrepareFn = void (*)(const DrawProperties&, ShaderUniforms&);
using ShaderSpanFn = void (*)(const ShaderUniforms&, const SpanInputs&, Color32* dst, int n);

// Pixel i reads its inputs at start + i * step (not a running sum, which
// drifts along wide spans), so the rasterizer's own sprite spans can give the
// same bits.
template <typename P>
void ShadeSpan(const ShaderUniforms& u, const SpanInputs& in, Color32* dst, int n) {
  const Fragment s = in.start, d = in.step;
  Fragment f;
  if (in.flat_tint) {
    const Color32 tint = in.tint;
    for (int i = 0; i < n; ++i) {
      const float fi = static_cast<float>(i);
      f.u = s.u + fi * d.u;
      f.v = s.v + fi * d.v;
      f.lx = s.lx + fi * d.lx;
      f.ly = s.ly + fi * d.ly;
      pixel::Blend<P::kBlend>(dst[i], P::Shade(u, f, tint));
    }
    return;
  }
  for (int i = 0; i < n; ++i) {
    const float fi = static_cast<float>(i);
    f.u = s.u + fi * d.u;
    f.v = s.v + fi * d.v;
    f.lx = s.lx + fi * d.lx;
    f.ly = s.ly + fi * d.ly;
    Color32 tint = pixel::ToColor32(in.c0[0] + fi * in.dc[0], in.c0[1] + fi * in.dc[1],
                                    in.c0[2] + fi * in.dc[2], in.c0[3] + fi * in.dc[3]);
    pixel::Blend<P::kBlend>(dst[i], P::Shade(u, f, tint));
  }
}

template <typename P, typename = void>
struct IsMainTexTimesTint {
  static constexpr bool value = false;
};
template <typename P>
struct IsMainTexTimesTint<P, std::void_t<decltype(P::kMainTexTimesTint)>> {
  static constexpr bool value = P::kMainTexTimesTint;
};

// A program may also bring a faster span loop of its own (`kSpan`), which
// must give the pixels of ShadeSpan<P>; the rasterizer uses it unless its
// fast paths are switched off.
template <typename P, typename = void>
struct FastSpanOf {
  static constexpr ShaderSpanFn value = nullptr;
};
template <typename P>
struct FastSpanOf<P, std::void_t<decltype(P::kSpan)>> {
  static constexpr ShaderSpanFn value = P::kSpan;
};

class Shader {
 public:
  Shader(std::string name, pixel::BlendMode blend, int render_queue, ShaderPrepareFn prepare,
         ShaderSpanFn span, bool main_tex_times_tint, ShaderSpanFn fast_span = nullptr);

  const std::string& name() const { return name_; }
  pixel::BlendMode blend() const { return blend_; }
  int renderQueue() const { return render_queue_; }
  ShaderPrepareFn prepare() const { return prepare_; }
  ShaderSpanFn span() const { return span_; }
  // The program's own faster loop with span()'s pixels, or null.
  ShaderSpanFn fastSpan() const { return fast_span_; }
  // Output = main texture (slot 0) x tint, so direct copies are allowed.
  bool mainTexTimesTint() const { return main_tex_times_tint_; }

  // Null when unknown.
  static const Shader* Find(const std::string& name);
  // Registers (or replaces) a program; shaders live for the whole process.
  template <typename P>
  static const Shader* Register(const std::string& name, int render_queue = 3000) {
    return Add(std::make_unique<Shader>(name, P::kBlend, render_queue, &P::Prepare, &ShadeSpan<P>,
                                        IsMainTexTimesTint<P>::value, FastSpanOf<P>::value));
  }
  static std::vector<std::string> Names();

 private:
  static const Shader* Add(std::unique_ptr<Shader> s);
  std::string name_;
  pixel::BlendMode blend_;
  int render_queue_;
  ShaderPrepareFn prepare_;
  ShaderSpanFn span_;
  bool main_tex_times_tint_;
  ShaderSpanFn fast_span_;
};

}  // namespace engine
