/*
 * Keeps the state of one guided walk: the hero, the template in use and the fireflies still
 * waiting. StartGuiding fills activeFireflies and fireflyTargetPositions together, Update shrinks
 * both and StopGuiding empties them. The two lists must describe the same fireflies, because
 * Update measures distances with one and decides from the other whether guiding is over.
 */
#pragma once
// Puts a firefly on every waypoint of a tutorial path; each vanishes when the hero comes near.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Utils/FirstInstance.hpp"

namespace game {

struct TutorialPath;
class TutorialWaypoint;

class TutorialFireflyGuide : public engine::Component {
 public:
  static constexpr const char* FireflyTemplatePath = "Prefabs/Tutorial/Firefly";

  static TutorialFireflyGuide* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  std::string defaultFireflyPrefab = FireflyTemplatePath;
  // Compared with the full 3D distance to the hero; a firefly at exactly this distance stays.
  float fireflyCollectionThreshold = 1.5f;
  bool isGuiding = false;
  engine::Ref<engine::GameObject> playerTransform;
  std::string fireflyPrefabInternal;
  std::vector<engine::Ref<engine::GameObject>> activeFireflies;
  std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Vector3>> fireflyTargetPositions;

  void StartGuiding(const TutorialPath* path, engine::Transform* player, const std::string& fireflyTemplate);
  void StopGuiding(bool destroyImmediately);
  TutorialWaypoint* FindWaypointByID(const std::string& waypointID) const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void RemoveEveryFirefly();
  static inline FirstInstance<TutorialFireflyGuide> instance_;
};

}  // namespace game
