#pragma once
// The shop window: one slot per offer of the current stock (name, icon, price, level line,
// quantity, sold-out mark, buy button), the player's gold and the countdown to the next stock.
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Utils/FirstInstance.hpp"
#include "game/items/Data/Rarity.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class ShopItemData;
class ShopManager;

class ShopSlotUI : public engine::Component {
 public:
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Text> subtitleText;
  engine::Ref<engine::Image> itemIcon;
  engine::Ref<engine::Text> quantityText;
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::Button> buyButton;
  engine::Ref<engine::GameObject> checkMark;
  engine::Ref<engine::Image> frameImage;
  engine::Color defaultFrameColor{1, 1, 1, 1};
  engine::Color commonColor{0.8f, 0.8f, 0.8f, 1};
  engine::Color uncommonColor{0.5f, 1, 0.5f, 1};
  engine::Color rareColor{0.5f, 0.7f, 1, 1};
  engine::Color legendaryColor{1, 0.5f, 1, 1};
  const ShopItemData* currentShopItem = nullptr;
  engine::Ref<engine::Button> slotRootButton;
  std::string currentResolvedInstanceID;

  void DisplayItem(const ShopItemData* shopItem);
  void OnBuyButtonClicked();
  engine::Color RarityColor(Rarity rarity) const;

 protected:
  void Awake() override;
};

class ShopUIManager : public engine::Component {
 public:
  static ShopUIManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  engine::Ref<engine::GameObject> shopPanel;
  engine::Ref<engine::GameObject> itemsContainer;
  // Template path of a slot (a ShopSlotUI).
  std::string shopSlotPrefab;
  engine::Ref<engine::Text> goldText;
  engine::Ref<engine::Text> refreshTimerText;
  engine::Ref<engine::Button> closeButton;
  std::vector<engine::Ref<ShopSlotUI>> instantiatedSlots;

  void OpenShop();
  void CloseShop();
  bool IsOpen() const;
  void UpdateGoldDisplay();
  void UpdateShopDisplay();
  // "Refresh in: HH:MM:SS", or "Refreshing..." once the stock is due.
  static std::string TimerText(float secondsLeft);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline FirstInstance<ShopUIManager> instance_;
  engine::Ref<ShopManager> subscribedTo_;
  engine::EventToken stockToken_ = 0;
  engine::EventToken closeToken_ = 0;
};

}  // namespace game
