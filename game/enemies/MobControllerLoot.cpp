// What a dying enemy leaves on the ground: equipment, potions, the arena ticket, gold and the
// boss's crafting resources, by its drop tier.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/core/GameManager.hpp"
#include "game/enemies/MobController.hpp"
#include "game/items/Data/ItemData.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/items/Data/ResourceDatabase.hpp"
#include "game/items/Items/GoldController.hpp"
#include "game/items/Items/LootController.hpp"

namespace game {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A NaN or infinite value gives 0,
// so a broken multiplier ends as no gold rather than a garbage amount.
int MobController::RoundHalfEven(float value) {
  if (!std::isfinite(value)) return 0;
  double rounded = std::nearbyint(static_cast<double>(value));  // the default mode rounds half to even
  // Converting a double outside the int range is undefined in C++, so the value is held to the
  // range first. Double represents both limits exactly, which float could not.
  rounded = std::clamp(rounded, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX));
  return static_cast<int>(rounded);
}

// Walks a running sum from the rarest tier down, so each chance is a slice of the 0 to 1 roll.
// With legendary 0.05 and rare 0.15, a roll of 0.12 passes the first test, falls under 0.20 and
// gives Rare. Common has no slice of its own here; it takes whatever the other three leave.
Rarity MobController::RollRarity(const RarityChances& chances, float v) {
  if (v <= chances.legendary) return Rarity::Legendary;
  if (v <= chances.legendary + chances.rare) return Rarity::Rare;
  if (v <= chances.legendary + chances.rare + chances.uncommon) return Rarity::Uncommon;
  return Rarity::Common;
}

// Sets the item level window and scales all six gold bounds. It may run again on the same enemy:
// each bound is computed from its remembered base, so scaling does not compound. With a scale
// factor of 0.1, level 3 gives 1.2, and a bound of 10 becomes 12 on every call.
void MobController::ScaleLootToLevel(int level) {
  // Dropped equipment is at most two levels behind: level 5 gives 3 to 5, while level 1 gives 1 to
  // 1.
  minLootLevel = std::max(level - 2, 1);
  maxLootLevel = level;
  const float factor = 1 + goldLevelScaleFactor * static_cast<float>(level - 1);
  auto scale = [&](int& base, int& bound) {
    // A base of 0 means "not captured yet". The first call saves the configured bound before the
    // next statement overwrites it.
    if (base == 0) base = bound;
    bound = RoundHalfEven(static_cast<float>(base) * factor);
  };
  scale(_baseNormalMinGold, normalMobMinGold);
  scale(_baseNormalMaxGold, normalMobMaxGold);
  scale(_baseEliteMinGold, eliteMobMinGold);
  scale(_baseEliteMaxGold, eliteMobMaxGold);
  scale(_baseBossMinGold, bossMinGold);
  scale(_baseBossMaxGold, bossMaxGold);
}

// Picks one set of drop figures; the order of the tests matters. A boss is tested before an elite,
// so an enemy carrying both flags drops as a boss. Key mode has figures of its own for bosses
// alone; other enemies fall through to their usual tier.
DropTier MobController::CurrentDropTier(bool keyMode) const {
  if (isBoss && keyMode) {
    const bool rareBoost = GameManager::HasKeyAffix(PositiveKeyAffix::IncreasedBossRareDropChance);
    return {.goldChance = bossGoldDropChance,
            .extraEquipmentChance = keyBossEquipmentDropChanceExtra,
            .potionChance = bossMobPotionDropChance,
            .minGold = RoundHalfEven(keyBossGoldMultiplier * static_cast<float>(bossMinGold)),
            .maxGold = RoundHalfEven(keyBossGoldMultiplier * static_cast<float>(bossMaxGold)),
            .rarity = rareBoost ? KeyBossIncreasedRareChances : keyBossRarityChances,
            .guaranteedEquipment = true,
            .guaranteedCount = keyBossGuaranteedDropCount};
  }
  if (isBoss)
    return {.goldChance = bossGoldDropChance,
            .extraEquipmentChance = bossEquipmentDropChanceExtra,
            .potionChance = bossMobPotionDropChance,
            .minGold = bossMinGold,
            .maxGold = bossMaxGold,
            .rarity = bossRarityChances,
            .guaranteedEquipment = bossGuaranteedEquipmentDrop,
            .guaranteedCount = bossGuaranteedDropCount};
  if (isElite)
    return {.goldChance = eliteMobGoldDropChance,
            .extraEquipmentChance = eliteMobEquipmentDropChance,
            .potionChance = eliteMobPotionDropChance,
            .minGold = eliteMobMinGold,
            .maxGold = eliteMobMaxGold,
            .rarity = eliteMobRarityChances,
            .guaranteedEquipment = eliteGuaranteedEquipmentDrop,
            .guaranteedCount = eliteGuaranteedDropCount};
  // The guaranteed fields are not set here, so a normal enemy keeps the defaults that DropTier
  // declares for them.
  return {.goldChance = normalMobGoldDropChance,
          .extraEquipmentChance = normalMobEquipmentDropChance,
          .potionChance = normalMobPotionDropChance,
          .minGold = normalMobMinGold,
          .maxGold = normalMobMaxGold,
          .rarity = normalMobRarityChances};
}

