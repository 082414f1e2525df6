#pragma once
// The item panel: one owned item's name, icon on its rarity colour, a description block, a stats
// block (effective stats against the item worn in the same slot, a key's affixes, or a consumable's
// text) and up to three actions: Equip / Unequip / Use, Sell and Drop. The inventory grid, the
// equipment slots and other item slots open it. Close, drop and sell are tutorial feature gates.
#include <memory>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/render/Sprite.hpp"
#include "game/core/Utils/FirstInstance.hpp"
#include "game/items/Data/Rarity.hpp"
#include "game/items/Data/StatType.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class FeatureUnlockManager;
class InventoryItemInstance;
class InventoryManager;

class ItemInfoPanelUI : public engine::Component {
 public:
  using ItemPtr = std::shared_ptr<InventoryItemInstance>;

  static constexpr const char* ItemInfoPanelCanCloseFeatureID = "ItemInfoPanelCanCloseFeature";
  static constexpr const char* DropButtonFeatureID = "DropButtonFeature";
  static constexpr const char* SellButtonFeatureID = "SellButtonFeature";

  static ItemInfoPanelUI* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  // What is shown and hidden: a child of the panel's object.
  engine::Ref<engine::GameObject> panelContentRoot;
  engine::Ref<engine::Text> itemNameText;
  engine::Ref<engine::Text> itemDescriptionText;
  engine::Ref<engine::Image> itemIconImage;
  engine::Ref<engine::Text> itemStatsText;
  engine::Ref<engine::Button> equipButton;
  engine::Ref<engine::Text> equipButtonText;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> dropButton;
  engine::Ref<engine::Button> sellButton;
  engine::Ref<engine::Text> sellButtonText;
  engine::SpritePtr equipSprite, unequipSprite, useSprite;
  engine::Ref<engine::Image> itemIconBackground;
  engine::Color commonColor{1, 1, 1, 1};
  engine::Color uncommonColor{0, 1, 0, 1};
  engine::Color rareColor{0, 0, 1, 1};
  engine::Color legendaryColor{1, 0.92156863f, 0.015686275f, 1};
  engine::Vector3 potionIconScale{0.8f, 0.8f, 1};
  engine::Vector3 defaultIconScale{1, 1, 1};
  engine::Vector3 keyIconScale{0.5f, 0.7f, 1};

  ItemPtr currentItemInstance;
  bool openedFromEquipmentSlot = false;
  engine::Ref<engine::Image> equipButtonImage;
  bool wasExplicitlyShown = false;

  // Shows an item the inventory holds (in its list or worn); anything else hides the panel.
  void Show(InventoryItemInstance* instance, bool fromEquipmentSlot);
  void Show(const ItemPtr& instance, bool fromEquipmentSlot);
  void Hide();
  void HidePanel();
  bool IsVisible() const;
  void ForceRefreshPanel();

  void Populate(const InventoryItemInstance* instance);
  void ConfigureEquipButton(const InventoryItemInstance* instance);
  // The effective stats in their fixed order, each against the same slot's worn item unless the
  // panel was opened from that slot.
  std::string GetFormattedEffectiveStatsText(const InventoryItemInstance* instance) const;

  // ---- texts every item window shares
  // "CritChance" -> "Crit Chance".
  static std::string FormatStatName(StatType type);
  static std::string FormatStatValue(StatType type, float value, bool showSign);
  static std::string GetStatColor(StatType type);
  static bool IsHealthPotion(const InventoryItemInstance* instance);
  // Eight upper-case hex digits RRGGBBAA.
  static std::string HexRGBA(engine::Color color);
  static bool Approximately(float a, float b);
  engine::Color GetRarityColor(Rarity rarity) const;
  // The name line, the description block and the stats block as the panel writes them.
  std::string NameLine(const InventoryItemInstance* instance) const;
  std::string DescriptionBlock(const InventoryItemInstance* instance) const;
  std::string StatsBlock(const InventoryItemInstance* instance) const;
  // What selling the whole entry pays: the sale value of one unit times the units.
  static int SaleValue(const InventoryItemInstance* instance);

  void OnEquipButtonClicked();
  void OnSellButtonClicked();
  void OnDropButtonClicked();

  void UpdateAllButtonStates();
  void UpdateCloseButtonState();
  void UpdateDropButtonState();
  void UpdateSellButtonState();
  void HandleFeatureLockStateChanged(const std::string& featureId, bool isUnlocked);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  InventoryManager* Inventory();
  void Subscribe();
  void Unsubscribe();
  std::string KeyAffixBlock(const InventoryItemInstance* instance, bool* wroteAffix) const;

  static inline FirstInstance<ItemInfoPanelUI> instance_;
  engine::Ref<InventoryManager> inventoryManager_;
  engine::Ref<FeatureUnlockManager> registry_;
  engine::EventToken lockToken_ = 0;
};

}  // namespace game
