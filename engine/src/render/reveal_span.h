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

// A silhouette row over an opaque background: each pixel becomes white of
// its alpha laid over the background (pixel::BlendOver's bits).
void SilhouetteRow(Color32* row, int n, Color32 background);

}  // namespace engine::raster
