#pragma once
// Keeps training dummies standing at fixed points of the battle scene: a dummy that falls is
// replaced a few seconds later, so the hero always has something to fight.
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace testsupport {

class TrainingGround : public engine::Component {
 public:
  std::vector<engine::Vector3> spawnPoints;
  float respawnDelay = 4;

  // A ground with dummies at the points, standing from the first frame.
  static TrainingGround* Place(engine::World& world, std::vector<engine::Vector3> points);

  const std::vector<engine::Ref<engine::GameObject>>& dummies() const { return dummies_; }

 protected:
  void Update() override;

 private:
  std::vector<engine::Ref<engine::GameObject>> dummies_;
  std::vector<float> waiting_;
};

}  // namespace testsupport
