// The layered character builder on small hand-made collections: which layers a look shows, how
// they are stacked, coloured and cut, and what the process-wide cache shares.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/ImageIO.hpp"
#include "engine/render/SpriteLibraryComponent.hpp"
#include "game/characters/CharacterBuilder.hpp"
#include "game/characters/PartString.hpp"
#include "tests/game/characters/CharacterTestSupport.hpp"
#include "tests/support/EngineTest.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

using chartest::Color32;
using chartest::kOwnX;
using chartest::kSharedX;
using chartest::kSharedY;
using chartest::LayerOf;
using chartest::Marker;
using chartest::Picture;
using chartest::Shows;
using game::CharacterBuilder;
using game::PartString;

constexpr Color32 kClear{0, 0, 0, 0};
// Opaque black doubles as the outline colour in these tests, so it must be told apart from kClear,
// which differs only in alpha.
constexpr Color32 kBlack{0, 0, 0, 255};

// Fixture whose builders all draw from one marked collection. A test adds its own pictures to that
// collection, names them in a builder's parts and calls Rebuild before reading any pixel.
class CharacterBuilderTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    collection = chartest::MarkedCollection();
  }

  // A builder on its own object with every part empty.
  CharacterBuilder* Make(const std::string& name = "Character") {
    auto* go = world->CreateObject(name);
    go->AddComponent<engine::SpriteLibraryComponent>();
    auto* b = go->AddComponent<CharacterBuilder>();
    b->SpriteCollection = collection;
    // A new builder starts with "Human" in four parts. Emptying them all means a test sees only
    // the layers it sets itself.
    for (const auto& field : CharacterBuilder::PartFields()) *b->Part(field) = "";
    return b;
  }

  // The assertion ends only this helper when it fails, so the calling test runs on without the
  // picture.
  void Add(const std::string& layer, const std::string& picture, const std::function<void(engine::Texture&)>& paint) {
    ASSERT_TRUE(collection->AddTexture(layer, picture, Picture(paint)));
  }

  // Reads the composed sheet, not a source picture. The builder must already have a texture, so
  // call it only after a successful Rebuild.
  static Color32 At(const CharacterBuilder& b, int x, int y) { return b.Texture()->GetPixel32(x, y); }

  std::shared_ptr<game::SpriteCollection> collection;
};

