#pragma once
// A chain drawn from a tank to an enemy it holds: the line's two ends follow both every frame,
// and the chain removes itself once either of them is gone. An authored chain may also lay a
// repeated link picture along the line.
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class LineRenderer;
class SpriteRenderer;
}  // namespace engine

namespace game {

class ChainEffect : public engine::Component {
 public:
  engine::Ref<engine::GameObject> source;  // the tank
  engine::Ref<engine::GameObject> target;  // the enemy
  engine::Ref<engine::LineRenderer> lineRenderer;
  // Picture of one link laid along the line (empty: the line alone), its length in world units,
  // and the drawing order of the links.
  std::string linkPicture;
  float linkLength = 0.5f;
  float linkScale = 1;
  int linkSortingOrder = 10;

  // Puts the line's ends on the source and the target (and the links between them) now.
  void Refresh();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void LayLinks(engine::Vector3 from, engine::Vector3 to);
  std::vector<engine::Ref<engine::SpriteRenderer>> links_;
};

}  // namespace game
