/*
 * Follows text from its markup to its pixels: tags are split into runs, runs are measured and
 * broken into lines, and a label draws the result in a frame. The markup and measuring tests call
 * the parser and generator directly and need no world, while the drawing tests step frames on a
 * canvas. Expected sizes are built from the font's own line height and from measured sample
 * strings, so they hold for whatever default font is loaded. The last test loads font files as
 * assets.
 */
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/resources.h"
#include "engine/testing/test_world.h"
#include "engine/ui/font.h"
#include "engine/ui/text_generator.h"
#include "engine/ui/text_markup.h"
#include "engine/ui/ui_types.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// The style handed to the parser as its starting point: text outside tags keeps it, and so do tags
// that are shown as written.
const Color kBase{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

struct MarkupCase {
  const char* text;
  std::vector<TextRun> runs;
};

TEST(TextMarkupTest, SplitsColourAndBoldRunsAndKeepsBrokenTagsAsText) {
  // Tags nest, and closing one returns to the style around it: in the case with two colours, "c"
  // is red again after the inner green ends. Six hex digits mean full opacity, and with eight the
  // last two are the alpha, so 80 gives 128 / 255. Empty text gives no runs at all rather than one
  // empty run.
  const MarkupCase cases[] = {
      {"plain", {{"plain", kBase, false}}},
      {"a<color=#FF0000FF>red</color>b",
       {{"a", kBase, false}, {"red", kRed, false}, {"b", kBase, false}}},
      {"<color=#00FF00>six</color>", {{"six", kGreen, false}}},
      {"<b>bold</b> x", {{"bold", kBase, true}, {" x", kBase, false}}},
      {"<color=#00FF00FF>g<b>gb</b></color>", {{"g", kGreen, false}, {"gb", kGreen, true}}},
      {"<color=#FF0000FF>a<color=#00FF00FF>b</color>c</color>",
       {{"a", kRed, false}, {"b", kGreen, false}, {"c", kRed, false}}},
      {"<color=#FF000080>half</color>", {{"half", Color(1, 0, 0, 128 / 255.0f), false}}},
      // Never closed, malformed, stray or unknown: shown as written.
      {"<color=#FF0000FF>open", {{"<color=#FF0000FF>open", kBase, false}}},
      {"<color=#GG0000FF>x</color>", {{"<color=#GG0000FF>x</color>", kBase, false}}},
      {"<color=red>x</color>", {{"<color=red>x</color>", kBase, false}}},
      {"x</color></b>", {{"x</color></b>", kBase, false}}},
      {"<i>x</i>", {{"<i>x</i>", kBase, false}}},
      {"<b>x", {{"<b>x", kBase, false}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    auto runs = TextMarkup::Parse(c.text, kBase, false);
    // Has to stop the test on a mismatch, because the loop below indexes both lists by the same
    // count.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text) << c.text;
      EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.text;
      EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-4) << c.text;
      EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-4) << c.text;
      EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-4) << c.text;
    }
  }
  EXPECT_EQ(TextMarkup::Strip("a<b>b</b><color=#FF0000FF>c</color>"), "abc");
  // Without rich text the tags are plain characters.
  EXPECT_EQ(TextMarkup::Parse("<b>x</b>", kBase, false, false).front().text, "<b>x</b>");
}

class MeasureTest : public ::testing::Test {
 protected:
  // A width of 0 means no wrapping, and the height of 0 does not limit what is measured.
  TextGenerationSettings Settings(float width, int size = 20) {
    TextGenerationSettings s;
    s.fontSize = size;
    s.generationExtents = {width, 0};
    return s;
  }
  float Width(const std::string& t, int size = 20) {
    return TextGenerator::GetPreferredWidth(t, Settings(0, size));
  }
  float Height(const std::string& t, float width, int size = 20) {
    return TextGenerator::GetPreferredHeight(t, Settings(width, size));
  }
  float Line(int size = 20) { return Font::Default()->Metrics(size, false).line_height; }
};

