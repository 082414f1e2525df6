// tool_characters <outDir> <assetsDir>: draws every layer picture of the layered characters on
// the shared skeleton, writes them with a manifest (layers, names, palette, skeleton anchors,
// item catalogue) and the contact sheets.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "tools/characters/CharacterComposer.hpp"
#include "tools/characters/ContactSheets.hpp"
#include "tools/characters/GearPictures.hpp"
#include "tools/characters/Palette.hpp"
#include "tools/characters/PictureSet.hpp"
#include "tools/characters/Skeleton.hpp"
#include "tools/characters/SkinPictures.hpp"
#include "tools/characters/WeaponPictures.hpp"

namespace fs = std::filesystem;
using namespace characters;
using Json = nlohmann::ordered_json;

namespace {

// Picture names may hold spaces and brackets ("BanditPatch [ShowEars]"); files get a plain name and
// the manifest keeps the mapping.
std::string SafeFileName(const std::string& name) {
  // Each run of other characters becomes one underscore, and those at the start or end are
  // dropped: "BanditPatch [ShowEars]" gives "BanditPatch_ShowEars". Different names can give the
  // same result, so the caller has to keep files apart.
  std::string out;
  for (char ch : name) {
    bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '_';
    if (plain) out += ch;
    else if (!out.empty() && out.back() != '_') out += '_';
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out.empty() ? "unnamed" : out;
}

// Widened to double before rounding, so the JSON shows 12.3 and not the long tail of a float;
// 12.34 becomes 123.4, then 123, then 12.3.
double Tenths(float v) { return std::round(double(v) * 10) / 10; }
Json Point(Vec2 p) { return Json::array({Tenths(p.x), Tenths(p.y)}); }

Json SkeletonJson() {
  Json frames = Json::object();
  for (int r = 0; r < Skeleton::kRows; ++r)
    for (int f = 0; f < Skeleton::kFrames; ++f) {
      const Pose& p = Skeleton::At(r, f);
      // The key is the row name, an underscore and the column, so row names must differ or frames
      // would overwrite each other. Adding a point to the origin gives its place in the sheet:
      // origin (64, 128) and grip (40.5, 30) give (104.5, 158).
      frames[Skeleton::RowNames()[r] + "_" + std::to_string(f)] = {
          {"origin", Json::array({Skeleton::FrameLeft(f), Skeleton::FrameTop(r)})},
          {"hip", Point(p.hip)},
          {"neck", Point(p.neck)},
          {"head", Point(p.head)},
          {"headAngle", Tenths(p.headDeg)},
          {"shoulderFront", Point(p.shoulderF)},
          {"elbowFront", Point(p.elbowF)},
          {"handFront", Point(p.handF)},
          {"handBack", Point(p.handB)},
          {"ankleFront", Point(p.ankleF)},
          {"ankleBack", Point(p.ankleB)},
          {"grip", Point(p.grip)},
          {"weaponAngle", Tenths(p.weaponDeg)},
          {"back", Point(p.back)},
          {"shield", Point(p.shield)},
          {"shieldFront", p.shieldFront},
      };
    }
  // This pivot is in pixels from the top, while the one in the manifest's sheet block is a
  // fraction from the bottom. For a 64-pixel frame they agree: 32 / 64 = 0.5 and (64 - 56) / 64 =
  // 0.125. Change them together.
  return {{"coordinates", "frame pixels from the frame's top-left, x right, y down; origin = the frame's top-left in the sheet PNG"},
          {"pivot", Json::array({32, 56})},
          {"frames", frames}};
}

bool LoadPresets(const fs::path& file, std::vector<NamedLook>& looks) {
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "characters: no preset table at %s; the preset contact sheet is skipped\n", file.c_str());
    return false;
  }
  // With exceptions turned off, broken JSON comes back as a discarded value, which the next check
  // catches.
  Json doc = Json::parse(in, nullptr, false);
  // The order matters: contains is false for anything but an object, so the lookup by key runs
  // only when the key exists.
  if (doc.is_discarded() || !doc.contains("presets") || !doc["presets"].is_array()) {
    std::fprintf(stderr, "characters: %s is not a preset table; the preset contact sheet is skipped\n", file.c_str());
    return false;
  }
  for (const auto& p : doc["presets"]) {
    if (!p.contains("name") || !p["name"].is_string() || !p.contains("parts") || !p["parts"].is_object()) {
      std::fprintf(stderr, "characters: %s: a preset without name or parts is skipped\n", file.c_str());
      continue;
    }
    // Start from the builder's defaults: Human head, ears, eyes and body, everything else empty.
    NamedLook look{p["name"].get<std::string>(), {{"Head", "Human"}, {"Ears", "Human"}, {"Eyes", "Human"}, {"Body", "Human"}}};
    // An empty string counts as a value and clears a default, so "Ears": "" removes the Human
    // ears, while null or a number leaves the default in place.
    for (const auto& [field, value] : p["parts"].items())
      if (value.is_string()) look.parts[field] = value.get<std::string>();
    looks.push_back(look);
  }
  // Also reached when the table is empty or every preset was skipped; false means that the file
  // itself could not be used.
  return true;
}

}  // namespace

