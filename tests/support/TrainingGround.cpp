/*
 * Spawns a dummy at each point and, once a point's reference is empty, waits respawnDelay seconds
 * before spawning another there.
 */
#include "tests/support/TrainingGround.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/content/HeroTemplates.hpp"

namespace testsupport {

TrainingGround* TrainingGround::Place(engine::World& world, std::vector<engine::Vector3> points) {
  auto* ground = world.CreateObject("TrainingGround")->AddComponent<TrainingGround>();
  ground->spawnPoints = std::move(points);
  for (const engine::Vector3& p : ground->spawnPoints) {
    ground->dummies_.emplace_back(game::HeroTemplates::SpawnTrainingDummy(world, p));
    ground->waiting_.push_back(0);
  }
  return ground;
}

void TrainingGround::Update() {
  // spawnPoints is public and may change; both lists follow its length, index for index.
  dummies_.resize(spawnPoints.size());
  waiting_.resize(spawnPoints.size(), 0);
  for (size_t i = 0; i < spawnPoints.size(); ++i) {
    if (dummies_[i]) continue;
    waiting_[i] += engine::Time::deltaTime();
    // With the default 4 and steps of 0.5, the eighth empty update spawns.
    if (waiting_[i] < respawnDelay) continue;
    waiting_[i] = 0;
    dummies_[i] = game::HeroTemplates::SpawnTrainingDummy(world(), spawnPoints[i]);
  }
}

}  // namespace testsupport
