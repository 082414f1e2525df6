#pragma once
// Leap shot (index 9, bow only): the hero jumps back in an arc, invulnerable, while a freeze arrow
// flies forward; where the arrow ends, a freeze strike hurts and slows the enemies around it.
#include <memory>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "game/characters/Abilities/IAbility.hpp"

namespace engine {
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Character;
class CharacterMovement;
class MobController;

class LeapShotAbility : public IAbility, public std::enable_shared_from_this<LeapShotAbility> {
 public:
  static constexpr int Index = 9;
  static constexpr const char* DefaultArrowPath = "Prefabs/Effects/ArrowPlayer";
  static constexpr const char* DefaultFreezeEffectPath = "Prefabs/Effects/FreezeEffect";
  static constexpr const char* FreezeSpritePath = "Sprites/FreezeEffect";
  // The freeze arrow's own picture, shown in place of the plain arrow's when it exists.
  static constexpr const char* FreezeArrowPicture = "Effects/FreezeArrow";
  static constexpr float StrikeDamageFactor = 0.3f;
  static constexpr float ArrowLifetime = 0.3f;
  static constexpr float ArrowReach = 1.5f;
  static constexpr float ArrowSpeedFactor = 1.2f;

  // Empty marker on the freeze visual below a frozen enemy.
  class FreezeMark : public engine::Component {};

  // On the freeze arrow: whenever the arrow is removed by play (a hit, its target point, its
  // timer) the freeze strike happens where it was last; a scene unload removes it silently.
  class FreezeArrowCollisionHandler : public engine::Component {
   public:
    std::weak_ptr<LeapShotAbility> _ability;

   protected:
    void OnDestroy() override;
  };

  explicit LeapShotAbility(CharacterControls& controller);
  void Activate(CharacterControls& controller) override;

  bool IsLeaping() const { return _isLeaping; }
  // The freeze strike at a point: 0.3 x the weapon damage and the freeze slow on every live enemy
  // within the freeze radius, and the burst effect.
  void FreezeStrike(engine::Vector3 at);
  // The freeze slow on one enemy, through the enemy's own slow list, so overlapping freezes never
  // leave a changed speed behind.
  void ApplyFreeze(MobController& enemy);
  // The identity of every freeze in the enemies' slow lists.
  const void* FreezeSource() const { return this; }

 private:
  struct LeapGuard;
  static engine::Routine LeapRoutine(std::shared_ptr<LeapShotAbility> self, engine::Ref<CharacterControls> hero,
                                     engine::Vector3 target, float duration);
  void FireFreezeArrow(CharacterControls& controller);
  engine::Vector3 AttackPointPosition(const CharacterControls& controller) const;
  bool FacingLeft() const;

  float _leapDistance;
  float _leapSpeed;
  float _freezeRadius;
  float _freezeDuration;
  std::string _freezeEffectPrefab;
  std::string _arrowPrefab;
  float _arrowSpeed;
  int _enemyLayerMask;
  int _groundLayerMask;
  engine::Ref<CharacterControls> _controller;
  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  engine::Ref<engine::Rigidbody2D> _rb;
  engine::Ref<Character> _character;
  engine::Ref<CharacterMovement> _characterMovement;
  engine::Ref<engine::Collider2D> _collider;
  bool _isLeaping = false;
};

}  // namespace game
