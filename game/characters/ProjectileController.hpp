#pragma once
// The one flying-shot component of hero, allies, turrets and enemies. The shooter creates the shot
// from a template, fills the fields below in the same frame and leaves it alone: it flies straight
// to `target` (a ricochet arrow homes on its current target instead), decides by its side in
// `fromWho` and the tag of what it touches whether a contact is a hit, deals its damage through
// the character base, chains (ricochet) or bursts (splash), and removes itself.
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class ProjectileController : public engine::Component {
 public:
  static constexpr const char* FromPlayer = "Player";
  static constexpr const char* FromCalled = "Called";
  static constexpr const char* FromBallista = "Ballista";
  static constexpr const char* FromEnemy = "Enemy";
  static constexpr float LifeTime = 4;

  float damage = 0;
  engine::Vector3 target;
  float speed = 5;
  std::string fromWho;
  float _targetReachThreshold = 0.1f;
  float zSortFactor = 0.01f;
  bool _hasHit = false;
  bool disableRotation = false;
  // The shooter, credited with the damage; may be gone before the shot lands.
  engine::Ref<engine::GameObject> owner;

  bool isRicochet = false;
  int ricochetsLeft = 0;
  float ricochetSearchRadius = 8;
  std::vector<engine::Ref<engine::GameObject>> hitTargets;
  engine::Ref<engine::GameObject> currentRicochetTarget;
  float baseDamage = 0;
  float currentDamageMultiplier = 1;
  float minDamageMultiplier = 0.4f;

  bool isMageProjectile = false;
  float explosionRadius = 3;
  float explosionDamage = 0;
  // Template path of the splash effect; when set the shot also plays the fire-explosion sound.
  std::string explosionEffectPrefab;
  int particleEffectSortingOrder = 15;
  float particleEffectLocalZ = -0.1f;

  // With no object the shot removes itself; otherwise it homes on the object and may hit again.
  void SetRicochetTarget(engine::GameObject* newTarget);
  // The nearest live character on the "Enemy" layer within the search radius that has not been
  // hit yet, or none.
  engine::GameObject* FindNextRicochetTarget();
  // The splash: the effect, and explosionDamage to every enemy within explosionRadius.
  void CreateExplosion(engine::Vector3 position);

 protected:
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  bool IsFriendly() const;
  bool AlreadyHit(const engine::GameObject* object) const;
  void PlayFireExplosion();
  void Remove();
};

}  // namespace game
