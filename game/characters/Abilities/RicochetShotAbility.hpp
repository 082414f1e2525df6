#pragma once
// Ricochet shot (index 10, bow only): an arrow that homes on its target and then jumps on to
// further enemies, each hit weaker than the one before (the chain lives in the projectile).
#include <string>

#include "engine/core/Ref.hpp"
#include "game/characters/Abilities/IAbility.hpp"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace game {

class CharacterMovement;

class RicochetShotAbility : public IAbility {
 public:
  static constexpr int Index = 10;
  static constexpr const char* DefaultArrowPath = "Prefabs/Effects/RicochetArrow";

  explicit RicochetShotAbility(CharacterControls& controller);
  void Activate(CharacterControls& controller) override;

 private:
  float _ricochetSearchRadius;
  std::string _ricochetArrowPrefab;
  float _arrowSpeed;
  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  engine::Ref<CharacterMovement> _characterMovement;
};

}  // namespace game
