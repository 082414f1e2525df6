#pragma once
// A poison trap on the ground. It arms after armTime; the first live enemy that steps on it then
// springs it (through the "Trap" animation, whose event bursts it, or at once without one). The
// burst poisons every enemy around it that is not poisoned yet, and the trap goes 3 s later.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Animator;
class Collider2D;
}

namespace game {

class CharacterControls;

class PoisonTrapController : public engine::Component {
 public:
  static constexpr float RemoveDelayAfterBurst = 3;
  static constexpr const char* ArmedBool = "Armed";

  float armTime = 1.5f;
  float poisonRadius = 3;
  float poisonDuration = 9;
  float totalDamageMultiplier = 5;
  int enemyLayerMask = 0;
  std::string poisonCloudEffectPrefab;
  std::string poisonDebuffEffectPrefab;
  std::string trapAnimationTrigger = "Trap";
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Collider2D> trapCollider;
  bool isArmed = false;
  bool triggered = false;
  float playerBowDamage = 0;
  engine::Ref<CharacterControls> owner;

  void Initialize(CharacterControls* player, float weaponDamage, float newArmTime, float newTotalDamageMultiplier);
  void TriggerTrap(engine::Vector3 triggerPosition);
  void ActivateEffectAndDestroy();

  bool burst() const { return burst_; }

  const engine::TypeInfo* Type() const override;

 protected:
  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  void SetColliderEnabled(bool on);
  bool CanPlaySpring();

  bool arming_ = false;
  float armClock_ = 0;
  bool burst_ = false;
};

}  // namespace game
