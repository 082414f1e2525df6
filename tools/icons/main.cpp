// tool_icons <outDir> <assetsDir>: draws the item, resource, ability, talent and portrait icons
// and writes them with a manifest and contact sheets (see docs/assets-icons.md).
#include <cstdio>

#include "tools/common/WorldAssetBook.hpp"
#include "tools/icons/Abilities.hpp"
#include "tools/icons/Items.hpp"

using tools::world::WorldAssetBook;
using namespace icons;

int main(int argc, char** argv) {
  // argc counts the program name, so below 2 means no output folder was given; exit code 2 keeps
  // this apart from a failed write, which gives 1.
  if (argc < 2) {
    std::fprintf(stderr, "usage: tool_icons <outDir> [assetsDir]\n");
    return 2;
  }
  WorldAssetBook book("icons");
  // Files each picture under its path and lists the same path in its folder's group, so the two
  // strings must stay identical: LongBow in Items becomes Icons/Items/LongBow both times.
  auto add = [&](const std::string& folder, const std::vector<NamedIcon>& list) {
    for (auto& i : list) {
      book.Add("Icons/" + folder + "/" + i.name, i.image);
      book.Meta()["groups"][folder].push_back("Icons/" + folder + "/" + i.name);
    }
  };
  // Five lists share the Items folder, so a leaf name repeated across them would produce the same
  // path twice.
  add("Items", WeaponIcons());
  add("Items", ArmourIcons());
  add("Items", PotionIcons());
  add("Items", KeyAndTicketIcons());
  add("Items", CurrencyIcons());
  add("Resources", ResourceIcons());
  add("Rewards", RewardIcons());
  add("Slots", SlotIcons());
  add("Abilities", AbilityIcons());
  add("AllyAbilities", AllyAbilityIcons());
  add("Talents", TalentIcons());
  add("Allies", AllyPortraits());
  add("Quest", QuestMarkers());
  // Which picture each hero ability index shows on its button.
  const char* byIndex[] = {"BasicAttack_Sword", "Whirlwind", "FireWall", "AreaRoots", "Shield", "ShieldBash",
                           "Spikes", "SummonBuff", "Dash", "LeapShot", "RicochetShot", "HunterMark",
                           "SummonBallista", "PoisonTrap", "FrostOrb", "MeteorStrike", "LightningStorm", "Teleport"};
  // Array position is the ability index, so reordering names remaps buttons: 2 gives
  // Icons/Abilities/FireWall. The bound 18 must match the array length.
  for (int i = 0; i < 18; ++i) book.Meta()["abilityIndex"][std::to_string(i)] = std::string("Icons/Abilities/") + byIndex[i];
  // Index 0 above always names the sword picture; this map gives the basic attack picture per
  // weapon type.
  book.Meta()["basicAttackByWeaponType"] = {{"Sword", "Icons/Abilities/BasicAttack_Sword"},
                                            {"Bow", "Icons/Abilities/BasicAttack_Bow"},
                                            {"Wand", "Icons/Abilities/BasicAttack_Wand"}};
  return book.Write(argv[1], 3) ? 0 : 1;
}
