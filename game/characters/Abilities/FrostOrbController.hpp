#pragma once
// The frost orb in flight: drifts straight on for its lifetime, keeps a slow aura on the live
// enemies within reach (one slow entry per enemy with this orb as source) and fires frost shards
// at the nearest ones at a fixed rate. Removing the orb releases every slow it holds.
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class CharacterControls;
class MobController;

class FrostOrbController : public engine::Component {
 public:
  engine::Vector2 direction{1, 0};
  float speed = 3;
  float maxLifetime = 8;
  float slowRadius = 4;
  float slowFactor = 0.3f;  // the speed slowed enemies keep
  float slowReapplyInterval = 0.5f;
  int enemyLayerMask = 0;
  std::string slowEffectPrefab;  // status visual handed to the enemy
  std::string shardPrefab;
  float shardFireRate = 1.5f;  // volleys per second
  float shardRange = 5;
  engine::Ref<CharacterControls> playerController;
  double nextSlowCheckTime = 0;
  double nextShardFireTime = 0;
  std::vector<engine::Ref<MobController>> slowedEnemies;
  engine::Vector2 normalizedDirection;

  void RefreshAura();
  void FireVolley();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace game
