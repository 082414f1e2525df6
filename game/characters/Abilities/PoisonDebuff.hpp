#pragma once
// Poison on one character: a fixed total of damage in equal ticks every tickInterval seconds, the
// first at once, with a picture on the character while it lasts. It removes itself (and its
// picture) when its time is up or its character dies or goes away; a newer poison on the same
// object replaces it.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace game {

class BaseCharacterController;

class PoisonDebuff : public engine::Component {
 public:
  static constexpr const char* EffectPointName = "EffectPoint";
  static constexpr int ParticleSortingOrder = 50;
  static constexpr int SpriteSortingOrder = 30;

  engine::Ref<BaseCharacterController> targetCharacter;
  float totalDamage = 0;
  float duration = 0;
  float damagePerTick = 0;
  float tickInterval = 0.5f;
  engine::Ref<engine::GameObject> poisonEffectInstance;
  std::string effectPrefab;
  engine::Ref<engine::GameObject> damageSource;

  void ApplyPoison(BaseCharacterController* target, float dmg, float dur, const std::string& effect,
                   engine::GameObject* source);
  void RemoveDebuff();

  int TicksDealt() const { return ticks_; }

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine PoisonRoutine();
  bool TargetAlive() const;
  void ShowEffect();

  float elapsed_ = 0;
  int ticks_ = 0;
  bool waiting_ = false;
  bool applied_ = false;
  bool removed_ = false;
  engine::RoutineHandle routine_;
};

}  // namespace game
