/*
 * Implements the waypoint lookup, the firefly guide that depends on it, and the bobbing indicator.
 * The guide resolves a path's ids to positions once, in StartGuiding, so a waypoint that moves
 * later does not move its firefly. From then on Update compares the hero's position with those
 * stored points each frame until no firefly is left. The indicator is independent of the guide and
 * runs its own routine while enabled.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/quests/QuestTutorialSystem/TutorialData.hpp"
#include "game/quests/QuestTutorialSystem/Waypoints/TutorialFireflyGuide.hpp"
#include "game/quests/QuestTutorialSystem/Waypoints/TutorialWaypoint.hpp"
#include "game/quests/QuestTutorialSystem/Waypoints/WaypointIndicatorAnimator.hpp"

namespace game {

// Disabled waypoints are passed over, so of several with the same id the first enabled one in
// FindAll's order is used.
TutorialWaypoint* TutorialWaypoint::Find(engine::World& world, const std::string& waypointID) {
  for (TutorialWaypoint* waypoint : world.FindAll<TutorialWaypoint>())
    if (waypoint->isActiveAndEnabled() && waypoint->waypointID == waypointID) return waypoint;
  return nullptr;
}

// ---------------------------------------------------------------- guide

void TutorialFireflyGuide::Awake() { instance_.Claim(*this, InstanceLife::Scene); }

void TutorialFireflyGuide::OnDestroy() {
  instance_.Release(*this);
  RemoveEveryFirefly();
}

TutorialWaypoint* TutorialFireflyGuide::FindWaypointByID(const std::string& waypointID) const {
  return TutorialWaypoint::Find(world(), waypointID);
}

void TutorialFireflyGuide::StartGuiding(const TutorialPath* path, engine::Transform* player,
                                        const std::string& fireflyTemplate) {
  // A null path or player returns before StopGuiding, so a walk already in progress carries on
  // untouched.
  if (!path || !player) return;
  StopGuiding(true);
  playerTransform = &player->gameObject();
  fireflyPrefabInternal = fireflyTemplate.empty() ? defaultFireflyPrefab : fireflyTemplate;
  if (fireflyPrefabInternal.empty()) return;
  for (const std::string& id : path->waypointIDs) {
    TutorialWaypoint* waypoint = FindWaypointByID(id);
    // An id with no enabled waypoint is skipped, and the rest of the path still gets its
    // fireflies.
    if (!waypoint) continue;
    const engine::Vector3 at = waypoint->transform().position();
    engine::GameObject* firefly = world().Instantiate(fireflyPrefabInternal, at, 0, &transform());
    if (!firefly) return;
    firefly->transform().SetPosition(at);
    firefly->SetActive(true);
    activeFireflies.emplace_back(firefly);
    fireflyTargetPositions.emplace_back(firefly, at);
  }
  isGuiding = !activeFireflies.empty();
}

void TutorialFireflyGuide::StopGuiding(bool /*destroyImmediately*/) {
  isGuiding = false;
  RemoveEveryFirefly();
}

void TutorialFireflyGuide::RemoveEveryFirefly() {
  // A firefly that has already gone leaves an empty reference here, which is skipped.
  for (auto it = activeFireflies.rbegin(); it != activeFireflies.rend(); ++it)
    if (engine::GameObject* firefly = it->Get()) world().Destroy(firefly);
  activeFireflies.clear();
  fireflyTargetPositions.clear();
}

void TutorialFireflyGuide::Update() {
  engine::GameObject* player = playerTransform.Get();
  if (!isGuiding || !player || activeFireflies.empty()) return;
  const engine::Vector3 at = player->transform().position();
  // Every remaining firefly is tested, so the hero may collect them in any order and several in
  // one frame. The index advances only when nothing was erased, because erasing moves the next
  // entry into slot i.
  for (size_t i = 0; i < fireflyTargetPositions.size();) {
    const engine::Vector3 d = fireflyTargetPositions[i].second - at;
    if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < fireflyCollectionThreshold) {
      // The reference is copied out first, since erasing the pair would destroy it before the
      // object could be looked up.
      engine::Ref<engine::GameObject> firefly = fireflyTargetPositions[i].first;
      std::erase(activeFireflies, firefly);
      fireflyTargetPositions.erase(fireflyTargetPositions.begin() + static_cast<std::ptrdiff_t>(i));
      if (engine::GameObject* go = firefly.Get()) world().Destroy(go);
    } else {
      ++i;
    }
  }
  if (activeFireflies.empty()) isGuiding = false;
}

// ---------------------------------------------------------------- indicator

void WaypointIndicatorAnimator::OnEnable() {
  start_ = transform().localPosition();
  StopRoutine(routine_);
  routine_ = StartRoutine(Bob());
}

void WaypointIndicatorAnimator::OnDisable() { StopRoutine(routine_); }

engine::Routine WaypointIndicatorAnimator::Bob() {
  for (;;) {
    const float t = engine::Time::time();
    // The speed is in radians per second, with no 2 pi factor: at 2.5 a full cycle takes about 2.5
    // seconds, and a height of 0.2 moves the indicator between 0.2 below and 0.2 above its start.
    transform().SetLocalPosition({start_.x, start_.y + bobbingHeight * std::sin(t * bobbingSpeed), start_.z});
    co_await engine::NextFrame{};
  }
}

}  // namespace game
