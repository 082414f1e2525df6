/*
 * Runs treasure chests of two kinds, told apart by isArenaChest. A regular chest opens when the
 * player touches it and rolls gold, resources, equipment and a potion in turn. An arena chest
 * collects rewards through the Accumulate methods and AddResourceReward, then spills them when
 * OpenAccumulatedRewards is called. Both kinds share the spawn routines and AnimateLootDrop, which
 * flies a pickup to a random point nearby with its collider off. Items still queued in spilling_
 * when the chest is destroyed go to the inventory.
 */
#include "game/items/Items/ChestController.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/TextureCache.hpp"
#include "game/art/EffectAnimation.hpp"
#include "game/art/EffectArt.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/Managers/SoundType.hpp"
#include "game/items/Data/ArenaTicketData.hpp"
#include "game/items/Data/ConsumableData.hpp"
#include "game/items/Data/ItemData.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/items/Data/ItemType.hpp"
#include "game/items/Data/ResourceData.hpp"
#include "game/items/Data/ResourceDatabase.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/Items/GoldController.hpp"
#include "game/items/Items/LootController.hpp"
#include "game/items/Items/ResourceRows.hpp"

namespace game {

using engine::GameObject;
using engine::Vector3;

namespace {

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The clamp comes before the cast
// because converting an out-of-range value to int is undefined, and infinities and NaN give 0.
int RoundHalfEven(float value) {
  if (!std::isfinite(value)) return 0;
  const double rounded = std::nearbyint(static_cast<double>(value));  // the default mode rounds half to even
  return static_cast<int>(std::clamp(rounded, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

// A whole number in [a, b], both ends included.
int WholeNumber(int a, int b) {
  // A reversed range yields its first value, so (5, 3) gives 5. Range leaves out its upper bound,
  // hence b + 1, except at INT32_MAX where adding one would overflow.
  if (b <= a) return a;
  return engine::Random::Range(a, b == INT32_MAX ? b : b + 1);
}

bool Passes(float chance) { return engine::Random::Value() <= chance; }

// The flight's collider switch, given back also when the flight is cut short (the chest removed in
// play): a pickup must never stay untouchable in mid-air.
struct LandingGuard {
  engine::Ref<GameObject> object;
  engine::Ref<engine::Collider2D> collider;
  Vector3 target;
  bool landed = false;
  ~LandingGuard() {
    if (landed) return;
    GameObject* go = object.Get();
    if (!go || go->IsDestroyed()) return;
    go->transform().SetPosition(target);
    if (engine::Collider2D* c = collider.Get()) c->SetEnabled(true);
  }
};

}  // namespace

const engine::TypeInfo* ChestController::Type() const {
  static const engine::TypeInfo info = engine::TypeBuilder<ChestController>()
                                           .Field("minGoldAmount", &ChestController::minGoldAmount)
                                           .Field("maxGoldAmount", &ChestController::maxGoldAmount)
                                           .Build();
  return &info;
}

void ChestController::SetContainsEquipment(bool hasEquipment) {
  if (isArenaChest) return;
  containsEquipment = hasEquipment;
}

// Picks one look at random and keeps its closed and open pictures as a pair, so the opened chest
// matches the closed one. Without a renderer or any looks the chest is left as it is.
void ChestController::Awake() {
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (!spriteRenderer || chestSpriteSets.empty()) return;
  const ChestSpriteSet& look = chestSpriteSets[static_cast<size_t>(engine::Random::Index(chestSpriteSets.size()))];
  currentClosedChestSprite = look.closedSprite;
  currentOpenChestSprite = look.openSprite;
  if (currentClosedChestSprite) spriteRenderer->sprite = currentClosedChestSprite;
}

void ChestController::Start() {
  const int level = GameManager::GetCurrentEffectiveLevel();
  // A reversed authored range collapses to its upper end. This matters for arena chests, which
  // keep their own range, as regular ones replace both values below.
  if (maxLootLevel < minLootLevel) minLootLevel = maxLootLevel;
  if (isArenaChest) return;
  // Regular loot spans the current level and the two below it, never under 1: level 5 gives 3 to
  // 5, level 2 gives 1 to 2.
  minLootLevel = std::max(level - 2, 1);
  maxLootLevel = level;
}

// Opens a regular chest on the player's touch. isOpened is set before the routine starts, so a
// second contact cannot roll the loot again.
void ChestController::OnTriggerEnter2D(engine::Collider2D* other) {
  if (isOpened || isArenaChest || !other || !other->gameObject().CompareTag("Player")) return;
  isOpened = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::Chest, transform().position());
  if (spriteRenderer && currentOpenChestSprite) {
    spriteRenderer->sprite = currentOpenChestSprite;
    if (GameObject* glow = effectGlow.Get()) glow->SetActive(false);
  }
  StartRoutine(SpawnLootRoutine());
}

// ---------------------------------------------------------------- the regular chest's roll

int ChestController::CalculateGoldAmount() {
  if (!canDropGold || !Passes(goldDropChance)) return 0;
  return WholeNumber(minGoldAmount, maxGoldAmount);
}

Rarity ChestController::RarityForDraw(float r) const {
  if (r <= commonChance) return Rarity::Common;
  if (r <= commonChance + uncommonChance) return Rarity::Uncommon;
  if (r <= commonChance + uncommonChance + rareChance) return Rarity::Rare;
  return Rarity::Legendary;
}

// Stacked like RarityForDraw, with the large potion taking the remainder. The result refers to a
// member of the chest, so it must not outlive the chest.
const std::string& ChestController::PotionIdForDraw(float s) const {
  if (s <= smallPotionChance) return smallPotionID;
  if (s <= smallPotionChance + mediumPotionChance) return mediumPotionID;
  return largePotionID;
}

// Draws a rarity, then one equipment item of that rarity with equal odds. If the database has none
// of that rarity, all equipment competes, and null is returned when there is no equipment at all.
// The caller must have checked itemDatabase.
const ItemData* ChestController::RollEquipment() const {
  const Rarity rarity = RarityForDraw(engine::Random::Value());
  std::vector<const ItemData*> candidates;
  for (const ItemData* item : itemDatabase->allItems)
    if (item && item->itemRarity == rarity && item->IsEquipment()) candidates.push_back(item);
  if (candidates.empty())
    for (const ItemData* item : itemDatabase->allItems)
      if (item && item->IsEquipment()) candidates.push_back(item);
  if (candidates.empty()) return nullptr;
  return candidates[static_cast<size_t>(engine::Random::Index(candidates.size()))];
}

// The stages run one after another, and the position is taken once so that all the loot leaves
// from the same spot. Gold and equipment are awaited until they land. The resource stage waits
// only between its rows, so its last pickup can still be flying when the next stage begins.
engine::Routine ChestController::SpawnLootRoutine() {
  const Vector3 at = transform().position();
  if (const int gold = CalculateGoldAmount(); gold > 0) co_await SpawnGoldRoutine(gold, at);
  if (!possibleResources.empty()) co_await SpawnResourcesRoutine(at);
  if (Passes(equipmentDropChance) && itemDatabase) {
    if (const ItemData* item = RollEquipment()) {
      // The lower limit of 1 also covers a current level below 1.
      const int level = std::max(WholeNumber(minLootLevel, maxLootLevel), 1);
      co_await SpawnItemRoutine(item, level, at);
    }
  }
  if (Passes(potionDropChance)) {
    const std::string& id = PotionIdForDraw(engine::Random::Value());
    const ItemData* potion = !id.empty() && itemDatabase ? itemDatabase->GetItemByID(id) : nullptr;
    if (potion) co_await SpawnItemRoutine(potion, 1, at);
  }
}

// Rolls each row of the table by itself, so one chest can give several resources or none. Amounts
// grow by a tenth per level above the first and both ends are rounded before the draw: at level 6
// the scale is 1.5, so 1 to 3 becomes 1.5 to 4.5 and, with ties to even, 2 to 4.
engine::Routine ChestController::SpawnResourcesRoutine(Vector3 centerPosition) {
  if (!resourceDatabase || possibleResources.empty()) co_return;
  const int level = GameManager::GetCurrentEffectiveLevel();
  const float scale = 1 + 0.1f * static_cast<float>(level - 1);
  // A copy: the table may be edited while the stage waits between rows.
  const std::vector<PossibleResourceDrop> rows = possibleResources;
  for (const PossibleResourceDrop& row : rows) {
    if (!row.canDrop || !row.resourceData) continue;
    // A minimum level of zero or less means the row has no level limit.
    if (row.minLocationLevel > 0 && level < row.minLocationLevel) continue;
    if (!Passes(row.dropChance)) continue;
    const int low = RoundHalfEven(scale * static_cast<float>(row.minAmount));
    const int high = RoundHalfEven(scale * static_cast<float>(row.maxAmount));
    GameObject* pickup =
        resourceDatabase->CreateResourcePickup(row.resourceData->resourceType, WholeNumber(low, high), centerPosition);
    if (!pickup) continue;
    // The flight is started and not awaited, so the pickups overlap in the air, 0.15 seconds
    // apart.
    StartRoutine(AnimateLootDrop(pickup, LandingPoint(centerPosition, 1.5f)));
    co_await engine::WaitSeconds{0.15f};
  }
}

// ---------------------------------------------------------------- spawns and flights

Vector3 ChestController::LandingPoint(Vector3 from, float radius) const {
  const engine::Vector2 p = engine::Random::InsideUnitCircle() * radius;
  return {from.x + p.x, from.y + p.y, from.z};
}

// The amount is set before the flight begins, so the coin has its value by the time it can be
// collected.
engine::Routine ChestController::SpawnGoldRoutine(int goldAmount, Vector3 spawnPosition) {
  if (goldAmount <= 0 || goldPrefab.empty()) co_return;
  GameObject* coin = world().Instantiate(goldPrefab, spawnPosition);
  if (!coin) {
    engine::Log::Warning("ChestController: no gold template at \"" + goldPrefab + "\"", &gameObject());
    co_return;
  }
  if (auto* gold = coin->GetComponent<GoldController>()) gold->amount = goldAmount;
  co_await AnimateLootDrop(coin, LandingPoint(spawnPosition, flyDistance));
}

// Creates one ground item, fills it and awaits its flight. An object without a LootController
// could not hold the item, so it is destroyed instead of being left on the ground.
engine::Routine ChestController::SpawnItemRoutine(const ItemData* itemData, int itemLevel, Vector3 spawnPosition) {
  if (!itemData || lootPrefab.empty()) co_return;
  GameObject* object = world().Instantiate(lootPrefab, spawnPosition);
  if (!object) {
    engine::Log::Warning("ChestController: no ground-item template at \"" + lootPrefab + "\"", &gameObject());
    co_return;
  }
  if (dynamic_cast<const ArenaTicketData*>(itemData))
    object->transform().SetLocalScale({0.25f, 0.25f, 1});
  else if (dynamic_cast<const ConsumableData*>(itemData))
    object->transform().SetLocalScale({0.5f, 0.5f, 1});
  else
    object->transform().SetLocalScale({1, 1, 1});
  auto* loot = object->GetComponent<LootController>();
  if (!loot) {
    world().Destroy(object);
    co_return;
  }
  loot->itemData = itemData;
  loot->level = itemLevel;
  const int rarity = static_cast<int>(itemData->itemRarity);
  // The range check keeps a rarity number outside the enumeration from reaching the effect. Such
  // an item still drops, just without one.
  if (rarity >= 0 && rarity <= static_cast<int>(Rarity::Legendary)) loot->SetRarityEffect(itemData->itemRarity);
  if (auto* sprite = object->GetComponent<engine::SpriteRenderer>(); sprite && itemData->itemIcon)
    sprite->sprite = itemData->itemIcon;
  co_await AnimateLootDrop(object, LandingPoint(spawnPosition, flyDistance));
}

// Moves a pickup to its landing point over flyDuration seconds with its collider off, so it cannot
// be touched on the way. A duration of zero skips the loop and lands it at once.
engine::Routine ChestController::AnimateLootDrop(engine::Ref<GameObject> lootObject, Vector3 targetPosition) {
  GameObject* object = lootObject.Get();
  if (!object || object->IsDestroyed()) co_return;
  // Created before the collider is switched off, so there is no moment at which an ended routine
  // would leave it off.
  LandingGuard guard{lootObject, object->GetComponent<engine::Collider2D>(), targetPosition};
  if (engine::Collider2D* collider = guard.collider.Get()) collider->SetEnabled(false);
  const Vector3 start = object->transform().position();
  float elapsed = 0;
  while (elapsed < flyDuration) {
    // Looked up again every frame, because the pickup may have been destroyed while the routine
    // was waiting.
    object = lootObject.Get();
    if (!object || object->IsDestroyed()) co_return;
    // The clamp keeps the pickup between start and target even if the curve overshoots. With the
    // template's curve, half the time covers 0.75 of the way, so a flight of 2 units is 1.5 units
    // along.
    const float f = std::clamp(trajectoryCurve.Evaluate(elapsed / flyDuration), 0.0f, 1.0f);
    object->transform().SetPosition(start + (targetPosition - start) * f);
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  // From here the normal ending does the guard's work, and its destructor does nothing.
  guard.landed = true;
  object = lootObject.Get();
  if (!object || object->IsDestroyed()) co_return;
  // The last step of the loop stops short of the full duration, so the exact target is set here.
  object->transform().SetPosition(targetPosition);
  if (engine::Collider2D* collider = guard.collider.Get()) collider->SetEnabled(true);
}

// ---------------------------------------------------------------- the arena's reward chest

void ChestController::AccumulateReward(const ItemData* itemData, int level) {
  if (!itemData || !isArenaChest || itemData->itemType == ItemType::Consumable) return;
  if (accumulatedRewards.size() < MaxPendingItems) {
    accumulatedRewards.push_back({itemData, level});
    return;
  }
  auto lowest = std::min_element(accumulatedRewards.begin(), accumulatedRewards.end(),
                                 [](const AccumulatedRewardItem& a, const AccumulatedRewardItem& b) {
                                   return a.level < b.level;
                                 });
  if (lowest->level < level) *lowest = {itemData, level};
}

void ChestController::AccumulateGold(int64_t amount) {
  if (!isArenaChest || amount <= 0) return;
  // The amount is capped before the addition and the sum after it, so a huge amount cannot
  // overflow the 64-bit sum.
  accumulatedGold = std::min(MaxPendingGold, accumulatedGold + std::min(amount, MaxPendingGold));
}

// Adds to the entry that already exists for this resource, matched by pointer, which keeps one
// entry per resource. The sum is made in 64 bits and clamped: 2147483640 plus 100 is stored as
// 2147483647.
void ChestController::AddResourceReward(const ResourceData* resource, int amount) {
  if (!resource) return;
  for (AccumulatedResourceReward& entry : accumulatedResources)
    if (entry.resourceData == resource) {
      entry.amount = static_cast<int>(
          std::clamp<int64_t>(static_cast<int64_t>(entry.amount) + amount, INT32_MIN, INT32_MAX));
      return;
    }
  accumulatedResources.push_back({resource, amount});
}

// Opens an arena chest once and starts gold, resources and items as three routines that run side
// by side. The pending stores are emptied before any routine starts, so nothing can be paid out
// twice.
void ChestController::OpenAccumulatedRewards() {
  if (!isArenaChest || isOpened) return;
  // An empty chest still opens, with its picture and sound, and is marked as opened so later calls
  // do nothing.
  if (!HasPendingRewards()) {
    if (spriteRenderer && currentOpenChestSprite) spriteRenderer->sprite = currentOpenChestSprite;
    isOpened = true;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::Chest, transform().position());
    return;
  }
  if (GameObject* glow = effectGlow.Get()) glow->SetActive(false);
  if (spriteRenderer && currentOpenChestSprite) spriteRenderer->sprite = currentOpenChestSprite;
  isOpened = true;
  std::vector<AccumulatedResourceReward> resources = std::move(accumulatedResources);
  // The items go to a member queue instead of into the routine, so OnDestroy can still reach those
  // that have not come out.
  spilling_.insert(spilling_.end(), accumulatedRewards.begin(), accumulatedRewards.end());
  const int gold = static_cast<int>(std::min(accumulatedGold, MaxPendingGold));
  accumulatedRewards.clear();
  accumulatedResources.clear();
  accumulatedGold = 0;
  if (gold > 0) StartRoutine(SpawnGoldVisuals(gold));
  // The list is moved into the routine, which needs its own copy because this function returns
  // before the routine is done.
  if (!resources.empty()) StartRoutine(SpawnResourceVisuals(std::move(resources)));
  if (!spilling_.empty()) StartRoutine(SpawnItemVisuals());
}

engine::Routine ChestController::SpawnGoldVisuals(int goldAmount) {
  co_await SpawnGoldRoutine(goldAmount, transform().position());
}

// Entries of zero or less are skipped here, since AddResourceReward accepts any amount.
engine::Routine ChestController::SpawnResourceVisuals(std::vector<AccumulatedResourceReward> resources) {
  if (!resourceDatabase) co_return;
  for (const AccumulatedResourceReward& entry : resources) {
    if (!entry.resourceData || entry.amount <= 0) continue;
    const Vector3 at = transform().position();
    GameObject* pickup = resourceDatabase->CreateResourcePickup(entry.resourceData->resourceType, entry.amount, at);
    if (!pickup) continue;
    StartRoutine(AnimateLootDrop(pickup, LandingPoint(at, flyDistance)));
    co_await engine::WaitSeconds{0.15f};
  }
}

engine::Routine ChestController::SpawnItemVisuals() {
  while (!spilling_.empty()) {
    const AccumulatedRewardItem next = spilling_.front();
    // Removed before the spawn, so an item in flight is no longer in the queue and OnDestroy
    // cannot hand it over a second time. If that flight is cut short, LandingGuard sets the item
    // down.
    spilling_.pop_front();
    co_await SpawnItemRoutine(next.itemData, next.level, transform().position());
    co_await engine::WaitSeconds{0.2f};
  }
}

// Gives the items still in spilling_ to the inventory, one of each at its own level. The queue is
// filled only by OpenAccumulatedRewards, so a regular chest and an unopened one return at once.
// With no inventory the number of lost items is logged.
void ChestController::OnDestroy() {
  if (spilling_.empty()) return;
  InventoryManager* inventory = InventoryManager::Instance();
  if (!inventory) {
    engine::Log::Warning("ChestController: " + std::to_string(spilling_.size()) +
                             " reward items had not come out and no inventory can take them; they are lost.",
                         &gameObject());
    spilling_.clear();
    return;
  }
  for (const AccumulatedRewardItem& entry : spilling_)
    if (entry.itemData) inventory->AddItem(entry.itemData, entry.level, 1);
  spilling_.clear();
  // Handed over while the hero leaves: saved now, not only with whatever saves next.
  VoziDAZ::Save(false);
}

// ---------------------------------------------------------------- the template

void ChestController::RegisterTemplate() {
  engine::Templates::Register(TemplatePath, [](engine::World& world) -> GameObject* {
    GameObject* go = world.CreateObject("Chest");
    go->SetActive(false);
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    renderer->sortingOrder = -10;
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize({0.9f, 0.9f});
    box->SetIsTrigger(true);
    GameObject* glow = world.CreateObject("Glow", &go->transform());
    glow->transform().SetLocalPosition({0, 0, 0.05f});
    auto* glowRenderer = glow->AddComponent<engine::SpriteRenderer>();
    glowRenderer->sprite = EffectArt::Get("Effects/RarityGlow_Legendary");
    // One below the chest's own order, so the glow is drawn behind it.
    glowRenderer->sortingOrder = -11;
    // The animation is added only when there is more than one frame, and it must not destroy the
    // glow when it ends, because opening the chest is what hides it.
    if (EffectArt::FrameCount("Effects/RarityGlow_Legendary") > 1) {
      auto* animation = glow->AddComponent<EffectAnimation>();
      animation->pictureName = "Effects/RarityGlow_Legendary";
      animation->destroyWhenDone = false;
    }
    auto* chest = go->AddComponent<ChestController>();
    chest->effectGlow = glow;
    chest->lootPrefab = LootController::TemplatePath;
    chest->goldPrefab = GoldController::TemplatePath;
    chest->itemDatabase = ItemDatabase::Default();
    chest->resourceDatabase = ResourceDatabase::Default();
    // Read once: every chest of the run shares the authored table.
    static const std::vector<ResourceRow> rows = ResourceRows::Load("chest", chest->resourceDatabase);
    for (const ResourceRow& row : rows)
      chest->possibleResources.push_back(
          {row.resourceData, row.canDrop, row.dropChance, row.minAmount, row.maxAmount, row.minLevel});
    // Out fast, settling softly.
    chest->trajectoryCurve = engine::AnimationCurve{{0, 0}, {0.5f, 0.75f}, {1, 1}};
    // Each row pairs a closed picture with its open one, in that order. Awake picks among these
    // rows, so a new look needs both pictures.
    const char* looks[][2] = {{"ChestClosed", "ChestOpen"},
                              {"ChestIronClosed", "ChestIronOpen"},
                              {"ChestGoldClosed", "ChestGoldOpen"}};
    for (auto& pair : looks)
      chest->chestSpriteSets.push_back({engine::TextureCache::LoadSprite(std::string("tiles/Tiles/Common/") + pair[0]),
                                        engine::TextureCache::LoadSprite(std::string("tiles/Tiles/Common/") + pair[1])});
    // A first picture for the renderer, which Awake replaces with the closed picture of the look
    // it draws.
    renderer->sprite = chest->chestSpriteSets.front().closedSprite;
    go->SetActive(true);
    return go;
  });
}

}  // namespace game
