#pragma once
// One equipment slot of the inventory window: the worn item's icon on its rarity colour, or the
// slot's own ghost picture when empty. Pressing a filled slot shows the item in the item panel,
// which then offers to take it off.
#include <memory>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Sprite.hpp"
#include "game/items/Data/EquipmentSlotType.hpp"
#include "game/items/Data/Rarity.hpp"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace game {

class InventoryItemInstance;

class EquipmentSlotUI : public engine::Component {
 public:
  EquipmentSlotType slotType = EquipmentSlotType::None;
  engine::Ref<engine::Image> itemIconImage;
  engine::Ref<engine::Image> slotBackground;
  engine::Ref<engine::Button> slotButton;
  engine::SpritePtr defaultIconSprite;
  engine::Color emptySlotColor{0.067f, 0.086f, 0.118f, 1};
  engine::Color equippedSlotColor{1, 1, 1, 1};
  engine::Vector3 defaultIconScale{1, 1, 1};
  engine::Vector3 equippedIconScale{1.7f, 1.7f, 1};
  engine::Color commonColor{1, 1, 1, 1};
  engine::Color uncommonColor{0, 1, 0, 1};
  engine::Color rareColor{0, 0, 1, 1};
  engine::Color legendaryColor{1, 0.92156863f, 0.015686275f, 1};

  void EquipItem(const std::shared_ptr<InventoryItemInstance>& item);
  void ClearSlot();
  void OnSlotClicked();
  InventoryItemInstance* GetCurrentItem() const { return currentItem_.get(); }
  engine::Color GetRarityColor(Rarity rarity) const;

 protected:
  void Awake() override;

 private:
  std::shared_ptr<InventoryItemInstance> currentItem_;
  engine::EventToken clickToken_ = 0;
  bool hasClick_ = false;
};

}  // namespace game
