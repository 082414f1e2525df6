#pragma once
// The target choice of the abilities that fire at one enemy (dash, hunter mark, ricochet shot): the
// hero's locked target while it is live (active in the scene, with a character base that is not
// dying), else the hero's closest-target choice.
namespace engine {
class GameObject;
}

namespace game {

class CharacterControls;

class AbilityTarget {
 public:
  // A locked target already queued for removal this frame: the dash and the mark still take it,
  // the ricochet shot (whose arrow flies on to further enemies) passes it over.
  enum class QueuedForRemoval { Counts, PassedOver };

  static engine::GameObject* Choose(CharacterControls& hero, QueuedForRemoval queued = QueuedForRemoval::Counts);
};

}  // namespace game
