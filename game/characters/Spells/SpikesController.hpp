#pragma once
// A burst of ground spikes: when it starts, every live enemy within `radius` takes `damage` from
// the owner, hops back along initialDirection (stopped short of the ground layers) and is slowed
// through its own slow operation; the object stays `duration` seconds for its picture.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Rigidbody2D;
}

namespace game {

class MobController;

class SpikesController : public engine::Component {
 public:
  float damage = 10;
  engine::Ref<engine::GameObject> owner;
  engine::Vector2 initialDirection{1, 0};
  int groundLayerMask = 0;
  float radius = 1.5f;
  float knockbackDistance = 0.5f;
  float knockbackDuration = 0.2f;
  float duration = 3;
  int enemyLayerMask = 0;        // from the template
  float slowFactor = 0.5f;       // speed kept while slowed
  float slowDuration = 3;
  std::string slowEffectPrefab;  // from the template; empty for no marker

  // How far an enemy at `from` with the given cast radius travels along `direction`: the full
  // knockbackDistance, or up to 1.1 cast radii short of the ground; negative when the ground is
  // closer than that.
  float KnockbackTravel(engine::Vector2 from, float castRadius, engine::Vector2 direction) const;

 protected:
  void Start() override;

 private:
  void AreaEffect();
  void Knockback(MobController& mob);
  engine::Vector2 KnockbackDirection() const;
  engine::Routine Hop(engine::Ref<engine::Rigidbody2D> body, engine::Vector2 start, engine::Vector2 target);
};

}  // namespace game
