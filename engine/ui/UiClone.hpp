#pragma once
// Copies a live UI subtree (rows, slots, spotlight copies): the objects with their names, tags,
// layers, active flags and transforms, and every UI component with its settings. References that
// point inside the subtree are pointed at the copies; references outside stay. Listeners are not
// copied. The copy is assembled inactive, so its creation steps see the copied settings; it then
// takes the original's active flag, or stays inactive when asked (set it up, then activate it).
// Components that are not UI components are skipped, with a log line per kind.
#include "engine/core/GameObject.hpp"

namespace engine {

class UiClone {
 public:
  static GameObject* Instantiate(GameObject& original, Transform* parent = nullptr, bool startInactive = false);
};

}  // namespace engine
