/*
 * Builds the table of enemy kinds, indexed by roll, from data files laid over a built-in table.
 * The first call to All loads and caches it, and ByRoll reads through All. A bad field is reported
 * and replaced by a built-in value, while a file without a usable roll is skipped, so each roll
 * has a kind whatever the files hold.
 */
#include "game/enemies/EnemyKindDatabase.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"
#include "game/characters/CharacterPresets.hpp"

namespace game {

namespace {

// An empty optional means not loaded yet, which differs from a loaded table.
std::optional<std::vector<EnemyKind>>& Cache() {
  static std::optional<std::vector<EnemyKind>> kinds;
  return kinds;
}

// Starts from a copy of the built-in table, so rolls without a file are already filled. It must
// not call All, which would call back into Load while the cache is still empty.
std::vector<EnemyKind> Load() {
  std::vector<EnemyKind> kinds = EnemyKindDatabase::BuiltIn();
  std::vector<bool> seen(kinds.size(), false);
  for (const engine::DataAsset& asset : engine::DataAssets::LoadFolder(EnemyKindDatabase::Folder)) {
    engine::DataReader r(asset.json, asset.name);
    if (!asset.json.is_object()) {
      r.Error("", "is not an object; skipped");
      continue;
    }
    // A missing roll reads as -1 and is rejected by the range check below, which also guards the
    // indexing.
    int roll = r.Int("roll", -1);
    if (roll < 0 || roll >= EnemyKindDatabase::kKindCount) {
      r.Error("roll", "must be 0 to 7; the file is skipped");
      continue;
    }
    const EnemyKind& builtIn = EnemyKindDatabase::BuiltIn()[static_cast<size_t>(roll)];
    EnemyKind kind;
    // Fields left out of the file take the values of the built-in kind with the same roll, so a
    // file may hold only what it changes.
    kind.name = r.String("name", builtIn.name);
    kind.role = static_cast<EnemyRole>(r.Enum("role", 0, 2, static_cast<int>(builtIn.role)));
    kind.projectile = r.String("projectile", builtIn.projectile);
    kind.minMoveSpeed = r.Float("minMoveSpeed", builtIn.minMoveSpeed);
    kind.maxMoveSpeed = r.Float("maxMoveSpeed", builtIn.maxMoveSpeed);
    if (kind.name.empty()) {
      r.Error("name", "is empty; the built-in name is used");
      kind.name = builtIn.name;
    } else if (!CharacterPresets::Find(kind.name)) {
      // The name is also the look: a name that is no preset would leave the enemy in the template's look.
      r.Error("name", "'" + kind.name + "' is no appearance preset; the built-in kind '" + builtIn.name + "' is used");
      kind.name = builtIn.name;
    }
    // Written as a negated comparison so that NaN fails too. Both speeds are replaced together, as
    // one built-in bound beside one from the file could form a reversed range.
    if (!(kind.maxMoveSpeed <= EnemyKindDatabase::kMaxSaneMoveSpeed)) {
      r.Error("maxMoveSpeed", "above " + std::to_string(static_cast<int>(EnemyKindDatabase::kMaxSaneMoveSpeed)) +
                                  " units a second; the built-in speeds are used");
      kind.minMoveSpeed = builtIn.minMoveSpeed;
      kind.maxMoveSpeed = builtIn.maxMoveSpeed;
    }
    if (!(kind.minMoveSpeed > 0) || !(kind.maxMoveSpeed >= kind.minMoveSpeed)) {
      r.Error("minMoveSpeed", "needs 0 < minMoveSpeed <= maxMoveSpeed; the built-in speeds are used");
      kind.minMoveSpeed = builtIn.minMoveSpeed;
      kind.maxMoveSpeed = builtIn.maxMoveSpeed;
    }
    if (kind.isRanged() && kind.projectile.empty()) {
      r.Error("projectile", "a ranged kind needs a projectile; the built-in one is used");
      // The built-in projectile is empty when the file turns a melee roll into a ranged one, such
      // as roll 0 with role 1; the arrow then fills in.
      kind.projectile = builtIn.projectile.empty() ? "Prefabs/Effects/Arrow" : builtIn.projectile;
    }
    // A file that makes a ranged roll melee would otherwise inherit the built-in projectile.
    if (!kind.isRanged()) kind.projectile.clear();
    if (seen[static_cast<size_t>(roll)]) r.Error("roll", "is given by a second file; the later file wins");
    seen[static_cast<size_t>(roll)] = true;
    kinds[static_cast<size_t>(roll)] = std::move(kind);
  }
  for (size_t i = 0; i < seen.size(); ++i)
    if (!seen[i])
      engine::Log::Warning("EnemyKindDatabase: no data file for roll " + std::to_string(i) + " in " +
                           EnemyKindDatabase::Folder + "; the built-in kind '" + kinds[i].name + "' is used");
  return kinds;
}

}  // namespace

const std::vector<EnemyKind>& EnemyKindDatabase::BuiltIn() {
  // The position in this table is the roll, so reordering rows changes which kind a roll gives.
  static const std::vector<EnemyKind> table{
      {"Goblin", EnemyRole::Melee, "", 1.2f, 1.7f},
      {"Merman", EnemyRole::Archer, "Prefabs/Effects/Arrow", 0.9f, 1.2f},
      {"Skeleton", EnemyRole::Melee, "", 0.8f, 1.1f},
      {"Furry", EnemyRole::Mage, "Prefabs/Effects/LightningProjectile", 0.9f, 1.3f},
      {"Skeleton2", EnemyRole::Melee, "", 1.2f, 1.7f},
      {"Werewolf", EnemyRole::Archer, "Prefabs/Effects/Arrow", 0.9f, 1.2f},
      {"Lizzard", EnemyRole::Mage, "Prefabs/Effects/LightningProjectile2", 0.9f, 1.3f},
      {"Vampire", EnemyRole::Melee, "", 1.2f, 1.7f},
  };
  return table;
}

const std::vector<EnemyKind>& EnemyKindDatabase::All() {
  if (!Cache()) Cache() = Load();
  return *Cache();
}

// Out-of-range rolls go to the nearest end: -3 gives the first kind, 9 the last.
const EnemyKind& EnemyKindDatabase::ByRoll(int roll) {
  const auto& kinds = All();
  return kinds[static_cast<size_t>(std::clamp(roll, 0, kKindCount - 1))];
}

// References handed out by All or ByRoll dangle after this; the next call reads the files again.
void EnemyKindDatabase::Reset() { Cache().reset(); }

}  // namespace game