TEST_F(MeasureTest, PreferredHeightCountsWrappedLines) {
  ASSERT_TRUE(Font::Default()->hasFace());
  // Measured with the same font and size as the cases, so that these can sit just to either side
  // of a break: one unit more than two words fits two on a line, one unit less fits a single word.
  const float two_words = Width("aaa aaa");
  const float ten = Width("abcde");
  struct Case {
    std::string text;
    float width;
    int lines;
  };
  const Case cases[] = {
      {"Hi", 0, 1},
      {"Hi\nthere", 0, 2},
      {"a\n\nb", 0, 3},
      {"aaa aaa aaa", two_words + 1, 2},  // breaks at the last blank that fits
      {"aaa aaa aaa", two_words - 1, 3},
      {"aaa aaa aaa", 10000, 1},
      {"abcdefghij", ten + 0.5f, 2},  // a word wider than the line breaks between letters
      {"", 100, 0},
  };
  // The height is a whole number of line heights. A blank line counts in full, as in "a\n\nb" with
  // three, while empty text has no height.
  for (const auto& c : cases)
    EXPECT_NEAR(Height(c.text, c.width), c.lines * Line(), 1e-3) << c.text << " @" << c.width;
  // Larger type, taller lines; line spacing multiplies.
  EXPECT_GT(Height("Hi", 0, 40), Height("Hi", 0, 20) * 1.8f);
  auto s = Settings(0);
  s.lineSpacing = 1.5f;
  // The factor applies to both lines, the last one included: 2 * 1.5 = 3 line heights.
  EXPECT_NEAR(TextGenerator::GetPreferredHeight("a\nb", s), 3 * Line(), 1e-3);
}

TEST_F(MeasureTest, PreferredWidthIsTheLongestUnwrappedLineAndBoldIsWider) {
  EXPECT_GT(Width("Hi there"), Width("Hi"));
  EXPECT_NEAR(Width("Hi\nthere"), Width("there"), 1e-3);
  EXPECT_NEAR(Width("ab  "), Width("ab"), 1e-3);  // trailing blanks do not count
  // Measuring ignores the wrap width.
  EXPECT_NEAR(TextGenerator::GetPreferredWidth("aaa bbb ccc", Settings(10)), Width("aaa bbb ccc"),
              1e-3);
  // If the tags themselves were measured, the coloured text below would come out wider than plain
  // "ab".
  EXPECT_GT(Width("<b>Wide</b>"), Width("Wide"));
  EXPECT_NEAR(Width("<color=#FF0000FF>ab</color>"), Width("ab"), 1e-3);
  // Allows a whole unit of slack, as glyph advances need not scale exactly with the type size.
  EXPECT_NEAR(Width("ab", 40), 2 * Width("ab", 20), 1.0);
}

TEST_F(MeasureTest, AlignmentPlacesLinesAndTruncationDropsLinesThatDoNotFit) {
  TextGenerator gen;
  TextGenerationSettings s = Settings(200);
  s.generationExtents = {200, 100};
  // Puts the origin at the lower left of the extents, so quads lie between 0 and 200 across and
  // between 0 and 100 up.
  s.pivot = {0, 0};
  s.textAnchor = TextAnchor::UpperRight;
  ASSERT_TRUE(gen.Populate("ab", s));
  // Guards the calls to back() and front() below, which are undefined on an empty list.
  ASSERT_FALSE(gen.quads().empty());
  EXPECT_NEAR(gen.quads().back().rect.xMax(), 200, 3);
  EXPECT_GT(gen.quads().front().rect.yMax(), 100 - Line());
  s.textAnchor = TextAnchor::LowerLeft;
  // The same generator is filled again, so the new quads must replace the old ones rather than
  // follow them.
  gen.Populate("ab", s);
  EXPECT_LT(gen.quads().front().rect.x, 3);
  EXPECT_LT(gen.quads().front().rect.y, Line());
  // Truncate keeps the lines that wholly fit: 100 units hold four lines of 23.
  s.textAnchor = TextAnchor::UpperLeft;
  gen.Populate("1\n2\n3\n4\n5\n6", s);
  EXPECT_EQ(gen.lineCount(), int(std::floor(100 / Line())));
  s.verticalOverflow = VerticalWrapMode::Overflow;
  gen.Populate("1\n2\n3\n4\n5\n6", s);
  EXPECT_EQ(gen.lineCount(), 6);
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  // Far too narrow for both words, so a single line shows that horizontal overflow turns wrapping
  // off.
  s.generationExtents = {10, 100};
  gen.Populate("aaa bbb", s);
  EXPECT_EQ(gen.lineCount(), 1);
}

class TextDrawTest : public uitest::UiTest {};

