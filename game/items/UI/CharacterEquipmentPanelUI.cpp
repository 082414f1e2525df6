/*
 * Keeps a lookup from slot type to slot widget and fills six text lines from the hero's current
 * values. Awake builds the lookup, then Start begins a search for the hero that retries for a
 * limited time and, on success, hands over to a periodic refresh. A refresh that finds the hero
 * gone falls back to the search. The flags isSearchingForCharacterControls and refreshRunning_
 * keep either routine from being started twice, and OnDisable stops both.
 */
#include "game/items/UI/CharacterEquipmentPanelUI.hpp"

#include <algorithm>
#include <functional>

#include "engine/core/Format.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/UI/EquipmentSlotUI.hpp"

namespace game {

namespace {
// 50 tries, 0.1 s apart: a search gives up after about 5 seconds.
constexpr int kSearchAttempts = 50;
constexpr float kSearchInterval = 0.1f;
constexpr float kRefreshInterval = 0.1f;

// Walks depth first, a parent before its children. An inactive object is skipped with its whole
// subtree, so slots beneath it are not collected.
void Collect(engine::Transform& t, std::vector<EquipmentSlotUI*>& out) {
  if (!t.gameObject().activeSelf()) return;
  if (auto* slot = t.gameObject().GetComponent<EquipmentSlotUI>()) out.push_back(slot);
  for (engine::Transform* child : t.children()) Collect(*child, out);
}
}  // namespace

// The modifier scales the cooldown by 1 / (1 + m), with m capped at 10. A cooldown of 2 and m =
// 0.5 give an interval of 1.33 s, so 0.75 attacks per second. Below -0.9 the factor is held at
// about 10, which keeps the divisor away from zero at m = -1. An interval of 0 or less gives 0.
float CharacterEquipmentPanelUI::AttacksPerSecond(float baseAttackCooldown, float m) {
  const float f = m >= -0.9f ? 1.0f / (1.0f + std::min(m, 10.0f)) : 9.999998f;
  const float interval = baseAttackCooldown * f;
  return interval > 0 ? 1.0f / interval : 0.0f;
}

std::vector<std::string> CharacterEquipmentPanelUI::StatLines(const CharacterControls& hero) {
  return {
      engine::Format("HEALTH: <color={0}>{1:F0} / {2:F0}</color>", "#FFFF00", hero.hp, hero.maxHP),
      engine::Format("DAMAGE: <color={0}>{1:F1}</color>", "#FF4500", hero.currentWeaponDamage),
      engine::Format("BLOCK CHANCE: <color={0}>{1:F1}%</color>", "#00FFFF", hero.currentBlockChance),
      engine::Format("CRIT CHANCE: <color={0}>{1:F1}%</color>", "#FFA500", hero.currentCritChance),
      engine::Format("CRIT DAMAGE: <color={0}>+{1:F1}%</color>", "#FF8C00", hero.currentCritDamage),
      engine::Format("ATTACK SPEED: <color={0}>{1:F2}/sec</color>", "#9370DB",
                     AttacksPerSecond(hero.baseAttackCooldown, hero.currentAttackSpeedModifier)),
  };
}

void CharacterEquipmentPanelUI::Awake() {
  std::vector<EquipmentSlotUI*> found;
  for (const auto& parent : slotParents)
    if (parent) Collect(parent->transform(), found);
  for (EquipmentSlotUI* slot : found) {
    // The first widget found for a type wins; later ones and those typed None are neither
    // registered nor cleared.
    if (slot->slotType == EquipmentSlotType::None || equipmentSlots.count(slot->slotType)) continue;
    equipmentSlots[slot->slotType] = slot;
    slot->ClearSlot();
  }
}

void CharacterEquipmentPanelUI::Start() { StartInitialization(); }

void CharacterEquipmentPanelUI::OnEnable() {
  Subscribe();
  // On the first enable the hero has not been looked for yet and this does nothing; later it
  // restarts the refresh that OnDisable stopped.
  if (statsDisplayInitialized) StartPeriodicRefresh();
}

void CharacterEquipmentPanelUI::OnDisable() {
  Unsubscribe();
  StopAllRoutines();
  // The stopped routines can no longer reset these flags themselves; left set, they would block
  // later starts.
  refreshRunning_ = false;
  isSearchingForCharacterControls = false;
}

void CharacterEquipmentPanelUI::OnDestroy() { Unsubscribe(); }

void CharacterEquipmentPanelUI::Subscribe() {
  // Dropping the old subscription first keeps a repeated call from registering the handler twice.
  Unsubscribe();
  InventoryManager* inventory = InventoryManager::Instance();
  if (!inventory) return;
  subscribedTo_ = inventory;
  engine::Ref<CharacterEquipmentPanelUI> self(this);
  equipmentToken_ = inventory->OnEquipmentChanged.Add([self](EquipmentSlotType slot, InventoryItemInstance* item) {
    if (CharacterEquipmentPanelUI* p = self.Get()) p->OnEquipmentChanged(slot, item);
  });
}

void CharacterEquipmentPanelUI::Unsubscribe() {
  // The token belongs to the manager it was taken from, which need not be the current Instance().
  if (InventoryManager* inventory = subscribedTo_.Get()) inventory->OnEquipmentChanged.Remove(equipmentToken_);
  subscribedTo_ = nullptr;
}

bool CharacterEquipmentPanelUI::UpdateSlot(EquipmentSlotType slotType, const std::shared_ptr<InventoryItemInstance>& item) {
  EquipmentSlotUI* slot = GetItemInSlot(slotType);
  if (!slot) return false;
  if (item) slot->EquipItem(item);
  else slot->ClearSlot();
  return true;
}

EquipmentSlotUI* CharacterEquipmentPanelUI::GetItemInSlot(EquipmentSlotType slotType) const {
  auto it = equipmentSlots.find(slotType);
  return it == equipmentSlots.end() ? nullptr : it->second.Get();
}

void CharacterEquipmentPanelUI::OnEquipmentChanged(EquipmentSlotType, InventoryItemInstance*) {
  if (statsDisplayInitialized) UpdateStatsDisplay();
}

void CharacterEquipmentPanelUI::ForceUpdateStatsDisplay() {
  if (statsDisplayInitialized) UpdateStatsDisplay();
  else StartInitialization();
}

// The inventory's hero is preferred, and a world search is the fallback. The flag is set before
// the first draw because UpdateStatsDisplay may clear it again, so the flag itself is the result.
bool CharacterEquipmentPanelUI::TryInitialize() {
  CharacterControls* hero = nullptr;
  if (InventoryManager* inventory = InventoryManager::Instance()) hero = inventory->GetPlayerCharacterControls();
  if (!hero) hero = world().FindFirst<CharacterControls>();
  characterControls = hero;
  if (!hero || !hero->gameObject().activeInHierarchy()) return false;
  if (!healthText || !weaponDamageText || !blockChanceText || !critChanceText || !critDamageText || !attackSpeedText)
    return false;
  statsDisplayInitialized = true;
  UpdateStatsDisplay();
  return statsDisplayInitialized;
}

void CharacterEquipmentPanelUI::StartInitialization() {
  if (isSearchingForCharacterControls || !isActiveAndEnabled()) return;
  isSearchingForCharacterControls = true;
  initRoutine_ = StartRoutine(InitializeRoutine());
}

engine::Routine CharacterEquipmentPanelUI::InitializeRoutine() {
  for (int attempt = 0; attempt < kSearchAttempts; ++attempt) {
    if (TryInitialize()) {
      // Cleared both on success and on giving up, or no later search could start.
      isSearchingForCharacterControls = false;
      StartPeriodicRefresh();
      co_return;
    }
    co_await engine::WaitSeconds{kSearchInterval};
  }
  isSearchingForCharacterControls = false;
}

void CharacterEquipmentPanelUI::StartPeriodicRefresh() {
  if (refreshRunning_ || !isActiveAndEnabled()) return;
  refreshRunning_ = true;
  refreshRoutine_ = StartRoutine(RefreshRoutine());
}

engine::Routine CharacterEquipmentPanelUI::RefreshRoutine() {
  while (true) {
    co_await engine::WaitSeconds{kRefreshInterval};
    CharacterControls* hero = characterControls.Get();
    if (!hero || !hero->gameObject().activeInHierarchy()) {
      // Both flags go down before the search starts, so that its success can start a new refresh
      // routine; this one ends here.
      statsDisplayInitialized = false;
      refreshRunning_ = false;
      StartInitialization();
      co_return;
    }
    UpdateStatsDisplay();
  }
}

void CharacterEquipmentPanelUI::UpdateStatsDisplay() {
  CharacterControls* hero = characterControls.Get();
  engine::Text* texts[] = {healthText.Get(), weaponDamageText.Get(), blockChanceText.Get(),
                           critChanceText.Get(), critDamageText.Get(), attackSpeedText.Get()};
  if (!hero || std::any_of(std::begin(texts), std::end(texts), [](engine::Text* t) { return !t; })) {
    // The hero went (a scene change) or a line is missing: look again.
    statsDisplayInitialized = false;
    StartInitialization();
    return;
  }
  const std::vector<std::string> lines = StatLines(*hero);
  // The texts are paired with the lines by index, so the array above must keep the order of
  // StatLines.
  for (size_t i = 0; i < lines.size(); ++i) texts[i]->text = lines[i];
}

}  // namespace game
