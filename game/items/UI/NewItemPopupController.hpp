#pragma once
// The hub window that announces a newly made or bought item: "NEW ITEM!", its icon on its rarity
// colour, its name and a short description. It fades in over 0.3 s and takes input only after.
#include <memory>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Utils/FirstInstance.hpp"
#include "game/items/Data/Rarity.hpp"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace game {

class InventoryItemInstance;
class ItemData;
class ShopManager;

class NewItemPopupController : public engine::Component {
 public:
  static NewItemPopupController* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  engine::Ref<engine::GameObject> popupPanel;
  float fadeInDuration = 0.3f;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> itemNameText;
  engine::Ref<engine::Image> itemIconImage;
  engine::Ref<engine::Image> itemIconBackground;
  engine::Ref<engine::Text> descriptionOrLevelText;
  engine::Ref<engine::Button> closeButton;
  engine::Color commonColor{1, 1, 1, 1};
  engine::Color uncommonColor{0, 1, 0, 1};
  engine::Color rareColor{0, 0, 1, 1};
  engine::Color legendaryColor{1, 0.92156863f, 0.015686275f, 1};
  engine::Color defaultBackgroundColor{0.5f, 0.5f, 0.5f, 1};
  bool subscribedToShopEvent = false;

  void ShowNewItem(const InventoryItemInstance* itemInstance);
  void ClosePopup();
  void HandleItemPurchased(InventoryItemInstance* purchasedItem);
  void TrySubscribeToShopEvent();
  static std::string GetEquipmentTypeDescription(const ItemData& data);
  // The name line and the description text the window shows for an item.
  std::string NameFor(const InventoryItemInstance& item) const;
  std::string DescriptionFor(const InventoryItemInstance& item) const;
  bool IsShown() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Color ColorOf(Rarity rarity) const;
  engine::Routine FadeIn();

  static inline FirstInstance<NewItemPopupController> instance_;
  engine::Ref<ShopManager> shop_;
  engine::EventToken purchaseToken_ = 0;
  engine::RoutineHandle fade_;
};

}  // namespace game
