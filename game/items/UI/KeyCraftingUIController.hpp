#pragma once
// The hub's rift-key window: the key tiers the hero's level allows, the chosen tier's level range,
// gold and resources against what is owned, and the craft, which pays, makes a key of a level in
// the range with rolled affixes and shows it in the new-item popup.
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/render/Sprite.hpp"
#include "game/core/Utils/FirstInstance.hpp"
#include "game/items/Data/KeyTierData.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class FeatureUnlockManager;
class ItemDatabase;

class KeyCraftingUIController : public engine::Component {
 public:
  static constexpr const char* KeyCraftingCanCloseFeatureID = "KeyCraftingCanClose";
  static constexpr const char* TiersAsset = "Settings/KeyTiers";

  static KeyCraftingUIController* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  engine::Ref<engine::GameObject> keyCraftingPanel;
  engine::Ref<engine::GameObject> tierButtonsContainer;
  // Template path of a tier button (a button with a text below it).
  std::string tierButtonPrefab;
  engine::Ref<engine::Text> keyLevelRangeText;
  engine::Ref<engine::GameObject> keyRequiredResourcesContainer;
  std::string requiredResourcePrefab;
  engine::Ref<engine::Text> keyCraftGoldCostText;
  engine::Ref<engine::Button> craftKeyButton;
  engine::Ref<engine::Button> closeKeyCraftingButton;
  std::vector<KeyTierData> availableKeyTiers;
  const ItemDatabase* itemDatabase = nullptr;
  engine::SpritePtr normalButtonSprite, selectedButtonSprite;
  const KeyTierData* currentSelectedTier = nullptr;
  std::vector<engine::Ref<engine::GameObject>> spawnedResourceUIItems;
  std::vector<engine::Ref<engine::GameObject>> spawnedTierButtons;
  engine::Ref<engine::Button> currentSelectedButton;

  void OpenPanel();
  void ClosePanel();
  bool IsOpen() const;
  void AttemptCraftKey();
  void SelectTierButton(engine::Button* selectedButton, const KeyTierData* selectedTier);
  void PopulateTierButtons();
  void UpdateUIForSelectedTier();
  void UpdateResourceDisplay();
  void UpdateCraftButtonState();
  void UpdateCloseButtonState();
  // The tier buttons' labels in their order.
  std::vector<std::string> TierLabels() const;

  // The authored tiers; a tier whose maximum is below its minimum is logged and kept.
  static std::vector<KeyTierData> LoadTiers();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool Affordable(const KeyTierData& tier) const;
  void Subscribe();
  void Unsubscribe();

  static inline FirstInstance<KeyCraftingUIController> instance_;
  engine::Ref<FeatureUnlockManager> registry_;
  engine::EventToken lockToken_ = 0;
  bool wired_ = false;
};

}  // namespace game
