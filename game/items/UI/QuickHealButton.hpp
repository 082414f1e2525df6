#pragma once
// The battle's heal button: drinks the best of the three healing potions for the hero's health
// (a big one when nearly dead, a medium one when low, else a small one), then waits 5 s.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class CharacterControls;
class InventoryItemInstance;
class InventoryManager;

class QuickHealButton : public engine::Component {
 public:
  engine::Ref<engine::Text> potionCountText;
  engine::Ref<engine::Image> cooldownOverlay;
  engine::Ref<engine::Button> button;
  float lowHealthThreshold = 0.1f;
  float mediumHealthThreshold = 0.3f;
  float highHealthThreshold = 0.6f;  // kept with the others; no choice depends on it
  std::string smallPotionID = "HealthPotion_Small";
  std::string mediumPotionID = "HealthPotion_Medium";
  std::string largePotionID = "HealthPotion_Large";
  bool prioritizeBiggerPotions = false;
  float cooldownTime = 5;
  float cooldownTimer = 0;
  engine::Ref<InventoryManager> inventoryManager;
  engine::Ref<CharacterControls> playerControls;
  InventoryItemInstance* smallPotion = nullptr;
  InventoryItemInstance* mediumPotion = nullptr;
  InventoryItemInstance* largePotion = nullptr;
  engine::SpritePtr currentPotionSprite;

  void OnButtonClick();
  InventoryItemInstance* GetBestPotion();
  InventoryItemInstance* GetAnyPotion();
  InventoryItemInstance* FindPotionInInventory(const std::string& potionID);
  void UpdatePotionReferences();
  int GetTotalPotionCount() const;
  bool IsPlayerAtFullHealth() const;
  void UpdateUI();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace game
