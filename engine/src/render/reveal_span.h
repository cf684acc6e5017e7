#pragma once
// The span loops of "Custom/Reveal" and "Custom/Cover" (shaders.cpp): the
// main texture x tint with its alpha times a mask's alpha (Reveal) or its
// complement (Cover), straight-alpha over the target.

#include "engine/render/shader.h"

namespace engine::raster {

// The pixels of the shader's own loop for spans of a flat tint whose texture
// v is constant (unrotated draws); false for any other span, which the caller
// then shades itself. Rows that read both textures one texel per pixel (the
// layers' completion renders) go straight from the textures' rows.
bool RevealSpan(const ShaderUniforms& u, const SpanInputs& in, Color32* dst, int n);
bool CoverSpan(const ShaderUniforms& u, const SpanInputs& in, Color32* dst, int n);

// The texel row that pixel i of a span reads whole as texel i (point sampling
// inside the texel, bilinear at weight 0), exactly as the sampler's float
// formula would for pixel i at (u0 + i * du, v); null when some pixel would
// read another texel or a mix.
const Color32* OneToOneTexels(const pixel::Sampler& s, float u0, float du, float v, int n);

}  // namespace engine::raster