// A part string is a name, then an optional #colour, then optional /h:s:v shifts. The two optional
// pieces fail independently: a bad colour turns white but keeps its shifts, while one bad or
// absent shift zeroes all three. "Robe#GG0000/5:5:5" gives white with 5, 5, 5, and
// "Furry#FFFFFF/1:x:3" gives 0, 0, 0. The name survives in both cases.
TEST(PartStringTest, ReadsNameTintAndShifts) {
  struct Case {
    const char* text;
    const char* name;
    Color32 tint;
    int h, s, v;
    bool problem;
  };
  const Color32 white{255, 255, 255, 255};
  // Three digits are the short colour form, so F00 reads as (255, 0, 0). Eight digits carry alpha,
  // so a final 80 reads as 128. Brackets, spaces, underscores and a dash belong to the name.
  const Case cases[] = {
      {"Human#FFFFFF/0:94:0", "Human", white, 0, 94, 0, false},
      {"ArcherHood#FFFFFF/-63:6:0", "ArcherHood", white, -63, 6, 0, false},
      {"BanditPatch [ShowEars]#FFFFFF/0:0:0", "BanditPatch [ShowEars]", white, 0, 0, 0, false},
      {"HumanShadow#00CDF9", "HumanShadow", {0x00, 0xCD, 0xF9, 255}, 0, 0, 0, false},
      {"Hair2", "Hair2", white, 0, 0, 0, false},
      {"Cape_1-b/10:20:30", "Cape_1-b", white, 10, 20, 30, false},
      {"Furry#FFFFFF/127:67", "Furry", white, 0, 0, 0, true},     // two shifts count as none
      {"Furry#FFFFFF/1:x:3", "Furry", white, 0, 0, 0, true},
      {"Robe#GG0000/5:5:5", "Robe", white, 5, 5, 5, true},       // unreadable colour: white
      {"Robe#F00", "Robe", {255, 0, 0, 255}, 0, 0, 0, false},
      {"Robe#FF000080", "Robe", {255, 0, 0, 128}, 0, 0, 0, false},
      {"", "", white, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    PartString p = PartString::Parse(c.text);
    EXPECT_EQ(p.name, c.name) << c.text;
    EXPECT_EQ(p.tint, c.tint) << c.text;
    EXPECT_EQ(p.hue, c.h) << c.text;
    EXPECT_EQ(p.saturation, c.s) << c.text;
    EXPECT_EQ(p.value, c.v) << c.text;
    // The problem text is the only sign of a bad string, since Parse still returns usable
    // defaults. It must stay empty for good input, including the empty string.
    EXPECT_EQ(!p.problem.empty(), c.problem) << c.text << ": " << p.problem;
  }
}

TEST_F(CharacterBuilderTest, HeroKeyListsThirteenPartsInOrderWithDashesForEmptyOnes) {
  auto* go = world->CreateObject("Hero");
  auto* fresh = go->AddComponent<CharacterBuilder>();
  // Four parts start as "Human" and the other nine are empty, which makes thirteen fields. The
  // dash keeps an empty part's place, so the same value in two different parts cannot give the
  // same key.
  EXPECT_EQ(fresh->CacheKey(), "PlayerConfig_Human|Human|Human|Human|-|-|-|-|-|-|-|-|-");

  CharacterBuilder* b = Make();
  // Each value is distinct, so the key reveals its order. PartFields runs h, ea, ey, b while the
  // key runs h, b, ea, ey, so the key does not simply follow the field list.
  const char* values[] = {"h", "ea", "ey", "b", "ha", "ar", "he", "we", "sh", "ca", "ba", "ma", "ho"};
  for (size_t i = 0; i < CharacterBuilder::PartFields().size(); ++i) *b->Part(CharacterBuilder::PartFields()[i]) = values[i];
  EXPECT_EQ(b->CacheKey(), "PlayerConfig_h|b|ea|ey|ha|ar|he|we|sh|ca|ba|ma|ho");
  // A mob name replaces the whole key, and the parts no longer count. The sharing of looks between
  // mobs of one name rests on this.
  b->currentMobName = "Goblin";
  EXPECT_EQ(b->CacheKey(), "Goblin");
}

TEST_F(CharacterBuilderTest, LayersStackInCollectionOrderAndTheFrontMostPixelWins) {
  CharacterBuilder* b = Make();
  for (const auto& field : CharacterBuilder::PartFields()) *b->Part(field) = "Test";
  // With a plain helmet on, ears and horns would be hidden, and the loop below could not find
  // every layer.
  b->Helmet = "";
  b->Rebuild();
  ASSERT_TRUE(b->Texture());
  for (const char* layer : {"Back", "Shield", "Body", "Arms", "Head", "Ears", "Armor", "Bracers", "Eyes", "Hair",
                            "Cape", "Weapon", "Mask", "Horns"})
    EXPECT_TRUE(Shows(*b, layer)) << layer;
  // All these layers paint the shared pixel, so its final colour names the front-most one.
  EXPECT_EQ(At(*b, kSharedX, kSharedY), Marker(LayerOf("Horns")));

  // Any helmet but one that shows the ears hides the ears and the horns.
  CharacterBuilder* helmeted = Make("Helmeted");
  for (const auto& field : CharacterBuilder::PartFields()) *helmeted->Part(field) = "Test";
  helmeted->Rebuild();
  EXPECT_TRUE(Shows(*helmeted, "Helmet"));
  EXPECT_FALSE(Shows(*helmeted, "Ears"));
  EXPECT_FALSE(Shows(*helmeted, "Horns"));
  // With the horns hidden, the mask is next in front. Its colour here also shows that it is drawn
  // over the helmet.
  EXPECT_EQ(At(*helmeted, kSharedX, kSharedY), Marker(LayerOf("Mask")));
}

TEST_F(CharacterBuilderTest, NameMarkersHideOrKeepLayers) {
  // Each added picture paints its layer's marker at that layer's own pixel, so Shows can find it
  // just as it finds the "Test" pictures.
  Add("Head", "FireLizard", [](engine::Texture& t) { t.SetPixel32(kOwnX + LayerOf("Head"), kSharedY, Marker(LayerOf("Head"))); });
  Add("Helmet", "BanditPatch [ShowEars]", [](engine::Texture& t) { t.SetPixel32(kOwnX + LayerOf("Helmet"), kSharedY, Marker(LayerOf("Helmet"))); });
  Add("Weapon", "Musket [Firearm]", [](engine::Texture& t) { t.SetPixel32(kOwnX + LayerOf("Weapon"), kSharedY, Marker(LayerOf("Weapon"))); });

  struct Case {
    const char* what;
    const char* field;
    const char* value;
    std::vector<const char*> shown, hidden;
  };
  // The first case keeps its plain "Test" helmet, yet ears and horns show: a helmet hidden by the
  // lizard head no longer hides anything itself. In the second case the marker saves the ears but
  // not the horns. The colour and shifts after a name do not stop its marker from being
  // recognised.
  const Case cases[] = {
      {"a lizard head hides mask, helmet and hair", "Head", "FireLizard#FFFFFF/0:0:0",
       {"Head", "Ears", "Horns", "Body"}, {"Mask", "Helmet", "Hair"}},
      {"a helmet marked [ShowEars] keeps the ears", "Helmet", "BanditPatch [ShowEars]#FFFFFF/0:0:0",
       {"Helmet", "Ears", "Mask"}, {"Horns"}},
      {"a firearm leaves out arms and bracers", "Weapon", "Musket [Firearm]",
       {"Weapon", "Body", "Armor"}, {"Arms", "Bracers"}},
  };
  for (const Case& c : cases) {
    CharacterBuilder* b = Make(c.what);
    // Fill every part first and then replace one, so that a layer missing from the result was
    // hidden by the rule and not left empty.
    for (const auto& field : CharacterBuilder::PartFields()) *b->Part(field) = "Test";
    *b->Part(c.field) = c.value;
    b->Rebuild();
    ASSERT_TRUE(b->Texture()) << c.what;
    for (const char* layer : c.shown) EXPECT_TRUE(Shows(*b, layer)) << c.what << ": " << layer;
    for (const char* layer : c.hidden) EXPECT_FALSE(Shows(*b, layer)) << c.what << ": " << layer;
  }
}

TEST_F(CharacterBuilderTest, HairUnderAHelmetTakesTheHeadsShape) {
  const Color32 hair{200, 120, 40, 255}, skin{230, 180, 150, 255};
  // The head has skin at x = 150, outline at x = 151 and nothing at x = 149. The hair covers all
  // three, so each pixel tests one outcome of the cut.
  Add("Head", "Round", [&](engine::Texture& t) {
    t.SetPixel32(150, 700, skin);
    t.SetPixel32(151, 700, kBlack);
  });
  Add("Hair", "Long", [&](engine::Texture& t) {
    for (int x = 149; x <= 151; ++x) t.SetPixel32(x, 700, hair);
  });
  CharacterBuilder* bare = Make("Bare");
  bare->Head = "Round";
  bare->Hair = "Long";
  bare->Rebuild();
  EXPECT_EQ(At(*bare, 149, 700), hair);
  EXPECT_EQ(At(*bare, 150, 700), hair);

  CharacterBuilder* hooded = Make("Hooded");
  hooded->Head = "Round";
  hooded->Hair = "Long";
  // The helmet is the only difference from the bare character, so it alone causes the cut. Its own
  // marks do not touch the three pixels read below.
  hooded->Helmet = "Test";
  hooded->Rebuild();
  EXPECT_EQ(At(*hooded, 149, 700), kClear) << "hair outside the head is cut away";
  EXPECT_EQ(At(*hooded, 150, 700), hair);
  EXPECT_EQ(At(*hooded, 151, 700), kBlack) << "the head's outline shows through";
}

TEST_F(CharacterBuilderTest, TheBlockRowRaisesTheShieldInFrontOfAllButAWeaponInFront) {
  const Color32 shield{90, 60, 30, 255}, body{10, 10, 200, 255}, sword{220, 220, 220, 255};
  // Rows are 64 pixels high and counted from y = 0. 100 / 64 gives row 1, which is Block, and 300
  // / 64 gives row 4.
  const int blockY = 100, shotY = 300;  // inside the Block row, and outside it
  // Shield and body overlap at three pixels, and the sword joins them only at (11, 100). One sheet
  // thus shows the shield raised over the body, the sword still over the shield, and the usual
  // order outside the row.
  Add("Shield", "Buckler", [&](engine::Texture& t) {
    t.SetPixel32(10, blockY, shield);
    t.SetPixel32(11, blockY, shield);
    t.SetPixel32(10, shotY, shield);
  });
  Add("Body", "Plain", [&](engine::Texture& t) {
    t.SetPixel32(10, blockY, body);
    t.SetPixel32(11, blockY, body);
    t.SetPixel32(10, shotY, body);
  });
  Add("Weapon", "Sword", [&](engine::Texture& t) { t.SetPixel32(11, blockY, sword); });

  CharacterBuilder* b = Make();
  b->Body = "Plain";
  b->Shield = "Buckler";
  b->Weapon = "Sword";
  b->Rebuild();
  EXPECT_EQ(At(*b, 10, blockY), shield);
  EXPECT_EQ(At(*b, 11, blockY), sword) << "the weapon is the front-most layer here";
  EXPECT_EQ(At(*b, 10, shotY), body) << "outside the Block row the shield stays behind";

  CharacterBuilder* masked = Make("Masked");
  masked->Body = "Plain";
  masked->Shield = "Buckler";
  masked->Weapon = "Sword";
  // The weapon keeps its place over the raised shield only while it is the front-most layer used.
  // Wearing a mask takes that place from it, even though the mask paints nothing at the pixel
  // read.
  masked->Mask = "Test";
  masked->Rebuild();
  EXPECT_EQ(At(*masked, 11, blockY), shield) << "with a mask in front, the shield covers the weapon too";
}

TEST_F(CharacterBuilderTest, TheCornerIsClearedAndTheCapeFliesOverTheArmsInItsAreas) {
  const Color32 cape{160, 20, 20, 255}, sword{220, 220, 220, 255};
  // Both pixels lie in the top row of the sheet, in frame 0, and carry the same colour. Only the
  // one nearer the corner may vanish, which bounds the cleared area from both sides.
  Add("Body", "Plain", [&](engine::Texture& t) {
    t.SetPixel32(5, 890, sword);
    t.SetPixel32(40, 890, sword);
  });
  // Cape and weapon paint the same six pixels, so the colour that comes out tells which is in
  // front. With 64-pixel frames, (200, 350) is row 5, frame 3, and (10, 350) is row 5, frame 0.
  // The Slash row is therefore split: the cape is in front in one frame and behind in the other.
  Add("Cape", "Red", [&](engine::Texture& t) {
    for (auto [x, y] : {std::pair{10, 300}, {200, 350}, {100, 400}, {50, 600}, {10, 700}, {10, 350}})
      t.SetPixel32(x, y, cape);
  });
  Add("Weapon", "Sword", [&](engine::Texture& t) {
    for (auto [x, y] : {std::pair{10, 300}, {200, 350}, {100, 400}, {50, 600}, {10, 700}, {10, 350}})
      t.SetPixel32(x, y, sword);
  });
  CharacterBuilder* b = Make();
  b->Body = "Plain";
  b->Cape = "Red";
  b->Weapon = "Sword";
  b->Rebuild();
  EXPECT_EQ(At(*b, 5, 890), kClear);
  EXPECT_EQ(At(*b, 40, 890), sword);
  for (auto [x, y] : {std::pair{10, 300}, {200, 350}, {100, 400}, {50, 600}})
    EXPECT_EQ(At(*b, x, y), cape) << x << "," << y;
  for (auto [x, y] : {std::pair{10, 700}, {10, 350}})  // Crawl row; Slash frame 0
    EXPECT_EQ(At(*b, x, y), sword) << x << "," << y;
}

// Clothes are multiplied channel by channel: (200, 100, 50) tinted FF8000 gives 200, then 100 *
// 128 / 255 = 50, then 0. Skin is repainted instead: its three main shades become the tint and its
// two palette neighbours, ordered by lightness and not by how common they are. If the commonest
// shade took the tint itself, light would come out as (180, 0, 0).
TEST_F(CharacterBuilderTest, ATintMultipliesClothesAndRepaintsSkinThroughThePaletteRamp) {
  const Color32 cloth{200, 100, 50, 255};
  Add("Armor", "Robe", [&](engine::Texture& t) { t.SetPixel32(120, 700, cloth); });
  // Skin: three shades in the sample frame, the commonest the lightest, plus ignored colours.
  const Color32 light{220, 180, 160, 255}, mid{160, 120, 100, 255}, dark{90, 60, 50, 255}, accent{10, 200, 10, 255};
  Add("Head", "Skin", [&](engine::Texture& t) {
    // The counter runs on across calls and fills 64 pixels a row. Light, mid and dark take 0 to
    // 59, accent 60 to 64, white 65 to 104 and black from 105. This is why (60, 0), (1, 1) and
    // (41, 1) are read below as accent, white and black.
    int n = 0;
    auto put = [&](Color32 c, int count) {
      for (int i = 0; i < count; ++i, ++n) t.SetPixel32(n % 64, n / 64, c);
    };
    put(light, 30);
    put(mid, 20);
    put(dark, 10);
    put(accent, 5);
    // White and black outnumber every skin shade here. If they were counted, they would push real
    // shades out of the three that are repainted.
    put({255, 255, 255, 255}, 40);
    put(kBlack, 40);
    // These pixels lie outside the sample frame, in frame 2 of row 10. They show that the mapping
    // found in the sample is applied to the rest of the sheet.
    t.SetPixel32(130, 700, light);
    t.SetPixel32(131, 700, mid);
    t.SetPixel32(132, 700, dark);
  });
  CharacterBuilder* b = Make();
  b->Armor = "Robe#FF8000";
  b->Head = "Skin#B40000/0:0:0";  // palette red (180, 0, 0) between (100, 0, 0) and (255, 60, 60)
  b->Rebuild();
  EXPECT_EQ(At(*b, 120, 700), Color32(200, 50, 0, 255));
  EXPECT_EQ(At(*b, 130, 700), Color32(255, 60, 60, 255));
  EXPECT_EQ(At(*b, 131, 700), Color32(180, 0, 0, 255));
  EXPECT_EQ(At(*b, 132, 700), Color32(100, 0, 0, 255));
  EXPECT_EQ(At(*b, 60, 0), accent) << "a fourth colour is not a shade";
  EXPECT_EQ(At(*b, 1, 1), Color32(255, 255, 255, 255));
  EXPECT_EQ(At(*b, 41, 1), kBlack);
}

// The repaint needs a tint that is in the palette with a neighbour on each side, and a picture
// with more than one shade. When any of these is lacking, the layer is still drawn in its own
// colours and a warning names the picture.
TEST_F(CharacterBuilderTest, ASkinTintThatCannotBeRepaintedDrawsThePictureUntintedAndLogsIt) {
  const Color32 a{220, 180, 160, 255}, bShade{160, 120, 100, 255};
  Add("Head", "Skin", [&](engine::Texture& t) {
    for (int i = 0; i < 20; ++i) t.SetPixel32(i, 0, a);
    for (int i = 0; i < 10; ++i) t.SetPixel32(i, 1, bShade);
    t.SetPixel32(130, 700, a);
  });
  Add("Body", "OneShade", [&](engine::Texture& t) {
    for (int i = 0; i < 20; ++i) t.SetPixel32(i, 2, a);
    t.SetPixel32(131, 700, a);
  });
  struct Case {
    const char* head;
    const char* body;
    const char* logged;
  };
  const Case cases[] = {
      {"Skin#123456", "", "Skin"},             // not a palette colour
      {"Skin#000000", "", "Skin"},             // first palette entry: no darker neighbour
      {"", "OneShade#B40000", "OneShade"},     // one shade only
  };
  for (const Case& c : cases) {
    game::CharacterBuilder::Reset();
    // A new capture for each case. The first two cases log the same name, so a shared one would
    // let the first warning satisfy the second check.
    engine::LogCapture log;
    CharacterBuilder* b = Make(c.logged);
    b->Head = c.head;
    b->Body = c.body;
    b->Weapon = "Test";
    b->Rebuild();
    ASSERT_TRUE(b->Texture()) << c.head << c.body;
    EXPECT_EQ(b->Sprites().size(), 56u);
    // The head paints x = 130 and the body x = 131, so the pixel to read depends on which of the
    // two this case uses.
    EXPECT_EQ(At(*b, *c.head ? 130 : 131, 700), a) << "drawn untinted";
    EXPECT_TRUE(Shows(*b, "Weapon")) << "other layers stay";
    EXPECT_TRUE(log.Contains(std::string("'") + c.logged + "'", engine::LogLevel::Warning)) << c.logged;
  }
}

// The two failures differ in cost. An unknown picture name loses its layer, while an unreadable
// colour loses only the tint, because the name in front of it still finds the picture. The sheet
// is composed and cut into all its frames either way.
TEST_F(CharacterBuilderTest, AMissingPictureOrUnreadableColourKeepsTheOtherLayersAndLogsTheName) {
  engine::LogCapture log;
  CharacterBuilder* b = Make();
  for (const auto& field : CharacterBuilder::PartFields()) *b->Part(field) = "Test";
  b->Helmet = "NoSuchHelmet#FFFFFF/0:0:0";
  b->Armor = "Test#NOPE";
  b->Rebuild();
  ASSERT_TRUE(b->Texture());
  EXPECT_EQ(b->Sprites().size(), 56u);
  EXPECT_FALSE(Shows(*b, "Helmet"));
  for (const char* layer : {"Body", "Head", "Armor", "Weapon", "Mask"}) EXPECT_TRUE(Shows(*b, layer)) << layer;
  EXPECT_TRUE(log.Contains("NoSuchHelmet", engine::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("Test#NOPE", engine::LogLevel::Warning));
}

// The white tint changes nothing, so only the hue shift of 120 acts. It turns (180, 0, 0) into (0,
// 180, 0), which is already a palette entry and stays exact.
TEST_F(CharacterBuilderTest, ColourShiftsAreSnappedBackToThePalette) {
  Add("Armor", "Robe", [&](engine::Texture& t) {
    t.SetPixel32(120, 700, {180, 0, 0, 255});
    t.SetPixel32(121, 700, {180, 0, 0, 128});
    t.SetPixel32(122, 700, kBlack);
    // Grey has no hue to turn and need not be a palette colour itself, so the test asks only that
    // the result be some entry.
    t.SetPixel32(123, 700, {150, 150, 150, 255});
  });
  CharacterBuilder* b = Make();
  b->Armor = "Robe#FFFFFF/120:0:0";
  b->Rebuild();
  EXPECT_EQ(At(*b, 120, 700), Color32(0, 180, 0, 255)) << "red turned a third of the way round is palette green";
  EXPECT_EQ(At(*b, 121, 700), kClear) << "half-transparent pixels do not survive the snap";
  EXPECT_EQ(At(*b, 122, 700), kBlack);
  const auto& palette = chartest::TestPalette();
  EXPECT_NE(std::find(palette.begin(), palette.end(), At(*b, 123, 700)), palette.end());
}

// Colours are handled from the commonest down. x (120) is 20 from p0 and claims it. y (140) is
// also nearer p0, 40 against 60, but p0 is taken and y is too far from x to share, so it gets p1.
// z (125) is only 5 from x and joins it on p0. Shades that differ clearly thus stay distinct after
// the snap.
TEST(CharacterPaletteTest, SnapGivesAFarColourItsOwnEntryAndLetsANearOneShare) {
  const Color32 p0{100, 100, 100}, p1{200, 200, 200};
  game::CharacterPalette palette({p0, p1});
  const Color32 x{120, 120, 120}, y{140, 140, 140}, z{125, 125, 125};
  std::vector<Color32> pixels = {x, x, x, y, y, z};
  palette.Snap(pixels);
  EXPECT_EQ(pixels[0], p0) << "the commonest colour claims its nearest entry";
  EXPECT_EQ(pixels[3], p1) << "a colour far from the claimant takes the next free entry";
  EXPECT_EQ(pixels[5], p0) << "a colour close to the claimant shares";
}

TEST_F(CharacterBuilderTest, FramesAreCutFourByFourteenIntoTheSpriteLibrary) {
  CharacterBuilder* b = Make();
  b->Body = "Test";
  b->Rebuild();
  ASSERT_EQ(b->Sprites().size(), 56u);
  const auto& rows = CharacterBuilder::SheetRows();
  ASSERT_EQ(rows.size(), 14u);
  EXPECT_EQ(rows.front(), "Death");
  EXPECT_EQ(rows.back(), "Idle");
  // A sprite's key is its row name, an underscore and the frame number. Frame 2 starts at x = 2 *
  // 64 = 128, and Idle, the last of 14 rows, at y = 13 * 64 = 832. The pivot height of 0.125 is 8
  // pixels above the frame's lower edge.
  auto idle2 = b->Sprites().at("Idle_2");
  EXPECT_EQ(idle2->rect, (engine::Rect{128, 832, 64, 64}));
  EXPECT_EQ(idle2->pivot, (engine::Vector2{0.5f, 0.125f}));
  EXPECT_EQ(idle2->pixelsPerUnit, 16);
  EXPECT_EQ(idle2->texture, b->Texture());
  EXPECT_EQ(b->Sprites().at("Block_0")->rect, (engine::Rect{0, 64, 64, 64}));

  auto* library = b->gameObject().GetComponent<engine::SpriteLibraryComponent>();
  ASSERT_TRUE(library->spriteLibraryAsset);
  EXPECT_EQ(library->spriteLibraryAsset->Count(), 56u);
  // The library takes the row as category and the frame as label, and hands out the very same
  // sprite objects as the builder's own map.
  EXPECT_EQ(library->GetSprite("Idle", "2"), idle2);
  EXPECT_EQ(library->GetSprite("Death", "3"), b->Sprites().at("Death_3"));
}

// SetMob composes at once, without a separate Rebuild. The first call draws from the parts of its
// own builder and stores the look under "Imp". The second finds that name and takes the stored
// look, whatever its own parts say.
TEST_F(CharacterBuilderTest, TwoCharactersOfOnePresetShareOneComposition) {
  CharacterBuilder* first = Make("Imp 1");
  first->Body = "Test";
  CharacterBuilder* second = Make("Imp 2");
  second->Body = "Human";
  second->Hair = "Test";  // ignored: the preset name keys the cache
  first->SetMob("Imp");   // not in the preset table: parts stay, the name still keys the cache
  EXPECT_EQ(first->Body, "Test");
  EXPECT_EQ(first->currentMobName, "Imp");
  second->SetMob("Imp");
  EXPECT_EQ(CharacterBuilder::ComposedCount(), 1);
  EXPECT_EQ(first->Texture(), second->Texture());
  // Comparing addresses shows that both use one map, not two equal copies.
  EXPECT_EQ(&first->Sprites(), &second->Sprites());
  EXPECT_EQ(first->gameObject().GetComponent<engine::SpriteLibraryComponent>()->spriteLibraryAsset,
            second->gameObject().GetComponent<engine::SpriteLibraryComponent>()->spriteLibraryAsset);
  EXPECT_FALSE(Shows(*second, "Hair"));
}

TEST_F(CharacterBuilderTest, HeroesWithTheSamePartsShareALookAndAnyChangeMakesANewOne) {
  auto dress = [](CharacterBuilder* b) {
    b->Body = "Human";
    b->Head = "Human";
    b->Armor = "Test#FFFFFF/0:0:0";
  };
  CharacterBuilder* a = Make("Hero A");
  CharacterBuilder* b = Make("Hero B");
  dress(a);
  dress(b);
  a->Rebuild();
  // A null layer name must mean the same as no argument, so this call finds the look that the
  // first hero has just composed.
  b->Rebuild(nullptr);
  EXPECT_EQ(CharacterBuilder::ComposedCount(), 1);
  EXPECT_EQ(a->Texture(), b->Texture());

  auto before = a->Texture();
  // The key holds the full part strings, so a new tint or a single changed shift is a new look.
  // Going back to the first string composes nothing: the count stays at 3 and the original texture
  // returns.
  a->Armor = "Test#FF0000/0:0:0";
  a->Rebuild();
  EXPECT_EQ(CharacterBuilder::ComposedCount(), 2);
  EXPECT_NE(a->Texture(), before);
  a->Armor = "Test#FFFFFF/0:0:10";
  a->Rebuild();
  EXPECT_EQ(CharacterBuilder::ComposedCount(), 3);
  a->Armor = "Test#FFFFFF/0:0:0";
  a->Rebuild();
  EXPECT_EQ(CharacterBuilder::ComposedCount(), 3);
  EXPECT_EQ(a->Texture(), before);
}

TEST_F(CharacterBuilderTest, OnlyTheMostRecentHeroLooksStayCached) {
  EXPECT_EQ(CharacterBuilder::maxHeroLooks, 16u);
  // The limit is static and so applies to all builders. A small value lets the test fill the
  // cache: look 0 followed by 1, 2 and 3 makes four, and look 0, the oldest, is dropped.
  CharacterBuilder::maxHeroLooks = 3;
  CharacterBuilder* first = Make("First");
  first->Armor = "Test#FFFFFF/0:0:0";
  first->Rebuild();
  auto firstSheet = first->Texture();
  CharacterBuilder* changing = Make("Changing");
  for (int i = 1; i <= 3; ++i) {
    changing->Armor = "Test#FFFFFF/0:0:" + std::to_string(i);
    changing->Rebuild();
  }
  EXPECT_EQ(CharacterBuilder::characterCache.size(), 3u);
  EXPECT_FALSE(CharacterBuilder::characterCache.count(first->CacheKey()));
  EXPECT_EQ(first->Texture(), firstSheet) << "a character keeps the look it shows";

  // Showing a look again makes it the most recent one.
  changing->Armor = "Test#FFFFFF/0:0:1";
  changing->Rebuild();
  changing->Armor = "Test#FFFFFF/0:0:4";
  changing->Rebuild();
  EXPECT_TRUE(CharacterBuilder::characterCache.count(changing->CacheKey()));
  // CacheKey is worked out from the current parts, so setting the armour is enough to ask about a
  // look. No Rebuild is called here, as that would change the order being tested.
  changing->Armor = "Test#FFFFFF/0:0:1";
  EXPECT_TRUE(CharacterBuilder::characterCache.count(changing->CacheKey()));
  changing->Armor = "Test#FFFFFF/0:0:2";
  EXPECT_FALSE(CharacterBuilder::characterCache.count(changing->CacheKey()));

  // Enemy and ally looks are never dropped.
  CharacterBuilder* imp = Make("Imp");
  imp->SetMob("Imp");
  for (int i = 5; i <= 8; ++i) {
    changing->Armor = "Test#FFFFFF/0:0:" + std::to_string(i);
    changing->Rebuild();
  }
  EXPECT_TRUE(CharacterBuilder::characterCache.count("Imp"));
  // Three hero looks, 6, 7 and 8, plus "Imp", which does not count towards the limit.
  EXPECT_EQ(CharacterBuilder::characterCache.size(), 4u);
}

// Naming a layer is only a hint about what changed. The result must match a full composition even
// when another part was edited as well, or a character would show stale layers.
TEST_F(CharacterBuilderTest, RebuildingOneNamedLayerGivesTheSameSheetAsAFullRebuild) {
  const Color32 steel{180, 180, 200, 255};
  Add("Weapon", "Axe", [&](engine::Texture& t) { t.SetPixel32(kSharedX, kSharedY + 1, steel); });
  CharacterBuilder* b = Make();
  for (const auto& field : CharacterBuilder::PartFields()) *b->Part(field) = "Test";
  b->Rebuild();
  b->Weapon = "Axe";
  b->Rebuild("Weapon");
  // A part edited without being named is still noticed.
  b->Armor = "Test#FF0000";
  b->Rebuild("Weapon");
  // The pixels are copied out before the cache is reset, so the comparison does not depend on the
  // old sheet.
  std::vector<Color32> partial = b->Texture()->GetPixels32();

  // The fresh builder gets the same parts and so the same key. Without this reset it would take
  // the cached sheet, and the test would compare that sheet with itself.
  CharacterBuilder::Reset();
  CharacterBuilder* fresh = Make("Fresh");
  for (const auto& field : CharacterBuilder::PartFields()) *fresh->Part(field) = *b->Part(field);
  fresh->Rebuild();
  EXPECT_TRUE(partial == fresh->Texture()->GetPixels32());
  EXPECT_EQ(fresh->Texture()->GetPixel32(kSharedX, kSharedY + 1), steel);
}

TEST_F(CharacterBuilderTest, WithoutAnyCollectionARebuildLogsAndLeavesTheCharacterAsItWas) {
  // An empty folder takes the place of the generated assets, and the reset drops a collection
  // loaded earlier. The builder is made without the fixture's helper, so it has no collection of
  // its own to fall back on.
  engine::AssetPaths::SetGeneratedRoot(testsupport::MakeTempDir("no_characters"));
  game::SpriteCollection::Reset();
  engine::LogCapture log;
  auto* go = world->CreateObject("Lost");
  auto* b = go->AddComponent<CharacterBuilder>();
  b->Rebuild();
  EXPECT_FALSE(b->Texture());
  EXPECT_TRUE(b->Sprites().empty());
  EXPECT_TRUE(log.Contains("manifest.json", engine::LogLevel::Error));
}

TEST_F(CharacterBuilderTest, TheManifestReaderKeepsWhatIsUsableAndNamesWhatIsNot) {
  namespace fs = std::filesystem;
  std::string dir = testsupport::MakeTempDir("manifest");
  fs::create_directories(fs::path(dir) / "Body");
  auto write = [&](const std::string& rel, int w, int h) {
    // Four bytes a pixel, all zero, so the picture is fully transparent apart from the one pixel
    // marked next. The width is widened before multiplying so that the product is computed in
    // size_t.
    engine::ImageData image{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
    image.rgba[3] = 255;  // top-left pixel opaque black
    ASSERT_TRUE(engine::SaveImageFile((fs::path(dir) / rel).string(), image));
  };
  write("Body/Good.png", 256, 896);
  write("Body/Small.png", 64, 64);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before LoadManifest opens it.
  std::ofstream(fs::path(dir) / "manifest.json") << R"({
    "sheet": {"width": 256, "height": 896, "frameSize": 64},
    "palette": ["#000000", "#12345", "#FFFFFF"],
    "layers": [{"name": "Body", "pictures": {"Good": "Body/Good.png", "Small": "Body/Small.png",
                                             "Escape": "../outside.png", "Gone": "Body/Gone.png"}}]
  })";
  engine::LogCapture log;
  // One bad entry does not reject the manifest. The five-digit colour is skipped and named by its
  // index, leaving two, and the path that leaves the folder is not listed at all. The small and
  // the absent picture give null from GetTexture.
  auto c = game::SpriteCollection::LoadManifest((fs::path(dir) / "manifest.json").string());
  ASSERT_TRUE(c);
  EXPECT_EQ(c->palette().colors().size(), 2u);
  EXPECT_TRUE(log.Contains("palette[1]", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("Escape", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("'Horns'", engine::LogLevel::Error)) << "missing layers are named";
  int body = c->LayerIndex("Body");
  ASSERT_GE(body, 0);
  EXPECT_FALSE(c->HasTexture(body, "Escape"));
  auto good = c->GetTexture(body, "Good");
  ASSERT_TRUE(good);
  // The file's first pixel is at the top left. Rows are flipped on loading, so file row 0 becomes
  // y = 896 - 1 - 0 = 895.
  EXPECT_EQ(good->GetPixel32(0, 895), kBlack) << "pictures are stored bottom row first";
  EXPECT_FALSE(c->GetTexture(body, "Small"));
  EXPECT_TRUE(log.Contains("64x64", engine::LogLevel::Error));
  EXPECT_FALSE(c->GetTexture(body, "Gone"));
  EXPECT_TRUE(log.Contains("Gone", engine::LogLevel::Error));
}

}  // namespace
