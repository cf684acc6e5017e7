// The built-in pixel programs. Each one is a Prepare (material -> uniforms,
// once per draw) and a Shade (one pixel); see shader.h.

#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "scaled_span.h"

namespace engine {
namespace {

using pixel::BlendMode;
using pixel::Mul;
using pixel::Mul8;

void BindMain(const DrawProperties& m, ShaderUniforms& u) {
  u.tex[0].Bind(m.FindTexture("_MainTex"));
}

// Texture x tint, straight-alpha over.
struct SpritesDefault {
  static constexpr BlendMode kBlend = BlendMode::Alpha;
  static constexpr bool kMainTexTimesTint = true;
  static void Prepare(const DrawProperties& m, ShaderUniforms& u) { BindMain(m, u); }
  static Color32 Shade(const ShaderUniforms& u, const Fragment& f, Color32 tint) {
    return Mul(u.tex[0].Sample(f.u, f.v), tint);
  }
};

// Sprite cut by "_MaskTex" read at "_MaskMatrix" x local position; outside
// the mask's unit square the mask reads as empty. "_Invert" > 0 reverses the
// cut. Without a mask texture the sprite shows whole. Its span loop is
// raster::MaskedSpan, which gives Shade's pixels faster.
struct MaskedMask {
  static constexpr auto kSpan = &raster::MaskedSpan;
  static constexpr BlendMode kBlend = BlendMode::Alpha;
  static void Prepare(const DrawProperties& m, ShaderUniforms& u) {
    BindMain(m, u);
    u.tex[1].Bind(m.FindTexture("_MaskTex"));
    u.matrix = m.GetMatrix("_MaskMatrix");
    u.ints[0] = m.GetInt("_Invert") > 0 ? 1 : 0;
  }
  static Color32 Shade(const ShaderUniforms& u, const Fragment& f, Color32 tint) {
    Color32 c = Mul(u.tex[0].Sample(f.u, f.v), tint);
    if (!u.tex[1].bound()) return c;
    const Matrix4x4& m = u.matrix;
    float mu = m(0, 0) * f.lx + m(0, 1) * f.ly + m(0, 3);
    float mv = m(1, 0) * f.lx + m(1, 1) * f.ly + m(1, 3);
    uint32_t a = u.tex[1].SampleAlphaBordered(mu, mv);
    if (u.ints[0]) a = 255 - a;
    c.a = Mul8(c.a, a);
    return c;
  }
};

// "_ReplaceTex" shown where "_EraseTex" has alpha (paint-to-reveal).
struct Reveal {
  static constexpr BlendMode kBlend = BlendMode::Alpha;
  static void Prepare(const DrawProperties& m, ShaderUniforms& u) {
    const Texture* r = m.FindTexture("_ReplaceTex");
    u.tex[0].Bind(r ? r : m.FindTexture("_MainTex"));
    u.tex[1].Bind(m.FindTexture("_EraseTex"));
    u.tex[1].fallback = {0, 0, 0, 0};
  }
  static Color32 Shade(const ShaderUniforms& u, const Fragment& f, Color32 tint) {
    Color32 c = Mul(u.tex[0].Sample(f.u, f.v), tint);
    c.a = Mul8(c.a, u.tex[1].Sample(f.u, f.v).a);
    return c;
  }
};

// The main texture where "_EraseTex" has no alpha (scratch-off cover).
struct Cover {
  static constexpr BlendMode kBlend = BlendMode::Alpha;
  static void Prepare(const DrawProperties& m, ShaderUniforms& u) {
    BindMain(m, u);
    u.tex[1].Bind(m.FindTexture("_EraseTex"));
    u.tex[1].fallback = {0, 0, 0, 0};
  }
  static Color32 Shade(const ShaderUniforms& u, const Fragment& f, Color32 tint) {
    Color32 c = Mul(u.tex[0].Sample(f.u, f.v), tint);
    c.a = Mul8(c.a, 255u - u.tex[1].Sample(f.u, f.v).a);
    return c;
  }
};

// Brush stamps into a mask: paint lays texture x tint over the mask ...
struct StampPaint : SpritesDefault {};

// ... erase takes the stamp's alpha out of it.
struct StampErase {
  static constexpr BlendMode kBlend = BlendMode::Erase;
  static void Prepare(const DrawProperties& m, ShaderUniforms& u) { BindMain(m, u); }
  static Color32 Shade(const ShaderUniforms& u, const Fragment& f, Color32 tint) {
    return Mul(u.tex[0].Sample(f.u, f.v), tint);
  }
};

// Texture x tint added to the target, weighted by its alpha.
struct Additive {
  static constexpr BlendMode kBlend = BlendMode::Additive;
  static constexpr bool kMainTexTimesTint = true;
  static void Prepare(const DrawProperties& m, ShaderUniforms& u) { BindMain(m, u); }
  static Color32 Shade(const ShaderUniforms& u, const Fragment& f, Color32 tint) {
    return Mul(u.tex[0].Sample(f.u, f.v), tint);
  }
};

// Opaque pixels (alpha at least one half after the tint) white, the others
// left out: completion cameras count them.
struct Silhouette {
  static constexpr BlendMode kBlend = BlendMode::Alpha;
  static void Prepare(const DrawProperties& m, ShaderUniforms& u) { BindMain(m, u); }
  static Color32 Shade(const ShaderUniforms& u, const Fragment& f, Color32 tint) {
    uint32_t a = Mul8(u.tex[0].Sample(f.u, f.v).a, tint.a);
    return a >= 128 ? Color32{255, 255, 255, 255} : Color32{0, 0, 0, 0};
  }
};

// Plain copy, alpha included (Graphics::Blit).
struct BlitCopy {
  static constexpr BlendMode kBlend = BlendMode::Opaque;
  static constexpr bool kMainTexTimesTint = true;
  static void Prepare(const DrawProperties& m, ShaderUniforms& u) { BindMain(m, u); }
  static Color32 Shade(const ShaderUniforms& u, const Fragment& f, Color32 tint) {
    return Mul(u.tex[0].Sample(f.u, f.v), tint);
  }
};

// The vertex colour alone, straight-alpha over: immediate lines and quads.
struct InternalColored {
  static constexpr BlendMode kBlend = BlendMode::Alpha;
  static void Prepare(const DrawProperties&, ShaderUniforms&) {}
  static Color32 Shade(const ShaderUniforms&, const Fragment&, Color32 tint) { return tint; }
};

}  // namespace

void RegisterBuiltinShaders() {
  Shader::Register<SpritesDefault>("Sprites/Default");
  Shader::Register<SpritesDefault>("UI/Default");
  Shader::Register<MaskedMask>("Masked/Mask");
  Shader::Register<Reveal>("Custom/Reveal");
  Shader::Register<Cover>("Custom/Cover");
  Shader::Register<StampPaint>("Custom/StampPaint");
  Shader::Register<StampErase>("Custom/StampErase");
  Shader::Register<Additive>("Custom/Additive");
  Shader::Register<Silhouette>("Custom/Silhouette");
  Shader::Register<BlitCopy>("Hidden/BlitCopy");
  Shader::Register<InternalColored>("Hidden/Internal-Colored");
}

}  // namespace engine
