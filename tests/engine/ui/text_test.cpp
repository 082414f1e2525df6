// Rich text, text layout, the pixel font and floating texts.
#include "engine/ui/Text.hpp"

#include <gtest/gtest.h>

#include "engine/backend/sdl/SdlFont.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/FixedFontFace.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/Utf8.hpp"
#include "engine/ui/FloatingText.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/TextLayout.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"

namespace {

using namespace engine;

// Checks text from its bytes to its place on screen: tags parsed into styled spans, UTF-8
// decoding, the choice of font face and scale, glyph positions inside a rectangle, and texts that
// float up and fade. Parser and font tests work on plain values, and two of the font tests use a
// made-up strike list so that they need no installed font. Layout and floating-text tests run on
// the shared UI fixture, whose box font advances 8 px and has 16 px lines at size 16, so expected
// positions can be counted by hand.
std::string Plain(const std::vector<RichSpan>& spans) {
  std::string out;
  for (auto& s : spans)
    for (char32_t c : s.text) Utf8::Append(out, c);
  return out;
}

TEST(RichTextTest, TagsStyleSpansAndBadTagsStayVisible) {
  struct Case {
    const char* input;
    const char* plain;
    size_t spans;
  };
  // Unstyled text between tags is a span too, so "bold", the space and "it" make three. A nested
  // colour ends at its own closing tag and the outer one resumes, giving a, b and c. A tag that
  // can't be read, or a closing tag with nothing open, stays as text, while an unclosed tag styles
  // everything to the end.
  const Case cases[] = {
      {"Привет, <color=#FF0AD3>мир</color>", "Привет, мир", 2},
      {"<b>bold</b> <i>it</i>", "bold it", 3},
      {"<color=red>a<color=#00FF0080>b</color>c</color>", "abc", 3},
      {"<size=20>big</size>", "big", 1},
      {"a < b and c > d", "a < b and c > d", 1},
      {"</b>stray", "</b>stray", 1},
      {"<color=nope>x</color>", "<color=nope>x</color>", 1},
      {"<size=-3>x", "<size=-3>x", 1},
      {"<unknown>x", "<unknown>x", 1},
      {"open <b>to the end", "open to the end", 2},
  };
  for (const Case& c : cases) {
    // The second argument turns tags on, and the third turns a written backslash and n into a line
    // break.
    auto spans = RichText::Parse(c.input, true, false);
    EXPECT_EQ(Plain(spans), c.plain) << c.input;
    EXPECT_EQ(spans.size(), c.spans) << c.input;
  }
  auto spans = RichText::Parse("<color=#FF0AD3>мир</color><b>b</b><color=#7CFF0A80>x</color>", true, false);
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(*spans[0].color, Color::FromBytes(0xFF, 0x0A, 0xD3));
  EXPECT_TRUE(spans[1].bold);
  // After its closing tag the colour is absent, not reset to some default, so a caller can supply
  // its own.
  EXPECT_FALSE(spans[1].color.has_value());
  // Eight hex digits carry alpha in the last pair; with six, alpha is left to the default.
  EXPECT_EQ(*spans[2].color, Color::FromBytes(0x7C, 0xFF, 0x0A, 0x80));
  EXPECT_EQ(Plain(RichText::Parse("<b>raw</b>", false, false)), "<b>raw</b>");
}

TEST(RichTextTest, NamedColoursAndEscapedLineBreaks) {
  EXPECT_EQ(*RichText::ParseColor("green"), Color::FromBytes(0, 128, 0));
  EXPECT_EQ(*RichText::ParseColor("Yellow"), Color::FromBytes(255, 255, 0));
  // Three digits are a short form in which each digit is doubled, so f00 means FF0000. Five digits
  // fit no form and are refused.
  EXPECT_EQ(*RichText::ParseColor("#f00"), Color::FromBytes(255, 0, 0));
  EXPECT_FALSE(RichText::ParseColor("#12345").has_value());
  EXPECT_EQ(Plain(RichText::Parse("one\\ntwo", true, true)), "one\ntwo");
  EXPECT_EQ(Plain(RichText::Parse("one\\ntwo", true, false)), "one\\ntwo");
  EXPECT_EQ(RichText::StripTags("<color=green>Отличная</color> <b>работа!</b>"), "Отличная работа!");
}

TEST(Utf8Test, MalformedBytesBecomeReplacementMarks) {
  EXPECT_EQ(Utf8::Decode("Жa"), (std::u32string{0x416, 'a'}));
  // A lead byte that promises a second byte but ends the string gives one mark.
  EXPECT_EQ(Utf8::Decode("\xD0"), (std::u32string{0xFFFD}));
  // The literal is split because a hex escape takes in all the hex digits that follow, and b is
  // one of them.
  EXPECT_EQ(Utf8::Decode("\xFF"
                         "b"),
            (std::u32string{0xFFFD, 'b'}));
  // These two bytes would spell the zero character in a longer form than needed. They give a
  // single mark together, not one each.
  EXPECT_EQ(Utf8::Decode("\xC0\x80"), (std::u32string{0xFFFD})) << "overlong forms are refused";
}

// A bitmap font with the Terminus strikes, drawn by boxes: what Pick chooses, without font files.
std::shared_ptr<Font> StrikeFont(bool withItalic) {
  return std::make_shared<Font>("strikes", std::vector<int>{12, 14, 16, 18, 20, 22, 24, 28, 32},
                                [withItalic](int size, FontStyle style) -> std::unique_ptr<FontFace> {
                                  // A null face tells Font that the style doesn't exist. Bold is
                                  // missing in either setup, so Font has to find a substitute for
                                  // it.
                                  if (style == FontStyle::Bold || style == FontStyle::BoldItalic) return nullptr;
                                  if (style == FontStyle::Italic && !withItalic) return nullptr;
                                  return std::make_unique<FixedFontFace>(size);
                                });
}

TEST(FontTest, BitmapFontsUseTheNearestStrikeMagnifiedByWholeNumbers) {
  auto font = StrikeFont(true);
  struct Case {
    int asked, strike, scale;
  };
  // A size of 10 is below the smallest strike and gets 12. 15 lies midway between 14 and 16 and
  // takes the lower. 40 is met exactly by 20 doubled, which beats a plain 32. 96 could also be 24
  // times 4, but the larger strike with the smaller factor is chosen.
  const Case cases[] = {{16, 16, 1}, {10, 12, 1}, {15, 14, 1}, {40, 20, 2}, {64, 32, 2}, {96, 32, 3}, {33, 32, 1}};
  for (const Case& c : cases) {
    Font::Face f = font->Pick(c.asked);
    ASSERT_NE(f.face, nullptr);
    EXPECT_EQ(f.face->PixelSize(), c.strike) << c.asked;
    EXPECT_EQ(f.scale, c.scale) << c.asked;
  }
}

TEST(FontTest, MissingStylesFallBackAndSayWhy) {
  auto font = StrikeFont(false);
  // The capture has to exist before the first Pick, or a warning logged there would not be
  // counted.
  LogCapture log;
  Font::Face bold = font->Pick(16, FontStyle::Bold);
  EXPECT_TRUE(bold.fakeBold);
  EXPECT_EQ(font->Advance(bold, 'a'), 9) << "fake bold is one pixel wider";
  Font::Face italic = font->Pick(16, FontStyle::Italic);
  EXPECT_NE(italic.face, nullptr);
  font->Pick(16, FontStyle::Italic);
  // Three picks of missing styles leave one warning in total, so asking for italic again does not
  // log again.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(FontTest, TerminusLoadsWithCyrillicAndBoldStrikes) {
  LogCapture log;
  auto font = SdlFont::LoadPixelFont();
  ASSERT_NE(font, nullptr);
  // The loader can return some other font when this one isn't there, and the strike and glyph
  // checks below would then say nothing useful.
  if (font->name() != "Terminus") GTEST_SKIP() << "fonts-terminus-otb is not installed";
  EXPECT_FALSE(font->scalable());
  EXPECT_NE(std::find(font->strikes().begin(), font->strikes().end(), 12), font->strikes().end());
  EXPECT_NE(std::find(font->strikes().begin(), font->strikes().end(), 16), font->strikes().end());
  Font::Face regular = font->Pick(16);
  Font::Face bold = font->Pick(16, FontStyle::Bold);
  ASSERT_NE(regular.face, nullptr);
  EXPECT_EQ(regular.LineHeight(), 16);
  EXPECT_TRUE(regular.face->HasGlyph(U'Ж'));
  EXPECT_NE(regular.face, bold.face);
  EXPECT_FALSE(bold.fakeBold);
  GlyphBitmap a, b;
  ASSERT_TRUE(regular.face->Rasterize(U'Ж', a));
  ASSERT_TRUE(bold.face->Rasterize(U'Ж', b));
  int inkA = 0, inkB = 0;
  // Counts the pixels that are more than half covered, a rough measure of how heavy the strokes
  // are.
  for (uint8_t v : a.alpha) inkA += v > 127;
  for (uint8_t v : b.alpha) inkB += v > 127;
  EXPECT_GT(inkA, 10);
  EXPECT_GT(inkB, inkA) << "the bold face has heavier strokes";
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

class TextLayoutTest : public uitest::UiTest {
 protected:
  Text* MakeText(const std::string& s, Vector2 size) {
    RectTransform* rt = Box(canvasRect, "Text", {}, size);
    auto* t = Add<Text>(rt);
    t->fontSize = 16;  // box font: 8 px advance, 16 px lines
    t->text = s;
    return t;
  }
};

TEST_F(TextLayoutTest, WrapsAtSpacesAndAligns) {
  // 48 px holds six characters of 8 px. "aa bb" needs five, and adding " cc" would need eight.
  Text* t = MakeText("aa bb cc", {48, 100});
  Rect r = t->rectTransform().ScreenRect();
  auto glyphs = t->LayoutGlyphs();
  // Spaces move the pen but produce no glyph, so the eight characters give six entries, and index
  // 4 is the first c on the second line.
  ASSERT_EQ(glyphs.size(), 6u);
  EXPECT_EQ(t->LineCount(), 2) << "\"aa bb\" fits 40 of 48 px, \"cc\" goes below";
  EXPECT_EQ(glyphs[4].y, r.y + 16);
  EXPECT_EQ(glyphs[4].x, r.x);
  t->alignment = TextAnchor::LowerRight;
  glyphs = t->LayoutGlyphs();
  // Glyph positions are left and top edges, so the last glyph starts one advance before the right
  // edge and one line height above the bottom.
  EXPECT_EQ(glyphs[5].x, r.x + 48 - 8);
  EXPECT_EQ(glyphs[5].y, r.y + 100 - 16);
  t->alignment = TextAnchor::MiddleCenter;
  glyphs = t->LayoutGlyphs();
  EXPECT_EQ(glyphs[0].x, r.x + 4) << "the 40 px line is centred in 48";
  // Two lines take 32 of the 100 px, which leaves 34 above and 34 below.
  EXPECT_EQ(glyphs[0].y, r.y + 34);
}

TEST_F(TextLayoutTest, TruncatesLinesThatDoNotFitUnlessOverflowing) {
  Text* t = MakeText("one\ntwo\nthree", {80, 40});
  // 40 px holds two and a half lines of 16, and a line that fits only in part is dropped along
  // with its glyphs.
  EXPECT_EQ(t->LineCount(), 2);
  EXPECT_EQ(t->LayoutGlyphs().size(), 6u);
  t->verticalOverflow = Text::VerticalOverflow::Overflow;
  EXPECT_EQ(t->LineCount(), 3);
  t->horizontalOverflow = Text::HorizontalOverflow::Overflow;
  t->text = "a very long line";
  // The 16 characters need 128 px in an 80 px box, so a single line shows that wrapping is off.
  EXPECT_EQ(t->LineCount(), 1);
}

TEST_F(TextLayoutTest, RichTextColoursSizesAndBoldReachTheGlyphs) {
  Text* t = MakeText("a<color=#FF0AD3>b</color><size=32>c</size><b>d</b>", {400, 100});
  t->color = {0.5f, 0.5f, 0.5f, 1};
  auto glyphs = t->LayoutGlyphs();
  ASSERT_EQ(glyphs.size(), 4u);
  EXPECT_EQ(glyphs[0].color, t->color);
  // A colour from a tag replaces the text's own colour; the two are not multiplied.
  EXPECT_EQ(glyphs[1].color, Color::FromBytes(0xFF, 0x0A, 0xD3));
  EXPECT_EQ(glyphs[2].face.face->PixelSize(), 32);
  EXPECT_EQ(glyphs[2].x - glyphs[1].x, 8);
  // The letter at size 32 advances 16 px, twice that of its neighbours, so the next glyph starts
  // that much further on.
  EXPECT_EQ(glyphs[3].x - glyphs[2].x, 16);
  // One baseline: the small glyphs sit lower by the difference in ascent.
  EXPECT_EQ(glyphs[0].y - glyphs[2].y, glyphs[2].face.Ascent() - glyphs[0].face.Ascent());
  EXPECT_NE(glyphs[3].face.face, glyphs[0].face.face) << "bold uses its own face";
}

TEST_F(TextLayoutTest, CanvasScaleEnlargesTheFontSize) {
  Screen::SetSize(2560, 1440);
  Text* t = MakeText("x", {100, 100});
  auto glyphs = t->LayoutGlyphs();
  ASSERT_EQ(glyphs.size(), 1u);
  // The screen is twice the reference size, so 16 becomes 32. The product is checked because a
  // face may be a smaller strike magnified.
  EXPECT_EQ(glyphs[0].face.face->PixelSize() * glyphs[0].face.scale, 32);
}

class FloatingTextTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, since the module is fetched from the fixture's world.
    UiTest::SetUp();
    floating = world->GetModule<FloatingText>();
    ASSERT_NE(floating, nullptr);
  }
  FloatingText* floating = nullptr;
};

