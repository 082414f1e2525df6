#include "game/items/Items/ChestController.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/TextureCache.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/Managers/SoundType.hpp"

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
  if (spriteRenderer && currentOpenChestSprite) {
    spriteRenderer->sprite = currentOpenChestSprite;
    if (effectGlow) effectGlow->SetActive(false);
  }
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
