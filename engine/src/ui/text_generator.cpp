/*
 * Lays out styled text and places its glyphs as quads around a pivot. Layout parses the markup,
 * decodes it to characters, measures them at the unscaled font size and splits them into lines;
 * Populate then aligns those lines and fetches glyphs at the scaled pixel size. The preferred-size
 * functions run Layout alone. Line breaks therefore do not depend on the scale factor, only the
 * rasterised glyphs do.
 */
#include "engine/ui/text_generator.h"

#include <cmath>

#include "engine/ui/font.h"
#include "engine/ui/text_markup.h"

namespace engine {

namespace {

struct Char {
  uint32_t cp;
  Color color;
  bool bold;
  float advance;  // units
};

struct Line {
  size_t begin, end;  // chars [begin, end)
  float width;        // without trailing blanks
};

// Decodes UTF-8; a broken sequence reads as U+FFFD and decoding goes on.
void Decode(const std::string& s, Color c, bool bold, std::vector<Char>& out) {
  size_t i = 0;
  while (i < s.size()) {
    const uint8_t b = uint8_t(s[i]);
    uint32_t cp = 0xFFFD;
    // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or an
    // invalid lead.
    int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 1) {
      cp = b;
    } else if (n > 1 && i + n <= s.size()) {
      // Keeps the payload bits of the lead byte: for three bytes the mask is 0xFF >> 4, the low
      // four bits.
      cp = b & (0xFF >> (n + 1));
      for (int k = 1; k < n; ++k) {
        const uint8_t cb = uint8_t(s[i + k]);
        if ((cb & 0xC0) != 0x80) {
          cp = 0xFFFD;
          // Consumes just the bytes before the offending one, which is then decoded afresh: E2 41
          // 42 yields U+FFFD, A, B.
          n = k;
          break;
        }
        cp = (cp << 6) | (cb & 0x3F);
      }
    } else {
      n = 1;
    }
    out.push_back({cp, c, bold, 0});
    i += size_t(n);
  }
}

// Result of Layout. Lines refer to chars by index, so the two belong together.
struct Laid {
  std::vector<Char> chars;
  std::vector<Line> lines;
  FontMetrics metrics;
  float line_height = 0;
  Font* font = nullptr;
  int size = 1;
};

// Trailing blanks are left out so that they do not shift centred or right-aligned lines.
float TrimmedWidth(const std::vector<Char>& c, size_t b, size_t e) {
  while (e > b && (c[e - 1].cp == ' ' || c[e - 1].cp == '\t')) --e;
  float w = 0;
  for (size_t i = b; i < e; ++i) w += c[i].advance;
  return w;
}

// Returns false when there is no usable font face. Empty text succeeds with no lines at all.
bool Layout(const std::string& text, const TextGenerationSettings& s, bool wrap_allowed,
            Laid& out) {
  Font* font = s.font ? s.font.get() : Font::Default().get();
  if (!font || !font->hasFace()) return false;
  out.font = font;
  out.size = std::max(1, s.fontSize);
  const bool base_bold = s.fontStyle == FontStyle::Bold;
  for (const TextRun& r : TextMarkup::Parse(text, s.color, base_bold, s.richText))
    Decode(r.text, r.color, r.bold, out.chars);
  out.metrics = font->Metrics(out.size, false);
  out.line_height = out.metrics.line_height * s.lineSpacing;
  const bool wrap =
      wrap_allowed && s.horizontalOverflow == HorizontalWrapMode::Wrap && s.generationExtents.x > 0;
  const float W = s.generationExtents.x;
  auto& c = out.chars;
  // A newline keeps its advance of 0 and asks the font for no glyph.
  for (Char& ch : c)
    if (ch.cp != '\n') ch.advance = font->GetGlyph(ch.cp, out.size, ch.bold).advance;
  if (c.empty()) return true;
  size_t start = 0;
  float width = 0;
  ptrdiff_t last_space = -1;
  for (size_t i = 0; i < c.size(); ++i) {
    if (c[i].cp == '\n') {
      out.lines.push_back({start, i, TrimmedWidth(c, start, i)});
      start = i + 1;
      width = 0;
      last_space = -1;
      continue;
    }
    const bool blank = c[i].cp == ' ';
    // A space cannot start a wrap, so blanks may hang past the edge, and i > start leaves at least
    // one character on a line however narrow the box. With advances of 10 and W 35, "ab cde"
    // overflows at c and becomes "ab" and "cde".
    if (wrap && !blank && i > start && width + c[i].advance > W + 1e-3f) {
      if (last_space >= ptrdiff_t(start)) {
        out.lines.push_back(
            {start, size_t(last_space), TrimmedWidth(c, start, size_t(last_space))});
        start = size_t(last_space) + 1;
      } else {
        out.lines.push_back({start, i, TrimmedWidth(c, start, i)});
        // No space to break at, so the word itself is split before this character.
        start = i;
      }
      width = 0;
      // Characters between the break and i have already been passed, so their widths are counted
      // again for the new line.
      for (size_t k = start; k < i; ++k) width += c[k].advance;
      last_space = -1;
    }
    if (blank) last_space = ptrdiff_t(i);
    width += c[i].advance;
  }
  // Runs even when nothing follows the last newline, so text ending in one gets an empty last line
  // that adds height.
  out.lines.push_back({start, c.size(), TrimmedWidth(c, start, c.size())});
  return true;
}

}  // namespace

