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

// While on, the two spans lay white of each pixel's alpha over the target
// instead of its colour: a silhouette drawn in the draw itself, the same bits
// as the draw over transparent black turned white over an opaque target.
// The draws must go through these spans (the rasterizer's fast paths on).
void SetSilhouetteDraw(bool on);
bool SilhouetteDraw();

// A silhouette row over an opaque background: each pixel becomes white of
// its alpha laid over the background (pixel::BlendOver's bits).
void SilhouetteRow(Color32* row, int n, Color32 background);

}  // namespace engine::raster
