#pragma once
// Put on every arena enemy: tells the arena once that this enemy is down, when it falls into its
// dying pose or, failing that, when its object goes.
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class ArenaManager;
class MobController;

class EnemyDeathTracker : public engine::Component {
 public:
  engine::Ref<ArenaManager> arenaManager;
  bool reported = false;
  engine::Ref<MobController> mobController;

  void ReportDeath();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace game
