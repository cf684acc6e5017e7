/*
 * Loads font faces through FreeType and turns code points into glyphs packed in an atlas. A Font
 * holds a regular face and an optional bold one; metrics and glyph lookups both clamp the size,
 * check their cache, pick a face, set its size and only then ask FreeType. A font without faces is
 * valid and yields default metrics and glyphs. Lookups change the caches, the atlas and the face's
 * current size.
 */
#include "engine/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/application.h"

namespace engine {

namespace {
// Started once on first use and never shut down; a failed start stays null, and Face::Open then
// reports it.
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

bool ReadFile(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  *out = ss.str();
  return true;
}

// Sizes beyond this are drawn at it: a glyph bitmap must fit the atlas.
constexpr int kMaxPixelSize = 1024;

// Boldness takes bit 0 and the size bits 1 to 19, so the code point starts at bit 20: code point
// 65 at size 16 in bold gives (65 << 20) | 32 | 1.
uint64_t Key(uint32_t cp, int size, bool bold) {
  return (uint64_t(cp) << 20) | (uint64_t(size & 0x7ffff) << 1) | (bold ? 1u : 0u);
}
}  // namespace

struct Font::Face {
  std::string bytes;  // FreeType reads the face from this memory
  FT_Face face = nullptr;
  bool synthetic_bold = false;
  int size = 0;
  ~Face() {
    // This runs before bytes is destroyed, so FreeType lets go of the face while its memory still
    // exists.
    if (face) FT_Done_Face(face);
  }
  bool Open(std::string b, std::string* error) {
    // Stored before the pointer is taken, since FreeType does not copy the data; bytes must not
    // change while the face is open.
    bytes = std::move(b);
    if (!Library()) {
      *error = "FreeType failed to start";
      return false;
    }
    if (FT_New_Memory_Face(Library(), reinterpret_cast<const FT_Byte*>(bytes.data()),
                           FT_Long(bytes.size()), 0, &face) != 0) {
      face = nullptr;
      *error = "not a font FreeType can read";
      return false;
    }
    return true;
  }
  void SetSize(int s) {
    // The size stays on the face between requests, so both lookups call this before reading
    // anything from it.
    if (s != size) {
      FT_Set_Pixel_Sizes(face, 0, FT_UInt(s));
      size = s;
    }
  }
};

Font::Font() = default;
// Defined here, where Face is a complete type and can be destroyed.
Font::~Font() = default;

std::shared_ptr<Font> Font::FromBytes(std::string bytes, std::string* error) {
  auto f = std::make_shared<Font>();
  auto face = std::make_unique<Face>();
  std::string why;
  if (!face->Open(std::move(bytes), &why)) {
    if (error) *error = why;
    return nullptr;
  }
  f->regular_ = std::move(face);
  return f;
}

std::shared_ptr<Font> Font::FromFile(const std::string& path, std::string* error) {
  std::string bytes;
  if (!ReadFile(path, &bytes)) {
    if (error) *error = "cannot read " + path;
    return nullptr;
  }
  return FromBytes(std::move(bytes), error);
}

std::string Font::DefaultFolder() {
  return "/usr/share/fonts/truetype/dejavu";
}

const std::shared_ptr<Font>& Font::Default() {
  static std::shared_ptr<Font> font = [] {
    std::string error;
    auto f = FromFile(DefaultFolder() + "/DejaVuSans.ttf", &error);
    if (!f) {
      Debug::LogError("Font: default font missing (" + error + "); text will not show");
      // An empty font, not null, so callers can use the result without a check.
      f = std::make_shared<Font>();
    } else {
      std::string bold;
      // Failure here is tolerated: without a bold face, GetGlyph thickens the regular one.
      if (ReadFile(DefaultFolder() + "/DejaVuSans-Bold.ttf", &bold)) f->SetBoldFace(bold, &error);
    }
    f->SetName("DejaVuSans");
    return f;
  }();
  return font;
}

bool Font::SetBoldFace(std::string bytes, std::string* error) {
  auto face = std::make_unique<Face>();
  std::string why;
  if (!face->Open(std::move(bytes), &why)) {
    if (error) *error = why;
    return false;
  }
  bold_ = std::move(face);
  return true;
}

bool Font::hasFace() const {
  return regular_ != nullptr;
}

Font::Face* Font::FaceFor(bool bold) {
  if (bold && bold_) return bold_.get();
  return regular_.get();
}

FontMetrics Font::Metrics(int size, bool bold) {
  size = std::clamp(size, 1, kMaxPixelSize);
  const uint64_t key = Key(0, size, bold);
  auto it = metrics_.find(key);
  if (it != metrics_.end()) return it->second;
  FontMetrics m;
  if (Face* f = FaceFor(bold)) {
    f->SetSize(size);
    const FT_Size_Metrics& sm = f->face->size->metrics;
    // FreeType gives these in 64ths of a pixel, so 1216 becomes 19. The descender is negative
    // below the baseline and is flipped into a positive depth.
    m.ascent = float(sm.ascender) / 64.0f;
    m.descent = float(-sm.descender) / 64.0f;
    m.line_height = float(sm.height) / 64.0f;
  }
  metrics_[key] = m;
  return m;
}

// The returned reference points into the cache and is lost when a later call clears it, so copy
// the glyph to keep it.
const Glyph& Font::GetGlyph(uint32_t cp, int size, bool bold) {
  size = std::clamp(size, 1, kMaxPixelSize);
  const uint64_t key = Key(cp, size, bold);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  Face* f = FaceFor(bold);
  if (f) {
    f->SetSize(size);
    const bool embolden = bold && f == regular_.get();
    if (FT_Load_Char(f->face, cp, FT_LOAD_DEFAULT) == 0) {
      FT_GlyphSlot slot = f->face->glyph;
      if (embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // The em size in 64ths of a pixel, divided by 24: at 48 pixels, 3072 / 24 = 128, or 2
        // pixels of extra weight. The advance grows by the same amount, so thicker letters do not
        // crowd each other.
        const FT_Pos strength =
            FT_MulFix(f->face->units_per_EM, f->face->size->metrics.y_scale) / 24;
        FT_Outline_Embolden(&slot->outline, strength);
        slot->advance.x += strength;
      }
      // Set before rendering, so a space, which has no pixels, still moves the pen.
      g.advance = float(slot->advance.x) / 64.0f;
      if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
        ++rasterized_;
        const FT_Bitmap& bm = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = int(bm.width);
        g.height = int(bm.rows);
        if (g.width > 0 && g.height > 0) {
          if (!atlas_.Add(g.width, g.height, bm.buffer, bm.pitch, &g.atlas)) {
            // The atlas was cleared: every other cached place is gone.
            glyphs_.clear();
          }
        }
      }
    }
  }
  // Failures are stored too, so a glyph that cannot be loaded is not tried again on each call.
  return glyphs_[key] = g;
}

}  // namespace engine
