#pragma once
// The equipment half of the inventory window: one slot per equipment slot type and the hero's
// main stats as coloured lines, redrawn every 0.1 s while shown and after each equipment change.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "game/items/Data/EquipmentSlotType.hpp"

namespace engine {
class Text;
}

namespace game {

class CharacterControls;
class EquipmentSlotUI;
class InventoryItemInstance;
class InventoryManager;

class CharacterEquipmentPanelUI : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> slotParents;
  std::map<EquipmentSlotType, engine::Ref<EquipmentSlotUI>> equipmentSlots;
  engine::Ref<engine::Text> healthText, weaponDamageText, blockChanceText, critChanceText, critDamageText,
      attackSpeedText;
  engine::Ref<CharacterControls> characterControls;
  bool statsDisplayInitialized = false;
  bool isSearchingForCharacterControls = false;

  // Whether a widget of that type exists; a null item clears it.
  bool UpdateSlot(EquipmentSlotType slotType, const std::shared_ptr<InventoryItemInstance>& item);
  EquipmentSlotUI* GetItemInSlot(EquipmentSlotType slotType) const;
  void OnEquipmentChanged(EquipmentSlotType slot, InventoryItemInstance* item);
  virtual void ForceUpdateStatsDisplay();
  void UpdateStatsDisplay();

  // Attacks per second for a base cooldown and an attack speed modifier (bounded as the hero's
  // attack timing bounds it).
  static float AttacksPerSecond(float baseAttackCooldown, float attackSpeedModifier);
  // The six lines for a hero's current values, in the window's order.
  static std::vector<std::string> StatLines(const CharacterControls& hero);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void StartInitialization();
  bool TryInitialize();
  void StartPeriodicRefresh();
  engine::Routine InitializeRoutine();
  engine::Routine RefreshRoutine();
  void Subscribe();
  void Unsubscribe();

  engine::RoutineHandle initRoutine_;
  engine::RoutineHandle refreshRoutine_;
  bool refreshRunning_ = false;
  engine::Ref<InventoryManager> subscribedTo_;
  engine::EventToken equipmentToken_ = 0;
};

}  // namespace game
