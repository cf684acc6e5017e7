#pragma once
// A font: a TrueType/OpenType face (and a bold face, or a bolder outline of
// the regular one) rasterised by FreeType into a glyph atlas on demand.
//
// Sizes are whole pixels (1 to 1024; larger sizes are drawn at 1024). Glyphs are cached by (code point, size, bold); a
// cached glyph costs no FreeType work (`glyphsRasterized()` counts the work
// done). A font without a face (a file that failed to load) measures and
// draws nothing. Fonts are assets: ".ttf" and ".otf" files load through
// Resources (see ui_types.h). Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/texture2d.h"
#include "engine/scene/asset.h"
#include "engine/ui/glyph_atlas.h"

namespace engine {

struct Glyph {
  float advance = 0;  // pixels to the next pen position
  int left = 0;       // bitmap's left edge from the pen
  int top = 0;        // bitmap's top edge above the baseline
  int width = 0, height = 0;
  RectInt atlas;  // place in the atlas, y from the top row (empty for blanks)
};

struct FontMetrics {
  float ascent = 0;   // pixels above the baseline
  float descent = 0;  // pixels below the baseline (positive)
  float line_height = 0;
};

class Font : public Asset {
 public:
  Font();
  ~Font() override;

  // False (with *error) when the bytes are no font FreeType can read.
  static std::shared_ptr<Font> FromBytes(std::string bytes, std::string* error);
  static std::shared_ptr<Font> FromFile(const std::string& path, std::string* error);
  // DejaVu Sans with DejaVu Sans Bold, from the system's font folder; loaded
  // once. When the files are missing an error is logged and the font is empty.
  static const std::shared_ptr<Font>& Default();
  static std::string DefaultFolder();

  // Uses `bytes` as the face of bold text (else the regular outline is made bolder).
  bool SetBoldFace(std::string bytes, std::string* error);

  bool hasFace() const;
  FontMetrics Metrics(int size, bool bold);
  // The glyph of a code point, rasterised into the atlas when not cached.
  const Glyph& GetGlyph(uint32_t code_point, int size, bool bold);
  const std::shared_ptr<Texture2D>& atlasTexture() const { return atlas_.texture(); }
  int atlasGeneration() const { return atlas_.generation(); }

  static uint64_t glyphsRasterized() { return rasterized_; }

 private:
  struct Face;
  Face* FaceFor(bool bold);
  std::unique_ptr<Face> regular_, bold_;
  GlyphAtlas atlas_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::unordered_map<uint64_t, FontMetrics> metrics_;
  static inline uint64_t rasterized_ = 0;
};

}  // namespace engine
