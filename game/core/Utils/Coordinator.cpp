/*
 * Sets z to a remembered height times zPerY: height 5 at 0.1 gives z 0.5.
 */
#include "game/core/Utils/Coordinator.hpp"

namespace game {

void Coordinator::Start() {
  yCoordinate = transform().position().y;
  UpdatePosition();
}

void Coordinator::UpdatePosition() {
  engine::Vector3 p = transform().position();
  transform().SetPosition({p.x, p.y, yCoordinate * zPerY});
}

// Changes the depth only; the object's own y stays.
void Coordinator::SetY(int newY) {
  yCoordinate = static_cast<float>(newY);
  UpdatePosition();
}

}  // namespace game