bool TextGenerator::Populate(const std::string& text, const TextGenerationSettings& s) {
  quads_.clear();
  line_count_ = 0;
  extents_ = {};
  Laid laid;
  if (!Layout(text, s, true, laid)) return false;
  Font& font = *laid.font;
  const float lh = laid.line_height;
  const float W = s.generationExtents.x, H = s.generationExtents.y;
  float widest = 0;
  for (const Line& l : laid.lines) widest = std::max(widest, l.width);
  // Covers all laid out lines, including those that truncation drops below.
  extents_ = {widest, lh * float(laid.lines.size())};
  size_t kept = laid.lines.size();
  // Keeps whole lines that fit: height 50 with line height 20 keeps 2. The small tolerance saves a
  // line that fits exactly from rounding errors.
  if (s.verticalOverflow == VerticalWrapMode::Truncate && lh > 0)
    kept = std::min(kept, size_t(std::max(0.0f, std::floor((H + 1e-3f) / lh))));
  line_count_ = int(kept);
  const float block = lh * float(kept);
  const float x0 = -s.pivot.x * W, y0 = -s.pivot.y * H;
  const int a = int(s.textAnchor);
  // The anchor counts row by row from the top left, three to a row: 5 gives row 1, column 2, which
  // is middle right.
  const int row = a / 3, col = a % 3;
  // For the middle row the spare height is shared: with H 100 and a block of 40, top is 70 above
  // y0, leaving 30 on both sides.
  const float top = row == 0 ? y0 + H : row == 1 ? y0 + (H + block) * 0.5f : y0 + block;
  const float scale = s.scaleFactor > 0 ? s.scaleFactor : 1.0f;
  const int px_size = std::max(1, int(std::lround(float(laid.size) * scale)));
  // Read before the first glyph is fetched, so that a reset during the loop shows in the
  // comparison at the end.
  atlas_generation_ = font.atlasGeneration();
  for (size_t li = 0; li < kept; ++li) {
    const Line& l = laid.lines[li];
    const float baseline = top - laid.metrics.ascent - float(li) * lh;
    float pen = col == 0 ? x0 : col == 1 ? x0 + (W - l.width) * 0.5f : x0 + W - l.width;
    for (size_t i = l.begin; i < l.end; ++i) {
      const Char& ch = laid.chars[i];
      const Glyph& g = font.GetGlyph(ch.cp, px_size, ch.bold);
      if (g.width > 0 && g.height > 0) {
        GlyphQuad q;
        // The pen moves in unscaled units and is converted to pixels here, where the glyph's own
        // bearings apply. The rect below is the same box divided back into units.
        q.pixel_origin = {pen * scale + float(g.left), baseline * scale + float(g.top - g.height)};
        q.rect = {q.pixel_origin.x / scale, q.pixel_origin.y / scale, float(g.width) / scale,
                  float(g.height) / scale};
        q.atlas = g.atlas;
        q.color = ch.color;
        quads_.push_back(q);
      }
      pen += ch.advance;
    }
  }
  // Rasterising may have cleared the atlas after earlier glyphs were placed.
  if (font.atlasGeneration() != atlas_generation_) return Populate(text, s);
  return true;
}

// Measured with wrapping off, so this is the width at which no line would need to break.
float TextGenerator::GetPreferredWidth(const std::string& text, const TextGenerationSettings& s) {
  Laid laid;
  if (!Layout(text, s, false, laid)) return 0;
  float widest = 0;
  for (const Line& l : laid.lines) widest = std::max(widest, l.width);
  return widest;
}

// Wraps at the given extents, so the width in the settings affects the height returned.
float TextGenerator::GetPreferredHeight(const std::string& text, const TextGenerationSettings& s) {
  Laid laid;
  if (!Layout(text, s, true, laid)) return 0;
  return laid.line_height * float(laid.lines.size());
}

}  // namespace engine