TEST_F(TextDrawTest, LabelDrawsGlyphPixelsInItsColourInsideItsRectangle) {
  Canvas* c = MakeCanvas();
  auto* bg = Element("bg", c->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  // An opaque black backdrop over the whole screen, so every pixel of another colour belongs to
  // the glyph.
  bg->gameObject()->AddComponent<Image>()->color = Color::black();
  auto* rt = Element("label", c->transform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 60});
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->text = "\u2588";  // a full block: solid coverage
  t->fontSize = 40;
  t->color = Color::red();
  Step();
  // The bounds start inside out, so the first differing pixel sets all four, and x1 stays at -1 if
  // there is none.
  int x0 = 1 << 30, x1 = -1, y0 = 1 << 30, y1 = -1;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x)
      if (!(Pixel(x, y) == Color32{0, 0, 0, 255})) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  ASSERT_GE(x1, 0) << "nothing drawn";
  // Within the label's rectangle, at its top-left, a block about as wide as the type is high.
  EXPECT_GE(x0, 98);  // a glyph may overhang its pen position by a pixel
  EXPECT_LE(x1, 300);
  EXPECT_GE(y0, 100);
  EXPECT_LE(y1, 160);
  EXPECT_LT(x0, 110);
  EXPECT_GT(y1, 140);
  EXPECT_GT(x1 - x0, 15);
  // A full block has no holes, so its middle must have the label's exact colour without any
  // blending.
  EXPECT_EQ(Pixel((x0 + x1) / 2, (y0 + y1) / 2), (Color32{255, 0, 0, 255}));
}

TEST_F(TextDrawTest, SettingTheSameTextAgainCostsNoGlyphWork) {
  Canvas* c = MakeCanvas();
  auto* t = Box("label", c->transform(), {}, {300, 50})->gameObject()->AddComponent<Text>();
  t->text = "Score 120";
  Step();
  // The glyph counter is static and includes work done by earlier tests, so only its change from
  // here on means anything.
  const uint64_t glyphs = Font::glyphsRasterized();
  const int layouts = t->layoutCount();
  // Builds an equal string in a new object: the label has to compare contents to see that nothing
  // changed.
  t->text = std::string("Score ") + "120";
  Step(3);
  EXPECT_EQ(Font::glyphsRasterized(), glyphs);
  EXPECT_EQ(t->layoutCount(), layouts);
  t->text = "Score 121";  // digits already cached: a new layout, still no glyph work
  Step();
  EXPECT_EQ(t->layoutCount(), layouts + 1);
  EXPECT_EQ(Font::glyphsRasterized(), glyphs);
  // The 7 is the first character here that the earlier texts did not contain, so it has to be
  // rasterized.
  t->text = "Score 7";
  Step();
  EXPECT_GT(Font::glyphsRasterized(), glyphs);
}

class FontAssetTest : public engine::testing::EngineTest {};

TEST_F(FontAssetTest, FontFilesLoadAsAssetsAndBrokenOnesFailWithAReason) {
  engine::testing::TempDir dir;
  // Fills a temporary resource folder through the shell with a real font and with a text file that
  // only has a font's extension. It needs the DejaVuSans file in the default font folder, and a
  // failed command stops the test here.
  ASSERT_EQ(std::system(("mkdir -p " + dir.path() + "/resources && cp " + Font::DefaultFolder() +
                         "/DejaVuSans.ttf " + dir.path() + "/resources/sans.ttf && echo junk > " +
                         dir.path() + "/resources/broken.ttf")
                            .c_str()),
            0);
  // Must come before the loads, whose paths are relative to this root.
  Resources::SetAssetRoot(dir.path());
  RegisterUiTypes(ComponentRegistry::Instance());
  std::string error;
  auto f = Resources::LoadAsset<Font>("resources/sans.ttf", &error);
  ASSERT_TRUE(f) << error;
  EXPECT_TRUE(f->hasFace());
  EXPECT_GT(f->GetGlyph('A', 16, false).advance, 0);
  // Bold must not be narrower than regular; the small allowance covers rounding when both advances
  // are equal.
  EXPECT_GT(f->GetGlyph('A', 16, true).advance, f->GetGlyph('A', 16, false).advance - 0.01f);
  EXPECT_FALSE(Resources::LoadAsset<Font>("resources/broken.ttf", &error));
  // The caller gets the cause through `error`, and the text has to mention the font rather than
  // fail without a reason.
  EXPECT_NE(error.find("font"), std::string::npos) << error;
}

}  // namespace
