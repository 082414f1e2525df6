#include "game/items/Items/ChestController.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/TextureCache.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/Managers/SoundType.hpp"
#include "game/items/Data/ConsumableData.hpp"
#include "game/items/Data/ResourceData.hpp"
#include "game/items/Data/ResourceDatabase.hpp"
#include "game/items/Items/GoldController.hpp"
#include "game/items/Items/LootController.hpp"

namespace game {

void ChestController::SetContainsEquipment(bool hasEquipment) {
  if (isArenaChest) return;
  containsEquipment = hasEquipment;
}

const engine::TypeInfo* ChestController::Type() const {
  static const engine::TypeInfo info = engine::TypeBuilder<ChestController>()
                                           .Field("minGoldAmount", &ChestController::minGoldAmount)
                                           .Field("maxGoldAmount", &ChestController::maxGoldAmount)
                                           .Build();
  return &info;
}

void ChestController::Awake() {
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (!spriteRenderer || chestSpriteSets.empty()) return;
  const ChestSpriteSet& look = chestSpriteSets[static_cast<size_t>(engine::Random::Index(chestSpriteSets.size()))];
  currentClosedChestSprite = look.closedSprite;
  currentOpenChestSprite = look.openSprite;
  if (currentClosedChestSprite) spriteRenderer->sprite = currentClosedChestSprite;
}

void ChestController::OnTriggerEnter2D(engine::Collider2D* other) {
  if (isOpened || isArenaChest || !other || !other->gameObject().CompareTag("Player")) return;
  isOpened = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::Chest, transform().position());
  ShowOpen();
}

void ChestController::ShowOpen() {
  if (spriteRenderer && currentOpenChestSprite) {
    spriteRenderer->sprite = currentOpenChestSprite;
    if (effectGlow) effectGlow->SetActive(false);
  }
}

void ChestController::AccumulateGold(int64_t amount) {
  if (!isArenaChest || amount <= 0) return;
  pendingGold = std::min(MaxPendingGold, pendingGold + std::min(amount, MaxPendingGold));
}

void ChestController::AccumulateReward(const ItemData* itemData, int level) {
  if (!itemData || dynamic_cast<const ConsumableData*>(itemData)) return;
  if (pendingItems.size() < MaxPendingItems) {
    pendingItems.push_back({itemData, level});
    return;
  }
  auto lowest = std::min_element(pendingItems.begin(), pendingItems.end(),
                                 [](const PendingItem& a, const PendingItem& b) { return a.level < b.level; });
  if (lowest->level < level) *lowest = {itemData, level};
}

void ChestController::AddResourceReward(const ResourceData* resourceData, int amount) {
  if (!resourceData) return;
  for (PendingResource& entry : pendingResources)
    if (entry.resourceData == resourceData) {
      entry.amount = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(entry.amount) + amount, 0, INT32_MAX));
      return;
    }
  pendingResources.push_back({resourceData, std::max(amount, 0)});
}

engine::Vector3 ChestController::SpillPoint(int index) const {
  const float angle = static_cast<float>(index) * 2.399963f;  // golden angle: piles never stack
  const float radius = 0.8f + 0.15f * static_cast<float>(index % 6);
  engine::Vector3 at = transform().position();
  return {at.x + radius * std::cos(angle), at.y + radius * std::sin(angle), 0};
}

void ChestController::OpenAccumulatedRewards() {
  if (!isArenaChest || isOpened) return;
  isOpened = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::Chest, transform().position());
  if (!HasPendingRewards()) return;
  ShowOpen();
  int spill = 0;

  if (pendingGold > 0) {
    const int piles = static_cast<int>(std::clamp<int64_t>(pendingGold / 100 + 1, 1, MaxGoldPiles));
    int64_t left = pendingGold;
    for (int i = 0; i < piles; ++i) {
      const int64_t share = i == piles - 1 ? left : pendingGold / piles;
      left -= share;
      engine::GameObject* pile = world().Instantiate(GoldController::TemplatePath, SpillPoint(spill++));
      auto* gold = pile ? pile->GetComponent<GoldController>() : nullptr;
      if (!gold) {
        engine::Log::Error(std::string("Arena chest: the gold pickup template \"") + GoldController::TemplatePath +
                           "\" is missing; the chest's gold is lost.");
        if (pile) world().Destroy(pile);
        break;
      }
      gold->amount = static_cast<int>(share);
    }
    pendingGold = 0;
  }

  for (const PendingResource& entry : pendingResources) {
    if (entry.amount <= 0) continue;
    engine::GameObject* pickup =
        resourceDatabase ? resourceDatabase->CreateResourcePickup(entry.resourceData->resourceType, entry.amount,
                                                                  SpillPoint(spill++))
                         : nullptr;
    if (!pickup)
      engine::Log::Warning("Arena chest: no pickup for resource " +
                           std::to_string(static_cast<int>(entry.resourceData->resourceType)) +
                           " (no resource registry or template); " + std::to_string(entry.amount) + " not given.");
  }
  pendingResources.clear();

  for (const PendingItem& entry : pendingItems) {
    engine::GameObject* ground = world().Instantiate(LootController::TemplatePath, SpillPoint(spill++));
    auto* loot = ground ? ground->GetComponent<LootController>() : nullptr;
    if (!loot) {
      engine::Log::Error(std::string("Arena chest: the ground-item template \"") + LootController::TemplatePath +
                         "\" is missing; item " + entry.itemData->itemID + " not given.");
      if (ground) world().Destroy(ground);
      continue;
    }
    loot->itemData = entry.itemData;
    loot->level = entry.level;
    loot->SetRarityEffect(entry.itemData->itemRarity);
  }
  pendingItems.clear();
}

void ChestController::RegisterTemplate() {
  engine::Templates::Register(TemplatePath, [](engine::World& world) -> engine::GameObject* {
    engine::GameObject* go = world.CreateObject("Chest");
    go->SetActive(false);
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    renderer->sortingOrder = -10;
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize({0.9f, 0.9f});
    box->SetIsTrigger(true);
    auto* chest = go->AddComponent<ChestController>();
    const char* looks[][2] = {{"ChestClosed", "ChestOpen"},
                              {"ChestIronClosed", "ChestIronOpen"},
                              {"ChestGoldClosed", "ChestGoldOpen"}};
    for (auto& pair : looks)
      chest->chestSpriteSets.push_back({engine::TextureCache::LoadSprite(std::string("tiles/Tiles/Common/") + pair[0]),
                                        engine::TextureCache::LoadSprite(std::string("tiles/Tiles/Common/") + pair[1])});
    renderer->sprite = chest->chestSpriteSets.front().closedSprite;
    go->SetActive(true);
    return go;
  });
}

}  // namespace game
