#pragma once
// Meters and tracks summoning for the whole run: the pool of summon charges, refilled one charge at
// a time on a timer and full again at every scene load; the registry of live summoned allies; the
// total-ally cap the summon buttons respect; and the attack command, which sends every ally at the
// hero's locked target from its battle button, with its own cooldown.
//
// Talents: the authored values are the base; the numbers in use are the base with the held
// talents' summon-manager effects (TalentManager::GetSummonManagerStat), derived again whenever
// the talents change. Nothing a talent does is ever added twice.
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "game/characters/TalentSystem/Data/TalentModificationOperation.hpp"
#include "game/core/Utils/FirstInstance.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class BaseCalledMob;
class CharacterControls;

class SummonCommandManager : public engine::Component {
 public:
  static constexpr const char* AttackCommandButtonName = "AttackCommandButton";
  static constexpr const char* MaxChargesResetKey = "PlayerMaxSummonCharges";
  static constexpr const char* RegenTimeResetKey = "PlayerChargeRegenTime";
  static constexpr float MinChargeRegenTime = 0.1f;

  static SummonCommandManager* instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};
  // The game's manager on its own kept object.
  static SummonCommandManager* CreatePersistent(engine::World& world);

  engine::Event<BaseCalledMob*> OnSummonRegistered;
  engine::Event<BaseCalledMob*> OnSummonUnregistered;
  engine::Event<int, int> OnChargesUpdated;  // current, maximum

  engine::Ref<CharacterControls> playerControls;
  std::vector<engine::Ref<BaseCalledMob>> activeSummons;
  // ---- authored base values (talents come on top)
  int baseMaxSummonCharges = 1;
  float baseChargeRegenTime = 30;
  int maxMobs = 1;
  // ---- in use
  int currentMaxSummonCharges = 0;
  float currentChargeRegenTime = 0;
  int currentSummonCharges = 0;
  float currentRegenTimer = 0;
  int currentMaxMobs = 1;
  int _initialBaseMaxSummonCharges = 1;
  float _initialBaseChargeRegenTime = 30;
  int _initialMaxMobs = 1;
  // ---- the attack command
  engine::Ref<engine::Button> attackCommandButton;
  engine::Ref<engine::Image> cooldownOverlay;
  engine::Ref<engine::Text> cooldownText;
  float attackCommandCooldown = 5;
  float attackCommandCooldownTimer = 0;
  bool isAttackCommandOnCooldown = false;

  int GetCurrentCharges() const { return currentSummonCharges; }
  int GetMaxCharges() const { return currentMaxSummonCharges; }
  // The total cap in use (the base with talents), never below 0.
  int GetMaxMobs() const { return currentMaxMobs; }
  bool TryConsumeCharge(int cost);
  // Gives back charges a summon spent when it could not be made (never beyond the capacity).
  void RefundCharge(int amount);
  void AddCharge(int amount);

  void RegisterSummon(BaseCalledMob* summon);
  void UnregisterSummon(BaseCalledMob* summon);
  int CountActiveSummonsOfType(const std::string& allyTypeId) const;
  int GetActiveSummonCount();

  void CommandAttackPlayerTarget();
  void CommandAttackTarget(engine::GameObject* target);
  void CancelAllCommands() { CommandAttackTarget(nullptr); }

  float GetRemainingRegenTime() const;
  float GetRegenProgress() const;

  void OnAttackCommandButtonClicked();
  void StartAttackCommandCooldown();

  // Changes the base values (nothing in the game calls it: talents are derived, not pushed).
  void ApplyTalentEffect(const std::string& statName, float value, TalentModificationOperation operationType);
  // The talent reset: base values back to the authored ones, the two reset keys written.
  void ResetTalentModifications();
  // The held talents changed: the numbers in use are derived again and the pool refilled.
  void HandleTalentEffectsChanged();
  // Numbers in use from the base values and talents; charges full, timer 0; announces it.
  void Refill();
  // The scene-load step (the engine's notification calls it).
  void HandleSceneLoaded(const std::string& sceneName);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void SubscribeToTalents();
  void FindAttackCommandButton(const std::string& sceneName);
  void ShowCooldown();

  static inline FirstInstance<SummonCommandManager> instance_;
  engine::EventToken sceneToken_ = 0;
  engine::EventToken talentsToken_ = 0;
  engine::EventToken resetToken_ = 0;
  engine::EventToken clickToken_ = 0;
  engine::Ref<engine::Button> clickOwner_;
  engine::Ref<engine::Component> talentManager_;
};

}  // namespace game
