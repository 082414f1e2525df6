#pragma once
// A place in a scene that a tutorial path names by id.
#include <string>

#include "engine/core/GameObject.hpp"

namespace game {

class TutorialWaypoint : public engine::Component {
 public:
  std::string waypointID;

  // The first enabled waypoint with the id in the loaded scenes, or none.
  static TutorialWaypoint* Find(engine::World& world, const std::string& waypointID);
};

}  // namespace game