// Rolls every kind of drop in turn, each with its own random value, so one enemy can leave several
// things. The arena and key mode branches return early and keep ordinary equipment, gold and
// resources out of those fights.
void MobController::HandleLootDrop() {
  // DropEquipment and DropConsumable use itemDatabase without a check of their own, so this test
  // has to come before them.
  if (!itemDatabase || lootPrefab.empty() || goldPrefab.empty()) return;
  const bool keyMode = GameManager::CurrentGameMode == GameMode::Key;
  ScaleLootToLevel(GameManager::GetCurrentEffectiveLevel());
  // After the scaling: the tier carries the scaled gold bounds.
  const DropTier tier = CurrentDropTier(keyMode);
  const Vector3 at = transform().position();

  // Arena waves and the rift's common enemies drop potions only.
  if (GameManager::IsNextLevelArena) {
    // An elite gets a slightly larger boost than a boss or normal enemy. The cap keeps the result
    // a probability: 0.95 * 1.1 would be 1.045 and becomes 1.
    const float boost = isElite && !isBoss ? 1.11f : 1.1f;
    DropPotion(std::min(tier.potionChance * boost, 1.0f), at);
    return;
  }
  if (keyMode && !isBoss) {
    DropPotion(tier.potionChance, at);
    return;
  }

  if (tier.guaranteedEquipment && tier.guaranteedCount >= 1)
    for (int i = 0; i < tier.guaranteedCount; ++i) DropEquipment(tier.rarity, at);

  if (engine::Random::Value() < tier.goldChance) {
    // The upper end of the integer range is exclusive, hence the + 1 that lets maxGold itself come
    // up.
    int amount = engine::Random::Range(tier.minGold, tier.maxGold + 1);
    // The affix adds a quarter after the roll, rounded half to even: 10 gives 12.5 and so 12,
    // while 14 gives 17.5 and so 18.
    if (GameManager::HasKeyAffix(PositiveKeyAffix::ExtraGoldDrop))
      amount = RoundHalfEven(static_cast<float>(amount) * 1.25f);
    DropGold(amount, at);
  }

  // A boss always rolls for one more piece; an elite or normal enemy only without guaranteed ones.
  if (isBoss || !tier.guaranteedEquipment)
    if (engine::Random::Value() < tier.extraEquipmentChance) DropEquipment(tier.rarity, at);

  DropPotion(tier.potionChance, at);

  // Tickets come from bosses outside key mode. The gate reads the stored expedition level, with 1
  // when nothing is stored, not the effective level used for scaling. A guaranteed ticket skips
  // the chance roll but not the level gate.
  if (isBoss && !keyMode) {
    const int locationLevel = engine::PreferencesStore::GetInt(GameManager::LocationLevelKey, 1);
    if (locationLevel >= minBossLevelForTicketDrop &&
        (guaranteedArenaTicketFromBoss || engine::Random::Value() < bossArenaTicketDropChance))
      DropConsumable(arenaTicketID, at, {0.25f, 0.25f, 1});
  }

  if (isBoss && resourceDatabase) DropBossResources(at);
}

