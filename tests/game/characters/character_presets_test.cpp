// The generated sprite collection with the appearance presets: every preset and a few hero looks
// compose cleanly, and a screenshot shows them all as the game draws them.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/characters/CharacterPresets.hpp"
#include "game/characters/CharacterRig.hpp"
#include "game/characters/PartString.hpp"
#include "tests/support/Screenshot.hpp"

namespace {

using engine::Color32;
using game::CharacterBuilder;

// The design table's preset names, in its order.
const std::vector<std::string> kPresetNames = {"Vampire", "Lizzard", "Skeleton2", "Werewolf", "Demon",
                                               "Furry",   "Goblin",  "Merman",    "Skeleton", "mage",
                                               "tank",    "rogue",   "healer",    "archer"};

// One hero outfit as pairs of part field and part string. Fields left out keep the value a new
// builder starts with, so the body and head need no entry.
struct HeroLook {
  const char* name;
  std::vector<std::pair<const char*, const char*>> parts;
};
// Hero looks as equipment writes them (sword with shield and cape, bow, staff).
const std::vector<HeroLook> kHeroLooks = {
    {"hero sword",
     {{"Hair", "Hair1#FFFFFF/0:0:0"}, {"Weapon", "IronSword#FFFFFF/0:0:0"}, {"Shield", "IronShield#FFFFFF/0:0:0"},
      {"Helmet", "IronHelmet#FFFFFF/0:0:0"}, {"Armor", "LeatherArmor#FFFFFF/0:0:0"}, {"Cape", "RedCape#FFFFFF/0:0:0"},
      {"Back", "BackSword"}}},
    {"hero bow",
     {{"Hair", "Hair3#FFFFFF/0:0:0"}, {"Weapon", "ShortBow#FFFFFF/0:0:0"}, {"Helmet", "ArcherHood#FFFFFF/0:0:0"},
      {"Armor", "ArcherTunic#FFFFFF/0:0:0"}, {"Back", "LeatherQuiver"}}},
    {"hero staff",
     {{"Hair", "Hair4#FFFFFF/0:0:0"}, {"Weapon", "ApprenticeWand#FFFFFF/0:0:0"}, {"Helmet", "WizardHat#FFFFFF/0:0:0"},
      {"Armor", "NecromancerRobe#FFFFFF/0:0:0"}, {"Cape", "BlueCape#FFFFFF/0:0:0"}, {"Back", "SmallBackpack"}}},
};

// Fixture that builds whole character rigs, not bare builders, and can draw them to a screen. The
// builders are given no collection here, so they use the generated one.
class CharacterPresetsTest : public testsupport::ScreenshotTest {
 protected:
  game::CharacterRig::Parts Make(const std::string& name, engine::Vector3 at = {}) {
    auto* go = world->CreateObject(name);
    go->transform().SetPosition(at);
    return game::CharacterRig::Attach(*go);
  }
  // Opaque pixels in one frame of the sheet.
  static int Opaque(const CharacterBuilder& b, const std::string& frame) {
    // The lookup throws when the frame does not exist, so callers first assert that the sheet was
    // cut into its 56 sprites.
    const auto& sprite = b.Sprites().at(frame);
    int n = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        n += b.Texture()->GetPixel32(int(sprite->rect.x) + x, int(sprite->rect.y) + y).a == 255;
    return n;
  }
};

TEST_F(CharacterPresetsTest, TheGeneratedCollectionHoldsEveryLayerInDrawingOrderAndThePresetTints) {
  engine::LogCapture log;
  auto collection = game::SpriteCollection::Default();
  ASSERT_TRUE(collection) << "characters/manifest.json was not generated";
  // Loading reports unusable entries as errors and carries on, so a collection that is not null
  // could still be incomplete. The count catches that.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  std::vector<std::string> names;
  for (const auto& layer : collection->layers()) names.push_back(layer.Name);
  // Both the names and their order must match, because the order of the layers decides what is
  // drawn in front.
  EXPECT_EQ(names, game::SpriteCollection::RequiredLayers());

  // Every skin tint the presets use sits inside a palette ramp, so the repaint works.
  const auto& palette = collection->palette().colors();
  // A skin repaint uses the tint's neighbours in the palette as its darker and lighter shades. The
  // first and last entries lack one of them, so the index must be above 0 and the index plus one
  // below the size.
  for (const char* hex : {"#00CDF9", "#0098DC", "#C7CFDD", "#858585"}) {
    auto tint = game::PartString::ParseHtmlColor(hex);
    auto at = std::find(palette.begin(), palette.end(), *tint);
    ASSERT_NE(at, palette.end()) << hex;
    EXPECT_GT(at - palette.begin(), 0) << hex;
    EXPECT_LT(at - palette.begin() + 1, static_cast<long>(palette.size())) << hex;
  }
}

TEST_F(CharacterPresetsTest, ThePresetTableHasTheFourteenNamesAndSetsOnlyItsFields) {
  std::vector<std::string> names;
  for (const auto& p : game::CharacterPresets::All()) names.push_back(p.name);
  EXPECT_EQ(names, kPresetNames);
  EXPECT_FALSE(game::CharacterPresets::Find("lizzard")) << "names match case-sensitively";
  EXPECT_FALSE(game::CharacterPresets::Find("Tank"));

  auto enemy = Make("Skeleton");
  // Fill six parts that the checks below follow through SetMob. The preset empties the mask but
  // leaves hair, shield, cape, back and horns alone. An empty value in a preset is therefore an
  // instruction to clear, unlike a field it does not mention.
  enemy.builder->Hair = "Hair1";
  enemy.builder->Shield = "IronShield";
  enemy.builder->Cape = "RedCape";
  enemy.builder->Back = "TravelBackpack";
  enemy.builder->Horns = "RamHorns";
  enemy.builder->Mask = "ClothMask";
  enemy.builder->SetMob("Skeleton2");
  EXPECT_EQ(enemy.builder->Head, "Skeleton#FFFFFF/0:0:0");
  EXPECT_EQ(enemy.builder->Eyes, "Skeleton#FFFFFF/0:0:0");
  EXPECT_EQ(enemy.builder->Helmet, "HornsHelmet#FFFFFF/0:0:0");
  EXPECT_EQ(enemy.builder->Mask, "");
  EXPECT_EQ(enemy.builder->Hair, "Hair1");
  EXPECT_EQ(enemy.builder->Shield, "IronShield");
  EXPECT_EQ(enemy.builder->Cape, "RedCape");
  EXPECT_EQ(enemy.builder->Back, "TravelBackpack");
  EXPECT_EQ(enemy.builder->Horns, "RamHorns");

  auto archer = Make("Archer");
  archer.builder->Cape = "GreenCloak";
  archer.builder->SetMob("archer");
  EXPECT_EQ(archer.builder->Eyes, "Furry#FFFFFF/127:67:-13");
  EXPECT_EQ(archer.builder->Armor, "ArcherTunic#FFFFFF/-29:48:41");
  EXPECT_EQ(archer.builder->Hair, "Hair2#FFFFFF/0:0:0");
  EXPECT_EQ(archer.builder->Shield, "");
  EXPECT_EQ(archer.builder->Back, "LeatherQuiver#FFFFFF/0:0:0");
  // The archer's preset replaces the back item but does not mention the cape, so the cloak put on
  // beforehand stays.
  EXPECT_EQ(archer.builder->Cape, "GreenCloak");

  auto stranger = Make("Stranger");
  // Only the capital differs from a real preset, and that is enough to miss it. The parts stay as
  // they were, but the name is still recorded, and it becomes the cache key.
  stranger.builder->SetMob("lizzard");
  EXPECT_EQ(stranger.builder->Head, "Human");
  EXPECT_EQ(stranger.builder->currentMobName, "lizzard");
}

TEST_F(CharacterPresetsTest, EveryPresetAndHeroLookComposesCleanlyAndShowsInAScreenshot) {
  // Six figures a row, 3 x 3.5 units each, drawn 4x (64 screen pixels a unit).
  const Color32 background{36, 44, 40, 255};
  // The view is 2 * 5.5 = 11 units high, and 11 * 64 = 704 pixels, the screen's height. The width
  // of 1216 pixels is 19 units, which holds six columns of 3 units with half a unit to spare on
  // each side.
  constexpr float kPitchX = 3, kPitchY = 3.5f, kHalfHeight = 5.5f;
  constexpr int kPixelsPerUnit = 64;
  auto& screen = UseScreen(1216, 704);
  AddMainCamera({0, 0}, kHalfHeight, background.ToColor());

  engine::LogCapture log;
  std::vector<std::string> names;
  std::vector<engine::Vector2> feet;
  auto place = [&](const std::string& name) {
    // The cell comes from the number of figures placed so far, so it must be read before the name
    // is added. The first figure stands at (-7.5, 2.25), and the seventh starts the second row at
    // (-7.5, -1.25).
    int col = static_cast<int>(names.size()) % 6, row = static_cast<int>(names.size()) / 6;
    engine::Vector2 at{-7.5f + kPitchX * col, kHalfHeight - 0.5f - kPitchY * row - 2.75f};
    names.push_back(name);
    feet.push_back(at);
    auto rig = Make(name, {at.x, at.y, 0});
    rig.character->SetState(game::AnimationState::Idle);
    return rig;
  };
  for (const std::string& name : kPresetNames) {
    auto rig = place(name);
    rig.builder->SetMob(name);
    // Stop here if frames are absent, since Opaque would throw on a name it cannot find. The pixel
    // counts then catch a sheet that was cut correctly but is nearly empty.
    ASSERT_EQ(rig.builder->Sprites().size(), 56u) << name;
    EXPECT_GT(Opaque(*rig.builder, "Idle_0"), 150) << name;
    EXPECT_GT(Opaque(*rig.builder, "Death_3"), 100) << name;
  }
  for (const HeroLook& look : kHeroLooks) {
    auto rig = place(look.name);
    for (auto [field, value] : look.parts) *rig.builder->Part(field) = value;
    // Writing to parts draws nothing by itself, whereas SetMob composes on its own. Hero looks
    // therefore need this call.
    rig.builder->Rebuild(nullptr);
    ASSERT_EQ(rig.builder->Sprites().size(), 56u) << look.name;
    EXPECT_GT(Opaque(*rig.builder, "Slash_2"), 150) << look.name;
  }
  // Warnings fail the test as well as errors. A missing picture or a tint that cannot be repainted
  // only warns and still yields 56 sprites, so the checks above would not notice it.
  for (const auto& entry : log.Entries())
    if (entry.level != engine::LogLevel::Info) ADD_FAILURE() << entry.message;
  // 14 presets and 3 hero looks give 17. A lower count would mean that two of them share a cache
  // key and one is shown with the other's look.
  const int composed = static_cast<int>(kPresetNames.size() + kHeroLooks.size());
  EXPECT_EQ(CharacterBuilder::ComposedCount(), composed);

  testsupport::Pixels frame = screen.Capture("character_presets.png", 2);
  ASSERT_EQ(frame.width, 1216);
  // Every figure stands where it was placed: plenty of drawn pixels from its feet to above its head.
  for (size_t i = 0; i < names.size(); ++i) {
    // World to screen: the centre is pixel (608, 352), and y is negated because it grows downwards
    // on the screen. Feet at (-7.5, 2.25) land at (608 - 480, 352 - 144) = (128, 208).
    int cx = 608 + static_cast<int>(feet[i].x * kPixelsPerUnit), fy = 352 - static_cast<int>(feet[i].y * kPixelsPerUnit);
    int drawn = 0;
    // The window is 192 pixels wide, exactly one column, and 176 high, less than the row pitch of
    // 3.5 * 64 = 224. Windows never overlap, so one figure's pixels are not counted for another as
    // long as it stays in its cell. Changing the pitch or the scale means changing these bounds
    // too.
    for (int y = fy - 160; y < fy + 16; ++y)
      for (int x = cx - 96; x < cx + 96; ++x) drawn += !testsupport::Near(frame.At(x, y), background, 2);
    EXPECT_GT(drawn, 2000) << names[i];
  }

  // A second enemy of a kind composes nothing.
  auto again = Make("Goblin 2");
  again.builder->SetMob("Goblin");
  EXPECT_EQ(CharacterBuilder::ComposedCount(), composed);
}

}  // namespace
