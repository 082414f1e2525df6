/*
 * Holds one item and one callback while a question is on screen. ShowPanel stores both and opens
 * the dialog, confirming runs the callback, and HidePanel, which ends either answer, releases
 * them.
 */
#include "game/items/UI/ConfirmDropPanelUI.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/items/Inventory/InventoryItemInstance.hpp"

namespace game {

void ConfirmDropPanelUI::Awake() {
  // A further dialog that loses the claim binds no buttons and is not hidden here.
  if (!instance_.Claim(*this, InstanceLife::Scene)) return;
  if (!panelRoot) panelRoot = &gameObject();
  engine::Ref<ConfirmDropPanelUI> self(this);
  if (engine::Button* b = confirmButton.Get())
    b->onClick.AddListener([self] {
      if (ConfirmDropPanelUI* p = self.Get()) p->OnConfirmPressed();
    });
  if (engine::Button* b = cancelButton.Get())
    b->onClick.AddListener([self] {
      if (ConfirmDropPanelUI* p = self.Get()) p->OnCancelPressed();
    });
  HidePanel();
}

void ConfirmDropPanelUI::ShowPanel(std::shared_ptr<InventoryItemInstance> item, const std::string& message,
                                   std::function<void()> onConfirm) {
  currentItemForAction = std::move(item);
  if (engine::Text* text = messageText.Get()) text->text = message;
  onConfirmCallback = std::move(onConfirm);
  if (panelRoot) panelRoot->SetActive(true);
}

void ConfirmDropPanelUI::OnConfirmPressed() {
  // Run from a copy: a callback that calls HidePanel or ShowPanel would otherwise replace the
  // function object while it is executing.
  std::function<void()> callback = onConfirmCallback;
  if (callback) callback();
  HidePanel();
}

void ConfirmDropPanelUI::HidePanel() {
  if (panelRoot) panelRoot->SetActive(false);
  currentItemForAction.reset();
  onConfirmCallback = nullptr;
}

bool ConfirmDropPanelUI::IsShown() const { return panelRoot && panelRoot->activeSelf(); }

}  // namespace game