// Fills the picture set, writes the pictures and the manifest, then draws the contact sheets. A
// picture or sheet that fails does not stop the run but makes the exit code 1.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: tool_characters <outDir> <assetsDir>\n");
    return 1;
  }
  const fs::path out = argv[1], assets = argv[2];
  std::error_code ec;
  // The error code keeps this from throwing; if the folder is missing, saving the pictures into it
  // fails and is reported there.
  fs::create_directories(out, ec);

  // The set must be complete before the layer loop and the composer use it. The order of adding
  // also decides which picture keeps the plain file name when two clash.
  PictureSet set;
  AddSkinPictures(set);
  AddGearPictures(set);
  AddWeaponPictures(set);

  Json layers = Json::array();
  bool ok = true;
  for (const auto& layer : PictureSet::LayerOrder()) {
    fs::create_directories(out / layer, ec);
    Json pictures = Json::object();
    Json shades = Json::object();
    // Starts anew for each layer, because each layer has its own folder and the same name may
    // occur in several.
    std::set<std::string> used;
    for (const auto& p : set.All()) {
      if (p.layer != layer) continue;
      // Names that clash get underscores added until they are free: "A B" and "A_B" in one layer
      // become A_B.png and A_B_.png.
      std::string file = SafeFileName(p.name);
      while (!used.insert(file).second) file += "_";
      std::string rel = layer + "/" + file + ".png";
      if (!p.sheet.SavePng((out / rel).string())) {
        std::fprintf(stderr, "characters: cannot write %s\n", (out / rel).c_str());
        ok = false;
      }
      pictures[p.name] = rel;
      if (!p.shades.empty()) {
        Json list = Json::array();
        for (auto c : p.shades) list.push_back(Palette::HexOf(c));
        shades[p.name] = list;
      }
    }
    Json entry = {{"name", layer}, {"pictures", pictures}};
    if (!shades.empty()) entry["shades"] = shades;
    layers.push_back(entry);
  }

  Json palette = Json::array();
  for (auto c : Palette::Colours()) palette.push_back(Palette::HexOf(c));

  Json items = Json::object();
  Json weapons = Json::object();
  // The first push_back turns a missing category into an array, so categories appear in the order
  // in which the table first uses them.
  for (const auto& w : WeaponEntries()) weapons[w.category].push_back(w.name);
  items["Weapon"] = weapons;
  // Gear slots hold arrays of objects, whereas "Weapon" holds an object of name arrays. A slot
  // called "Weapon" would therefore make push_back throw.
  for (const auto& g : GearEntries()) items[g.slot].push_back({{"layer", g.layer}, {"name", g.name}});

  // A braced list of pairs that start with a string becomes a JSON object. The layer pairs need
  // Json::array for that reason: without it, Body and Arms would turn into a key and its value.
  // The back defaults rely on the same rule to become an object.
  Json manifest = {
      {"family", "characters"},
      {"sheet",
       {{"width", Skeleton::kSheetWidth},
        {"height", Skeleton::kSheetHeight},
        {"frameSize", Skeleton::kFrameSize},
        {"columns", Skeleton::kFrames},
        {"rowsFromBottom", Skeleton::RowNames()},
        {"pivot", Json::array({0.5, 0.125})},
        {"pixelsPerUnit", 16}}},
      {"layers", layers},
      {"pairedLayers", Json::array({Json::array({"Body", "Arms"}), Json::array({"Armor", "Bracers"})})},
      {"skinLayers", Json::array({"Head", "Body", "Arms", "Hair"})},
      {"palette", palette},
      {"looks", LookNames()},
      {"hair", HairNames()},
      {"heroBackDefaults", {{"Sword", "BackSword"}, {"Staff", "SmallBackpack"}, {"Bow", "LeatherQuiver"}}},
      {"items", items},
      {"skeleton", SkeletonJson()},
  };
  // The temporary stream is flushed and closed at the end of this statement.
  std::ofstream(out / "manifest.json") << manifest.dump(1) << "\n";

  CharacterComposer composer(set, Palette::Colours());
  ContactSheets sheets(set, composer);
  std::vector<NamedLook> presets;
  // A missing or unusable preset table only skips this sheet and leaves the exit code alone.
  if (LoadPresets(assets / "data" / "CharacterPresets.json", presets))
    ok = sheets.Presets((out / "contact_presets.png").string(), presets) && ok;

  Parts hero = {{"Head", "Human"}, {"Ears", "Human"}, {"Eyes", "Human"}, {"Body", "Human"},
                {"Hair", "Hair1"}, {"Armor", "LeatherArmor"}, {"Weapon", "IronSword"}, {"Shield", "WoodenBuckler"},
                {"Cape", "RedCape"}, {"Back", "BackSword"}};
  // Starts as a copy of the hero, so skin and hair carry over; an empty name takes a part off. The
  // back items repeat the manifest's back defaults by hand, so keep the two in step.
  Parts archer = hero;
  archer["Weapon"] = "LongBow", archer["Shield"] = "", archer["Back"] = "LeatherQuiver", archer["Armor"] = "ArcherTunic",
  archer["Helmet"] = "ArcherHood", archer["Cape"] = "";
  Parts caster = hero;
  caster["Weapon"] = "ArchStaff", caster["Shield"] = "", caster["Back"] = "SmallBackpack",
  caster["Armor"] = "NecromancerRobe", caster["Helmet"] = "WizardHat", caster["Cape"] = "BlueCape";
  // The call stands before "&& ok" so that the sheet is still drawn after an earlier failure.
  ok = sheets.Animations((out / "contact_animations.png").string(),
                         {{"Hero sword", hero}, {"Hero bow", archer}, {"Hero staff", caster}}) && ok;

  // No armor or weapon here, so each item on the sheet is seen on a bare figure.
  Parts plain = {{"Head", "Human"}, {"Ears", "Human"}, {"Eyes", "Human"}, {"Body", "Human"}, {"Hair", "Hair1"}};
  std::vector<ItemPicture> itemPictures;
  // The third value is the item's group: weapon category, gear slot or "Hair".
  for (const auto& w : WeaponEntries()) itemPictures.push_back({"Weapon", w.name, w.category});
  for (const auto& g : GearEntries()) itemPictures.push_back({g.layer, g.name, g.slot});
  for (const auto& h : HairNames()) itemPictures.push_back({"Hair", h, "Hair"});
  ok = sheets.Items((out / "contact_items.png").string(), plain, itemPictures) && ok;
  ok = sheets.Overview((out / "contact_characters.png").string()) && ok;
  return ok ? 0 : 1;
}
