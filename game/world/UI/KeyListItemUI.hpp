#pragma once
// One row of the mode window's key list: a rift key the player owns.
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class InventoryItemInstance;
class ModeSelectUI;

class KeyListItemUI : public engine::Component {
 public:
  engine::Ref<engine::Button> itemButton;
  engine::Ref<engine::Text> itemText;
  engine::Ref<engine::GameObject> highlight;
  // Owned by the inventory; read only while the key panel is open.
  InventoryItemInstance* currentKey = nullptr;
  engine::Ref<ModeSelectUI> modeSelectUI;

  void Setup(InventoryItemInstance* keyInstance, ModeSelectUI* ownerUI);
  void OnItemClicked();
  void SetHighlight(bool isOn);
  // True when the row has a key with the given key's unique id (a missing key compares as no id).
  bool IsForKey(const InventoryItemInstance* keyInstance) const;
};

}  // namespace game