// Rolls the rarity first and then picks evenly among the equipment of that rarity. The number of
// items in a rarity therefore does not change how often that rarity comes up.
void MobController::DropEquipment(const RarityChances& chances, Vector3 at) {
  const Rarity rarity = RollRarity(chances, engine::Random::Value());
  std::vector<const ItemData*> candidates;
  for (const ItemData* item : itemDatabase->GetItemsByRarity(rarity))
    if (item && (item->itemType == ItemType::Equipment || item->itemType == ItemType::Weapon ||
                 item->itemType == ItemType::Armor))
      candidates.push_back(item);
  // There is no fallback to another rarity: if the rolled one holds no equipment, this drop is
  // lost, even a guaranteed one.
  if (candidates.empty()) return;
  const ItemData* item = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
  // The window comes from ScaleLootToLevel, which must have run before this point; both ends can
  // be rolled.
  const int level = engine::Random::Range(minLootLevel, maxLootLevel + 1);
  PlaceGroundItem(item, level, at);
}

// The first roll decides whether a potion drops, the second which size. The three size chances are
// weights and need not add up to 1: with 3, 2 and 1, small takes rolls up to 0.5, medium up to
// about 0.83 and large the rest.
void MobController::DropPotion(float chance, Vector3 at) {
  // Written as a negated "less than" so that a NaN chance drops nothing, as a chance of 0 does.
  if (!(engine::Random::Value() < chance)) return;
  const float total = smallPotionChance + mediumPotionChance + largePotionChance;
  const float v = engine::Random::Value();
  const std::string* id = &largePotionID;
  // With no positive weight there is nothing to divide by, and the large potion chosen above
  // stays.
  if (total > 0) {
    if (v <= smallPotionChance / total)
      id = &smallPotionID;
    else if (v <= (smallPotionChance + mediumPotionChance) / total)
      id = &mediumPotionID;
  }
  DropConsumable(*id, at, {0.5f, 0.5f, 1});
}

void MobController::DropConsumable(const std::string& itemId, Vector3 at, Vector3 scale) {
  const ItemData* item = itemDatabase->GetItemByID(itemId);
  // An id that is unknown or names something other than a consumable drops nothing, so a wrongly
  // configured potion or ticket id cannot put equipment on the ground.
  if (!item || item->itemType != ItemType::Consumable) return;
  if (GameObject* drop = PlaceGroundItem(item, 1, at)) drop->transform().SetLocalScale(scale);
}

namespace {

// A copy of a pickup template within half a unit of `at`, two depth units in front of it; none
// (and the copy removed) when the template is missing or lacks the pickup's component.
template <class Pickup>
Pickup* PlacePickup(MobController& owner, const std::string& prefab, const char* what, Vector3 at) {
  // Each pickup draws its own offset, so several drops from one enemy spread out instead of lying
  // on a single point.
  const Vector2 offset = engine::Random::InsideUnitCircle() * 0.5f;
  GameObject* drop = owner.world().Instantiate(prefab, {at.x + offset.x, at.y + offset.y, at.z - 2});
  if (!drop) {
    engine::Log::Warning(std::string("MobController: no ") + what + " template at \"" + prefab + "\"",
                         &owner.gameObject());
    return nullptr;
  }
  auto* pickup = drop->GetComponent<Pickup>();
  if (!pickup) owner.world().Destroy(drop);
  return pickup;
}

// Once its fields are written the pickup can be collected.
void EnableCollider(GameObject& drop) {
  // A template may carry its collider switched off, so that nothing can touch the pickup while it
  // is being filled in. One without a collider is left as it is.
  if (auto* collider = drop.GetComponent<engine::Collider2D>(); collider && !collider->enabled()) collider->SetEnabled(true);
}

}  // namespace

// Fills in the copy and switches its collider on last. Returns null when no usable copy was made,
// which DropConsumable checks before scaling it. An item without an icon keeps the template's own
// sprite.
GameObject* MobController::PlaceGroundItem(const ItemData* item, int level, Vector3 at) {
  auto* loot = PlacePickup<LootController>(*this, lootPrefab, "ground-item", at);
  if (!loot) return nullptr;
  loot->itemData = item;
  loot->level = level;
  loot->SetRarityEffect(item->itemRarity);
  GameObject& drop = loot->gameObject();
  if (auto* sprite = drop.GetComponent<engine::SpriteRenderer>(); sprite && item->itemIcon) sprite->sprite = item->itemIcon;
  EnableCollider(drop);
  return &drop;
}

