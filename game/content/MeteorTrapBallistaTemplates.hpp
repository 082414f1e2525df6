#pragma once
// Templates of the meteor strike, the poison trap and the summoned ballista, each showing its
// generated picture (effects/manifest.json): the falling meteor and its blast, the trap with its
// springing animation, the poison cloud and the poison worn by an enemy, and the turret with its
// shooting animation.
namespace game {

class MeteorTrapBallistaTemplates {
 public:
  static constexpr const char* Meteor = "Prefabs/Effects/Meteor";
  static constexpr const char* MeteorExplosion = "Prefabs/Effects/MeteorExplosion";
  static constexpr const char* Trap = "Prefabs/Effects/Trap";
  static constexpr const char* PoisonCloud = "Prefabs/Effects/PoisonCloud";
  static constexpr const char* PoisonDebuffEffect = "Prefabs/Effects/PoisonDebuffEffect";
  static constexpr const char* Ballista = "Prefabs/Effects/Ballista";

  static constexpr const char* TrapAnimation = "animations/PoisonTrap";
  static constexpr const char* BallistaAnimation = "animations/Ballista";

  // Seconds the cloud stays after the burst.
  static constexpr float PoisonCloudLifetime = 1.2f;

  static void Register();
};

}  // namespace game
