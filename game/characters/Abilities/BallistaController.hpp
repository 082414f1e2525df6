#pragma once
// A summoned crossbow turret. For its lifetime it keeps the nearest live character of its layers
// that stands in front of it (a square searched ahead, kept at any distance while in front) and
// shoots a bolt at it once per fireRate through its "play" clip, whose event fires the bolt. It
// faces right while its sprite is flipped; spawn point 0 is used facing left, 1 facing right.
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Animator;
class SpriteRenderer;
}

namespace game {

class CharacterControls;

class BallistaController : public engine::Component {
 public:
  static constexpr const char* PlayTrigger = "play";

  float detectionRadius = 8;
  float fireRate = 1;
  float lifeTime = 15;
  int enemyLayerMask = 0;
  std::vector<engine::Ref<engine::GameObject>> projectileSpawnPoints{2};
  std::string projectilePrefab;
  float projectileSpeed = 10;
  bool isDoubleShotEnabled = false;
  float doubleShotDelay = 0.15f;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  float fireTimer = 0;
  engine::Ref<engine::GameObject> currentTarget;
  engine::Ref<CharacterControls> ownerCharacterControls;

  void Initialize(CharacterControls* ownerController, int enemiesLayer, const std::string& projectile, float speed,
                  bool shouldFlipX, float newLifeTime);
  void FireProjectile();

  bool FacingRight() const;
  engine::Vector2 Facing() const;

  const engine::TypeInfo* Type() const override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  bool IsValidTarget(const engine::GameObject* object) const;
  void FindTarget();
  engine::Routine SecondShot();
};

}  // namespace game
