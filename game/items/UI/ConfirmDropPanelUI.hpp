#pragma once
// The small dialog that asks before an item is destroyed for good.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Utils/FirstInstance.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class InventoryItemInstance;

class ConfirmDropPanelUI : public engine::Component {
 public:
  static ConfirmDropPanelUI* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  // The dialog; the component's own object when not set.
  engine::Ref<engine::GameObject> panelRoot;
  engine::Ref<engine::Text> messageText;
  engine::Ref<engine::Button> confirmButton;
  engine::Ref<engine::Button> cancelButton;
  std::function<void()> onConfirmCallback;
  std::shared_ptr<InventoryItemInstance> currentItemForAction;

  void ShowPanel(std::shared_ptr<InventoryItemInstance> item, const std::string& message, std::function<void()> onConfirm);
  void OnConfirmPressed();
  void OnCancelPressed() { HidePanel(); }
  void HidePanel();
  bool IsShown() const;

 protected:
  void Awake() override;
  void OnDestroy() override { instance_.Release(*this); }

 private:
  static inline FirstInstance<ConfirmDropPanelUI> instance_;
};

}  // namespace game
