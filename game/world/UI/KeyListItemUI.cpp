/*
 * Turns a key into a clickable row: Setup binds the key and its owner, a press passes the key to
 * the owner's SelectKey, and the owner then marks the matching row through IsForKey and
 * SetHighlight.
 */
#include "game/world/UI/KeyListItemUI.hpp"

#include <string>

#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/world/UI/ModeSelectUI.hpp"

namespace game {

void KeyListItemUI::Setup(InventoryItemInstance* keyInstance, ModeSelectUI* ownerUI) {
  currentKey = keyInstance;
  modeSelectUI = ownerUI;
  if (engine::Text* text = itemText.Get())
    text->text = "Lv. " + std::to_string(keyInstance ? keyInstance->level : 0);
  if (engine::Button* button = itemButton.Get()) {
    // Lets Setup run again on the same row without one press selecting twice.
    button->onClick.RemoveAllListeners();
    engine::Ref<KeyListItemUI> self(this);
    button->onClick.AddListener([self] {
      if (KeyListItemUI* row = self.Get()) row->OnItemClicked();
    });
  }
}

void KeyListItemUI::OnItemClicked() {
  if (ModeSelectUI* owner = modeSelectUI.Get(); owner && currentKey) owner->SelectKey(currentKey);
}

void KeyListItemUI::SetHighlight(bool isOn) {
  if (engine::GameObject* marker = highlight.Get()) marker->SetActive(isOn);
}

bool KeyListItemUI::IsForKey(const InventoryItemInstance* keyInstance) const {
  // A row without a key matches nothing, not even an empty selection.
  if (!currentKey) return false;
  return currentKey->uniqueId == (keyInstance ? keyInstance->uniqueId : std::string());
}

}  // namespace game
