// The generated world art (tiles, icons, ui, effects): every picture a manifest lists is a readable
// PNG of the documented size and frame layout and is not blank; the names the game loads by path
// are present; the biome data the level generator needs is complete and consistent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/common/Image.hpp"

namespace {

using Json = nlohmann::json;

// The family name doubles as the directory name, so the strings passed around in these tests must
// match the generator's output folders.
std::string FamilyDir(const std::string& family) { return std::string(RIFTWARDEN_GENERATED_DIR) + "/" + family; }

// Reads <generated>/<family>/manifest.json; an empty object (and a test failure) when it cannot.
Json LoadManifest(const std::string& family) {
  const std::string path = FamilyDir(family) + "/manifest.json";
  std::ifstream in(path);
  // ADD_FAILURE records the problem without leaving the function, so a value can still be
  // returned. Callers stop on their own when they find the key they need missing.
  if (!in) {
    ADD_FAILURE() << "missing manifest " << path << " (did the generator gen_" << family << " run?)";
    return Json::object();
  }
  Json j = Json::parse(in, nullptr, false);
  // contains is false for anything but an object, so valid JSON of the wrong shape, such as an
  // array, is refused here too.
  if (j.is_discarded() || !j.contains("images")) {
    ADD_FAILURE() << "unreadable manifest " << path;
    return Json::object();
  }
  return j;
}

// The file field is relative to the family directory. entry must be a JSON object, because value()
// throws on null or any other type.
bool LoadPicture(const std::string& family, const Json& entry, tools::Image& out) {
  return tools::Image::LoadPng(FamilyDir(family) + "/" + entry.value("file", std::string()), out);
}

// Looks through the full height of columns x0 to x0 + w - 1 and stops at the first pixel that is
// not fully transparent. A width of 0 counts as blank. The caller keeps the columns inside the
// picture.
bool FrameHasInk(const tools::Image& img, int x0, int w) {
  for (int y = 0; y < img.Height(); ++y)
    for (int x = x0; x < x0 + w; ++x)
      if (img.Get(x, y).a > 0) return true;
  return false;
}

// The parameter is the family name; each test below runs once per name in the instantiation.
class WorldArtFamily : public ::testing::TestWithParam<std::string> {};

TEST_P(WorldArtFamily, EveryListedPictureIsAReadableNonBlankPngOfItsSize) {
  const std::string family = GetParam();
  Json m = LoadManifest(family);
  // Stops here when LoadManifest gave back its empty object. Without this, indexing below would
  // add a null "images" and report a second, misleading failure.
  ASSERT_TRUE(m.contains("images"));
  EXPECT_EQ(m.value("family", std::string()), family);
  ASSERT_FALSE(m["images"].empty()) << family << " lists no pictures";
  for (auto& [name, e] : m["images"].items()) {
    // Puts the family and picture name on every failure in this round, including the size checks
    // that carry no message of their own.
    SCOPED_TRACE(family + ": " + name);
    // Names may contain slashes, so UI/Map/Hero is expected at UI/Map/Hero.png below the family
    // directory.
    EXPECT_EQ(e.value("file", std::string()), name + ".png") << "file name does not follow the resource name";
    tools::Image img;
    if (!LoadPicture(family, e, img)) {
      ADD_FAILURE() << "cannot read the picture of " << name;
      // Goes on to the next picture, since size and frame checks on an image that did not load
      // would only add noise.
      continue;
    }
    EXPECT_EQ(img.Width(), e.value("width", -1));
    EXPECT_EQ(img.Height(), e.value("height", -1));
    const int frames = e.value("frames", 0), fw = e.value("frameWidth", 0);
    ASSERT_GE(frames, 1);
    // Frames lie side by side in one row: 4 frames of 32 need a picture 128 wide. This also makes
    // f * fw the left edge of frame f in the blank check below.
    EXPECT_EQ(frames * fw, img.Width()) << "frames do not tile the strip";
    EXPECT_EQ(e.value("frameHeight", 0), img.Height());
    // A single still picture may leave fps out.
    if (frames > 1) {
      EXPECT_GT(e.value("fps", 0.0), 0.0) << "a strip needs a playback rate";
    }
    // Each frame is tested by itself, so one empty frame in a strip is found even when its
    // neighbours are drawn.
    for (int f = 0; f < frames; ++f) EXPECT_TRUE(FrameHasInk(img, f * fw, fw)) << "frame " << f << " is blank";
    // The border is optional. Entries 0 and 2 are taken from the width, 1 and 3 from the height.
    // The comparison is strict, so borders of 8 and 8 on a 16-pixel side fail, while 6 and 6 leave
    // 4 pixels to stretch.
    if (e.contains("border")) {
      auto b = e["border"];
      ASSERT_EQ(b.size(), 4u);
      EXPECT_LT(b[0].get<int>() + b[2].get<int>(), img.Width()) << "9-slice borders leave no middle";
      EXPECT_LT(b[1].get<int>() + b[3].get<int>(), img.Height()) << "9-slice borders leave no middle";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Generated, WorldArtFamily, ::testing::Values("tiles", "icons", "ui", "effects"));

// One picture that must be listed, by family and resource name. A size given here is that of a
// single frame, not of the whole strip.
struct Required {
  std::string family, name;
  int width = 0, height = 0;  // 0: any size
};

// Starts from the irregular names and then appends the groups that share a folder and a size.
// Entries with only two fields keep 0 for both sizes and so accept any.
std::vector<Required> RequiredPictures() {
  std::vector<Required> r = {
      {"ui", "UI/Circle"}, {"ui", "UI/White"}, {"ui", "UI/Pixel", 1, 1}, {"ui", "UI/JoystickBase"}, {"ui", "UI/JoystickKnob"},
      {"ui", "UI/Button"}, {"ui", "UI/ButtonPressed"}, {"ui", "UI/ButtonDisabled"}, {"ui", "UI/Panel"},
      {"ui", "UI/Frame"}, {"ui", "UI/BarBack"}, {"ui", "UI/BarFillHealth"}, {"ui", "UI/BarFillXP"},
      {"ui", "UI/BarFillProgress"}, {"ui", "UI/BarFillCooldown"}, {"ui", "UI/CooldownOverlay"}, {"ui", "UI/TabOn"},
      {"ui", "UI/TabOff"}, {"ui", "UI/ButtonClose"}, {"ui", "UI/ArrowLeft"}, {"ui", "UI/ArrowRight"},
      {"ui", "UI/SliderTrack"}, {"ui", "UI/SliderFill"}, {"ui", "UI/SliderHandle"}, {"ui", "UI/ToggleOn"},
      {"ui", "UI/ToggleOff"}, {"ui", "UI/ScrollTrack"}, {"ui", "UI/ScrollHandle"}, {"ui", "UI/Tooltip"},
      {"ui", "UI/Map/Hero"}, {"ui", "UI/Map/Enemy"}, {"ui", "UI/Map/Ally"}, {"ui", "UI/Map/Boss"},
      {"ui", "UI/Map/Chest"}, {"ui", "UI/Map/Portal"}, {"ui", "UI/Map/Fog"}, {"ui", "UI/Map/MinimapFrame"},
      {"ui", "UI/EnemyPointer"},
      {"effects", "Sprites/FreezeEffect"}, {"effects", "Sprites/Snowflake"}, {"effects", "Sprites/Circle"},
      {"tiles", "Tiles/Common/ChestClosed", 16, 16}, {"tiles", "Tiles/Common/ChestOpen", 16, 16},
      {"tiles", "Tiles/Hub/Portal"},
  };
  // Gives Screen0 to Screen2, the same number of screens the loading screen test demands at least.
  for (int i = 0; i < 3; ++i) r.push_back({"ui", "UI/Loading/Screen" + std::to_string(i), 480, 270});
  // Templates the game builds by resource path: each shows the effect picture of the same leaf name.
  for (const char* e : {"Arrow", "ArrowPlayer", "ArrowSpell", "RicochetArrow", "FireBall", "FireBallPlayer",
                        "LightningProjectile", "LightningProjectile2", "Projectile", "ExplosionEffect", "PoisonPoolPlayer",
                        "Trap", "FrostOrb", "Meteor", "MeteorExplosion", "Lightning", "LightningBoss", "Speed", "Roots",
                        "DashEffect", "TeleportEnergy", "TeleportExplosion", "FreezeEffect", "Ballista", "LevelUpEffect",
                        "Stars", "Soul", "DelayedExplosionWarning", "FieryTrail", "FireEffect", "PoisonCloudBoss",
                        "SmokeCloudBoss", "DemonExplosion", "NewToxicZone", "FreezeStatusEffect", "FreezeAuraEffect",
                        "IceStorm", "MagicChargeEffect", "FireBallCharge", "Flurry", "HealEffect", "DivineShield",
                        "Whirlwind", "FireWall", "Shield", "HealingAura", "Spikes", "HitSpark", "TargetLock",
                        "BuffIndicator", "Smoke", "GoldCoin", "DroppedItemGlow", "FrostShard", "SpawnEnemy", "SpawnAlly"})
    r.push_back({"effects", std::string("Effects/") + e});
  // The leading std::string is needed in these loops because two C strings cannot be joined with
  // +.
  for (const char* rarity : {"Common", "Uncommon", "Rare", "Legendary"})
    r.push_back({"effects", std::string("Effects/RarityGlow_") + rarity});
  // The same thirteen names have pickup sounds in sounds_test.cpp; a new resource has to be added
  // to both lists.
  for (const char* res : {"Iron_Ore", "Steel_Bar", "Mithril_Ore", "Adamantite_Shard", "Powder", "Mystic_Herb",
                          "Faint_Essence", "Sparking_Core", "Resonant_Crystal", "Soul_Fragment", "Rift_Shard", "Aquarite", "Emberite"})
    r.push_back({"icons", std::string("Icons/Resources/") + res, 32, 32});
  for (const char* ally : {"tank", "archer", "mage", "healer", "rogue"}) r.push_back({"icons", std::string("Icons/Allies/") + ally, 32, 32});
  // Four kinds times three sizes make twelve names, such as CritChancePotion_Medium.
  for (const char* kind : {"Health", "CritChance", "CritDamage", "Speed"})
    for (const char* size : {"Small", "Medium", "Large"})
      r.push_back({"icons", std::string("Icons/Items/") + kind + "Potion_" + size, 32, 32});
  for (const char* item : {"ArenaTicket_Standard", "Gold", "basic_key", "RiftKey_Tier1", "RiftKey_Tier5", "WoodenBuckler",
                           "LeatherQuiver", "SmallBackpack", "BackSword", "Cape_Red"})
    r.push_back({"icons", std::string("Icons/Items/") + item, 32, 32});
  // Every weapon, armour, helmet and mask name the character presets draw has an item icon too.
  for (const char* part : {"Butcher", "NatureWand", "BattleAxe", "BattleBow", "RedStick", "ElderStaff", "BattleHammer",
                           "LongBow", "ArchStaff", "WoodenClub", "MarderDagger", "BishopStaff", "CurvedBow", "DeathRobe",
                           "FireWizardRobe", "PumpkinOveralls", "ThiefTunic", "LegionaryArmor", "NecromancerRobe",
                           "ArcherTunic", "BanditTunic", "PirateCostume", "ClericRobe", "CaptainHelmet", "HornsHelmet",
                           "BanditPatch", "ArcherHood", "MilitiamanHelmet", "BanditBandana", "ClericHood", "ChumMask", "IronMask"})
    r.push_back({"icons", std::string("Icons/Items/") + part, 32, 32});
  for (const char* a : {"BasicAttack_Sword", "BasicAttack_Bow", "BasicAttack_Wand", "Whirlwind", "FireWall", "AreaRoots",
                        "Shield", "ShieldBash", "Spikes", "SummonBuff", "Dash", "LeapShot", "FreezeArrow", "RicochetShot",
                        "HunterMark", "SummonBallista", "PoisonTrap", "FrostOrb", "MeteorStrike", "LightningStorm",
                        "Teleport", "HealingAura"})
    r.push_back({"icons", std::string("Icons/Abilities/") + a, 32, 32});
  // FireWall and HealingAura are also in the list above, but the folders differ, so both pictures
  // are required.
  for (const char* a : {"RainOfArrows", "MultiShot", "HailOfPoisonousArrows", "FreezeAura", "FireWall", "IceStorm", "IronSkin",
                        "Counterattack", "TitanChains", "IncreasedPain", "Execution", "BladeFlurry", "ManaShield",
                        "HealingAura", "DivineProtection"})
    r.push_back({"icons", std::string("Icons/AllyAbilities/") + a, 32, 32});
  for (const char* t : {"Health", "Damage", "CritChance", "AttackSpeed", "Block", "MoveSpeed", "SummonCharges"})
    r.push_back({"icons", std::string("Icons/Talents/") + t, 32, 32});
  for (const char* q : {"Available", "Complete"}) r.push_back({"icons", std::string("Icons/Quest/") + q});
  // Buildings belong to the tiles family and may have any size.
  for (const char* b : {"Tavern", "Forge", "Shop", "Barracks", "Alchemist", "TalentShrine"})
    r.push_back({"tiles", std::string("Tiles/Hub/Building_") + b});
  return r;
}

TEST(WorldArt, TheNamesTheGameLoadsArePresent) {
  std::map<std::string, Json> manifests;
  // Every family used in RequiredPictures has to be loaded here. The map would otherwise create an
  // empty entry for it, and all its pictures would be reported as missing.
  for (const char* f : {"tiles", "icons", "ui", "effects"}) manifests[f] = LoadManifest(f);
  for (const Required& req : RequiredPictures()) {
    const Json& images = manifests[req.family]["images"];
    // After a failed load "images" is null and holds nothing, so each name is reported instead of
    // crashing the test. The const lookups below need the key to be there.
    if (!images.contains(req.name)) {
      ADD_FAILURE() << req.family << ": missing " << req.name;
      continue;
    }
    // The frame size is compared, not the picture size, so a strip of four 16-pixel frames still
    // meets a required width of 16.
    if (req.width) {
      EXPECT_EQ(images[req.name].value("frameWidth", 0), req.width) << req.name;
    }
    if (req.height) {
      EXPECT_EQ(images[req.name].value("frameHeight", 0), req.height) << req.name;
    }
  }
}

TEST(WorldArt, LoadingScreensAreOpaqueFullScreenPictures) {
  Json m = LoadManifest("ui");
  ASSERT_TRUE(m.contains("meta"));
  // A missing list reads as null with size 0 and fails here.
  ASSERT_GE(m["meta"]["loadingSprites"].size(), 3u);
  for (auto& name : m["meta"]["loadingSprites"]) {
    tools::Image img;
    // The list holds resource names, which are looked up in "images" to find the file.
    ASSERT_TRUE(LoadPicture("ui", m["images"][name.get<std::string>()], img)) << name;
    // The result is gathered over all pixels, so a bad picture gives one failure and not one for
    // each see-through pixel.
    bool opaque = true;
    for (auto& p : img.Pixels()) opaque = opaque && p.a == 255;
    EXPECT_TRUE(opaque) << name << " has see-through pixels";
  }
}

TEST(WorldArt, EveryBiomeHasWhatTheLevelGeneratorPaints) {
  Json m = LoadManifest("tiles");
  ASSERT_TRUE(m.contains("meta"));
  const Json& images = m["images"];
  const Json& meta = m["meta"];
  // Returns whether the tile is listed, which tells the caller if it can be loaded. A wrong size
  // is recorded as a failure but still returns true.
  auto has16 = [&](const std::string& name) {
    if (!images.contains(name)) {
      ADD_FAILURE() << "tiles: missing " << name;
      return false;
    }
    EXPECT_EQ(images[name].value("width", 0), 16) << name;
    EXPECT_EQ(images[name].value("height", 0), 16) << name;
    return true;
  };
  const Json& masks = meta["autotile"]["masks"];
  ASSERT_EQ(masks.size(), 47u) << "the blob rule has 47 distinct masks";
  // The count alone would accept a repeated mask: 47 entries with one duplicate leave only 46 in
  // the set.
  EXPECT_EQ(std::set<int>(masks.begin(), masks.end()).size(), 47u);
  ASSERT_GE(meta["biomes"].size(), 3u) << "the level generator picks among at least three biomes";
  for (const Json& b : meta["biomes"]) {
    const std::string biome = b.value("biomeName", std::string("?"));
    SCOPED_TRACE(biome);
    ASSERT_FALSE(b["groundTiles"].empty());
    for (auto& g : b["groundTiles"]) has16(g);
    has16(b.value("wallTile", std::string()));
    has16(b.value("borderTile", std::string()));
    ASSERT_FALSE(b["bushTiles"].empty());
    for (auto& t : b["bushTiles"]) has16(t);
    // A tile name is the biome's prefix followed directly by the mask in decimal. With 47 masks
    // for walls and 47 for water, each biome needs 94 of them.
    for (int mask : masks) {
      has16(b.value("wallAutotilePrefix", std::string()) + std::to_string(mask));
      has16(b.value("waterAutotilePrefix", std::string()) + std::to_string(mask));
    }
    ASSERT_FALSE(b["treeVariations"].empty());
    for (const Json& t : b["treeVariations"]) {
      // The four quarters a tilemap tree is painted with must put the whole picture back together.
      tools::Image whole;
      ASSERT_TRUE(LoadPicture("tiles", images[t.value("whole", std::string())], whole)) << t.dump();
      // Checked before cropping: the last quarter starts at 16, 16 and is 16 wide and high, so it
      // fits only in a full 32 by 32 picture.
      ASSERT_EQ(whole.Width(), 32);
      ASSERT_EQ(whole.Height(), 32);
      // The numbers are the left and top pixel of each quarter, with y growing downwards.
      const std::pair<const char*, std::pair<int, int>> quarters[] = {
          {"topLeft", {0, 0}}, {"topRight", {16, 0}}, {"bottomLeft", {0, 16}}, {"bottomRight", {16, 16}}};
      for (auto& [key, at] : quarters) {
        const std::string q = t.value(key, std::string());
        // has16 has already reported the missing quarter, and there is no entry to load it from.
        if (!has16(q)) continue;
        tools::Image part;
        ASSERT_TRUE(LoadPicture("tiles", images[q], part));
        // All pixels must be equal, so two swapped quarters are caught even though their sizes are
        // right.
        EXPECT_TRUE(part.Pixels() == whole.Crop(at.first, at.second, 16, 16).Pixels()) << q << " is not that quarter of the tree";
      }
    }
  }
}

TEST(WorldArt, EveryAbilityIndexHasAnIcon) {
  Json m = LoadManifest("icons");
  ASSERT_TRUE(m.contains("meta"));
  // Both ends are included, which makes 18 indices. They become strings because JSON object keys
  // are strings.
  for (int i = 0; i <= 17; ++i) {
    const std::string key = std::to_string(i);
    // Fatal because the next line converts the entry to a string, which throws when the value is
    // null.
    ASSERT_TRUE(m["meta"]["abilityIndex"].contains(key)) << "ability index " << i << " has no icon";
    const std::string name = m["meta"]["abilityIndex"][key];
    // The index leads only to a name; this second step makes sure the name is a picture in the
    // manifest.
    EXPECT_TRUE(m["images"].contains(name)) << "icons: missing " << name << " (ability index " << i << ")";
  }
}

}  // namespace
