#pragma once
// One slot of the inventory grid (and of the forge's upgrade list): the item's icon on its rarity
// colour, its level and its quantity (or, in the upgrade list, its enhancement).
#include <memory>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "game/items/Data/Rarity.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class InventoryItemInstance;

// Names a slot for the tutorial: "InventorySlot_" + the item id it shows.
class InventorySlotTutorialLinker : public engine::Component {
 public:
  static constexpr const char* IdPrefix = "InventorySlot_";
  std::string tutorialID;
  std::string associatedItemID;
  // Empty for no item.
  void SetAssociatedItemID(const std::string& itemID);
};

class InventorySlotUI : public engine::Component {
 public:
  engine::Ref<engine::Image> itemIconImage;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> quantityText;
  engine::Ref<engine::Image> slotBackground;
  engine::Color quantityOriginalColor{1, 1, 1, 1};
  engine::Color defaultSlotColor{0.5f, 0.5f, 0.5f, 0.5f};
  engine::Color commonColor{1, 1, 1, 1};
  engine::Color uncommonColor{0, 1, 0, 1};
  engine::Color rareColor{0, 0, 1, 1};
  engine::Color legendaryColor{1, 0.92156863f, 0.015686275f, 1};
  engine::Color maxEnhancementColor{0, 1, 1, 1};
  engine::Ref<engine::GameObject> highlightOverlay;
  engine::Vector3 potionIconScale{0.8f, 0.8f, 1};
  engine::Vector3 keyIconScale{0.3f, 0.53f, 1};
  engine::Vector3 defaultIconScale{1, 1, 1};
  engine::Ref<InventorySlotTutorialLinker> tutorialLinker;
  engine::Ref<engine::Button> slotButton;

  const std::shared_ptr<InventoryItemInstance>& RepresentedItemInstance() const { return represented_; }

  void DisplayItem(const std::shared_ptr<InventoryItemInstance>& item, bool isForUpgradeList);
  void ClearSlot();
  // The slot's own action (the grid replaces it): reports the item to a running tutorial and shows
  // it in the item panel.
  void OnSlotClicked();
  engine::Color GetRarityColor(Rarity rarity) const;
  static bool IsHealthPotion(const InventoryItemInstance* item);
  void SetSlotInteractable(bool isInteractable);

 protected:
  void Awake() override;

 private:
  std::shared_ptr<InventoryItemInstance> represented_;
};

}  // namespace game