void MobController::DropGold(int amount, Vector3 at) {
  auto* gold = PlacePickup<GoldController>(*this, goldPrefab, "gold", at);
  if (!gold) return;
  gold->amount = amount;
  EnableCollider(gold->gameObject());
}

void MobController::DropBossResources(Vector3 at) {
  const bool keyMode = GameManager::CurrentGameMode == GameMode::Key;
  // Key mode has its own list, but an empty one falls back to the ordinary boss drops rather than
  // dropping nothing.
  const std::vector<BossResourceDrop>& list =
      keyMode && !keyBossResourceDrops.empty() ? keyBossResourceDrops : bossResourceDrops;
  const int level = GameManager::GetCurrentEffectiveLevel();
  // Amounts grow by a tenth of the base per level: at level 11 the factor is 2, so an entry of 1
  // to 3 rolls 2 to 6.
  const float s = 1 + 0.1f * static_cast<float>(level - 1);
  for (const BossResourceDrop& entry : list) {
    if (!entry.canDrop || !entry.resourceData) continue;
    // A minimum below 1 means the entry has no level gate.
    if (entry.minLocationLevel >= 1 && level < entry.minLocationLevel) continue;
    if (!(engine::Random::Value() <= std::min(entry.dropChance, 1.0f))) continue;
    const int amount = engine::Random::Range(RoundHalfEven(s * static_cast<float>(entry.minAmount)),
                                             RoundHalfEven(s * static_cast<float>(entry.maxAmount)) + 1);
    GameObject* pickup = resourceDatabase->CreateResourcePickup(entry.resourceData->resourceType, amount, at);
    if (pickup) StartResourceFlight(pickup);
  }
}

namespace {

// Runs on the world, not on the dying enemy, so the flight ends even though the enemy goes at the
// end of this frame; it stops early when the pickup is removed in flight.
engine::Routine ResourceFlight(engine::Ref<GameObject> pickup, Vector3 start, Vector3 goal, float duration,
                               std::optional<engine::AnimationCurve> curve) {
  float elapsed = 0;
  while (elapsed < duration) {
    // The reference is resolved again after every wait, since the pickup may have been removed
    // between frames; a pointer kept across the wait could dangle.
    GameObject* object = pickup.Get();
    if (!object || object->IsDestroyed()) co_return;
    float t = elapsed / duration;
    // The curve may go outside 0 to 1; clamping keeps the pickup on the line between start and
    // goal.
    float p = std::clamp(curve ? curve->Evaluate(t) : t, 0.0f, 1.0f);
    object->transform().SetPosition(start + (goal - start) * p);
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  GameObject* object = pickup.Get();
  if (!object || object->IsDestroyed()) co_return;
  // Inside the loop t stays below 1, so the last step usually stops short. This puts the pickup
  // exactly on its goal before the collider is switched on.
  object->transform().SetPosition(goal);
  if (auto* collider = object->GetComponent<engine::Collider2D>()) collider->SetEnabled(true);
}

}  // namespace

// Sends successive pickups out in steps of 45 degrees: counter 0 flies along +x, 2 along +y, and 8
// repeats the first direction. The counter carries on between calls, so one boss's resources fan
// out around it.
void MobController::StartResourceFlight(GameObject* pickup) {
  const Vector3 start = pickup->transform().position();
  const float angle = static_cast<float>(spawnDirectionCounter % 8) * 45.0f * engine::kDeg2Rad;
  ++spawnDirectionCounter;
  const Vector3 goal{start.x + std::cos(angle) * lootFlyDistance, start.y + std::sin(angle) * lootFlyDistance, start.z};
  // The minimum of 0.1 seconds also keeps ResourceFlight, which divides by the duration, from a
  // flight of zero length.
  world().StartRoutine(ResourceFlight(pickup, start, goal, std::max(lootFlyDuration, 0.1f), lootTrajectoryCurve));
}

}  // namespace game

