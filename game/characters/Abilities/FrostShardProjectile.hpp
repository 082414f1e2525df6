#pragma once
// A frost shard: flies straight (it never homes), hurts the first live enemy it touches or breaks
// on a wall or obstacle, and shows its impact.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class FrostShardProjectile : public engine::Component {
 public:
  float speed = 15;
  float maxLifetime = 3;
  std::string impactEffectPrefab;
  float damage = 0;
  engine::Ref<engine::GameObject> owner;
  engine::Vector2 moveDirection;
  bool initialized = false;

  void Initialize(engine::Vector2 dir, float dmg, engine::GameObject* projOwner);

 protected:
  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  void Impact();
  bool impacted_ = false;
};

}  // namespace game