TEST_F(FloatingTextTest, RisesFadesAndReusesFinishedEntries) {
  FloatingTextStyle style;
  style.color = Color::Red();
  style.duration = 1;
  style.rise = 2;
  int first = FloatingText::Show({1, 1, 0}, "12", style);
  EXPECT_EQ(first, 0);
  RenderContext camera;
  camera.orthographicSize = 5;
  camera.targetWidth = 1280;
  camera.targetHeight = 720;
  Vector2 start = floating->ScreenPosition(floating->entries()[0], camera);
  StepSeconds(0.5f);
  // This reference is not used after the second Show, which adds an entry to the list; the later
  // checks fetch the entry by index again.
  const auto& e = floating->entries()[0];
  EXPECT_TRUE(e.active);
  EXPECT_LT(floating->ScreenPosition(e, camera).y, start.y) << "it rises (screen y runs down)";
  EXPECT_NEAR(FloatingText::Alpha(e), 1, 0.05f);
  StepSeconds(0.3f);
  EXPECT_LT(FloatingText::Alpha(floating->entries()[0]), 0.7f);
  FloatingText::Show({0, 0, 0}, "Block!");
  EXPECT_EQ(floating->ActiveCount(), 2);
  // That makes 1.1 s for the first text, past its duration of 1, while the second is just 0.3 s
  // old.
  StepSeconds(0.3f);
  EXPECT_EQ(floating->ActiveCount(), 1);
  EXPECT_EQ(FloatingText::Show({0, 0, 0}, "-5 gold"), 0) << "the finished entry is reused";
  EXPECT_EQ(floating->entries().size(), 2u);
}

TEST_F(FloatingTextTest, AtTheCapTheOldestGivesWay) {
  floating->maxEntries = 3;
  for (int i = 0; i < 3; ++i) {
    floating->Spawn({}, std::to_string(i));
    // A frame between spawns gives the entries different ages, so entry 0 is clearly the oldest
    // when the cap of 3 is reached.
    Step();
  }
  EXPECT_EQ(floating->Spawn({}, "new"), 0);
  EXPECT_EQ(floating->entries()[0].text, "new");
  EXPECT_EQ(floating->entries().size(), 3u);
}

}  // namespace
