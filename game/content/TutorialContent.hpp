#pragma once
// The tutorial's scene content: the run-long tutorial (its engine and its own canvas with the
// message window, bubble, pointer, dimmer and spotlight container), the firefly and indicator
// templates, and the hub's firefly guide and waypoints at the portal and the building doors.
#include "game/quests/QuestTutorialSystem/TutorialData.hpp"

namespace engine {
class World;
}

namespace game {

class TutorialManager;

class TutorialContent {
 public:

  static constexpr int CanvasSortingOrder = 300;
  static constexpr const char* IndicatorTemplatePath = "Prefabs/Tutorial/WaypointIndicator";

  // Called by the persistent managers before the loader: builds the tutorial unless one exists.
  static void BuildPersistent(engine::World& world);
  // Builds the tutorial (engine, canvas, templates) unless one exists; returns the engine. Given
  // steps take the place of the authored ones (tests use small scripts).
  static TutorialManager* Build(engine::World& world, TutorialStepList steps = {});
  static void RegisterTemplates();
  // The hub's guide and waypoints ("Portal" and one per building door).
  static void BuildHubGuide(engine::World& world);
};

}  // namespace game
