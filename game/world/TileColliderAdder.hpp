#pragma once
// Gives the blocking tiles of a hand-made tilemap colliders of their own: one "Collider" object
// with a one-cell box for every cell whose tile is listed, created when the component starts.
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Tilemap.hpp"

namespace game {

class TileColliderAdder : public engine::Component {
 public:
  engine::Ref<engine::Tilemap> visualTilemap;
  std::vector<std::string> tilesWithColliders;  // tile names
  // Where the colliders go; this component's own object when none is set.
  engine::Ref<engine::GameObject> colliderParent;

 protected:
  void Start() override;
};

}  // namespace game
